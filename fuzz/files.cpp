// Font and palette files of any length and content, and DOS paths of any
// bytes. Each input is a choice and a file's bytes: one of the eight font
// sets is loaded from that file (the other seven from the build's fonts),
// text of every class is drawn with it at both sizes, and the library shuts
// down, giving back every block (libFuzzer's leak check sees each input);
// or a palette loader reads the file into exactly one palette; or the
// bytes are a DOS path, which may open a file on the drive and nothing
// outside it.
#include <filesystem>
#include <fstream>
#include <vector>

#include <unistd.h>

#include "fuzz/harness.h"
#include "hgl/core/fonts.h"

namespace {

namespace fs = std::filesystem;

constexpr const char *font_paths[8] = {
    "..\\font16\\HMJ.FNT",   "..\\font16\\EMJ.FNT",   "..\\font16\\IHANJA.FNT",   "..\\font16\\GRAPHIC.FNT",
    "..\\font24\\HMJ24.FNT", "..\\font24\\EGO24.FNT", "..\\font24\\IHANJA24.FNT", "..\\font24\\GRAPH24.FNT",
};

// What lies beside the drive, where no DOS path may reach.
constexpr char SECRET[] = "outside the drive: never to be read";

struct Drive {
    fs::path root, drive;

    Drive() {
        root = fs::temp_directory_path() / ("hgl-fuzz-files-" + std::to_string(getpid()));
        drive = root / "drive";
        fs::remove_all(root);
        fs::create_directories(drive / "HGL");
        // A copy, not a link: a link out of the drive is not followed.
        for (const char *dir : {"font16", "font24"})
            fs::copy(fs::path(HGL_FUZZ_DRIVE) / dir, drive / dir, fs::copy_options::recursive);
        std::ofstream(root / "SECRET.PAL") << SECRET;
        std::ofstream(drive / "HGL" / "GOOD.PAL") << std::string(768, '\x21');
    }
    ~Drive() {
        std::error_code ec;
        fs::remove_all(root, ec);
    }

