// Graphics primitives as bytes written per second, beside memset of the
// same bytes in the same run, on a 640 x 480 8-bit buffer.
//
//   filled box 640x480   hg_fill_box over the whole page
//   1000 random lines    hg_line between random points of the page; the
//                        bytes are the pixels the lines plot
//   filled ellipses      100 hg_fill_ellipse at random centres, radii 8 to
//                        160; the bytes are the pixels each one covers
//                        (its overdrawn rows are not counted)
//
// Each hgl row has a memset row of the same byte count after it; the
// ratios (hgl time / memset time) are printed at the end.
//
// Then shapes far larger than the page on a 4 MB mapping, at several line
// strides, each of which once took minutes: a bevelled box of a billion
// rings across the whole int range, and a line from end to end of it whose
// byte offset barely moves. Their cost follows the mapping, not their size.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "hgl/core/context.h"
#include "hgl/hgl.h"

namespace {

constexpr int W = 640, H = 480;
constexpr int64_t PAGE = int64_t(W) * H;
std::vector<uint8_t> frame(static_cast<size_t>(PAGE));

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

std::vector<Shape> random_lines() {
    std::mt19937 rng(1);
    std::vector<Shape> v;
    for (int i = 0; i < 1000; ++i)
        v.push_back({int(rng() % W), int(rng() % H), int(rng() % W), int(rng() % H)});
    return v;
}

std::vector<Shape> random_ellipses() {
    std::mt19937 rng(2);
    std::vector<Shape> v;
    for (int i = 0; i < 100; ++i)
        v.push_back({int(rng() % W), int(rng() % H), 8 + int(rng() % 153), 8 + int(rng() % 153)});
    return v;
}

const std::vector<Shape> lines = random_lines();
const std::vector<Shape> ellipses = random_ellipses();

int64_t line_bytes() {
    int64_t n = 0;
    for (const Shape &l : lines) n += std::max(std::abs(l.c - l.a), std::abs(l.d - l.b)) + 1;
    return n;
}

// The pixels the ellipses cover, each counted on its own.
int64_t ellipse_bytes() {
    use_buffer(frame, W);
    int64_t n = 0;
    for (const Shape &e : ellipses) {
        std::fill(frame.begin(), frame.end(), 0);
        hg_fill_ellipse(e.a, e.b, e.c, e.d, 1);
        n += std::count(frame.begin(), frame.end(), 1);
    }
    return n;
}

void fill_box(benchmark::State &st) {
    use_buffer(frame, W);
    int c = 0;
    for (auto _ : st) {
        hg_fill_box(0, 0, W - 1, H - 1, ++c);
        benchmark::ClobberMemory();
    }
    st.SetBytesProcessed(int64_t(st.iterations()) * PAGE);
}

void draw_lines(benchmark::State &st) {
    use_buffer(frame, W);
    const int64_t bytes = line_bytes();
    int c = 0;
    for (auto _ : st) {
        ++c;
        for (const Shape &l : lines) hg_line(l.a, l.b, l.c, l.d, c);
        benchmark::ClobberMemory();
    }
    st.SetBytesProcessed(int64_t(st.iterations()) * bytes);
}

void fill_ellipses(benchmark::State &st, int64_t bytes) {
    use_buffer(frame, W);
    int c = 0;
    for (auto _ : st) {
        ++c;
        for (const Shape &e : ellipses) hg_fill_ellipse(e.a, e.b, e.c, e.d, c);
        benchmark::ClobberMemory();
    }
    st.SetBytesProcessed(int64_t(st.iterations()) * bytes);
}

// memset of `bytes` into the frame, in pieces of at most a page.
void fill(benchmark::State &st, int64_t bytes) {
    int c = 0;
    for (auto _ : st) {
        ++c;
        for (int64_t left = bytes; left > 0; left -= PAGE)
            std::memset(frame.data(), c, size_t(std::min(left, PAGE)));
        benchmark::DoNotOptimize(frame.data());
        benchmark::ClobberMemory();
    }
    st.SetBytesProcessed(int64_t(st.iterations()) * bytes);
}

std::vector<uint8_t> mapping(size_t(4) << 20);

void far_bevel(benchmark::State &st) {
    const int stride = int(st.range(0));
    use_buffer(mapping, stride);
    // A backward stride starts the page at the mapping's end, so that the
    // box still reaches into it.
    if (stride < 0) hgl::screen.page_origin_y = int(mapping.size() / size_t(-int64_t(stride)));
    int c = 0;
    for (auto _ : st) {
        ++c;
        hg_bevel_box(1, INT_MIN, INT_MIN, INT_MAX, INT_MAX, INT_MAX, c, 0x0203);
        benchmark::ClobberMemory();
    }
}

void far_line(benchmark::State &st) {
    const int stride = int(st.range(0)), s = stride == 0 ? 1 : stride;
    // Its offsets hover about the page origin: put that mid-mapping, so
    // that all 2^32 steps land on the few hundred bytes around it.
    use_buffer(mapping, stride);
    hgl::screen.page_origin_x = int(mapping.size() / 2);
    int c = 0;
    for (auto _ : st) {
        hg_line(INT_MIN, INT_MAX / s, INT_MAX, -(INT_MAX / s), ++c);
        benchmark::ClobberMemory();
    }
}

// Times per iteration by name, for the ratios.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    std::map<std::string, double> ns;
    void ReportRuns(const std::vector<Run> &runs) override {
        for (const Run &r : runs)
            if (r.run_type == Run::RT_Iteration && r.iterations)
                ns[r.benchmark_name()] = r.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
};

}  // namespace

int main(int argc, char **argv) {
    const int64_t ellipse_total = ellipse_bytes(), line_total = line_bytes();
    benchmark::RegisterBenchmark("hgl filled box 640x480", fill_box);
    benchmark::RegisterBenchmark("memset filled box 640x480", [](benchmark::State &st) { fill(st, PAGE); });
    benchmark::RegisterBenchmark("hgl 1000 random lines", draw_lines);
    benchmark::RegisterBenchmark("memset 1000 random lines",
                                 [line_total](benchmark::State &st) { fill(st, line_total); });
    benchmark::RegisterBenchmark("hgl filled ellipses",
                                 [ellipse_total](benchmark::State &st) { fill_ellipses(st, ellipse_total); });
    benchmark::RegisterBenchmark("memset filled ellipses",
                                 [ellipse_total](benchmark::State &st) { fill(st, ellipse_total); });
    for (auto [b, unit] : {std::pair{benchmark::RegisterBenchmark("hgl far bevel box 4 MB", far_bevel),
                                     benchmark::kMillisecond},
                           std::pair{benchmark::RegisterBenchmark("hgl far line 4 MB", far_line),
                                     benchmark::kMicrosecond}})
        b->ArgName("stride")->Arg(640)->Arg(2)->Arg(1)->Arg(0)->Arg(-1)->Arg(-640)->Arg(1 << 24)->Unit(unit);
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\nhgl time / memset of the same bytes:\n");
    for (const char *row : {"filled box 640x480", "1000 random lines", "filled ellipses"}) {
        const std::string mine = std::string("hgl ") + row, floor = std::string("memset ") + row;
        if (reporter.ns.count(mine) && reporter.ns.count(floor))
            std::printf("  %-20s %.2fx\n", row, reporter.ns[mine] / reporter.ns[floor]);
    }
    benchmark::Shutdown();
    return 0;
}
