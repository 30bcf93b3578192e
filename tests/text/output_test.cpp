// The text output families: every member draws what its renderer draws
// under the colours and attribute word it is given, and leaves the context
// as the member's kind promises; the formatting buffer; the size queries.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdarg>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "hgl/core/context.h"
#include "hgl/glyph/literal.h"
#include "hgl/glyph/render.h"
#include "hgl/hgl.h"
#include "hgl/text/output.h"
#include "tests/text/ink_font.h"
#include "tests/video/frame_fixture.h"

namespace {

using hgl::screen;
using namespace hgl::literals;

// Wide enough for 128 cells of 8 pixels (1024), so text that is not cut at 127 bytes still lands
// on the page and shows. An enlarged 24-row cell at Y ends at row 52 of 64, while one at PEN_Y
// would reach row 88, so the enlarged _here calls also run over the bottom edge.
constexpr int W = 1100, H = 64;

// The state every case starts from, and the words the members are given.
constexpr int FG = 15, BG = 1, ATTR = ATTR_SHADE;
// Unlike every current value and every word given to a member, so a member that went through the
// setters, which overwrite the remembered value, would be caught by the prev_ checks.
constexpr int PREV_FG = 77, PREV_BG = 78, PREV_ATTR = 79;
constexpr int PEN_X = 3, PEN_Y = 40;
// The low byte is the foreground (1) and the high byte the background (7), both different from FG
// and BG. MEMBER_ATTR shares no bit with ATTR, so adding to the attribute word instead of
// replacing it would show.
constexpr int COLOUR = 0x0701, MEMBER_ATTR = ATTR_BOLD | ATTR_UNDERLINE;
constexpr int X = 20, Y = 4;

// The escape \x61 ends at z because z is no hex digit; a letter from a to f there would be
// swallowed into it. 0x61 is also ASCII a, so a renderer that took the syllable's bytes singly
// would draw a different page.
const char *const TEXT = "A\x88\x61z";  // A, a syllable, z
const char *const FORMAT = "%s%2d";     // with TEXT and 7: TEXT " 7"
const std::string FORMATTED = std::string(TEXT) + " 7";

// Pages compared pixel by pixel, reporting where they first differ.
::testing::AssertionResult same_page(const std::vector<uint8_t> &got, const std::vector<uint8_t> &want) {
    // The index of the first difference is kept because differ++ is 0 only once. The loop covers
    // just the common length, so the sizes must be compared before a count of 0 may mean success.
    long differ = 0, first = -1;
    for (size_t i = 0; i < got.size() && i < want.size(); ++i)
        if (got[i] != want[i] && differ++ == 0) first = long(i);
    if (got.size() != want.size())
        return ::testing::AssertionFailure() << got.size() << " pixels instead of " << want.size();
    if (differ == 0) return ::testing::AssertionSuccess();
    // Turns the index back into a position, taking rows to be W pixels long: index 2220 is (20,
    // 2).
    return ::testing::AssertionFailure()
           << differ << " pixels differ, the first at (" << first % W << ", " << first / W
           << "): " << int(got[size_t(first)]) << " instead of " << int(want[size_t(first)]);
}

// Each test gets a fresh fixture. The viewport is set once in SetUp, and start() may be called
// again inside a test to draw a second page under the same conditions; it leaves the viewport as
// it is.
class TextOutput : public ::testing::Test {
protected:
    test::Frame frame{W, H, W, size_t(W) * H};
    test::InkFont font{test::InkFont::Hashed};

    void SetUp() override {
        hg_set_viewport(50, 2, 1000, 60);
        start();
    }
    void TearDown() override {
        // Runs even when an ASSERT has ended the test early, so a write outside the page is
        // reported and the global context does not leak into the next test.
        EXPECT_TRUE(frame.guards_intact());
        screen = hgl::ScreenContext{};
    }

