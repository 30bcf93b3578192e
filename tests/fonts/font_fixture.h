// A tiny synthetic font in which every glyph says which glyph it is.
//
// Latin, Hanja and symbol glyph n of a set:
//   byte 0        the set's tag ('L', 'H', 'S'; + 0x80 for size 24)
//   bytes 1, 2    n, high byte first
//   last byte     the tag again, so a copy that stops short shows
// Hangul partial glyph n of an area, laid out so that the three glyphs of a
// syllable do not overlap when OR-ed:
//   bytes 0, 1    initial area: 0x8000 | n  (0xC000 | n for size 24)
//   bytes 2, 3    medial area:  the same
//   bytes 4, 5    final area:   the same
//   last byte     bit 0 initial, bit 1 medial, bit 2 final
// Everything else is 0.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "hgl/core/fonts.h"
#include "hgl/glyph/johab.h"

namespace fixture {

using Bytes = std::vector<uint8_t>;

inline uint8_t tag_of(hgl::FontSet set, int size) {
    const uint8_t tag = set == hgl::LATIN ? 'L' : set == hgl::HANJA ? 'H' : 'S';
    return size == 24 ? uint8_t(tag | 0x80) : tag;
}

enum Area { INITIAL, MEDIAL, FINAL };

inline void mark_partial(uint8_t *glyph, int glyph_bytes, Area area, int n, int size) {
    const unsigned v = (size == 24 ? 0xC000u : 0x8000u) | unsigned(n);
    glyph[2 * area] = uint8_t(v >> 8);
    glyph[2 * area + 1] = uint8_t(v);
    glyph[glyph_bytes - 1] = uint8_t(1 << area);
}

// The bytes of one set of one size, as a font file would hold them.
inline Bytes make_set(hgl::FontSet set, int size) {
    const hgl::SetLayout l = hgl::layout_of(set, size);
    Bytes b(l.bytes(), 0);
    for (int n = 0; n < l.glyphs; ++n) {
        uint8_t *g = b.data() + size_t(n) * size_t(l.glyph_bytes);
        if (set == hgl::HANGUL) {
            const int initials = hgl::INITIAL_VARIANTS * hgl::INITIAL_SLOTS;
            const int medials = hgl::MEDIAL_VARIANTS * hgl::MEDIAL_SLOTS;
            if (n < initials)
                mark_partial(g, l.glyph_bytes, INITIAL, n, size);
            else if (n < initials + medials)
                mark_partial(g, l.glyph_bytes, MEDIAL, n - initials, size);
            else
                mark_partial(g, l.glyph_bytes, FINAL, n - initials - medials, size);
        } else {
            g[0] = g[l.glyph_bytes - 1] = tag_of(set, size);
            g[1] = uint8_t(n >> 8);
            g[2] = uint8_t(n);
        }
    }
    return b;
}

// A glyph of the fixture, as it should be: one set glyph, or the OR of up
// to three partial glyphs (-1 = not drawn).
inline Bytes set_glyph(hgl::FontSet set, int size, int n) {
    const hgl::SetLayout l = hgl::layout_of(set, size);
    Bytes g(size_t(l.glyph_bytes), 0);
    if (n < 0) return g;
    g[0] = g[l.glyph_bytes - 1] = tag_of(set, size);
    g[1] = uint8_t(n >> 8);
    g[2] = uint8_t(n);
    return g;
}

inline Bytes syllable_glyph(int size, int initial, int medial, int final) {
    const int glyph_bytes = hgl::layout_of(hgl::HANGUL, size).glyph_bytes;
    Bytes g(size_t(glyph_bytes), 0);
    Bytes one(size_t(glyph_bytes), 0);
    const int numbers[3] = {initial, medial, final};
    for (int a = 0; a < 3; ++a) {
        if (numbers[a] < 0) continue;
        std::fill(one.begin(), one.end(), 0);
        mark_partial(one.data(), glyph_bytes, Area(a), numbers[a], size);
        for (size_t k = 0; k < g.size(); ++k) g[k] |= one[k];
    }
    return g;
}

// The glyph as rows of # (ink) and - (no ink), one bit per pixel.
inline std::string art(const uint8_t *glyph, size_t bytes) {
    const size_t row_bytes = bytes == 16 ? 1 : bytes == 32 || bytes == 48 ? 2 : 3;
    std::string s;
    for (size_t r = 0; r < bytes / row_bytes; ++r) {
        for (size_t k = 0; k < row_bytes; ++k)
            for (int bit = 7; bit >= 0; --bit) s += (glyph[r * row_bytes + k] >> bit & 1) ? '#' : '-';
        s += '\n';
    }
    return s;
}

// What a glyph of the fixture says it is, for failure messages.
inline std::string describe(const uint8_t *glyph, size_t bytes) {
    std::string s;
    const char tag = char(glyph[0] & 0x7F);
    if ((tag == 'L' || tag == 'H' || tag == 'S') && glyph[bytes - 1] == glyph[0])
        return std::string(1, tag) + " glyph " + std::to_string(glyph[1] << 8 | glyph[2]) + "\n";
    static const char *const names[3] = {"initial", "medial", "final"};
    for (int a = 0; a < 3; ++a)
        if (glyph[2 * a] & 0x80)
            s += std::string(names[a]) + " " + std::to_string((glyph[2 * a] & 0x3F) << 8 | glyph[2 * a + 1]) +
                 " ";
    return (s.empty() ? "blank or unknown" : s) + "\n";
}

// Compares the first want.size() bytes of the glyph buffer with want; on a
// difference both are shown as pictures.
inline ::testing::AssertionResult buffer_is(const Bytes &want) {
    if (std::memcmp(hgl::glyph_buffer, want.data(), want.size()) == 0) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "glyph buffer, " << describe(hgl::glyph_buffer, want.size())
           << art(hgl::glyph_buffer, want.size()) << "wanted, " << describe(want.data(), want.size())
           << art(want.data(), want.size());
}

// The eight sets in memory, kept alive for the store.
struct MemoryFonts {
    Bytes hangul16 = make_set(hgl::HANGUL, 16), latin16 = make_set(hgl::LATIN, 16);
    Bytes hangul24 = make_set(hgl::HANGUL, 24), latin24 = make_set(hgl::LATIN, 24);
    Bytes hanja16 = make_set(hgl::HANJA, 16), symbol16 = make_set(hgl::SYMBOLS, 16);
    Bytes hanja24 = make_set(hgl::HANJA, 24), symbol24 = make_set(hgl::SYMBOLS, 24);

