// Graphics primitives beside their floors, measured in the same run, on a
// 640 x 480 8-bit buffer (lines 640 bytes apart):
//
//   hlines, vlines, rects           1000 random shapes of the page, against
//                                   a plain byte loop writing the same bytes
//   pixels                          1000 random pixels, against three floors:
//                                   a plain call per pixel that stores and
//                                   returns, the floor of any library call
//                                   (and the one the pixel's target is read
//                                   against); a plain loop that checks each
//                                   pixel against the page before storing it,
//                                   as a program must that may not write
//                                   outside its frame; and a plain store loop
//                                   with no check at all, which no library
//                                   call can be (the call alone costs about
//                                   twice its time)
//   filled box, fill rects          against memset of each of their rows
//   bevel box kind 0/1/2            200 x 100, depth 4, against memset of
//                                   the box's rows; the close box of a
//                                   window title (16 x 12, depth 1) in ns
//   lines                           1000 random lines, against a plain
//                                   Bresenham loop plotting the same pixels
//   ellipses                        100 outlines, against a plain midpoint
//                                   loop; 100 filled, against the plain
//                                   loop (two spans a step) and memset of
//                                   the spans they cover
//   SDL2_gfx, SDL_FillRect          the same shapes on an 8-bit SDL surface
//                                   through the software renderer, where
//                                   they do the same job
//
// Then shapes far larger than the page on a 4 MB mapping, at several line
// strides: a bevelled box across most of the int range, a billion rings
// deep, and a line of 2^31 steps whose byte offset barely moves. Their
// cost follows the mapping, not their size.
//
// Each row's ratio to its floor is printed at the end.
#include <SDL.h>
#include <SDL2_gfxPrimitives.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "bench/ratio_reporter.h"
#include "hgl/core/context.h"
#include "hgl/hgl.h"

