// pcinfo as a whole program: headless with a script (from a file and from
// standard input), and in a real window under Xvfb, whose picture must be
// the headless one.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "pc/png.h"

#ifdef HGL_TEST_WINDOW
#include "xvfb.h"
#include "xwindow.h"
#endif

namespace {

namespace fs = std::filesystem;

constexpr int W = 640, H = 480;

std::string slurp(const fs::path &p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Runs a shell command; its exit status, or -1 when it did not exit.
int shell(const std::string &command) {
    int s = std::system(command.c_str());
    return WIFEXITED(s) ? WEXITSTATUS(s) : -1;
}

class Pcinfo : public ::testing::Test {
protected:
    void SetUp() override {
        // Other builds may run the same test at the same time.
        const char *test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        dir_ =
            fs::path(::testing::TempDir()) / ("pcinfo_" + std::string(test) + "_" + std::to_string(getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override {
        if (!HasFailure()) fs::remove_all(dir_);  // kept to look at when a test fails
    }
    std::string path(const std::string &name) const { return (dir_ / name).string(); }

    // The headless run's shot and DAC: the picture the window must show.
    void headless_reference(std::vector<uint8_t> *rgb, std::string *dac) {
        std::ofstream(path("script.txt"))
            << "shot " << path("shot.png") << "\ndump dac " << path("dac.bin") << "\nkey esc\n";
        ASSERT_EQ(shell(std::string(PCINFO_PATH) + " --headless " + path("script.txt") + " >" +
                        path("out.txt") + " 2>&1"),
                  0)
            << slurp(path("out.txt"));
        int w = 0, h = 0;
        ASSERT_TRUE(pc::read_png(path("shot.png"), &w, &h, rgb));
        ASSERT_EQ(w, W);
        ASSERT_EQ(h, H);
        *dac = slurp(path("dac.bin"));
        ASSERT_EQ(dac->size(), 768u);
    }

    fs::path dir_;
};

TEST_F(Pcinfo, HeadlessShotIsTheTestPatternOfAll256Colours) {
    std::vector<uint8_t> rgb;
    std::string dac;
    headless_reference(&rgb, &dac);
    auto pixel = [&](int x, int y) { return &rgb[(size_t(y) * W + size_t(x)) * 3]; };
    auto expect_entry = [&](int x, int y, int entry) {
        for (int c = 0; c < 3; ++c)
            EXPECT_EQ(pixel(x, y)[c], uint8_t((uint8_t(dac[size_t(entry) * 3 + c]) * 255 + 31) / 63))
                << "pixel " << x << "," << y << " should show DAC entry " << entry;
    };
    // Swatch i at column i % 16, row i / 16, 40 x 30 cells, framed in 15.
    for (int i = 0; i < 256; ++i) {
        int x0 = (i % 16) * 40, y0 = (i / 16) * 30;
        expect_entry(x0 + 20, y0 + 15, i);
        expect_entry(x0 + 1, y0 + 1, i);
        expect_entry(x0 + 38, y0 + 28, i);
        expect_entry(x0, y0 + 15, 15);
        expect_entry(x0 + 20, y0 + 29, 15);
    }
    std::string out = slurp(path("out.txt"));
    EXPECT_NE(out.find("VESA BIOS Extension 2.0, 4096 KB of video memory"), std::string::npos) << out;
    EXPECT_NE(out.find(" 640 x  480  8 bpp  packed pixel  1 plane"), std::string::npos) << out;
    EXPECT_NE(out.find("Key: scan 0x01, character 0x1B. Back in text mode."), std::string::npos) << out;
}

TEST_F(Pcinfo, ScriptFromStandardInputAndTheVideoMemoryOption) {
    std::string cmd = "printf 'shot " + path("stdin.png") + "\\nkey enter\\n' | " + PCINFO_PATH +
                      " --vram 1024 --headless - >" + path("out.txt") + " 2>&1";
    ASSERT_EQ(shell(cmd), 0) << slurp(path("out.txt"));
    int w = 0, h = 0;
    std::vector<uint8_t> rgb;
    EXPECT_TRUE(pc::read_png(path("stdin.png"), &w, &h, &rgb));
    std::string out = slurp(path("out.txt"));
    EXPECT_NE(out.find("1024 KB of video memory"), std::string::npos) << out;
    EXPECT_NE(out.find("Key: scan 0x1C, character 0x0D."), std::string::npos) << out;
}

// --- The window under Xvfb ------------------------------------------------

#ifndef HGL_TEST_WINDOW
TEST_F(Pcinfo, WindowShowsThePictureTakesKeysAndCloses) {
    GTEST_SKIP() << "built without the window front-end";
}
#else
bool on_path(const char *tool) { return shell(std::string("command -v ") + tool + " >/dev/null 2>&1") == 0; }

// The window's picture, and its size.
bool capture(const std::string &display, int *w, int *h, std::vector<uint8_t> *rgb) {
    return x_window_picture(display.c_str(), "pcinfo", w, h, rgb);
}

// pcinfo in a window on that display, its output to a file.
void start_in_window(Child *program, const std::string &display, const std::string &out) {
    program->pid = fork();
    if (program->pid == 0) {
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        setenv("DISPLAY", display.c_str(), 1);
        unsetenv("WAYLAND_DISPLAY");
        // D-Bus and the X libraries that SDL loads keep a few allocations
        // to the end; they are not ours, and the headless runs check ours.
        const char *asan = std::getenv("ASAN_OPTIONS");
        setenv("ASAN_OPTIONS", (std::string(asan ? asan : "") + ":detect_leaks=0").c_str(), 1);
        int fd = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(fd, 1);
        dup2(fd, 2);
        execl(PCINFO_PATH, "pcinfo", static_cast<char *>(nullptr));
        _exit(127);
    }
}

// Waits until the window is 640 x 480 and shows want; *wrong counts the
// bytes that differ in the last capture (-1: no capture of that size).
void shows_pattern(const std::string &display, const std::vector<uint8_t> &want, int *w, int *h, int *wrong) {
    std::vector<uint8_t> got;
    *wrong = -1;
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < end) {
        if (capture(display, w, h, &got) && *w == W && *h == H) {
            *wrong = 0;
            for (size_t i = 0; i < got.size(); ++i) *wrong += got[i] != want[i];
            if (*wrong == 0) return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
}

TEST_F(Pcinfo, WindowShowsThePictureTakesKeysAndCloses) {
    if (!on_path("Xvfb")) GTEST_SKIP() << "Xvfb is not installed";
    ASSERT_TRUE(on_path("xdotool")) << "scripts/deps installs xdotool";
    std::vector<uint8_t> want;
    std::string dac;
    headless_reference(&want, &dac);

    Child x;
    std::string display;
    ASSERT_TRUE(start_xvfb(&x, "1024x768x24", &display)) << "Xvfb did not start";

    Child program;
    std::string out = path("window_out.txt");
    start_in_window(&program, display, out);

    int w = 0, h = 0, wrong = -1;
    shows_pattern(display, want, &w, &h, &wrong);
    EXPECT_EQ(w, W);
    EXPECT_EQ(h, H);
    EXPECT_EQ(wrong, 0) << "bytes of the window's picture unlike the headless shot";

    // Shift+A on the host's keyboard reaches the program as the BIOS pair.
    // xdotool's own status is no guide: the window may be gone before it
    // has sent the releases.
    // Under load the focus can land after the key, so the key is sent again
    // until the program has read one; it ends on its first key.
    int status = -1;
    for (int attempt = 0; attempt < 10 && status == -1 && program.pid != -1; ++attempt) {
        shell("DISPLAY=" + display +
              " xdotool search --name pcinfo windowfocus --sync key shift+a >/dev/null 2>&1");
        status = program.wait_exit(std::chrono::seconds(2));
    }
    EXPECT_EQ(status, 0) << slurp(out);
    EXPECT_NE(slurp(out).find("Key: scan 0x1E, character 0x41."), std::string::npos) << slurp(out);

    // Closing the window ends the program with status 0, before any key.
    for (int i = 0; i < 100 && x_close_window(display.c_str(), "pcinfo", false); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));  // the last one's going
    start_in_window(&program, display, out);
    shows_pattern(display, want, &w, &h, &wrong);
    EXPECT_EQ(wrong, 0) << "the second run's window never showed the pattern";
    EXPECT_TRUE(x_close_window(display.c_str(), "pcinfo", true)) << "no window to close";
    EXPECT_EQ(program.wait_exit(std::chrono::seconds(10)), 0) << slurp(out);
    EXPECT_EQ(slurp(out).find("Key:"), std::string::npos) << slurp(out);
}
#endif  // HGL_TEST_WINDOW

}  // namespace