    void start() {
        // Clears everything mapped, so what an earlier drawing left cannot make two pages agree or
        // differ.
        std::fill(frame.mapped_bytes(), frame.mapped_bytes() + frame.mapped, test::PAPER);
        // The fields are written directly: hg_set_attr would move the old word into
        // prev_attribute_word and spoil the known start.
        screen.fg_colour = FG, screen.bg_colour = BG, screen.attribute_word = ATTR;
        screen.prev_fg_colour = PREV_FG, screen.prev_bg_colour = PREV_BG;
        screen.prev_attribute_word = PREV_ATTR;
        screen.pen_x = PEN_X, screen.pen_y = PEN_Y;
    }
};

// One member: how to call it at (x, y) (a _here member ignores them), how
// to call its renderer at (x, y), and what it sets.
struct Member {
    std::string name;
    // The renderer takes neither colours nor attributes, so colour and attr tell the test which of
    // them to load into the context first. With here set, the text starts at the pen and the pen
    // is expected to move.
    bool colour, attr, here;
    std::function<void(int, int)> call, render;
};

using Puts = void (*)(int, int, const char *);
using PutsC = void (*)(int, int, const char *, int);
using PutsCA = void (*)(int, int, const char *, int, int);
using Printf = void (*)(int, int, const char *, ...);
using PrintfC = void (*)(int, int, int, const char *, ...);
using PrintfCA = void (*)(int, int, int, int, const char *, ...);

// Rows are filled by position, and c and a, printf_c and printf_a, and plain and render share
// types, so the compiler will not notice a swapped pair. The puts members take colour and
// attribute after the text, the printf members before the format.
struct Family {
    const char *name;
    Puts plain;
    void (*here)(const char *);
    PutsC c, a;
    PutsCA ca;
    Printf printf_plain;
    PrintfC printf_c, printf_a;
    PrintfCA printf_ca;
    Puts render;
};

const Family families[] = {
    {"puts16", hg_puts16, hg_puts16_here, hg_puts16_c, hg_puts16_a, hg_puts16_ca, hg_printf16, hg_printf16_c,
     hg_printf16_a, hg_printf16_ca, hgl::draw_text16},
    {"puts24", hg_puts24, hg_puts24_here, hg_puts24_c, hg_puts24_a, hg_puts24_ca, hg_printf24, hg_printf24_c,
     hg_printf24_a, hg_printf24_ca, hgl::draw_text24},
    {"wputs16", hg_wputs16, hg_wputs16_here, hg_wputs16_c, hg_wputs16_a, hg_wputs16_ca, hg_wprintf16,
     hg_wprintf16_c, hg_wprintf16_a, hg_wprintf16_ca, hgl::draw_text16_in_viewport},
    {"wputs24", hg_wputs24, hg_wputs24_here, hg_wputs24_c, hg_wputs24_a, hg_wputs24_ca, hg_wprintf24,
     hg_wprintf24_c, hg_wprintf24_a, hg_wprintf24_ca, hgl::draw_text24_in_viewport},
};

using Big = void (*)(int, int, const char *, int);
using BigC = void (*)(int, int, const char *, int, int);
using BigCA = void (*)(int, int, const char *, int, int, int);

struct BigFamily {
    const char *name;
    Big plain;
    void (*here)(const char *, int);
    BigC c, a;
    BigCA ca;
    Big render;
};

const BigFamily big_families[] = {
    {"bigputs16", hg_bigputs16, hg_bigputs16_here, hg_bigputs16_c, hg_bigputs16_a, hg_bigputs16_ca,
     hgl::draw_big_text16},
    {"bigputs24", hg_bigputs24, hg_bigputs24_here, hg_bigputs24_c, hg_bigputs24_a, hg_bigputs24_ca,
     hgl::draw_big_text24},
    {"wbigputs24", hg_wbigputs24, hg_wbigputs24_here, hg_wbigputs24_c, hg_wbigputs24_a, hg_wbigputs24_ca,
     hgl::draw_big_text24_in_viewport},
};

// Pairs every function in the two tables with its family's renderer. The lambdas copy the table
// row or the renderer pointer, so they stay valid after the loop variable is gone.
std::vector<Member> all_members() {
    std::vector<Member> m;
    for (const Family &f : families) {
        const std::string n = f.name;
        // Names start with puts or wputs: "wputs24" gives "wprintf24" and "puts16" gives
        // "printf16". Another prefix would be cut in the wrong place.
        const std::string p = n[0] == 'w' ? "wprintf" + n.substr(5) : "printf" + n.substr(4);
        auto text = [r = f.render](int x, int y) { r(x, y, TEXT); };
        auto formatted = [r = f.render](int x, int y) { r(x, y, FORMATTED.c_str()); };
        m.push_back({n, false, false, false, [f](int x, int y) { f.plain(x, y, TEXT); }, text});
        m.push_back({n + "_here", false, false, true, [f](int, int) { f.here(TEXT); }, text});
        m.push_back({n + "_c", true, false, false, [f](int x, int y) { f.c(x, y, TEXT, COLOUR); }, text});
        m.push_back(
            {n + "_a", false, true, false, [f](int x, int y) { f.a(x, y, TEXT, MEMBER_ATTR); }, text});
        m.push_back({n + "_ca", true, true, false,
                     [f](int x, int y) { f.ca(x, y, TEXT, COLOUR, MEMBER_ATTR); }, text});
        m.push_back({p, false, false, false, [f](int x, int y) { f.printf_plain(x, y, FORMAT, TEXT, 7); },
                     formatted});
        m.push_back({p + "_c", true, false, false,
                     [f](int x, int y) { f.printf_c(x, y, COLOUR, FORMAT, TEXT, 7); }, formatted});
        m.push_back({p + "_a", false, true, false,
                     [f](int x, int y) { f.printf_a(x, y, MEMBER_ATTR, FORMAT, TEXT, 7); }, formatted});
        m.push_back({p + "_ca", true, true, false,
                     [f](int x, int y) { f.printf_ca(x, y, COLOUR, MEMBER_ATTR, FORMAT, TEXT, 7); },
                     formatted});
    }
    for (const BigFamily &f : big_families) {
        const std::string n = f.name;
        // Must stay a constant: the lambdas below use it without capturing it.
        const int mode = ENLARGE_BOTH;
        auto text = [r = f.render](int x, int y) { r(x, y, TEXT, mode); };
        m.push_back({n, false, false, false, [f](int x, int y) { f.plain(x, y, TEXT, mode); }, text});
        m.push_back({n + "_here", false, false, true, [f](int, int) { f.here(TEXT, mode); }, text});
        m.push_back(
            {n + "_c", true, false, false, [f](int x, int y) { f.c(x, y, TEXT, COLOUR, mode); }, text});
        m.push_back(
            {n + "_a", false, true, false, [f](int x, int y) { f.a(x, y, TEXT, MEMBER_ATTR, mode); }, text});
        m.push_back({n + "_ca", true, true, false,
                     [f](int x, int y) { f.ca(x, y, TEXT, COLOUR, MEMBER_ATTR, mode); }, text});
    }
    return m;
}

TEST_F(TextOutput, EveryMemberDrawsWhatItsRendererDrawsAndPutsBackWhatItSet) {
    const std::vector<Member> members = all_members();
    // Nine members for each of four families and five for each of three enlarged ones, 51 in all;
    // a new table row changes this sum.
    ASSERT_EQ(members.size(), 4u * 9 + 3 * 5);
    for (const Member &m : members) {
        SCOPED_TRACE(m.name);
        // The renderer alone, in the state the member is to set up.
        start();
        if (m.colour) screen.fg_colour = COLOUR & 0xFF, screen.bg_colour = COLOUR >> 8;
        if (m.attr) screen.attribute_word = MEMBER_ATTR;
        m.render(m.here ? PEN_X : X, m.here ? PEN_Y : Y);
        const std::vector<uint8_t> expected = frame.page();
        const int pen_x = screen.pen_x, pen_y = screen.pen_y;
        // At least one pixel must be inked, or a member that draws nothing would match a blank
        // page.
        ASSERT_NE(std::count(expected.begin(), expected.end(), test::PAPER), long(expected.size()));

        // Back to the starting colours and attribute word, so the member has to install its own
        // before it draws.
        start();
        m.call(X, Y);
        EXPECT_TRUE(same_page(frame.page(), expected));
        EXPECT_EQ(screen.fg_colour, FG);
        EXPECT_EQ(screen.bg_colour, BG);
        EXPECT_EQ(screen.attribute_word, ATTR);
        EXPECT_EQ(screen.prev_fg_colour, PREV_FG);
        EXPECT_EQ(screen.prev_bg_colour, PREV_BG);
        EXPECT_EQ(screen.prev_attribute_word, PREV_ATTR);
        // A _here member leaves the pen where the renderer left it; the
        // positioned ones put it back.
        EXPECT_EQ(screen.pen_x, m.here ? pen_x : PEN_X);
        EXPECT_EQ(screen.pen_y, m.here ? pen_y : PEN_Y);
    }
}

TEST_F(TextOutput, HereCallsContinueWhereThePreviousOneEnded) {
    screen.pen_x = 100, screen.pen_y = 20;
    hg_puts16_here("ab");
    hg_puts16_here("ab");
    EXPECT_EQ(screen.pen_x, 132);
    // Copied before start() wipes the page. The pen stands at 132 because four 8-pixel cells
    // follow 100.
    const std::vector<uint8_t> twice = frame.page();

    start();
    hg_puts16(100, 20, "abab");
    EXPECT_TRUE(same_page(frame.page(), twice));
}

TEST_F(TextOutput, FormattedTextIsDrawnAsPlainText) {
    // Here the two-byte character is in the format itself, not in an argument. %2d pads 7 to two
    // places, which after the written space gives the two spaces of the plain text below.
    hg_printf24(10, 10, "창 %2d"_johab, 7);
    const std::vector<uint8_t> formatted = frame.page();
    start();
    hg_puts24(10, 10, "창  7"_johab);
    EXPECT_TRUE(same_page(frame.page(), formatted));
}

// Only the two low bits of an enlargement mode count: a mode with higher
// bits set draws what its two low bits draw, in every enlarged family.
TEST_F(TextOutput, EnlargementModesIgnoreTheirHigherBits) {
    const std::pair<const char *, void (*)(int, int, const char *, int)> bigs[] = {
        {"bigputs16", hg_bigputs16}, {"bigputs24", hg_bigputs24}, {"wbigputs24", hg_wbigputs24}};
    for (const auto &[name, draw] : bigs)
        for (int mode = 0; mode < 4; ++mode) {
            SCOPED_TRACE(std::string(name) + " mode " + std::to_string(mode));
            start();
            draw(X, Y, TEXT, mode);
            const std::vector<uint8_t> low = frame.page();
            // None of these has either low bit set, so mode | high keeps mode in its low bits.
            // INT_MIN and -4 make the mode negative: 3 | -4 is -1 and must still draw as 3.
            for (int high : {4, 0x100, 0x7FFFFFFC, INT_MIN, -4}) {
                SCOPED_TRACE(high);
                start();
                draw(X, Y, TEXT, mode | high);
                EXPECT_TRUE(same_page(frame.page(), low));
            }
        }
}

// What format_text makes of a format, as a string.
std::string formatted(const char *format, ...) {
    // format_text is given no size, so the buffer must be FORMAT_BUFFER_SIZE long.
    char out[hgl::FORMAT_BUFFER_SIZE];
    va_list args;
    va_start(args, format);
    int n = hgl::format_text(out, format, args);
    va_end(args);
    // The returned length must match the distance to the terminating zero. EXPECT is needed here,
    // since ASSERT cannot be used in a function that returns a value.
    EXPECT_EQ(size_t(n), std::string(out).size());
    return out;
}

TEST(FormatBuffer, KeepsAt127BytesAndNeverHalfACharacter) {
    const std::string a126(126, 'a'), a127(127, 'a'), a125(125, 'a');
    const std::string syllable = "\x88\x61";
    struct Case {
        std::string input, kept;
    } cases[] = {
        {a127, a127},        // fits exactly
        {a127 + "b", a127},  // one byte too many
        {std::string(500, 'x'), std::string(127, 'x')},
        {a125 + syllable, a125 + syllable},  // 127 bytes, whole
        {a126 + syllable, a126},             // its first byte would be the 127th
        {a125 + syllable + "b", a125 + syllable},
    };
    // The input goes in as an argument to %s, so the cut is applied to the expanded text and not
    // to the format.
    for (const Case &c : cases) EXPECT_EQ(formatted("%s", c.input.c_str()), c.kept) << c.input.size();
    // A trailing first byte that the caller wrote passes through as it is.
    EXPECT_EQ(formatted("%s", "ab\x88"), "ab\x88");
}

TEST_F(TextOutput, LongFormattedTextIsCutAt127Bytes) {
    // 8-pixel cells: byte 127 would start at x = 1016, inside this page.
    const std::string long_text(200, 'x');
    hg_printf16(0, 0, "%s", long_text.c_str());
    const std::vector<uint8_t> drawn = frame.page();
    start();
    hg_puts16(0, 0, std::string(127, 'x').c_str());
    EXPECT_TRUE(same_page(frame.page(), drawn));
    // Column 1016 is the left edge of the 128th cell (127 * 8). Checking it for paper proves the
    // cut without relying on hg_puts16.
    for (int y = 0; y < 16; ++y) EXPECT_EQ(drawn[size_t(y) * W + 1016], test::PAPER);
}

TEST_F(TextOutput, SizeQueries) {
    // The queries return the last valid coordinate, not the size, so a visible size of 0 gives -1.
    // The visible size set below differs from the page's, so mixing up the two would show.
    EXPECT_EQ(hg_max_x(), W - 1);
    EXPECT_EQ(hg_max_y(), H - 1);
    EXPECT_EQ(hg_visible_max_x(), -1);  // the virtual screen was never entered
    EXPECT_EQ(hg_visible_max_y(), -1);
    screen.visible_width = 640, screen.visible_height = 480;
    EXPECT_EQ(hg_visible_max_x(), 639);
    EXPECT_EQ(hg_visible_max_y(), 479);
}

}  // namespace
