// Text drawing: this library's string renderers against the best a careful
// engineer gets from a general library, on the same text and the same
// 640 x 480 8-bit buffer.
//
//   W1  30 lines of 16-size Korean prose with its spaces and ASCII
//   W2  20 lines of 24-size text
//
// Rows: hgl (hg_puts16 and hg_puts24, composing every syllable), the same
// glyphs precomposed in a table and put by lookup, FreeType monochrome with
// a per-code glyph cache expanded into the buffer, SDL2_ttf
// TTF_RenderUTF8_Solid blitted into an 8-bit surface (transparent only: it
// draws no background), and a memset of the whole frame as the floor. Each
// in opaque and transparent drawing, with attribute word 0 and with bold +
// underline. The ratios come last, each against its peer in the same run.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#if HGL_BENCH_SDL_TTF
#include <SDL.h>
#include <SDL_ttf.h>
#endif

#include "hgl/core/context.h"
#include "hgl/glyph/johab.h"
#include "hgl/hgl.h"
#include "hgl/text/attributes.h"
#include "pc/pc.h"

namespace {

constexpr int W = 640, H = 480;
constexpr int LEFT = 4;
constexpr uint8_t FG = 15, BG = 1;
std::vector<uint8_t> frame(size_t(W) * H);

// ---- The text -------------------------------------------------------------

const char *const prose =
    "우리 마을 앞에는 작은 강이 흐른다. 봄이 오면 강가에 노란 꽃이 피고, 아이들은 물가에서 "
    "돌을 던지며 논다. 할머니는 매일 아침 6시에 일어나 밭에 나가신다. 밭에는 배추와 무, "
    "고추가 자라고 있다. 여름에는 비가 많이 와서 강물이 불어나기도 한다. 그럴 때면 마을 "
    "사람들은 모두 모여 둑을 살핀다. The river is ours. 가을이 되면 들판이 "
    "황금빛으로 물들고, 사람들은 함께 벼를 거둔다. 겨울에는 눈이 내려 온 세상이 하얗게 "
    "변한다. 아이들은 눈사람을 만들고 썰매를 탄다. 저녁이면 집집마다 굴뚝에서 연기가 "
    "피어오르고, 따뜻한 방에서 가족들이 이야기를 나눈다. 3월 12일. 이 작은 "
    "마을의 하루는 늘 조용하지만, 그 안에는 많은 이야기가 숨어 있다. ";

// One character of UTF-8 text: its bytes and whether it takes a full cell.
size_t utf8_length(unsigned char c) { return c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4; }

struct Workload {
    int size;
    std::vector<std::string> utf8;   // the lines as the other libraries get them
    std::vector<std::string> johab;  // and as this library gets them
    int chars = 0, hangul = 0;
};

// Lines filled word by word up to the right edge, the prose repeated.
Workload make_workload(int size, int lines) {
    Workload w;
    w.size = size;
    std::string text = prose;
    size_t at = 0;
    while (int(w.utf8.size()) < lines) {
        std::string line;
        int width = 0;
        for (;;) {
            size_t end = text.find(' ', at);
            std::string word = text.substr(at, end - at + 1);  // with its space
            int word_width = 0;
            for (size_t k = 0; k < word.size(); k += utf8_length(word[k]))
                word_width += uint8_t(word[k]) < 0x80 ? size / 2 : size;
            if (width + word_width > W - 2 * LEFT) break;
            line += word;
            width += word_width;
            at = end + 1 >= text.size() ? 0 : end + 1;
        }
        w.utf8.push_back(line);
        char johab[512];
        int replaced = 0;
        hg_utf8_to_johab(line.c_str(), johab, sizeof johab, &replaced);
        w.johab.push_back(johab);
        for (size_t k = 0; k < line.size(); k += utf8_length(line[k])) {
            ++w.chars;
            w.hangul += uint8_t(line[k]) >= 0xE0;
        }
    }
    return w;
}

Workload w1, w2;

const Workload &workload(int size) { return size == 16 ? w1 : w2; }

// ---- Rows and the ratio table ---------------------------------------------

struct Row {
    std::string name;
    int chars;
};
std::vector<Row> rows;

void add_row(const std::string &name, int chars, void (*fn)(benchmark::State &, int, bool, bool), int size,
             bool transparent, bool attrs) {
    rows.push_back({name, chars});
    benchmark::RegisterBenchmark(name.c_str(), [=](benchmark::State &st) {
        fn(st, size, transparent, attrs);
        st.counters["ns/char"] = benchmark::Counter(
            double(chars), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    });
}

std::string variant(int size, bool transparent, bool attrs) {
    return std::to_string(size) + (transparent ? "/transparent" : "/opaque") +
           (attrs ? "/bold+underline" : "/plain");
}

// ---- hgl ------------------------------------------------------------------

void frame_context() {
    using hgl::screen;
    screen.frame_buffer = frame.data();
    screen.frame_buffer_size = frame.size();
    screen.line_stride = W;
    screen.screen_width = W;
    screen.screen_height = H;
    screen.page_origin_x = screen.page_origin_y = 0;
    screen.fg_colour = FG;
    screen.bg_colour = BG;
}

void hgl_row(benchmark::State &st, int size, bool transparent, bool attrs) {
    const Workload &w = workload(size);
    frame_context();
    hg_set_transparent(transparent);
    hg_set_attr(attrs ? ATTR_BOLD | ATTR_UNDERLINE : 0);
    for (auto _ : st) {
        int y = 0;
        for (const std::string &line : w.johab) {
            if (size == 16)
                hg_puts16(LEFT, y, line.c_str());
            else
                hg_puts24(LEFT, y, line.c_str());
            y += size;
        }
        benchmark::DoNotOptimize(frame.data());
        benchmark::ClobberMemory();
    }
    hg_set_attr(0);
    hg_set_transparent(0);
}

// ---- A precomposed table: the same glyphs, composed ahead of time ---------
//
// What a renderer with a precomposed font does: every glyph finished in
// advance (composed, with the attributes applied), found by its code in
// one load, and expanded 8 pixels a lookup. The table holds the 256 Latin
// glyphs and every two-byte code from 0x8800 on, all built with this
// library's own lookup, so the pixels are the same and only the work per
// character differs.

struct Precomposed {
    int size, attrs;
    std::vector<uint8_t> latin, full;  // 256 half-width glyphs; 0x7800 full-width ones by code - 0x8800
    bool built = false;

    Precomposed(int size_, int attrs_) : size(size_), attrs(attrs_) {}

    void build() {
        if (built) return;
        const int half_bytes = size == 16 ? 16 : 48, full_bytes = size == 16 ? 32 : 72;
        latin.resize(size_t(256) * half_bytes);
        full.resize(size_t(0x7800) * full_bytes);
        for (int c = 0; c < 256; ++c) {
            size == 16 ? hgl::latin_glyph16(uint8_t(c)) : hgl::latin_glyph24(uint8_t(c));
            hgl::apply_attributes_to(hgl::glyph_buffer, half_bytes, 0, attrs);
            std::memcpy(&latin[size_t(c) * half_bytes], hgl::glyph_buffer, size_t(half_bytes));
        }
        for (int code = 0x8800; code < 0x10000; ++code) {
            size == 16 ? hgl::fetch_glyph16(uint8_t(code >> 8), uint8_t(code))
                       : hgl::fetch_glyph24(uint8_t(code >> 8), uint8_t(code));
            hgl::apply_attributes_to(hgl::glyph_buffer, full_bytes, 1, attrs);
            std::memcpy(&full[size_t(code - 0x8800) * full_bytes], hgl::glyph_buffer, size_t(full_bytes));
        }
        built = true;
    }
};

Precomposed pre16{16, 0}, pre16_attrs{16, ATTR_BOLD | ATTR_UNDERLINE}, pre24{24, 0},
    pre24_attrs{24, ATTR_BOLD | ATTR_UNDERLINE};

// Byte b spread to eight bytes, 0xFF where b has ink (bit 7 first).
struct SpreadTable {
    uint64_t mask[256];
    constexpr SpreadTable() : mask{} {
        for (int b = 0; b < 256; ++b)
            for (int i = 0; i < 8; ++i)
                if (b & (0x80 >> i)) mask[b] |= uint64_t(0xFF) << (8 * i);
    }
};
constexpr SpreadTable spread;
constexpr uint64_t ink8 = 0x0101010101010101ull * FG;
constexpr uint64_t paper8 = 0x0101010101010101ull * BG;

// The eight pixels of every glyph byte in the colours, ink and background.
struct ColourTable {
    uint64_t of[256];
    constexpr ColourTable() : of{} {
        for (int b = 0; b < 256; ++b) of[b] = (spread.mask[b] & ink8) | (~spread.mask[b] & paper8);
    }
};
constexpr ColourTable colour_rows;

// N pixels (8 or 4) of glyph byte b.
template <bool Transparent, int N>
inline void pre_group(uint8_t *dst, uint8_t b) {
    if (!Transparent) {
        std::memcpy(dst, &colour_rows.of[b], N);
        return;
    }
    if (!b) return;
    uint64_t d;
    std::memcpy(&d, dst, N);
    const uint64_t m = spread.mask[b];
    d = (d & ~m) | (ink8 & m);
    std::memcpy(dst, &d, N);
}

// One cell of Whole glyph bytes a row (and the high half of one more when
// Half), Rows rows; cells that do not fit the frame are cut pixel by pixel.
template <bool Transparent, int Whole, bool Half, int Rows>
void pre_cell(int x, int y, const uint8_t *bits) {
    constexpr int ROW_BYTES = Whole + (Half ? 1 : 0), WIDTH = 8 * Whole + (Half ? 4 : 0);
    if (x >= 0 && y >= 0 && x + WIDTH <= W && y + Rows <= H) {
        uint8_t *row = &frame[size_t(y) * W + size_t(x)];
        for (int r = 0; r < Rows; ++r, row += W, bits += ROW_BYTES) {
            for (int k = 0; k < Whole; ++k) pre_group<Transparent, 8>(row + 8 * k, bits[k]);
            if (Half) pre_group<Transparent, 4>(row + 8 * Whole, uint8_t(bits[Whole] & 0xF0));
        }
        return;
    }
    for (int r = 0; r < Rows; ++r)
        for (int i = 0; i < WIDTH; ++i) {
            const int px = x + i, py = y + r;
            if (px < 0 || px >= W || py < 0 || py >= H) continue;
            const bool ink = bits[r * ROW_BYTES + i / 8] & (0x80 >> (i % 8));
            if (ink || !Transparent) frame[size_t(py) * W + size_t(px)] = ink ? FG : BG;
        }
}

template <bool Transparent, int Size>
void pre_line(const Precomposed &t, int x, int y, const char *text) {
    constexpr int HALF = Size / 2, HALF_BYTES = Size == 16 ? 16 : 48, FULL_BYTES = Size == 16 ? 32 : 72;
    for (const auto *p = reinterpret_cast<const uint8_t *>(text); *p && x < W;) {
        const uint8_t c = *p++;
        if (c < 0x80) {
            const uint8_t *g = &t.latin[size_t(c) * HALF_BYTES];
            if (Size == 16)
                pre_cell<Transparent, 1, false, 16>(x, y, g);
            else
                pre_cell<Transparent, 1, true, 24>(x, y, g);
            x += HALF;
        } else {
            const unsigned code = unsigned(c) << 8 | *p;
            if (*p) ++p;
            const uint8_t *g = &t.full[size_t(code - 0x8800) * FULL_BYTES];
            if (Size == 16)
                pre_cell<Transparent, 2, false, 16>(x, y, g);
            else
                pre_cell<Transparent, 3, false, 24>(x, y, g);
            x += Size;
        }
    }
}

void precomposed_row(benchmark::State &st, int size, bool transparent, bool attrs) {
    const Workload &w = workload(size);
    Precomposed &t = size == 16 ? (attrs ? pre16_attrs : pre16) : (attrs ? pre24_attrs : pre24);
    t.build();
    auto line = size == 16 ? (transparent ? pre_line<true, 16> : pre_line<false, 16>)
                           : (transparent ? pre_line<true, 24> : pre_line<false, 24>);
    for (auto _ : st) {
        int y = 0;
        for (const std::string &text : w.johab) {
            line(t, LEFT, y, text.c_str());
            y += size;
        }
        benchmark::DoNotOptimize(frame.data());
        benchmark::ClobberMemory();
    }
}

// ---- FreeType, monochrome, a glyph cache per code -------------------------

FT_Library ft;
FT_Face face;

struct CachedGlyph {
    int left, top, width, rows, pitch, advance;
    std::vector<uint8_t> bits;
};

struct GlyphCache {
    int size;
    bool bold;
    std::vector<std::unique_ptr<CachedGlyph>> by_code = std::vector<std::unique_ptr<CachedGlyph>>(0x10000);
    int baseline = 0;

    const CachedGlyph &get(char32_t code) {
        auto &slot = by_code[code & 0xFFFF];
        if (!slot) slot = render(code);
        return *slot;
    }

    std::unique_ptr<CachedGlyph> render(char32_t code) {
        FT_Set_Pixel_Sizes(face, 0, size);
        FT_Load_Char(face, code, FT_LOAD_NO_BITMAP | FT_LOAD_TARGET_MONO);
        if (bold) FT_Outline_Embolden(&face->glyph->outline, 64);
        FT_Render_Glyph(face->glyph, FT_RENDER_MODE_MONO);
        const FT_Bitmap &b = face->glyph->bitmap;
        auto g = std::make_unique<CachedGlyph>();
        g->left = face->glyph->bitmap_left;
        g->top = face->glyph->bitmap_top;
        g->width = int(b.width);
        g->rows = int(b.rows);
        g->pitch = std::abs(b.pitch);
        g->advance = int(face->glyph->advance.x >> 6);
        g->bits.assign(b.buffer, b.buffer + size_t(g->pitch) * g->rows);
        return g;
    }
};

GlyphCache ft16{16, false}, ft16_bold{16, true}, ft24{24, false}, ft24_bold{24, true};

GlyphCache &cache_for(int size, bool bold) {
    return size == 16 ? (bold ? ft16_bold : ft16) : (bold ? ft24_bold : ft24);
}

char32_t next_code(const unsigned char *&p) {
    unsigned char c = *p++;
    if (c < 0x80) return c;
    int n = c < 0xE0 ? 1 : c < 0xF0 ? 2 : 3;
    char32_t v = c & (0x3F >> n);
    while (n--) v = v << 6 | (*p++ & 0x3F);
    return v;
}

// A cell: the background over the advance and the line height (opaque),
// then the cached glyph's ink, then the underline; all cut at the frame.
void ft_draw_line(GlyphCache &cache, int x, int y, const std::string &line, bool transparent,
                  bool underline) {
    const int size = cache.size;
    for (const auto *p = reinterpret_cast<const unsigned char *>(line.c_str()); *p;) {
        const CachedGlyph &g = cache.get(next_code(p));
        const int x2 = std::min(x + g.advance, W);
        if (!transparent)
            for (int r = std::max(y, 0); r < std::min(y + size, H); ++r)
                std::memset(&frame[size_t(r) * W + x], BG, size_t(std::max(x2 - x, 0)));
        const int gx = x + g.left, gy = y + cache.baseline - g.top;
        for (int r = 0; r < g.rows; ++r) {
            const int py = gy + r;
            if (py < 0 || py >= H) continue;
            uint8_t *dst = &frame[size_t(py) * W];
            const uint8_t *src = &g.bits[size_t(r) * g.pitch];
            for (int k = 0; k < g.pitch; ++k) {
                if (!src[k]) continue;
                const int px = gx + 8 * k;
                if (px >= 0 && px + 8 <= W) {
                    // Eight pixels a store, as the library's own fast path does.
                    const uint64_t m = spread.mask[src[k]];
                    uint64_t d;
                    std::memcpy(&d, dst + px, 8);
                    d = (d & ~m) | (ink8 & m);
                    std::memcpy(dst + px, &d, 8);
                    continue;
                }
                for (int i = 0; i < 8; ++i)
                    if ((src[k] & (0x80 >> i)) && px + i >= 0 && px + i < W) dst[px + i] = FG;
            }
        }
        if (underline && y + size - 1 < H)
            std::memset(&frame[size_t(y + size - 1) * W + x], FG, size_t(std::max(x2 - x, 0)));
        x += g.advance;
    }
}

void freetype_row(benchmark::State &st, int size, bool transparent, bool attrs) {
    const Workload &w = workload(size);
    GlyphCache &cache = cache_for(size, attrs);
    auto draw = [&] {
        int y = 0;
        for (const std::string &line : w.utf8) {
            ft_draw_line(cache, LEFT, y, line, transparent, attrs);
            y += size;
        }
    };
    draw();  // the cache is warm before the clock starts
    for (auto _ : st) {
        draw();
        benchmark::DoNotOptimize(frame.data());
        benchmark::ClobberMemory();
    }
}

// ---- SDL2_ttf -------------------------------------------------------------

#if HGL_BENCH_SDL_TTF
std::vector<char> ttf_file;

void sdl_ttf_row(benchmark::State &st, int size, bool, bool attrs) {
    const Workload &w = workload(size);
    TTF_Font *font = TTF_OpenFontRW(SDL_RWFromConstMem(ttf_file.data(), int(ttf_file.size())), 1, size);
    TTF_SetFontStyle(font, attrs ? TTF_STYLE_BOLD | TTF_STYLE_UNDERLINE : TTF_STYLE_NORMAL);
    SDL_Surface *target =
        SDL_CreateRGBSurfaceWithFormatFrom(frame.data(), W, H, 8, W, SDL_PIXELFORMAT_INDEX8);
    const SDL_Color ink{255, 255, 255, 255};
    for (auto _ : st) {
        int y = 0;
        for (const std::string &line : w.utf8) {
            SDL_Surface *text = TTF_RenderUTF8_Solid(font, line.c_str(), ink);
            SDL_Rect at{LEFT, y, 0, 0};
            SDL_BlitSurface(text, nullptr, target, &at);
            SDL_FreeSurface(text);
            y += size;
        }
        benchmark::ClobberMemory();
    }
    SDL_FreeSurface(target);
    TTF_CloseFont(font);
}
#endif

// ---- The floor ------------------------------------------------------------

void memset_row(benchmark::State &st, int, bool, bool) {
    for (auto _ : st) {
        std::memset(frame.data(), BG, frame.size());
        benchmark::DoNotOptimize(frame.data());
        benchmark::ClobberMemory();
    }
}

// Keeps every row's best time per pass over its workload, for the ratios:
// with --benchmark_repetitions the other helpers' load on a shared machine
// only ever makes a repetition slower.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    std::map<std::string, double> ns_per_run;
    void ReportRuns(const std::vector<Run> &runs) override {
        for (const Run &r : runs) {
            if (r.run_type != Run::RT_Iteration || !r.iterations) continue;
            const double ns = r.real_accumulated_time * 1e9 / double(r.iterations);
            auto [it, fresh] = ns_per_run.emplace(r.run_name.function_name, ns);
            if (!fresh && ns < it->second) it->second = ns;
        }
        ConsoleReporter::ReportRuns(runs);
    }
};

// Every figure as a ratio to its peer in this run: above 1 the peer takes
// longer than this library, below 1 it is faster.
void print_ratios(const RatioReporter &rep) {
    auto ns = [&](const std::string &name) {
        auto it = rep.ns_per_run.find(name);
        return it == rep.ns_per_run.end() ? 0.0 : it->second;
    };
    auto ratio = [](double num, double den) {
        return num && den ? std::to_string(num / den).substr(0, 5) : "-";
    };
    const double floor = ns("memset/frame");
    std::printf("\nW1: %zu lines, %d characters (%d%% Hangul); W2: %zu lines, %d characters (%d%% Hangul)\n",
                w1.utf8.size(), w1.chars, 100 * w1.hangul / w1.chars, w2.utf8.size(), w2.chars,
                100 * w2.hangul / w2.chars);
    std::printf("memset of the frame: %.0f ns (%.2f ns per W1 character)\n\n", floor, floor / w1.chars);
    std::printf("%-34s %8s %13s %15s %12s %10s %11s\n", "hgl row", "ns/char", "FreeType/hgl",
                "precomposed/hgl", "SDL_ttf/hgl", "hgl/memset", "hgl/plain");
    for (int size : {16, 24})
        for (bool transparent : {false, true})
            for (bool attrs : {false, true}) {
                const std::string v = variant(size, transparent, attrs);
                const double h = ns("hgl/" + v);
                // SDL2_ttf draws only the ink (a colour-keyed surface): the transparent job.
                const double s =
                    transparent
                        ? ns("sdl_ttf/" + std::to_string(size) + (attrs ? "/bold+underline" : "/plain"))
                        : 0;
                std::printf("%-34s %8.1f %13s %15s %12s %10s %11s\n", ("hgl/" + v).c_str(),
                            h / workload(size).chars, ratio(ns("freetype/" + v), h).c_str(),
                            ratio(ns("precomposed/" + v), h).c_str(), ratio(s, h).c_str(),
                            ratio(h, floor).c_str(),
                            attrs ? ratio(h, ns("hgl/" + variant(size, transparent, false))).c_str() : "");
            }
}

}  // namespace

