// Window backgrounds and scrolling, as bytes moved per second beside
// memcpy of the same bytes in the same run, on a 640 x 480 8-bit buffer.
//
//   save+restore   the background of a 320 x 240 window (its rectangle with
//                  both edges, 321 x 241): hg_get_block into a heap block,
//                  then back through screen_put, as open and close do; and
//                  the same into a block kept from one iteration to the next
//   memcpy rows    the same rows moved by one memcpy each, out and back
//   open+close     the whole window: the same, with the frame drawn,
//                  beside its floors: the rectangle saved, filled once and
//                  restored, by the library's calls (hg_save_area,
//                  hg_fill_area, hg_restore_area) and as single runs of
//                  bytes (memcpy, memset, memcpy)
//   scroll step    hg_scroll_screen of the whole page, one step: the page
//                  copied out, then redrawn shifted
//   scroll 30      the same with 30 steps, the speed of a visible slide
//
// Each hgl row has a memcpy row of the same byte count after it; the
// ratios (hgl time / memcpy time) are printed at the end.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "bench/ratio_reporter.h"
#include "hgl/core/context.h"
#include "hgl/hgl.h"
#include "hgl/text/windows.h"

namespace {

constexpr int W = 640, H = 480;
std::vector<uint8_t> frame(size_t(W) * H);

void frame_context() {
    using hgl::screen;
    screen.frame_buffer = frame.data();
    screen.frame_buffer_size = frame.size();
    screen.line_stride = W;
    screen.screen_width = W;
    screen.screen_height = H;
    screen.page_origin_x = screen.page_origin_y = 0;
    hg_set_transparent(0);
    for (size_t i = 0; i < frame.size(); ++i) frame[i] = uint8_t(i * 7);
}

constexpr int WL = 160, WT = 120, WR = WL + 320, WB = WT + 240;
constexpr int64_t BLOCK = int64_t(WR - WL + 1) * (WB - WT + 1);
constexpr int64_t PAGE = int64_t(W) * H;

void save_restore(benchmark::State &st) {
    frame_context();
    for (auto _ : st) {
        auto *block = static_cast<uint8_t *>(std::malloc(size_t(hg_block_size(WL, WT, WR + 1, WB + 1))));
        hg_get_block(WL, WT, WR + 1, WB + 1, block);
        hgl::screen.screen_put(WL, WT, WR + 1, WB + 1, block);
        std::free(block);
        benchmark::ClobberMemory();
    }
    st.SetBytesProcessed(int64_t(st.iterations()) * 2 * BLOCK);
}

void save_restore_no_alloc(benchmark::State &st) {
    frame_context();
    std::vector<uint8_t> block(size_t(hg_block_size(WL, WT, WR + 1, WB + 1)));
    for (auto _ : st) {
        hg_get_block(WL, WT, WR + 1, WB + 1, block.data());
        hgl::screen.screen_put(WL, WT, WR + 1, WB + 1, block.data());
        benchmark::ClobberMemory();
    }
    st.SetBytesProcessed(int64_t(st.iterations()) * 2 * BLOCK);
}

void open_close(benchmark::State &st) {
    frame_context();
    hg_window w;
    hg_define_window("", WL, WT, WR, WB, 19, 0x0701, 0x180F, 3, 3, 0, 1, &w);
    for (auto _ : st) {
        hg_open_window(&w);
        hg_close_window(&w);
        benchmark::ClobberMemory();
    }
    st.SetBytesProcessed(int64_t(st.iterations()) * 2 * BLOCK);
}

void scroll(benchmark::State &st, int steps) {
    frame_context();
    for (auto _ : st) {
        hg_scroll_screen(0, 0, W, H, steps, HG_KEY_UP);
        benchmark::ClobberMemory();
    }
    st.SetBytesProcessed(int64_t(st.iterations()) * (1 + steps) * PAGE);
}

// count copies of chunk bytes each, as the row it stands beside moves them
// (a block out and back, a page out and one redraw per step), so that both
// work on the same amount of memory at a time.
// The copies go into the frame, where the hgl rows write.
void copy(benchmark::State &st, int64_t chunk, int count) {
    std::vector<uint8_t> from(size_t(chunk), 1);
    for (auto _ : st) {
        for (int k = 0; k < count; ++k) std::memcpy(frame.data(), from.data(), size_t(chunk));
        benchmark::DoNotOptimize(frame.data());
        benchmark::ClobberMemory();
    }
    st.SetBytesProcessed(int64_t(st.iterations()) * chunk * count);
}

// The floor for a block of the page: its rows one memcpy each, out of the
// frame into a block and back.
void copy_rows(benchmark::State &st) {
    const int w = WR - WL + 1, h = WB - WT + 1;
    std::vector<uint8_t> block(size_t(w) * h);
    for (auto _ : st) {
        for (int r = 0; r < h; ++r)
            std::memcpy(&block[size_t(r) * w], &frame[size_t(WT + r) * W + WL], size_t(w));
        for (int r = 0; r < h; ++r)
            std::memcpy(&frame[size_t(WT + r) * W + WL], &block[size_t(r) * w], size_t(w));
        benchmark::ClobberMemory();
    }
    st.SetBytesProcessed(int64_t(st.iterations()) * 2 * BLOCK);
}

// What a window's open and close must do at least, in the library's own
// calls: save its rectangle, fill it once, restore it.
void save_fill_restore(benchmark::State &st) {
    frame_context();
    int c = 0;
    for (auto _ : st) {
        hg_save_area(WL, WT, WR - WL + 1, WB - WT + 1);
        hg_fill_area(WL, WT, WR, WB, ++c);
        hg_restore_area();
        benchmark::ClobberMemory();
    }
    st.SetBytesProcessed(int64_t(st.iterations()) * 3 * BLOCK);
}

// The floor of a window's open and close: its bytes saved, filled once and
// put back, each as one run (memcpy, memset, memcpy).
void copy_fill(benchmark::State &st) {
    std::vector<uint8_t> block(static_cast<size_t>(BLOCK));
    int c = 0;
    for (auto _ : st) {
        std::memcpy(block.data(), frame.data(), block.size());
        benchmark::ClobberMemory();
        std::memset(frame.data(), ++c, block.size());
        benchmark::ClobberMemory();
        std::memcpy(frame.data(), block.data(), block.size());
        benchmark::ClobberMemory();
    }
    st.SetBytesProcessed(int64_t(st.iterations()) * 3 * BLOCK);
}

// Times per iteration by name, for the ratios.
}  // namespace

