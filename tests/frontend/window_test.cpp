// The window front-end under Xvfb, driven from the test itself: the
// program's side runs here, on the machine the window shows.
//
// Nothing here measures the wall clock against a threshold. Where the test
// waits for the window (to show a picture, to take a size) it waits for as
// long as a loaded machine might need, and fails only when that never came.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "hgl/hgl.h"
#include "hgl/video/platform.h"
#include "pc/frontend.h"
#include "xvfb.h"
#include "xwindow.h"

namespace {

using namespace std::chrono_literals;

constexpr auto PATIENCE = 20s;
constexpr const char *SCREEN = "1600x1200x24";
constexpr int SCREEN_W = 1600, SCREEN_H = 1200;

bool on_path(const char *tool) {
    std::string command = std::string("command -v ") + tool + " >/dev/null 2>&1";
    return std::system(command.c_str()) == 0;
}

// One Xvfb for the suite; DISPLAY names it while the tests run.
class Window : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        if (!on_path("Xvfb")) return;
        xvfb_ = new Child;
        if (!start_xvfb(xvfb_, SCREEN, &display_)) display_.clear();
    }
    static void TearDownTestSuite() {
        delete xvfb_;
        xvfb_ = nullptr;
    }
    void SetUp() override {
        if (!on_path("Xvfb")) GTEST_SKIP() << "Xvfb is not installed";
        ASSERT_FALSE(display_.empty()) << "Xvfb did not start";
        setenv("DISPLAY", display_.c_str(), 1);
        unsetenv("WAYLAND_DISPLAY");
        unsetenv("SDL_VIDEODRIVER");
    }
    void TearDown() override {
        if (machine_) {
            hg_close();
            machine_->on_poll = nullptr;
            frontend_->finish(0);
            frontend_.reset();
            machine_.reset();
        }
    }

    // A machine in a window named name, in real time, as pc::run makes it.
    void open(const char *name) {
        pc::Config c;
        c.clock = pc::Clock::Real;
        c.drive = HGL_TEST_DRIVE;
        machine_ = std::make_unique<pc::Machine>(c);
        std::string error;
        frontend_ = pc::open_window(name, 0, &error);
        ASSERT_TRUE(frontend_) << error;
        machine_->attach();
        frontend_->start(*machine_);
        machine_->on_poll = [this](pc::Poll why) { frontend_->poll(why); };
        name_ = name;
    }

    // A mode with a pattern in every pixel in view.
    void mode_with_pattern(int mode) {
        ASSERT_EQ(hg_init(mode), 0);
        const int w = hg_max_x() + 1, h = hg_max_y() + 1;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                machine_->vram()[size_t(y) * size_t(w) + size_t(x)] = uint8_t((x / 3) ^ (y / 2));
    }

    // Polls as a program waiting for a key does, until done says so.
    template <class Done>
    bool poll_until(Done done) {
        auto end = std::chrono::steady_clock::now() + PATIENCE;
        while (std::chrono::steady_clock::now() < end) {
            for (int i = 0; i < 20; ++i) hgl::key_pressed();
            if (done()) return true;
            std::this_thread::sleep_for(20ms);
        }
        return false;
    }

    XWindowInfo window() {
        XWindowInfo info;
        x_find_window(display_.c_str(), name_.c_str(), &info);
        return info;
    }

    // Whether the window shows the machine's picture at scale s with its
    // top-left at (left, top), black around it; *wrong counts the pixels
    // that differ.
    bool shows(int s, int left, int top, int *wrong) {
        int pw = 0, ph = 0, ww = 0, wh = 0;
        std::string want = machine_->picture_rgb(&pw, &ph);
        std::vector<uint8_t> got;
        *wrong = -1;
        if (!x_window_picture(display_.c_str(), name_.c_str(), &ww, &wh, &got)) return false;
        *wrong = 0;
        for (int y = 0; y < wh; ++y)
            for (int x = 0; x < ww; ++x) {
                int px = (x - left) / s, py = (y - top) / s;
                bool inside = x >= left && y >= top && px < pw && py < ph;
                const uint8_t *g = &got[(size_t(y) * size_t(ww) + size_t(x)) * 3];
                for (int c = 0; c < 3; ++c) {
                    uint8_t w =
                        inside ? uint8_t(want[(size_t(py) * size_t(pw) + size_t(px)) * 3 + size_t(c)]) : 0;
                    if (g[c] != w) {
                        ++*wrong;
                        break;
                    }
                }
            }
        return *wrong == 0;
    }

    static Child *xvfb_;
    static std::string display_;
    std::unique_ptr<pc::Machine> machine_;
    std::unique_ptr<pc::Frontend> frontend_;
    std::string name_;
};

Child *Window::xvfb_ = nullptr;
std::string Window::display_;

int never_runs() {
    ADD_FAILURE() << "the program ran without a window";
    return 0;
}

