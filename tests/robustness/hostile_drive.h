// A drive of its own for each test: the eight font files at the demo's
// paths (any glyphs serve: each byte says where it lies), a folder for
// palettes, and a host folder beside the drive that no DOS path may reach.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "hgl/core/context.h"
#include "hgl/core/fonts.h"
#include "hgl/hgl.h"
#include "hgl/video/backends.h"
#include "pc/pc.h"

namespace robust {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

struct FontFile {
    const char *dos_path;   // as the demo names it
    const char *host_path;  // under the drive
    hgl::FontSet set;
    int size;
};

inline constexpr FontFile font_files[] = {
    {"..\\font16\\HMJ.FNT", "font16/HMJ.FNT", hgl::HANGUL, 16},
    {"..\\font16\\EMJ.FNT", "font16/EMJ.FNT", hgl::LATIN, 16},
    {"..\\font16\\IHANJA.FNT", "font16/IHANJA.FNT", hgl::HANJA, 16},
    {"..\\font16\\GRAPHIC.FNT", "font16/GRAPHIC.FNT", hgl::SYMBOLS, 16},
    {"..\\font24\\HMJ24.FNT", "font24/HMJ24.FNT", hgl::HANGUL, 24},
    {"..\\font24\\EGO24.FNT", "font24/EGO24.FNT", hgl::LATIN, 24},
    {"..\\font24\\IHANJA24.FNT", "font24/IHANJA24.FNT", hgl::HANJA, 24},
    {"..\\font24\\GRAPH24.FNT", "font24/GRAPH24.FNT", hgl::SYMBOLS, 24},
};

// A set's bytes, different in every set and at every offset that matters.
inline Bytes set_bytes(const FontFile &f, size_t n) {
    Bytes b(n);
    for (size_t i = 0; i < n; ++i) b[i] = uint8_t((i * 131 + i / 251) ^ (f.set * 37 + f.size));
    return b;
}

inline void write_file(const fs::path &p, const Bytes &b) {
    fs::create_directories(p.parent_path());
    fs::remove_all(p);  // a directory left in its place, say
    std::ofstream(p, std::ios::binary)
        .write(reinterpret_cast<const char *>(b.data()), std::streamsize(b.size()));
}

// Where the store keeps a set now; null when it has none.
inline const uint8_t *set_in_use(hgl::FontSet set, int size) {
    const hgl::FontStore &s = hgl::font_store;
    switch (set) {
    case hgl::HANGUL: return size == 16 ? s.hangul16_initial : s.hangul24_initial;
    case hgl::LATIN: return size == 16 ? s.latin16 : s.latin24;
    case hgl::HANJA: return size == 16 ? s.hanja16 : s.hanja24;
    default: return size == 16 ? s.symbol16 : s.symbol24;
    }
}

class HostileDrive : public ::testing::Test {
protected:
    fs::path root, drive, outside;
    std::unique_ptr<pc::Machine> machine;

    void SetUp() override {
        static int serial = 0;
        root = fs::temp_directory_path() /
               ("hgl-robust-" + std::to_string(getpid()) + "-" + std::to_string(serial++));
        drive = root / "drive";
        outside = root / "outside";
        fs::create_directories(drive / "HGL");
        fs::create_directories(outside);
        write_all_fonts();
        pc::Config config;
        config.drive = drive.string();
        machine = std::make_unique<pc::Machine>(config);
        machine->attach();
        hgl::screen = hgl::ScreenContext{};
        hgl::install_backends(false);
        hgl::font_store = hgl::FontStore{};
    }

    void TearDown() override {
        hgl::release_owned_fonts();
        hgl::font_store = hgl::FontStore{};
        hgl::screen = hgl::ScreenContext{};
        hgl::install_backends(false);
        machine.reset();
        std::error_code ec;
        fs::remove_all(root, ec);
    }

    void write_all_fonts() {
        for (const FontFile &f : font_files)
            write_file(drive / f.host_path, set_bytes(f, hgl::layout_of(f.set, f.size).bytes()));
    }

    // The demo's load of one size, from files.
    static int load_size(int size) {
        hg_use_font_files();
        const FontFile *f = size == 16 ? font_files : font_files + 4;
        return size == 16 ? hg_load_fonts16(f[0].dos_path, f[1].dos_path, f[2].dos_path, f[3].dos_path)
                          : hg_load_fonts24(f[0].dos_path, f[1].dos_path, f[2].dos_path, f[3].dos_path);
    }
};

}  // namespace robust