namespace {

constexpr int W = 640, H = 480;
std::vector<uint8_t> frame(size_t(W) * H);

// Draw into buffer with lines `stride` bytes apart, the page at its top.
void use_buffer(std::vector<uint8_t> &buffer, int stride) {
    using hgl::screen;
    screen.frame_buffer = buffer.data();
    screen.frame_buffer_size = buffer.size();
    screen.line_stride = stride;
    screen.screen_width = W;
    screen.screen_height = H;
    screen.page_origin_x = screen.page_origin_y = 0;
}

struct Shape {
    int a, b, c, d;
};

// n shapes: a, b a point of the page, c, d another or (sizes) up to the
// given bounds, all of them on the page.
std::vector<Shape> points(unsigned seed, int n) {
    std::mt19937 rng(seed);
    std::vector<Shape> v;
    for (int i = 0; i < n; ++i) v.push_back({int(rng() % W), int(rng() % H), int(rng() % W), int(rng() % H)});
    return v;
}

std::vector<Shape> spans(unsigned seed, int longest) {
    std::mt19937 rng(seed);
    std::vector<Shape> v;
    for (int i = 0; i < 1000; ++i) {
        const int len = 1 + int(rng() % unsigned(longest));
        v.push_back({int(rng() % unsigned(W - len)), int(rng() % unsigned(H - len)), len, 0});
    }
    return v;
}

const std::vector<Shape> pixel_set = points(1, 1000), line_set = points(2, 1000);
const std::vector<Shape> hline_set = spans(3, 64), vline_set = spans(4, 64), rect_set = spans(5, 64);
const std::vector<Shape> ellipse_set = [] {
    std::mt19937 rng(6);
    std::vector<Shape> v;
    for (int i = 0; i < 100; ++i) {
        const int a = 8 + int(rng() % 100), b = 8 + int(rng() % 100);
        v.push_back({a + int(rng() % unsigned(W - 2 * a)), b + int(rng() % unsigned(H - 2 * b)), a, b});
    }
    return v;
}();

// The floors address the frame as the library must: with the line stride
// read at run time, not the page width the compiler knows.
int stride = W;
uint8_t *at(int x, int y) { return frame.data() + ptrdiff_t(y) * stride + x; }

// ---- hgl -------------------------------------------------------------------

template <class Draw>
void hgl_row(benchmark::State &st, Draw draw) {
    use_buffer(frame, W);
    int c = 0;
    for (auto _ : st) {
        draw(++c);
        benchmark::ClobberMemory();
    }
}

// ---- the floors: what the same bytes cost written plainly ----------------

template <class Write>
void floor_row(benchmark::State &st, Write write) {
    int c = 0;
    for (auto _ : st) {
        write(uint8_t(++c));
        benchmark::DoNotOptimize(frame.data());
        benchmark::ClobberMemory();
    }
}

// The plain store as a call of its own, as a library's pixel call must be.
[[gnu::noinline]] void plain_pixel(int x, int y, uint8_t c) { *at(x, y) = c; }

// The page's size, read at run time as the stride is.
int page_width = W, page_height = H;

void plain_hline(int x, int y, int len, uint8_t c) {
    uint8_t *p = at(x, y);
    for (int i = 0; i < len; ++i) p[i] = c;
}

void plain_vline(int x, int y, int len, uint8_t c) {  // len + 1 pixels, as hg_vline
    uint8_t *p = at(x, y);
    for (int i = 0; i <= len; ++i, p += stride) *p = c;
}

void memset_rows(int x, int y, int w, int rows, uint8_t c) {
    for (int r = 0; r < rows; ++r) std::memset(at(x, y + r), c, size_t(w));
}

// Bresenham as written, a pixel at a time.
void plain_line(int x1, int y1, int x2, int y2, uint8_t c) {
    int dx = x2 - x1, dy = y2 - y1, ax = 2 * std::abs(dx), ay = 2 * std::abs(dy);
    int sx = dx < 0 ? -1 : 1, sy = dy < 0 ? -1 : 1, x = x1, y = y1;
    if (ax > ay) {
        for (int d = ay - (ax >> 1);; x += sx, d += ay) {
            *at(x, y) = c;
            if (x == x2) return;
            if (d >= 0) y += sy, d -= ax;
        }
    }
    for (int d = ax - (ay >> 1);; y += sy, d += ax) {
        *at(x, y) = c;
        if (y == y2) return;
        if (d >= 0) x += sx, d -= ay;
    }
}

// The midpoint ellipse as written, its groups plotted when on the page.
void plain_ellipse(int xc, int yc, int a, int b, uint8_t c) {
    const int a2 = a * a, b2 = b * b;
    int x = 0, y = b, d = b2 - a2 * b + (a2 >> 2), px = 0, py = 2 * a2 * b;
    auto group = [&] {
        if (xc - x < 0 || yc - y < 0 || xc + x >= W || yc + y >= H) return;
        *at(xc - x, yc + y) = c, *at(xc + x, yc - y) = c, *at(xc - x, yc - y) = c, *at(xc + x, yc + y) = c;
    };
    while (px < py) {
        group();
        if (d > 0) --y, py -= 2 * a2, d -= py;
        ++x, px += 2 * b2, d += b2 + px;
    }
    d += ((3 * (a2 - b2) >> 1) - (px + py)) >> 1;
    while (y >= 0) {
        group();
        if (d < 0) ++x, px += 2 * b2, d += px;
        py -= 2 * a2, d += a2 - py, --y;
    }
}

// The filled ellipse as written: two spans a step, the first at
// max(yc - y, 0), the other at min(yc + y, H - 1), cut at the right edge.
void plain_filled_ellipse(int xc, int yc, int a, int b, uint8_t c) {
    const int a2 = a * a, b2 = b * b;
    int x = 0, y = b, d = b2 - a2 * b + (a2 >> 2), px = 0, py = 2 * a2 * b;
    auto spans = [&] {
        const int col = std::max(xc - x, 0), len = std::min(2 * x + 1, W - col);
        std::memset(at(col, std::max(yc - y, 0)), c, size_t(len));
        std::memset(at(col, std::min(yc + y, H - 1)), c, size_t(len));
    };
    while (px < py) {
        spans();
        if (d > 0) --y, py -= 2 * a2, d -= py;
        ++x, px += 2 * b2, d += b2 + px;
    }
    d += ((3 * (a2 - b2) >> 1) - (px + py)) >> 1;
    while (y >= 0) {
        spans();
        if (d < 0) ++x, px += 2 * b2, d += px;
        py -= 2 * a2, d += a2 - py, --y;
    }
}

// The spans a filled ellipse covers, one memset each (rows counted once).
std::vector<Shape> filled_spans() {
    use_buffer(frame, W);
    std::vector<Shape> v;
    for (const Shape &e : ellipse_set) {
        std::fill(frame.begin(), frame.end(), 0);
        hg_fill_ellipse(e.a, e.b, e.c, e.d, 1);
        for (int y = 0; y < H; ++y) {
            const uint8_t *row = at(0, y), *lo = std::find(row, row + W, 1);
            if (lo == row + W) continue;
            const uint8_t *hi = std::find(lo, row + W, 0);
            v.push_back({int(lo - row), y, int(hi - lo), 0});
        }
    }
    return v;
}

// ---- SDL -------------------------------------------------------------------

struct Sdl {
    SDL_Surface *surface = nullptr;
    SDL_Renderer *renderer = nullptr;
    Sdl() {
        surface = SDL_CreateRGBSurfaceWithFormat(0, W, H, 8, SDL_PIXELFORMAT_INDEX8);
        if (surface) renderer = SDL_CreateSoftwareRenderer(surface);
    }
    ~Sdl() {
        if (renderer) SDL_DestroyRenderer(renderer);
        if (surface) SDL_FreeSurface(surface);
    }
};

template <class Draw>
void sdl_row(benchmark::State &st, Draw draw) {
    static Sdl sdl;
    if (!sdl.renderer) {
        st.SkipWithError("no SDL software renderer");
        return;
    }
    int c = 0;
    for (auto _ : st) {
        draw(sdl, uint8_t(++c));
        benchmark::ClobberMemory();
    }
}

// ---- far shapes --------------------------------------------------------------

std::vector<uint8_t> mapping(size_t(4) << 20);

void far_bevel(benchmark::State &st) {
    const int stride = int(st.range(0));
    use_buffer(mapping, stride);
    // A backward stride starts the page at the mapping's end, so that the
    // box still reaches into it.
    if (stride < 0) hgl::screen.page_origin_y = int(mapping.size() / size_t(-int64_t(stride)));
    int c = 0;
    for (auto _ : st) {
        hg_bevel_box(1, INT_MIN / 2, INT_MIN / 2, INT_MAX / 2, INT_MAX / 2, INT_MAX, ++c, 0x0203);
        benchmark::ClobberMemory();
    }
}

void far_line(benchmark::State &st) {
    const int stride = int(st.range(0)), s = stride == 0 ? 1 : stride;
    // Its offsets hover about the page origin: put that mid-mapping, so
    // that all 2^31 steps land on the few hundred bytes around it.
    use_buffer(mapping, stride);
    hgl::screen.page_origin_x = int(mapping.size() / 2);
    int c = 0;
    for (auto _ : st) {
        hg_line(INT_MIN / 2, INT_MAX / 2 / s, INT_MAX / 2, -(INT_MAX / 2 / s), ++c);
        benchmark::ClobberMemory();
    }
}

// Times per iteration by name, for the ratios.
template <class F>
void add(const char *name, F f) {
    benchmark::RegisterBenchmark(name, f);
}

}  // namespace