int main(int argc, char **argv) {
    benchmark::RegisterBenchmark("hgl save+restore 320x240", save_restore);
    benchmark::RegisterBenchmark("hgl save+restore, block kept", save_restore_no_alloc);
    benchmark::RegisterBenchmark("memcpy save+restore", [](benchmark::State &st) { copy(st, BLOCK, 2); });
    benchmark::RegisterBenchmark("memcpy rows save+restore", copy_rows);
    benchmark::RegisterBenchmark("hgl open+close 320x240", open_close);
    benchmark::RegisterBenchmark("hgl save+fill+restore", save_fill_restore);
    benchmark::RegisterBenchmark("memcpy+memset save+fill+restore", copy_fill);
    benchmark::RegisterBenchmark("hgl scroll step", [](benchmark::State &st) { scroll(st, 1); });
    benchmark::RegisterBenchmark("memcpy scroll step", [](benchmark::State &st) { copy(st, PAGE, 2); });
    benchmark::RegisterBenchmark("hgl scroll 30", [](benchmark::State &st) { scroll(st, 30); });
    benchmark::RegisterBenchmark("memcpy scroll 30", [](benchmark::State &st) { copy(st, PAGE, 31); });
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\nhgl time / its floor in this run:\n");
    const char *const pairs[][2] = {
        {"hgl save+restore 320x240", "memcpy save+restore"},
        {"hgl save+restore 320x240", "memcpy rows save+restore"},
        {"hgl open+close 320x240", "hgl save+fill+restore"},
        {"hgl open+close 320x240", "memcpy+memset save+fill+restore"},
        {"hgl scroll step", "memcpy scroll step"},
        {"hgl scroll 30", "memcpy scroll 30"},
    };
    for (const auto &p : pairs)
        if (reporter.ns.count(p[0]) && reporter.ns.count(p[1]))
            std::printf("  %-26s / %-26s %.2fx\n", p[0], p[1], reporter.ns[p[0]] / reporter.ns[p[1]]);
    benchmark::Shutdown();
    return 0;
}