// A display that shows no window ends the program before it starts, with
// one line that says how to run it without one, and the status the run
// script falls back on.
TEST_F(Window, RefusesADisplayThatShowsNoWindow) {
    struct Case {
        const char *what, *variable, *value;
    } cases[] = {
        {"SDL's offscreen driver", "SDL_VIDEODRIVER", "offscreen"},
        {"SDL's dummy driver", "SDL_VIDEODRIVER", "dummy"},
        {"an X display with no server", "DISPLAY", ":4711"},
        {"no display at all", "DISPLAY", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        setenv(c.variable, c.value, 1);
        char name[] = "refused";
        char *argv[] = {name, nullptr};
        testing::internal::CaptureStderr();
        int status = pc::run(1, argv, never_runs);
        std::string said = testing::internal::GetCapturedStderr();
        EXPECT_EQ(status, pc::EXIT_NO_WINDOW);
        EXPECT_EQ(said.find('\n'), said.size() - 1) << "one line: " << said;
        EXPECT_NE(said.find("--headless"), std::string::npos) << said;
        EXPECT_NE(said.find("./scripts/run"), std::string::npos) << said;
        SetUp();
    }
}

// Each fade step waits for one retrace: the window must not make the
// program miss any, and ends showing the fade's last frame. (A window that
// presented inside the retrace waits took 122 to 140 frames at 640x480 and
// 163 to 235 at 1280x1024.)
TEST_F(Window, AFadeTakesItsHundredRetracesAndTheWindowShowsItsLastFrame) {
    for (int mode : {4, 1}) {
        SCOPED_TRACE(mode);
        open("fade");
        mode_with_pattern(mode);
        uint8_t palette[768];
        hg_get_palette(palette);
        hg_black_palette();
        hg_wait_retrace();
        uint64_t start = pc::machine_frame(machine_->now_us());
        hg_fade_in(palette);
        uint64_t frames = pc::machine_frame(machine_->now_us()) - start;
        // 99: the first retrace was reported a little late, in the frame
        // after. Above 100: frames in which the host kept the program off
        // the processor for longer than a frame; a busy machine has a few.
        EXPECT_GE(frames, 99u);
        EXPECT_LE(frames, 125u);
        if (mode == 1) {
            int wrong = -1;
            EXPECT_TRUE(poll_until([&] { return shows(2, 0, 0, &wrong); }))
                << wrong << " pixels unlike the last frame of the fade";
        }
        TearDown();
    }
}

// The window fits the screen whatever the mode: the largest whole scale
// that fits, moved only as far as it must to stay on the screen, its
// top-left kept otherwise.
TEST_F(Window, AModeChangeKeepsTheWindowOnTheScreen) {
    open("modes");
    struct Step {
        int mode, width, height;
        const char *title;
    } steps[] = {
        {1, 1280, 960, "modes - 640x480 at 2x"},
        {5, 1600, 1000, "modes - 320x200 at 5x"},  // wider than the room right of it
        {4, 1280, 1024, "modes - 1280x1024 at 1x"},
        {6, 1600, 1200, "modes - 320x240 at 5x"},  // the whole screen
    };
    XWindowInfo before;
    for (const Step &s : steps) {
        SCOPED_TRACE(s.title);
        mode_with_pattern(s.mode);
        XWindowInfo w;
        EXPECT_TRUE(poll_until([&] {
            w = window();
            return w.title == s.title && w.width == s.width && w.height == s.height;
        })) << w.title
            << " " << w.width << "x" << w.height;
        EXPECT_GE(w.x, 0);
        EXPECT_GE(w.y, 0);
        EXPECT_LE(w.x + w.width, SCREEN_W);
        EXPECT_LE(w.y + w.height, SCREEN_H);
        if (!before.title.empty()) {
            EXPECT_EQ(w.x, std::min(before.x, SCREEN_W - s.width)) << "moved only as it must";
            EXPECT_EQ(w.y, std::min(before.y, SCREEN_H - s.height)) << "moved only as it must";
        }
        before = w;
    }
}

// A window resized by hand shows the picture at the largest whole scale
// that fits, centred on black; below 1 it is reduced with its shape kept.
TEST_F(Window, AResizeKeepsThePicturesShapeAndAWholeScale) {
    open("resized");
    mode_with_pattern(1);
    ASSERT_TRUE(poll_until([&] { return window().title == "resized - 640x480 at 2x"; }))
        << "the window took the mode";
    struct Step {
        int width, height, scale, left, top;
        const char *title;
    } steps[] = {
        {1400, 1000, 2, 60, 20, "resized - 640x480 at 2x"},
        {700, 900, 1, 30, 210, "resized - 640x480 at 1x"},
        {400, 600, 0, 0, 0, "resized - 640x480 at 0.62x"},
    };
    for (const Step &s : steps) {
        SCOPED_TRACE(s.title);
        ASSERT_TRUE(x_resize_window(display_.c_str(), "resized", s.width, s.height));
        XWindowInfo w;
        EXPECT_TRUE(poll_until([&] {
            w = window();
            return w.title == s.title && w.width == s.width && w.height == s.height;
        })) << w.title
            << " " << w.width << "x" << w.height;
        if (s.scale == 0) continue;
        int wrong = -1;
        EXPECT_TRUE(poll_until([&] { return shows(s.scale, s.left, s.top, &wrong); }))
            << wrong << " pixels unlike the picture";
    }
}

}  // namespace
