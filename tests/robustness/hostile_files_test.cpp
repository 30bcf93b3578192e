// Font and palette files in every broken form, and DOS paths that try to
// leave the drive: each load gives its documented result, the sets and
// palettes hold exactly what could be read, and text still draws.
#include <array>

#include "tests/robustness/hostile_drive.h"

namespace robust {
namespace {

enum class Form { Missing, Empty, OneShort, OneLong, Directory };

const char *name_of(Form f) {
    switch (f) {
    case Form::Missing: return "missing";
    case Form::Empty: return "empty";
    case Form::OneShort: return "one byte short";
    case Form::OneLong: return "one byte long";
    default: return "a directory";
    }
}

// Text of every class at both sizes: Latin, Hangul, Hanja, symbol.
void draw_every_class() {
    char johab[64];
    hg_utf8_to_johab("A\xea\xb0\x80\xed\x95\x9c\xe6\xbc\xa2\xe2\x98\x85", johab, sizeof johab, nullptr);
    hg_puts16(0, 0, johab);
    hg_puts24(0, 20, johab);
    hg_bigputs24_a(0, 50, johab, ATTR_BOLD | ATTR_OUTLINE, ENLARGE_BOTH);
    hg_puts16(630, 470, johab);  // cut at the page's corner
}

using HostileFonts = HostileDrive;

TEST_F(HostileFonts, EveryFileInEveryBrokenForm) {
    for (const FontFile &f : font_files) {
        for (Form form : {Form::Missing, Form::Empty, Form::OneShort, Form::OneLong, Form::Directory}) {
            SCOPED_TRACE(std::string(f.host_path) + " " + name_of(form));
            hgl::release_owned_fonts();
            hgl::font_store = hgl::FontStore{};
            write_all_fonts();
            const size_t n = hgl::layout_of(f.set, f.size).bytes();
            const Bytes good = set_bytes(f, n + 1);
            const fs::path p = drive / f.host_path;
            fs::remove(p);
            switch (form) {
            case Form::Missing: break;
            case Form::Empty: write_file(p, {}); break;
            case Form::OneShort: write_file(p, Bytes(good.begin(), good.end() - 2)); break;
            case Form::OneLong: write_file(p, good); break;
            case Form::Directory: fs::create_directories(p); break;
            }

            const bool opens = form != Form::Missing && form != Form::Directory;
            EXPECT_EQ(load_size(f.size), opens ? 0 : -1);
            EXPECT_EQ(load_size(f.size == 16 ? 24 : 16), 0);

            // The set is a block of its own size: what the file held, up to
            // that size, and zero (blank glyphs) for the rest.
            const uint8_t *set = set_in_use(f.set, f.size);
            ASSERT_NE(set, nullptr);
            const size_t read = form == Form::OneShort ? n - 1 : form == Form::OneLong ? n : 0;
            EXPECT_TRUE(std::equal(set, set + read, good.begin()));
            EXPECT_EQ(std::count(set + read, set + n, 0), std::ptrdiff_t(n - read));

            ASSERT_EQ(hg_init(1), 0);
            draw_every_class();
            EXPECT_EQ(hg_close(), 0);
            for (const FontFile &g : font_files) EXPECT_EQ(set_in_use(g.set, g.size), nullptr);
        }
    }
}

TEST_F(HostileFonts, AFailedSetStopsTheLoadAndTheSetsBeforeItStay) {
    fs::remove(drive / "font16/IHANJA.FNT");
    EXPECT_EQ(load_size(16), -1);
    EXPECT_NE(set_in_use(hgl::HANGUL, 16), nullptr);
    EXPECT_NE(set_in_use(hgl::LATIN, 16), nullptr);
    EXPECT_EQ(set_in_use(hgl::SYMBOLS, 16), nullptr);  // never reached
    ASSERT_EQ(hg_init(1), 0);
    draw_every_class();  // a set never installed draws blank
    hg_close();
}

// ---- Palette files -------------------------------------------------------

using Palette = std::array<uint8_t, 768>;
using Loader = int (*)(const char *, uint8_t *);

struct PaletteLayout {
    const char *name;
    Loader load;
    size_t header;  // bytes before the palette
    bool tail;      // the last 768 bytes, 8-bit components
};

constexpr PaletteLayout palette_layouts[] = {
    {"raw", hg_load_palette, 0, false},
    {"six-byte header", hg_load_palette6, 6, false},
    {"tail", hg_load_palette_tail, 0, true},
};

Bytes palette_file(size_t n) {
    Bytes b(n);
    for (size_t i = 0; i < n; ++i) b[i] = uint8_t(i * 5 + 1);
    return b;
}

using HostilePalettes = HostileDrive;

TEST_F(HostilePalettes, MissingEmptyShortAndADirectory) {
    for (const PaletteLayout &l : palette_layouts) {
        SCOPED_TRACE(l.name);
        Palette untouched;
        untouched.fill(0xEE);
        Palette p = untouched;

        EXPECT_EQ(l.load("MISSING.PAL", p.data()), 1);
        EXPECT_EQ(p, untouched);
        fs::create_directories(drive / "HGL/DIR.PAL");
        EXPECT_EQ(l.load("DIR.PAL", p.data()), 1);
        EXPECT_EQ(p, untouched);

        // A short file fills what it has, from where the layout starts (a
        // tail file with less than a palette, from its first byte), and the
        // rest is still the caller's.
        for (size_t n : {size_t(0), size_t(1), size_t(5), size_t(6), size_t(7), size_t(100), size_t(767)}) {
            SCOPED_TRACE(n);
            const Bytes file = palette_file(n);
            write_file(drive / "HGL/SHORT.PAL", file);
            p = untouched;
            EXPECT_EQ(l.load("SHORT.PAL", p.data()), 0);
            const size_t skip = l.tail ? 0 : std::min(l.header, n);
            for (size_t i = 0; i < 768; ++i) {
                const size_t at = skip + i;
                const uint8_t want = at < n ? uint8_t(l.tail ? file[at] >> 2 : file[at]) : 0xEE;
                ASSERT_EQ(p[i], want) << "entry byte " << i;
            }
        }
    }
}

// ---- DOS paths -----------------------------------------------------------

using HostilePaths = HostileDrive;

TEST_F(HostilePaths, NoPathLeavesTheDrive) {
    // Files that no DOS path may reach: beside the drive, and through a link.
    write_file(outside / "SECRET.PAL", palette_file(768));
    write_file(root / "SECRET.PAL", palette_file(768));
    fs::create_directory_symlink(outside, drive / "HGL" / "OUT");
    fs::create_symlink(outside / "SECRET.PAL", drive / "HGL" / "LINK.PAL");
    write_file(drive / "HGL/GOOD.PAL", palette_file(768));

    std::string deep;
    for (int i = 0; i < 2000; ++i) deep += "..\\";
    // clang-format off
    const std::string refused[] = {
        "..\\SECRET.PAL",
        "..\\..\\SECRET.PAL",
        "..\\..\\outside\\SECRET.PAL",
        deep + "outside\\SECRET.PAL",
        "C:..\\..\\..\\SECRET.PAL",
        (outside / "SECRET.PAL").string(),  // a host path
        "\\" + (outside / "SECRET.PAL").relative_path().string(),
        "D:\\HGL\\GOOD.PAL",
        "A:GOOD.PAL",
        "\\\\host\\share\\GOOD.PAL",
        "OUT\\SECRET.PAL",
        "LINK.PAL",
        "CON", "NUL", "nul.pal", "C:\\HGL\\CON", "PRN", "AUX", "COM1", "LPT1.PAL", "CLOCK$",
        "GOOD.PAL\\", "GOOD.PAL\\..\\GOOD.PAL\\x", "GOOD?.PAL", "G*.PAL", "GOOD.PAL\x01",
        "", "\\", "C:", ".", "..",
        std::string(300, 'A') + ".PAL",
        std::string(100000, 'A'),
        [] { std::string s; for (int i = 0; i < 5000; ++i) s += "A\\"; return s + "GOOD.PAL"; }(),
    };
    // clang-format on
    for (const std::string &path : refused) {
        SCOPED_TRACE(path.substr(0, 80));
        Palette p;
        p.fill(0xEE);
        EXPECT_EQ(hg_load_palette(path.c_str(), p.data()), 1);
        EXPECT_EQ(p[0], 0xEE);
        hg_use_font_files();
        EXPECT_EQ(hg_load_fonts16(path.c_str(), path.c_str(), nullptr, nullptr), -1);
    }

    // .. stops at the root, however many there are; the drive letter and
    // either separator are fine.
    for (const std::string &path :
         {deep + "HGL\\GOOD.PAL", std::string("C:\\HGL\\GOOD.PAL"), std::string("c:good.pal"),
          std::string("..\\HGL\\.\\GOOD.PAL"), std::string("/HGL/GOOD.PAL")}) {
        SCOPED_TRACE(path.substr(0, 80));
        Palette p{};
        EXPECT_EQ(hg_load_palette(path.c_str(), p.data()), 0);
        EXPECT_EQ(p[1], palette_file(768)[1]);
    }
}

}  // namespace
}  // namespace robust