    // Hangul and Latin through the memory call; Hanja and symbols, which
    // the store only takes from files, put straight into its fields.
    void install() {
        hgl::set_memory_fonts(16, hangul16.data(), latin16.data());
        hgl::set_memory_fonts(24, hangul24.data(), latin24.data());
        hgl::font_store.hanja16 = hanja16.data(), hgl::font_store.symbol16 = symbol16.data();
        hgl::font_store.hanja24 = hanja24.data(), hgl::font_store.symbol24 = symbol24.data();
    }
};

// Forget every set, owned or not, and put the switches back to memory.
inline void reset_store() {
    hgl::release_owned_fonts();
    hgl::font_store = {};
}

// A folder standing for drive C:, with the program's directory \HGL and
// whatever font files a test writes, removed again at the end.
struct Drive {
    std::filesystem::path root;

    Drive() {
        root = std::filesystem::temp_directory_path() /
               ("hgl-fonts-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root / "HGL");
        std::filesystem::create_directories(root / "font16");
        std::filesystem::create_directories(root / "font24");
    }
    ~Drive() { std::filesystem::remove_all(root); }

    void write(const std::string &relative, const Bytes &bytes, size_t n = SIZE_MAX) const {
        std::ofstream f(root / relative, std::ios::binary);
        f.write(reinterpret_cast<const char *>(bytes.data()), std::streamsize(std::min(n, bytes.size())));
    }
};

}  // namespace fixture
