// What every harness shares: a machine that lives for the whole run, the
// library brought back to its start state before each input, and a reader
// that turns fuzzer bytes into arguments.
//
// A harness that finds something stops with a message and abort(), so that
// libFuzzer keeps the input; ASan and UBSan report the rest themselves.
#pragma once

#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "hgl/core/context.h"
#include "hgl/core/fonts.h"
#include "hgl/hgl.h"
#include "hgl/core/arguments.h"
#include "hgl/text/windows.h"
#include "hgl/video/backends.h"
#include "pc/pc.h"

namespace fuzz {

#define FUZZ_CHECK(condition, ...)                                                     \
    do {                                                                               \
        if (!(condition)) {                                                            \
            std::fprintf(stderr, "fuzz: %s:%d: %s: ", __FILE__, __LINE__, #condition); \
            std::fprintf(stderr, __VA_ARGS__);                                         \
            std::fputc('\n', stderr);                                                  \
            std::abort();                                                              \
        }                                                                              \
    } while (0)

// Fuzzer bytes as arguments. Past the end every read gives 0, so any
// input is a whole program.
class Reader {
public:
    Reader(const uint8_t *data, size_t size) : p_(data), end_(data + size) {}

    bool more() const { return p_ < end_; }
    size_t left() const { return size_t(end_ - p_); }

    uint8_t u8() { return p_ < end_ ? *p_++ : 0; }
    uint16_t u16() { return uint16_t(u8() | u8() << 8); }
    int32_t i32() { return int32_t(uint32_t(u16()) | uint32_t(u16()) << 16); }
    bool flag() { return u8() & 1; }

    // Mostly a coordinate or a size near the page; now and then a value at
    // the edge of the int range, where sums and products overflow.
    int number() {
        static constexpr int edges[] = {INT_MIN, INT_MIN + 1, INT_MAX,    INT_MAX - 1, -1,         0,
                                        1,       1 << 16,     -(1 << 16), 1 << 24,     -(1 << 24), 1 << 30};
        uint8_t b = u8();
        if (b >= 0xF4) return edges[b - 0xF4];
        if (b >= 0xE0) return int(int16_t(u16()));  // anywhere in the 16-bit range
        return int(b) * 8 - 128 + (u8() & 7);       // -128 .. 1663: on and around the page
    }

    // Any bytes, ended by a zero: the library's contract; what comes before
    // it, a lone lead byte included, is the fuzzer's.
    std::string text() {
        size_t n = u8();
        std::string s;
        while (n-- > 0 && more()) {
            char c = char(u8());
            if (c) s += c;
        }
        return s;
    }

private:
    const uint8_t *p_, *end_;
};

// One machine per video memory size, made on first use and kept: building
// one costs more than most inputs. Cards smaller than the mapping, the
// default card, and one larger than the mapping: the fence starts at the
// end of the mapping in every case, so the card's own memory past it is
// fenced too.
inline pc::Machine &machine(int choice, const char *drive = HGL_FUZZ_DRIVE) {
    static constexpr unsigned sizes[] = {1024, 2048, 4096, 1536, 8192};
    constexpr int count = int(sizeof sizes / sizeof sizes[0]);
    static std::unique_ptr<pc::Machine> machines[count];
    std::unique_ptr<pc::Machine> &m = machines[choice % count];
    if (!m) {
        pc::Config config;
        config.vram_kb = sizes[choice % count];
        config.drive = drive;
        m = std::make_unique<pc::Machine>(config);
    }
    m->attach();
    return *m;
}

// The build's generated fonts from its drive, loaded at the first input and
// kept for every later one; loaded again after an input that shut the
// library down (which releases them).
inline void load_drive_fonts_once() {
    static bool loaded = false;
    if (loaded && hgl::font_store.hangul16_block && hgl::font_store.hangul24_block) return;
    machine(0);
    hg_use_font_files();
    loaded = hg_load_fonts16("..\\font16\\HMJ.FNT", "..\\font16\\EMJ.FNT", "..\\font16\\IHANJA.FNT",
                             "..\\font16\\GRAPHIC.FNT") == 0 &&
             hg_load_fonts24("..\\font24\\HMJ24.FNT", "..\\font24\\EGO24.FNT", "..\\font24\\IHANJA24.FNT",
                             "..\\font24\\GRAPH24.FNT") == 0;
    FUZZ_CHECK(loaded, "the build's fonts did not load from %s", HGL_FUZZ_DRIVE);
}

// The library's display state as at program start; the font store and
// the keyboard state are the harness's own business.
inline void reset_screen() {
    hgl::screen = hgl::ScreenContext{};
    hgl::install_backends(false);
    hgl::viewport_stack.depth = 0;
}

}  // namespace fuzz
