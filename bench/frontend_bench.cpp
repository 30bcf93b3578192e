// The window front-end against the machine's own time and against the
// headless front-end, each on a fresh machine with a busy picture:
//
//   fade/M         hg_fade_in: 100 retraces, so 1.43 s of machine time;
//                  seconds and machine frames per fade (mode 1 640x480,
//                  4 1280x1024)
//   flips/M        the double-buffer loop (draw page p, wait for the
//                  retrace, show page p) as a demo runs it: flips a second
//   draw/F/M       a drawing loop that polls the keyboard after every shape
//                  (boxes or pixels), in the window (F 1) and headless (F 0);
//                  the ratio window / headless is printed at the end
//   idle/M         the program blocked in a key read for 3 s, once the
//                  window has settled: CPU time of the whole process (every
//                  thread) per wall second
//
// It opens real windows, so it needs a display:
//   xvfb-run -a -s "-screen 0 1600x1200x24" build/bench/bench_frontend
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "hgl/hgl.h"
#include "hgl/video/platform.h"
#include "pc/frontend.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr double MACHINE_FRAME_S = 1.0 / 70;
const char *const SCRIPT = "frontend_bench_script.txt";

// A machine with a front-end on it, the program's state of the library set
// to a mode with every pixel in view coloured.
struct Session {
    pc::Machine machine;
    std::unique_ptr<pc::Frontend> frontend;
    std::function<void()> after_poll;

    static pc::Config config(bool window) {
        pc::Config c;
        c.clock = window ? pc::Clock::Real : pc::Clock::Virtual;
        c.drive = HGL_BENCH_DRIVE;
        return c;
    }

    Session(bool window, int mode) : machine(config(window)) {
        std::string error;
        if (window) {
            frontend = pc::open_window("bench_frontend", 0, &error);
        } else {
            // Days of machine time: a keyboard poll is a millisecond of it.
            std::ofstream script(SCRIPT);
            for (int i = 0; i < 1000; ++i) script << "wait 86400000\n";
            script.close();
            frontend = pc::open_headless(SCRIPT, &error);
        }
        if (!frontend) {
            std::fprintf(stderr, "bench_frontend: %s\n", error.c_str());
            std::exit(1);
        }
        machine.attach();
        frontend->start(machine);
        machine.on_poll = [this](pc::Poll why) {
            frontend->poll(why);
            if (after_poll) after_poll();
        };
        if (hg_init(mode) != 0) {
            std::fprintf(stderr, "bench_frontend: mode %d refused\n", mode);
            std::exit(1);
        }
        const int w = hg_max_x() + 1, h = hg_max_y() + 1;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) machine.vram()[size_t(y) * size_t(w) + size_t(x)] = uint8_t(x ^ y);
    }

    ~Session() {
        hg_close();
        machine.on_poll = nullptr;
        frontend->finish(0);
    }
};

double seconds_since(Clock::time_point t) { return std::chrono::duration<double>(Clock::now() - t).count(); }

double cpu_seconds() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
           double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

void fade(benchmark::State &st) {
    Session s(true, int(st.range(0)));
    uint8_t palette[768];
    hg_get_palette(palette);
    double frames = 0;
    for (auto _ : st) {
        auto t = Clock::now();
        uint64_t m = s.machine.now_us();
        hg_fade_in(palette);
        st.SetIterationTime(seconds_since(t));
        frames += double(s.machine.now_us() - m) / 1e6 / MACHINE_FRAME_S;
    }
    st.counters["frames"] = frames / double(st.iterations());
}

void flips(benchmark::State &st) {
    Session s(true, int(st.range(0)));
    const int pages = hg_page_count(), w = hg_max_x() + 1, h = hg_max_y() + 1;
    int p = 0, n = 0;
    for (auto _ : st) {
        hg_set_draw_page(0, p);
        hg_fill_box(0, 0, w / 4, h / 4, n & 255);
        hg_wait_retrace();
        hg_show_page(0, p);
        p = (p + 1) % pages;
        ++n;
    }
    hg_set_draw_page(0, 0);
    hg_show_page(0, 0);
    st.counters["flips"] = benchmark::Counter(double(n), benchmark::Counter::kIsRate);
}

std::map<std::string, double> draw_rates;

void draw(benchmark::State &st) {
    const bool window = st.range(0) != 0, boxes = st.range(2) != 0;
    Session s(window, int(st.range(1)));
    const int w = hg_max_x() + 1, h = hg_max_y() + 1;
    unsigned seed = 1;
    auto r = [&seed](int n) {
        seed = seed * 1103515245u + 12345u;
        return int((seed >> 8) % unsigned(n));
    };
    int64_t shapes = 0;
    auto t = Clock::now();
    for (auto _ : st) {
        if (boxes)
            hg_fill_box(r(w), r(h), r(w), r(h), r(255));
        else
            hg_pixel(r(w), r(h), r(255));
        benchmark::DoNotOptimize(hgl::key_pressed());
        ++shapes;
    }
    double rate = double(shapes) / seconds_since(t);
    draw_rates[std::string(boxes ? "boxes" : "pixels") + (window ? " window" : " headless") + " mode " +
               std::to_string(st.range(1))] = rate;
    st.counters["shapes"] = benchmark::Counter(double(shapes), benchmark::Counter::kIsRate);
}

void idle(benchmark::State &st) {
    Session s(true, int(st.range(0)));
    // The window settles first: the new picture shown, the window sized.
    auto settle = Clock::now();
    s.after_poll = [&] {
        if (seconds_since(settle) > 2.0 && s.machine.keys_queued() == 0) s.machine.push_key(0x39, ' ');
    };
    hgl::wait_key();
    for (auto _ : st) {
        auto t = Clock::now();
        double cpu = cpu_seconds();
        s.after_poll = [&] {
            if (seconds_since(t) > 3.0 && s.machine.keys_queued() == 0) s.machine.push_key(0x39, ' ');
        };
        hgl::wait_key();
        s.after_poll = nullptr;
        double wall = seconds_since(t);
        st.SetIterationTime(wall);
        st.counters["cpu%"] = 100 * (cpu_seconds() - cpu) / wall;
    }
}

}  // namespace

BENCHMARK(fade)->Arg(1)->Arg(4)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(flips)->Arg(1)->Arg(4)->MinTime(2.0)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(draw)
    ->ArgsProduct({{1, 0}, {4}, {1, 0}})
    ->ArgNames({"window", "mode", "boxes"})
    ->MinTime(2.0)
    ->UseRealTime();
BENCHMARK(idle)->Arg(4)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

int main(int argc, char **argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    for (const char *shape : {"boxes", "pixels"}) {
        std::string mode = " mode 4";
        auto w = draw_rates.find(std::string(shape) + " window" + mode);
        auto h = draw_rates.find(std::string(shape) + " headless" + mode);
        if (w != draw_rates.end() && h != draw_rates.end())
            std::printf("%s at 1280x1024: the window draws %.1f %% of the headless speed\n", shape,
                        100 * w->second / h->second);
    }
    benchmark::Shutdown();
    std::remove(SCRIPT);
    return 0;
}