    void write(const char *name, const uint8_t *data, size_t size) {
        std::ofstream(drive / "HGL" / name, std::ios::binary)
            .write(reinterpret_cast<const char *>(data), std::streamsize(size));
    }
};

Drive &drive() {
    static Drive d;
    return d;
}

// Latin, Hangul, Hanja and symbols, then whatever the input makes of text.
void draw_text(const uint8_t *data, size_t size) {
    // clang-format off
    static const std::string every_class = [] {
        char johab[64];
        hg_utf8_to_johab("Az\xea\xb0\x80\xed\x9e\xa3\xe6\xbc\xa2\xe2\x98\x85\xe3\x84\xb1", johab,
                         sizeof johab, nullptr);
        return std::string(johab);
    }();
    // clang-format on
    std::string t = every_class;
    for (size_t i = 0; i < size && i < 64; ++i)
        if (data[i]) t += char(data[i]);
    hg_puts16(0, 0, t.c_str());
    hg_puts24_a(0, 20, t.c_str(), ATTR_BOLD | ATTR_OUTLINE | ATTR_SHADE);
    hg_bigputs16_a(0, 50, t.c_str(), ATTR_RELIEF | ATTR_UNDERLINE, ENLARGE_BOTH);
    hg_bigputs24(600, 100, t.c_str(), ENLARGE_WIDE);
}

void font_file(int slot, const uint8_t *data, size_t size) {
    drive().write("FUZZ.FNT", data, size);
    const char *p[8];
    for (int i = 0; i < 8; ++i) p[i] = i == slot ? "FUZZ.FNT" : font_paths[i];
    hg_use_font_files();
    FUZZ_CHECK(hg_load_fonts16(p[0], p[1], p[2], p[3]) == 0, "a font file that opens did not load");
    FUZZ_CHECK(hg_load_fonts24(p[4], p[5], p[6], p[7]) == 0, "a font file that opens did not load");
    if (hg_init(1) == 0) draw_text(data, size);
    hg_close();
}

// Sets in the caller's memory hold any bytes.
void memory_fonts(const uint8_t *data, size_t size) {
    static std::vector<uint8_t> hangul16(11520), latin16(4096), hangul24(25920), latin24(12288);
    for (std::vector<uint8_t> *set : {&hangul16, &latin16, &hangul24, &latin24})
        for (size_t i = 0; i < set->size(); ++i) (*set)[i] = size ? uint8_t(data[i % size] + i / size) : 0;
    hg_use_font_memory();
    hg_load_fonts16(hangul16.data(), latin16.data(), nullptr, nullptr);
    hg_set_memory_fonts24(hangul24.data(), latin24.data());
    if (hg_init(6) == 0) draw_text(data, size);
    hg_close();

    // One set from memory and the other from the drive, both ways round,
    // then memory sets installed over loaded ones and the other way.
    const uint8_t choice = size ? data[0] : 0;
    if (choice & 1)
        hg_hangul_font_from_file(), hg_latin_font_from_memory();
    else
        hg_hangul_font_from_memory(), hg_latin_font_from_file();
    const void *hangul = choice & 1 ? static_cast<const void *>(font_paths[0]) : hangul16.data();
    const void *latin = choice & 1 ? static_cast<const void *>(latin16.data()) : font_paths[1];
    hg_load_fonts16(hangul, latin, font_paths[2], font_paths[3]);
    if (choice & 2) hg_set_memory_fonts16(hangul16.data(), latin16.data());
    if (choice & 4) hg_set_memory_fonts16(nullptr, latin16.data());
    if (hg_init(1) == 0) draw_text(data, size);
    if (choice & 8) {
        hg_use_font_files();
        hg_load_fonts16(font_paths[0], font_paths[1], nullptr, nullptr);
        draw_text(data, size);
    }
    hg_close();
}

void palette_file(int loader, const uint8_t *data, size_t size) {
    drive().write("FUZZ.PAL", data, size);
    auto palette = std::make_unique<uint8_t[]>(768);  // exactly one: ASan sees a byte more
    int (*const loaders[])(const char *, uint8_t *) = {hg_load_palette, hg_load_palette6,
                                                       hg_load_palette_tail};
    FUZZ_CHECK(loaders[loader](".\\FUZZ.PAL", palette.get()) == 0, "a palette file that opens did not load");
    hg_set_palette(palette.get());
    hg_palette_grey(palette.get(), palette.get());
}

void dos_path(const uint8_t *data, size_t size) {
    std::string path(reinterpret_cast<const char *>(data), size);
    path = path.substr(0, path.find('\0'));
    auto palette = std::make_unique<uint8_t[]>(768);
    std::memset(palette.get(), 0, 768);
    for (auto loader : {hg_load_palette, hg_load_palette6, hg_load_palette_tail}) {
        if (loader(path.c_str(), palette.get()) == 0)
            FUZZ_CHECK(std::memcmp(palette.get(), SECRET, 8) != 0, "\"%s\" read a file outside the drive",
                       path.c_str());
    }
    hg_use_font_files();
    if (hg_load_fonts16(path.c_str(), path.c_str(), path.c_str(), path.c_str()) == 0)
        FUZZ_CHECK(std::memcmp(hgl::font_store.latin16, SECRET, 8) != 0,
                   "\"%s\" read a file outside the drive", path.c_str());
    hg_close();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    fuzz::machine(0, drive().drive.c_str());
    fuzz::reset_screen();
    if (size == 0) return 0;
    const uint8_t choice = data[0] % 13;
    ++data, --size;
    if (choice < 8)
        font_file(choice, data, size);
    else if (choice == 8)
        memory_fonts(data, size);
    else if (choice < 12)
        palette_file(choice - 9, data, size);
    else
        dos_path(data, size);
    return 0;
}
