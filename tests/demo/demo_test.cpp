// hgshow driven through its menu: start-up failures, the menu's labels,
// and what each screen leaves in video memory and the DAC where its
// content is fixed.
#include <cstring>
#include <filesystem>
#include <set>
#include <unistd.h>

#include "demo/johab_text.h"
#include "demo_fixture.h"
#include "hgl/glyph/literal.h"
#include "hgl/hgl.h"

using namespace hgl::literals;
using demotest::DemoTest;
using demotest::Screen;
using demotest::Script;

namespace fs = std::filesystem;

namespace {

constexpr int GREY = 7;  // the page background of the whole run

// ---- Start-up failures -----------------------------------------------------

const char *const FONT_FILES[] = {
    "font16/HMJ.FNT",   "font16/EMJ.FNT",   "font16/IHANJA.FNT",   "font16/GRAPHIC.FNT",
    "font24/HMJ24.FNT", "font24/EGO24.FNT", "font24/IHANJA24.FNT", "font24/GRAPH24.FNT",
};

// A drive of the test's own: the build's fonts but one.
fs::path drive_without(const char *missing) {
    fs::path drive = fs::temp_directory_path() / ("hgshow-drive-" + std::to_string(getpid()));
    fs::remove_all(drive);
    fs::create_directories(drive / "HGL");
    for (const char *f : FONT_FILES) {
        if (std::strcmp(f, missing) == 0) continue;
        fs::create_directories((drive / f).parent_path());
        fs::copy_file(fs::path(HGL_TEST_DRIVE) / f, drive / f);
    }
    return drive;
}

TEST(DemoStartup, EachMissingFontFileEndsBeforeGraphics) {
    for (const char *missing : FONT_FILES) {
        SCOPED_TRACE(missing);
        const fs::path drive = drive_without(missing);
        pc::Machine m(demotest::machine_config(4096, drive.string()));
        m.attach();
        Script script;
        EXPECT_EQ(script.run(m), -1);
        EXPECT_EQ(m.console(), "Font loading......\nFont loading failed!!!\n");
        EXPECT_FALSE(m.display().graphics);
        fs::remove_all(drive);
    }
}

TEST(DemoStartup, NoVesaControllerOrNo640x480) {
    struct Case {
        const char *name;
        unsigned vram_kb;
        bool no_vbe;
    } cases[] = {
        {"no VBE", 4096, true},
        {"256 KB: no 640x480 mode fits", 256, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        pc::Machine m(demotest::machine_config(c.vram_kb));
        m.faults.no_vbe = c.no_vbe;
        m.attach();
        Script script;
        EXPECT_EQ(script.run(m), -1);
        EXPECT_EQ(m.console(), "Font loading......\nVESA init failed!!!\n");
        EXPECT_FALSE(m.display().graphics);
    }
}

TEST_F(DemoTest, EscAndBothXsQuitWithStatusZero) {
    for (const char *quit : {"esc", "x", "lshift+x"}) {
        SCOPED_TRACE(quit);
        pc::Machine machine(demotest::machine_config());
        machine.attach();
        Script s;
        s.key("space").key(quit);
        EXPECT_EQ(s.run(machine), 0);
        EXPECT_FALSE(machine.display().graphics);
    }
}

// ---- Menu ------------------------------------------------------------------

// A label box in the menu's style: a raised frame, light at the top and
// left, dark at the bottom and right, with a sunken ring two pixels in.
// Its text is white on the fill, a cell a byte.
void expect_label(const Screen &s, int x, int y, int bytes, int size = 16) {
    const int cell = size / 2;
    const int x2 = x + cell * bytes + 8, y2 = y + size + 8, mid = y + 12;
    EXPECT_EQ(s.pixel(x + 40, y), 15) << "top at " << x << "," << y;
    EXPECT_EQ(s.pixel(x, mid), 15) << "left at " << x << "," << y;
    EXPECT_EQ(s.pixel(x + 40, y2), 8) << "bottom at " << x << "," << y;
    EXPECT_EQ(s.pixel(x2, mid), 8) << "right at " << x << "," << y;
    EXPECT_EQ(s.pixel(x + 2, mid), 8) << "sunken ring at " << x << "," << y;
    EXPECT_EQ(s.pixel(x - 1, mid), GREY);
    EXPECT_EQ(s.pixel(x2 + 1, mid), GREY);
    // White text on the fill.
    EXPECT_GT(s.count(x + 4, y + 4, x + 4 + cell * bytes, y + 4 + size, 15), 40);
    EXPECT_GT(s.count(x + 4, y + 4, x + 4 + cell * bytes, y + 4 + size, 3), cell * bytes * size / 2);
}

TEST_F(DemoTest, MenuLabelsIn640x480And320x200) {
    std::vector<uint8_t> menu;
    script.key("space")
        .check([&] {
            EXPECT_EQ(screen.width(), 640);
            expect_label(screen, 119, 10, 34, 24);  // the headline
            for (int k = 0; k < 10; ++k) expect_label(screen, 159, 75 + 25 * k, 14);
            for (int k = 0; k < 13; ++k) expect_label(screen, 329, 50 + 25 * k, 21);
            menu.assign(m.vram(), m.vram() + 640 * 480);
        })
        // A key outside the menu clears and draws the same menu again.
        .key("z")
        .check([&] { EXPECT_TRUE(std::equal(menu.begin(), menu.end(), m.vram())); })
        .key("5")
        .check([&] {
            ASSERT_EQ(screen.width(), 320);
            // L = 159 - 160 = -1: the left column's right edges are whole.
            for (int k = 0; k < 4; ++k) {
                const int y = 75 + 25 * k + 12;
                EXPECT_EQ(screen.pixel(119, y), 8);
                EXPECT_EQ(screen.pixel(117, y), 15);
                EXPECT_EQ(screen.pixel(120, y), GREY);
            }
            // R = 169: a right label's top runs to the page's edge, and its
            // right edge, at 345, lands in the next row at 25.
            EXPECT_TRUE(screen.all(169, 50, 320, 51, 15));
            EXPECT_EQ(screen.pixel(168, 62), GREY);
            EXPECT_EQ(screen.pixel(25, 63), 8);
        })
        .key("1")
        .check([&] { EXPECT_TRUE(std::equal(menu.begin(), menu.end(), m.vram())); })
        .key("x");
    EXPECT_EQ(run(), 0);
}

class SmallVideoMemory : public DemoTest {
protected:
    SmallVideoMemory() : DemoTest(1024) {}
};

TEST_F(SmallVideoMemory, AnUnsupportedModeFallsBackTo640x480WithANotice) {
    script.key("space")
        .key("4")
        .check([&] {
            EXPECT_EQ(screen.width(), 640);
            EXPECT_EQ(screen.height(), 480);
            // The notice: yellow text on blue in the middle of the page.
            EXPECT_GT(screen.count(200, 234, 440, 250, 1), 1000);
            EXPECT_GT(screen.count(200, 234, 440, 250, 14), 100);
        })
        .key("space")
        .check([&] { expect_label(screen, 159, 75, 14); })
        .key("x");
    EXPECT_EQ(run(), 0);
}

// ---- A, B: lines of text and their colours --------------------------------

// The background of a line, read in a space cell ("문자열 " puts one at
// byte 6), and the colour of its ink in the first syllable.
int line_background(const Screen &s, int x0, int y, int size) {
    return s.pixel(x0 + (size == 16 ? 50 : 76), y + 1);
}
int line_ink(const Screen &s, int x0, int y, int size) {
    for (int yy = y; yy < y + size; ++yy)
        for (int x = x0; x < x0 + size; ++x)
            if (s.pixel(x, yy) != GREY) return s.pixel(x, yy);
    return GREY;
}

TEST_F(DemoTest, StringLinesFillThePageAndTheirColoursGoOnFromRunToRun) {
    int first = -1;
    auto lines = [&](int size, int count, int counter_offset, bool transparent) {
        return [&, size, count, counter_offset, transparent] {
            for (int i = 0; i < count; ++i) {
                const int c = first + counter_offset + i;
                if (transparent) {
                    if ((c & 0xFF) != GREY) {
                        EXPECT_EQ(line_ink(screen, 0, size * i, size), c & 0xFF);
                    }
                    EXPECT_EQ(line_background(screen, 0, size * i, size), GREY);
                } else {
                    EXPECT_EQ(line_background(screen, 0, size * i, size), (c + 5) & 0xFF)
                        << "line " << i << " of " << size;
                }
            }
        };
    };
    script.key("space")
        .key("a")
        .key("space")
        .check([&] { first = line_background(screen, 0, 0, 16) - 5; })
        .check(lines(16, 30, 0, false))
        .key("space")
        .key("space")
        .check(lines(24, 20, 30, false))
        .key("space")
        .key("space")
        .check(lines(16, 30, 50, true))
        .key("space")
        .key("space")
        .check(lines(24, 20, 80, true))
        .key("space")
        .key("a")
        .key("space")
        .check(lines(16, 30, 100, false))
        .key("space", 7)
        .key("x");
    EXPECT_EQ(run(), 0);
}

TEST_F(DemoTest, WindowLinesFillTheViewport) {
    // The window over the page has its interior at (4, 26) to (635, 475).
    script.key("space")
        .key("b")
        .key("space")
        .check([&] {
            const int first = line_background(screen, 4, 26, 16) - 5;
            for (int i = 0; i < 29; ++i)
                EXPECT_EQ(line_background(screen, 4, 26 + 16 * i, 16), (first + i + 5) & 0xFF);
            EXPECT_NE(screen.pixel(3, 100), screen.pixel(4, 100));
            EXPECT_NE(screen.pixel(636, 100), (first + 5 + 4) & 0xFF);
            // The 29th line is cut at the interior's last row, 475.
            EXPECT_EQ(screen.pixel(54, 475), (first + 28 + 5) & 0xFF);
            EXPECT_NE(screen.pixel(54, 476), (first + 28 + 5) & 0xFF);
        })
        .key("space", 7)
        .key("x");
    EXPECT_EQ(run(), 0);
}

// E switches the UI text size to 24 and back to 16 in both editions, so
// the window titles of the screens after it are drawn as before it. (The
// lines inside go on in colour from run to run: only the frame and the
// title bar above the interior are compared.)
TEST(DemoWindowTitles, ScreenBIsTheSameAfterAVisitToE) {
    const auto screen_b = [](bool visit_e) {
        pc::Machine m(demotest::machine_config());
        m.attach();
        Script script;
        const Screen screen{m};
        std::vector<int> shown;
        script.key("space");
        if (visit_e) script.key("e").key("space").key("enter").key("space", 2).key("enter").key("space");
        script.key("b").key("space").check([&] {
            for (int y = 0; y < 26; ++y)
                for (int x = 0; x < screen.width(); ++x) shown.push_back(screen.pixel(x, y));
        });
        script.key("space", 7).key("x");
        EXPECT_EQ(script.run(m), 0);
        return shown;
    };
    const std::vector<int> without = screen_b(false);
    ASSERT_FALSE(without.empty());
    EXPECT_TRUE(without == screen_b(true));
}

// ---- C: attributes ----------------------------------------------------------

TEST_F(DemoTest, AttributeLinesChangeTheirSpaceCells) {
    // Ink 1 on 14; a space cell shows only what the attribute adds.
    constexpr int INK = 1, PAPER = 14;
    struct Line {
        int y, size;
        const char *what;
        int ink_rows_from, ink_rows_to;  // rows of the cell in ink; the rest paper
    } lines[] = {
        {0, 16, "plain", 0, 0},
        {32, 16, "underline: the last row", 15, 16},
        {64, 16, "reverse: all", 0, 16},
        {120, 24, "plain", 0, 0},
        {192, 24, "outline, underline, reverse: all but the last row", 0, 23},
    };
    script.key("space").key("c").check([&] {
        for (const Line &l : lines) {
            SCOPED_TRACE(l.what);
            const int x = 2 * l.size, w = l.size / 2;  // "문자 ": the space after two syllables
            for (int row = 0; row < l.size; ++row) {
                const bool ink = row >= l.ink_rows_from && row < l.ink_rows_to;
                EXPECT_TRUE(screen.all(x, l.y + row, x + w, l.y + row + 1, ink ? INK : PAPER))
                    << "row " << row << " at y " << l.y;
            }
        }
        // Shade: a checkerboard over the space cell at y 16, half of it ink.
        EXPECT_EQ(screen.count(32, 16, 40, 32, INK), 64);
    });
    script.key("space", 2).key("x");
    EXPECT_EQ(run(), 0);
}

// ---- K and L: windows and scrolling ----------------------------------------

TEST_F(DemoTest, TwentyWindowsCloseToThePageAsItWas) {
    // The menu clears the page before every screen, so that a page without
    // the saved backgrounds would look the same; a pattern put on the page
    // around the first notice tells them apart.
    constexpr int NOTICE_TOP = 220, NOTICE_BOTTOM = 270;
    auto pattern = [](int x, int y) { return uint8_t((x ^ y) + 20); };
    bool closing = false;
    std::vector<uint8_t> after_last_close;
    script.observer = [&](pc::Poll why) {
        if (closing && why == pc::Poll::Wait) after_last_close.assign(m.vram(), m.vram() + 640 * 480);
    };
    script.key("space")
        .key("k")
        .check([&] {
            for (int y = 0; y < 480; ++y)
                if (y < NOTICE_TOP || y >= NOTICE_BOTTOM)
                    for (int x = 0; x < 640; ++x) m.vram()[y * 640 + x] = pattern(x, y);
        })
        .key("space")
        .check([&] {
            // Open: twenty window backgrounds, colours 0 to 19, over the pattern.
            int windows = 0;
            for (int y = 0; y < 480; y += 2)
                for (int x = 0; x < 640; x += 2) windows += screen.pixel(x, y) != pattern(x, y);
            EXPECT_GT(windows, 640 * 480 / 4 / 4);
            closing = true;
        })
        .key("space")
        .check([&] {
            closing = false;
            ASSERT_EQ(after_last_close.size(), 640u * 480u);
            for (int y = 0; y < 480; ++y)
                for (int x = 0; x < 640; ++x) {
                    const bool patterned = y < NOTICE_TOP || y >= NOTICE_BOTTOM;
                    ASSERT_EQ(after_last_close[y * 640 + x], patterned ? pattern(x, y) : GREY)
                        << "at " << x << "," << y;
                }
        })
        .key("x");
    EXPECT_EQ(run(), 0);
}

TEST_F(DemoTest, ScrollsLeaveStripsOfTheFillColour) {
    auto lines_in_place = [&](int x0, int y0, int bottom) {
        // Lines of 24 keep their order: each band's background one more.
        const int first = line_background(screen, x0, y0 + 48, 24);
        for (int i = 2; y0 + 24 * i + 12 < bottom; ++i)
            EXPECT_EQ(line_background(screen, x0, y0 + 24 * i, 24), (first + i - 2) & 0xFF) << i;
    };
    script.key("space")
        .key("l")
        .key("space")
        .check([&] {
            // The page: 30 rows at the top and 30 columns at the left.
            EXPECT_TRUE(screen.all(0, 0, 640, 30, GREY));
            EXPECT_TRUE(screen.all(0, 0, 30, 480, GREY));
            EXPECT_FALSE(screen.all(30, 30, 640, 60, GREY));
            lines_in_place(0, 0, 220);
        })
        .key("space")
        .check([&] {
            // The window's interior, (4, 26) to (635, 475), filled with 7.
            EXPECT_TRUE(screen.all(4, 26, 636, 56, 7));
            EXPECT_TRUE(screen.all(4, 26, 34, 476, 7));
            EXPECT_FALSE(screen.all(34, 56, 636, 80, 7));
            lines_in_place(4, 26, 476);
        })
        .key("space")
        .key("x");
    EXPECT_EQ(run(), 0);
}

// ---- H: pages --------------------------------------------------------------

struct PagesCase {
    unsigned vram_kb;
    int pages;  // 640 x 480 screens in video memory
};

class Pages : public ::testing::TestWithParam<PagesCase> {};

TEST_P(Pages, FlipThroughEveryPageOrNoticeThereIsOne) {
    const PagesCase c = GetParam();
    pc::Machine m(demotest::machine_config(c.vram_kb));
    m.attach();
    Screen screen{m};
    Script script;
    std::set<int> shown;
    bool flipping = false;
    script.observer = [&](pc::Poll why) {
        if (flipping && why == pc::Poll::Keyboard) shown.insert(m.display().start_y);
    };
    script.key("space").key("h");
    if (c.pages == 1) {
        script.check([&] {
            EXPECT_GT(screen.count(200, 234, 440, 250, 3), 1000);  // the notice
            EXPECT_EQ(m.display().start_y, 0);
        });
        script.key("space");
    } else {
        script.check([&] { flipping = true; })
            .wait(40 * c.pages)
            .check([&] {
                flipping = false;
                // Each page framed in white, its number at the top.
                EXPECT_EQ(screen.pixel(0, 100), 15);
                EXPECT_EQ(screen.pixel(639, 100), 15);
                EXPECT_GT(screen.count(10, 10, 150, 26, 15), 50);
            })
            // The key that stops the flipping is the menu's: x ends it all.
            .key("x");
    }
    if (c.pages == 1) script.key("x");
    EXPECT_EQ(script.run(m), 0);
    if (c.pages > 1) {
        std::set<int> expected;
        for (int p = 0; p < c.pages; ++p) expected.insert(480 * p);
        EXPECT_EQ(shown, expected);
    }
}

INSTANTIATE_TEST_SUITE_P(VideoMemory, Pages,
                         ::testing::Values(PagesCase{4096, 13}, PagesCase{1024, 3}, PagesCase{512, 1}));

// ---- I: the virtual screen ---------------------------------------------------

TEST(DemoVirtualScreen, TheScrollViewStopsAtTheEdgesOfVideoMemory) {
    for (unsigned kb : {4096u, 1024u}) {
        SCOPED_TRACE(kb);
        pc::Machine m(demotest::machine_config(kb));
        m.attach();
        Script s;
        const int lines = int(kb) * 1024 / 1280, bottom = lines - 480;
        auto at = [&](int x, int y) {
            return [&m, x, y] {
                EXPECT_EQ(m.display().start_x, x);
                EXPECT_EQ(m.display().start_y, y);
                EXPECT_EQ(m.display().line_length, 1280);
            };
        };
        s.key("space").key("i");
        // Right stops at 1280 - 640: 16 steps of 40.
        s.key("right", 20).check(at(640, 0));
        s.key("left").check(at(600, 0));
        // Down stops at the last whole screen, the last step a short one.
        s.key("down", bottom / 40 + 5).check(at(600, bottom));
        s.key("up").check(at(600, bottom - 40));
        // Up to 0, the last step a short one too.
        s.key("up", bottom / 40 + 5).check(at(600, 0));
        s.key("down").key("esc").check(at(0, 0));  // the 16-size screen
        s.key("esc").check([&] {
            EXPECT_EQ(m.display().line_length, 640);
            EXPECT_EQ(m.display().start_y, 0);
        });
        s.key("x");
        EXPECT_EQ(s.run(m), 0);
    }
}

// ---- J: the palette ------------------------------------------------------------

// The rotating palette after k steps: entry i holds the colour of i - k.
void expect_rotated(const uint8_t *dac, int k) {
    for (int i = 0; i < 256; ++i) {
        const int j = ((i - k) % 256 + 256) % 256;
        uint8_t e[3];
        if (j < 64)
            e[0] = uint8_t(j), e[1] = 0, e[2] = 0;
        else if (j < 128)
            e[0] = uint8_t(127 - j), e[1] = uint8_t(j - 64), e[2] = 0;
        else if (j < 192)
            e[0] = 0, e[1] = uint8_t(191 - j), e[2] = uint8_t(j - 128);
        else
            e[0] = 0, e[1] = 0, e[2] = uint8_t(255 - j);
        ASSERT_EQ(0, std::memcmp(dac + 3 * i, e, 3)) << "entry " << i << " after " << k << " steps";
    }
}

// How far the DAC has turned: where the rotating palette's entry 0 is now.
int steps_turned(const uint8_t *dac) {
    for (int k = 0; k < 256; ++k) {
        const int i = k % 256;
        if (dac[3 * i] == 0 && dac[3 * i + 1] == 0 && dac[3 * i + 2] == 0 && dac[3 * ((i + 1) % 256)] == 1)
            return k;
    }
    return -1;
}

TEST_F(DemoTest, PaletteTurnsThroughTheDacAndComesBack) {
    std::vector<uint8_t> before;
    int first = -1;
    script.key("space")
        .check([&] { before.assign(m.dac(), m.dac() + 768); })
        .key("j")
        .wait(100)
        .check([&] {
            first = steps_turned(m.dac());
            ASSERT_GE(first, 1);
            expect_rotated(m.dac(), first);
        })
        .wait(100)
        .check([&] {
            const int later = steps_turned(m.dac());
            EXPECT_NE(later, first);
            expect_rotated(m.dac(), later);
        })
        .key("space")
        .check([&] { EXPECT_TRUE(std::equal(before.begin(), before.end(), m.dac())); })
        .key("space")
        .key("x");
    EXPECT_EQ(run(), 0);
}

// ---- E: the line editor ------------------------------------------------------------

// The ten result lines show text: drawing it again over the last one in
// its colours (9 on 1) changes nothing, and past it the page is grey.
void expect_result(const Screen &s, pc::Machine &m, const char *text) {
    const int y = 150 + 16 * 9, width = 8 * int(std::strlen(text));
    const int stride = m.display().line_length;
    std::vector<uint8_t> band(m.vram() + y * stride, m.vram() + (y + 16) * stride);
    hg_puts16_c(200, y, text, 0x0109);
    EXPECT_TRUE(std::equal(band.begin(), band.end(), m.vram() + y * stride)) << "not the text expected";
    EXPECT_TRUE(s.all(200 + width, y, 640, y + 16, GREY));
}

constexpr auto INITIAL = [] {
    demo::Text<31> t;
    t.add("漢字 入力, 한글 입력, "_johab).code(0xD4E4).code(0xD48F).code(0xD97D).code(0xD9D1);
    return t;
}();

TEST_F(DemoTest, EditorGivesWhatWasTypedOrTheInitialText) {
    script.key("space")
        .key("e")
        .key("space")
        // Two-set Hangul: d k s s u d is 안녕.
        .type("dkssud")
        .key("enter")
        .check([&] { expect_result(screen, m, "안녕"_johab); })
        .key("space")
        .key("space")
        // Enter at once keeps the initial text, in the 24 size too.
        .key("enter")
        .check([&] { expect_result(screen, m, INITIAL); })
        .key("space")
        // A typed % is text, not a format.
        .key("e")
        .key("space")
        .type("100%%")
        .key("enter")
        .check([&] { expect_result(screen, m, "100%%"); })
        .key("space", 2)
        .key("enter")
        .key("space")
        .key("x");
    EXPECT_EQ(run(), 0);
}

}  // namespace