int main(int argc, char **argv) {
    pc::Config config;
    config.drive = HGL_BENCH_DRIVE;
    pc::Machine machine(config);
    machine.attach();
    hg_use_font_files();
    if (hg_load_fonts16("..\\font16\\HMJ.FNT", "..\\font16\\EMJ.FNT", nullptr, nullptr) != 0 ||
        hg_load_fonts24("..\\font24\\HMJ24.FNT", "..\\font24\\EGO24.FNT", nullptr, nullptr) != 0) {
        std::fprintf(stderr, "bench_text: no fonts in %s (build the fonts target)\n", HGL_BENCH_DRIVE);
        return 1;
    }
    if (FT_Init_FreeType(&ft) || FT_New_Face(ft, HGL_BENCH_TTF, 0, &face)) {
        std::fprintf(stderr, "bench_text: cannot open %s\n", HGL_BENCH_TTF);
        return 1;
    }
    for (GlyphCache *c : {&ft16, &ft16_bold, &ft24, &ft24_bold}) {
        FT_Set_Pixel_Sizes(face, 0, c->size);
        c->baseline = int(face->size->metrics.ascender >> 6);
    }
    w1 = make_workload(16, 30);
    w2 = make_workload(24, 20);

    for (int size : {16, 24})
        for (bool transparent : {false, true})
            for (bool attrs : {false, true}) {
                const std::string v = variant(size, transparent, attrs);
                add_row("hgl/" + v, workload(size).chars, hgl_row, size, transparent, attrs);
                add_row("precomposed/" + v, workload(size).chars, precomposed_row, size, transparent, attrs);
                add_row("freetype/" + v, workload(size).chars, freetype_row, size, transparent, attrs);
            }
#if HGL_BENCH_SDL_TTF
    {
        std::ifstream in(HGL_BENCH_TTF, std::ios::binary);
        ttf_file.assign(std::istreambuf_iterator<char>(in), {});
    }
    TTF_Init();
    for (int size : {16, 24})
        for (bool attrs : {false, true})
            add_row("sdl_ttf/" + std::to_string(size) + (attrs ? "/bold+underline" : "/plain"),
                    workload(size).chars, sdl_ttf_row, size, true, attrs);
#endif
    add_row("memset/frame", w1.chars, memset_row, 16, false, false);

    // Five repetitions unless told otherwise; the ratios take each row's best.
    std::vector<char *> args(argv, argv + argc);
    std::string repetitions = "--benchmark_repetitions=5";
    bool told = false;
    for (char *a : args) told |= std::strncmp(a, "--benchmark_repetitions", 23) == 0;
    if (!told) args.push_back(repetitions.data());
    argc = int(args.size());
    args.push_back(nullptr);
    argv = args.data();
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    print_ratios(reporter);
    benchmark::Shutdown();
    FT_Done_Face(face);
    FT_Done_FreeType(ft);
    return 0;
}