int main(int argc, char **argv) {
    benchmark::DoNotOptimize(stride);
    benchmark::DoNotOptimize(page_width);
    benchmark::DoNotOptimize(page_height);
    const std::vector<Shape> fills = filled_spans();
    const int BX = 200, BY = 150, BW = 200, BH = 100;

    add("hgl pixels", [](benchmark::State &st) {
        hgl_row(st, [](int c) {
            for (const Shape &p : pixel_set) hg_pixel(p.a, p.b, c);
        });
    });
    add("loop pixels", [](benchmark::State &st) {
        floor_row(st, [](uint8_t c) {
            for (const Shape &p : pixel_set) *at(p.a, p.b) = c;
        });
    });
    add("checked loop pixels", [](benchmark::State &st) {
        floor_row(st, [](uint8_t c) {
            for (const Shape &p : pixel_set)
                if (unsigned(p.a) < unsigned(page_width) && unsigned(p.b) < unsigned(page_height))
                    *at(p.a, p.b) = c;
        });
    });
    add("call pixels", [](benchmark::State &st) {
        floor_row(st, [](uint8_t c) {
            for (const Shape &p : pixel_set) plain_pixel(p.a, p.b, c);
        });
    });
    add("hgl hlines", [](benchmark::State &st) {
        hgl_row(st, [](int c) {
            for (const Shape &s : hline_set) hg_hline(s.a, s.b, s.c, c);
        });
    });
    add("loop hlines", [](benchmark::State &st) {
        floor_row(st, [](uint8_t c) {
            for (const Shape &s : hline_set) plain_hline(s.a, s.b, s.c, c);
        });
    });
    add("sdl_gfx hlines", [](benchmark::State &st) {
        sdl_row(st, [](Sdl &sdl, uint8_t c) {
            for (const Shape &s : hline_set)
                hlineRGBA(sdl.renderer, Sint16(s.a), Sint16(s.a + s.c - 1), Sint16(s.b), c, c, c, 255);
        });
    });
    add("hgl vlines", [](benchmark::State &st) {
        hgl_row(st, [](int c) {
            for (const Shape &s : vline_set) hg_vline(s.a, s.b, s.c, c);
        });
    });
    add("loop vlines", [](benchmark::State &st) {
        floor_row(st, [](uint8_t c) {
            for (const Shape &s : vline_set) plain_vline(s.a, s.b, s.c, c);
        });
    });
    add("sdl_gfx vlines", [](benchmark::State &st) {
        sdl_row(st, [](Sdl &sdl, uint8_t c) {
            for (const Shape &s : vline_set)
                vlineRGBA(sdl.renderer, Sint16(s.a), Sint16(s.b), Sint16(s.b + s.c), c, c, c, 255);
        });
    });
    add("hgl rects", [](benchmark::State &st) {
        hgl_row(st, [](int c) {
            for (const Shape &s : rect_set) hg_rect(s.a, s.b, s.a + s.c, s.b + s.c, c);
        });
    });
    add("loop rects", [](benchmark::State &st) {
        floor_row(st, [](uint8_t c) {
            for (const Shape &s : rect_set) {
                plain_hline(s.a, s.b, s.c, c), plain_vline(s.a, s.b, s.c, c);
                plain_vline(s.a + s.c, s.b, s.c, c), plain_hline(s.a, s.b + s.c, s.c, c);
            }
        });
    });
    add("sdl_gfx rects", [](benchmark::State &st) {
        sdl_row(st, [](Sdl &sdl, uint8_t c) {
            for (const Shape &s : rect_set)
                rectangleRGBA(sdl.renderer, Sint16(s.a), Sint16(s.b), Sint16(s.a + s.c), Sint16(s.b + s.c), c,
                              c, c, 255);
        });
    });
    add("hgl filled box 640x480",
        [](benchmark::State &st) { hgl_row(st, [](int c) { hg_fill_box(0, 0, W - 1, H - 1, c); }); });
    add("memset filled box 640x480", [](benchmark::State &st) {
        floor_row(st, [](uint8_t c) { std::memset(frame.data(), c, frame.size()); });
    });
    add("SDL_FillRect filled box 640x480", [](benchmark::State &st) {
        sdl_row(st, [](Sdl &sdl, uint8_t c) { SDL_FillRect(sdl.surface, nullptr, c); });
    });
    add("hgl fill rects", [](benchmark::State &st) {
        hgl_row(st, [](int c) {
            for (const Shape &s : rect_set) hg_fill_rect(s.a, s.b, s.c, s.c, c);
        });
    });
    add("memset fill rects", [](benchmark::State &st) {
        floor_row(st, [](uint8_t c) {
            for (const Shape &s : rect_set) memset_rows(s.a, s.b, s.c + 1, s.c + 1, c);
        });
    });
    add("SDL_FillRect fill rects", [](benchmark::State &st) {
        sdl_row(st, [](Sdl &sdl, uint8_t c) {
            for (const Shape &s : rect_set) {
                SDL_Rect r{s.a, s.b, s.c + 1, s.c + 1};
                SDL_FillRect(sdl.surface, &r, c);
            }
        });
    });
    for (int kind = 0; kind <= 2; ++kind) {
        const std::string name = "hgl bevel box " + std::to_string(kind) + " 200x100";
        benchmark::RegisterBenchmark(name.c_str(), [=](benchmark::State &st) {
            hgl_row(st, [=](int c) { hg_bevel_box(kind, BX, BY, BX + BW, BY + BH, 4, c, 0x0F1A); });
        });
    }
    add("memset bevel box 200x100", [=](benchmark::State &st) {
        floor_row(st, [=](uint8_t c) { memset_rows(BX, BY, BW + 1, BH + 1, c); });
    });
    add("hgl close box", [](benchmark::State &st) {
        hgl_row(st, [](int c) { hg_bevel_box(1, 167, 127, 183, 139, 1, c, 0x180F); });
    });
    add("hgl lines", [](benchmark::State &st) {
        hgl_row(st, [](int c) {
            for (const Shape &l : line_set) hg_line(l.a, l.b, l.c, l.d, c);
        });
    });
    add("bresenham lines", [](benchmark::State &st) {
        floor_row(st, [](uint8_t c) {
            for (const Shape &l : line_set) plain_line(l.a, l.b, l.c, l.d, c);
        });
    });
    add("sdl_gfx lines", [](benchmark::State &st) {
        sdl_row(st, [](Sdl &sdl, uint8_t c) {
            for (const Shape &l : line_set)
                lineRGBA(sdl.renderer, Sint16(l.a), Sint16(l.b), Sint16(l.c), Sint16(l.d), c, c, c, 255);
        });
    });
    add("hgl ellipses", [](benchmark::State &st) {
        hgl_row(st, [](int c) {
            for (const Shape &e : ellipse_set) hg_ellipse(e.a, e.b, e.c, e.d, c);
        });
    });
    add("midpoint ellipses", [](benchmark::State &st) {
        floor_row(st, [](uint8_t c) {
            for (const Shape &e : ellipse_set) plain_ellipse(e.a, e.b, e.c, e.d, c);
        });
    });
    add("sdl_gfx ellipses", [](benchmark::State &st) {
        sdl_row(st, [](Sdl &sdl, uint8_t c) {
            for (const Shape &e : ellipse_set)
                ellipseRGBA(sdl.renderer, Sint16(e.a), Sint16(e.b), Sint16(e.c), Sint16(e.d), c, c, c, 255);
        });
    });
    add("hgl filled ellipses", [](benchmark::State &st) {
        hgl_row(st, [](int c) {
            for (const Shape &e : ellipse_set) hg_fill_ellipse(e.a, e.b, e.c, e.d, c);
        });
    });
    benchmark::RegisterBenchmark("memset filled ellipses", [&fills](benchmark::State &st) {
        floor_row(st, [&fills](uint8_t c) {
            for (const Shape &s : fills) std::memset(at(s.a, s.b), c, size_t(s.c));
        });
    });
    add("midpoint filled ellipses", [](benchmark::State &st) {
        floor_row(st, [](uint8_t c) {
            for (const Shape &e : ellipse_set) plain_filled_ellipse(e.a, e.b, e.c, e.d, c);
        });
    });
    add("sdl_gfx filled ellipses", [](benchmark::State &st) {
        sdl_row(st, [](Sdl &sdl, uint8_t c) {
            for (const Shape &e : ellipse_set)
                filledEllipseRGBA(sdl.renderer, Sint16(e.a), Sint16(e.b), Sint16(e.c), Sint16(e.d), c, c, c,
                                  255);
        });
    });
    for (auto [b, unit] :
         {std::pair{benchmark::RegisterBenchmark("hgl far bevel box 4 MB", far_bevel),
                    benchmark::kMillisecond},
          std::pair{benchmark::RegisterBenchmark("hgl far line 4 MB", far_line), benchmark::kMillisecond}})
        b->ArgName("stride")->Arg(640)->Arg(2)->Arg(1)->Arg(0)->Arg(-1)->Arg(-640)->Arg(1 << 24)->Unit(unit);

    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\ntime / its floor (and its peers) in this run:\n");
    const char *const rows[][4] = {
        {"pixels", "call pixels", "checked loop pixels", "loop pixels"},
        {"hlines", "loop hlines", "sdl_gfx hlines"},
        {"vlines", "loop vlines", "sdl_gfx vlines"},
        {"rects", "loop rects", "sdl_gfx rects"},
        {"filled box 640x480", "memset filled box 640x480", "SDL_FillRect filled box 640x480"},
        {"fill rects", "memset fill rects", "SDL_FillRect fill rects"},
        {"bevel box 0 200x100", "memset bevel box 200x100", nullptr},
        {"bevel box 1 200x100", "memset bevel box 200x100", nullptr},
        {"bevel box 2 200x100", "memset bevel box 200x100", nullptr},
        {"lines", "bresenham lines", "sdl_gfx lines"},
        {"ellipses", "midpoint ellipses", "sdl_gfx ellipses"},
        {"filled ellipses", "midpoint filled ellipses", "memset filled ellipses"},
        {"filled ellipses", "sdl_gfx filled ellipses", nullptr},
    };
    auto &ns = reporter.ns;
    for (const auto &r : rows) {
        const std::string mine = std::string("hgl ") + r[0];
        if (!ns.count(mine) || !ns.count(r[1])) continue;
        std::printf("  %-22s %5.2fx %s", r[0], ns[mine] / ns[r[1]], r[1]);
        for (int peer = 2; peer < 4; ++peer)
            if (r[peer] && ns.count(r[peer])) std::printf(", %5.2fx %s", ns[mine] / ns[r[peer]], r[peer]);
        std::printf("\n");
    }
    if (ns.count("hgl close box")) std::printf("  %-22s %5.1f ns\n", "close box", ns["hgl close box"]);
    benchmark::Shutdown();
    return 0;
}
