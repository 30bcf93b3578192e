// The selection window (Hanja and symbols) and the symbol category menu:
// what they offer, how the keys move the highlight, what they draw and
// leave behind, and what each size remembers.
#include <gtest/gtest.h>

#include "hgl/glyph/utf8.h"
#include "hgl/input/hanja.h"
#include "tests/editor/editor_fixture.h"

namespace {

using namespace hgl::literals;
using test::code;
using test::J;

class Selection : public test::EditorTest {
protected:
    // 16 size at 640 x 480: x0 = 29, y0 = 158; the interior starts 4 and
    // 26 pixels in.
    static constexpr int LEFT = 232, TOP = 158, RIGHT = 416, BOTTOM = 333;
    static constexpr int INSIDE_X = LEFT + 4, INSIDE_Y = TOP + 26;

    int select(const std::vector<uint16_t> &list, const std::string &keys, int size = 16) {
        int r = -2;
        use_size(size);
        typing(keys, [&] {
            r = size == 16 ? hg_select_code16(list.data(), int(list.size()), "T")
                           : hg_select_code24(list.data(), int(list.size()), "T");
        });
        return r;
    }

    static std::vector<uint16_t> numbered(int count, uint16_t first = 0xB061) {
        std::vector<uint16_t> v;
        for (int i = 0; i < count; ++i) v.push_back(uint16_t(first + i));
        return v;
    }

    const hgl::SelectionWindow &window16() const { return hgl::selection16; }
};

TEST_F(Selection, TheDictionaryOffersTheSyllableAndItsHanja) {
    const uint16_t ga = 0x8861;
    const char *p = "가"_johab;
    const struct {
        const char *keys;
        uint16_t chosen;
    } cases[] = {{"enter", ga}, {"esc", ga}, {"right right enter", 0xE032}, {"end enter", 0xE04D}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.keys);
        reset_input_state();
        uint16_t r = 0;
        typing(c.keys, [&] { r = hg_hanja_dictionary(p); });
        EXPECT_EQ(r, c.chosen);
        ASSERT_GE(moments.size(), 2u);
        const std::vector<uint16_t> &list = moments[0].list;
        ASSERT_EQ(list.size(), 30u);
        EXPECT_EQ(list[0], ga);
        for (int k = 0; k < 29; ++k) EXPECT_EQ(list[1 + k], hgl::hanja_code_of(k));
    }
    // 기 has the most: 64 Hanja and itself.
    reset_input_state();
    typing("enter", [&] { hg_hanja_dictionary("기"_johab); });
    EXPECT_EQ(moments[0].list.size(), 65u);
    // Without Hanja no window opens and no key is read.
    uint16_t r = 0;
    typing("", [&] { r = hg_hanja_dictionary("똠"_johab); });
    EXPECT_EQ(r, hgl::utf8::johab_of(U'똠'));
    EXPECT_EQ(moments.size(), 1u);
}

TEST_F(Selection, KeysMoveTheHighlightAndThePage) {
    const struct {
        const char *keys;
        int count, index, top;
    } cases[] = {
        {"right", 100, 1, 0},
        {"left", 100, 0, 0},
        {"space space", 100, 2, 0},
        {"down", 100, 7, 0},
        {"up", 100, 0, 0},
        {"down down down down down down down down down", 100, 63, 7},  // a row on
        {"end", 100, 99, 63},
        {"end up up up up up up up up up", 100, 36, 35},
        {"end home", 100, 0, 0},
        {"pgdn", 100, 63, 63},
        {"pgdn left", 100, 62, 56},
        {"pgdn pgdn", 100, 99, 98},
        {"pgdn pgup", 100, 0, 0},
        {"pgdn", 65, 63, 63},
        {"pgdn end home", 65, 0, 0},
        {"end pgdn right down", 65, 64, 63},
        {"right down end pgdn space", 1, 0, 0},
        {"f1 a tab", 100, 0, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.keys);
        reset_input_state();
        const std::vector<uint16_t> list = numbered(c.count);
        EXPECT_EQ(select(list, std::string(c.keys) + " enter"), list[size_t(c.index)]);
        EXPECT_EQ(window16().memory.index, c.index);
        EXPECT_EQ(window16().memory.top, c.top);
        // Before every key the highlight was on the page shown.
        for (const test::Moment &m : moments) {
            if (!m.selection.list) continue;
            EXPECT_EQ(m.selection.top % 7, 0);
            EXPECT_LE(m.selection.top, m.selection.index);
            EXPECT_LT(m.selection.index, m.selection.top + 63);
        }
    }
}

TEST_F(Selection, TheWindowIsCentredHighlightsASolidBarAndPutsThePageBack) {
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) at(x, y) = uint8_t(40 + (x + 3 * y) % 90);
    const std::vector<uint8_t> before = page();
    hg_set_colour(0x0203);
    EXPECT_EQ(select(numbered(20), "right enter"), 0xB062);
    EXPECT_EQ(page(), before);
    EXPECT_EQ(hg_get_colour(), 0x0203);
    EXPECT_EQ(hgl::viewport_stack.depth, 0);

    const std::vector<uint8_t> &shown = moments[0].page;
    const auto px = [&](int x, int y) { return shown[size_t(y) * W + x]; };
    EXPECT_EQ(px(LEFT, TOP), 0);  // the frame
    EXPECT_EQ(px(RIGHT, BOTTOM), 0);
    EXPECT_EQ(px(LEFT - 1, TOP), before[size_t(TOP) * W + LEFT - 1]);
    EXPECT_EQ(px(RIGHT + 1, BOTTOM), before[size_t(BOTTOM) * W + RIGHT + 1]);
    EXPECT_EQ(px(INSIDE_X, INSIDE_Y), 14);                           // the bar, in the foreground
    EXPECT_EQ(px(INSIDE_X + 31, INSIDE_Y + 15), 14);                 // 32 wide, over the next cell's space
    EXPECT_EQ(px(INSIDE_X + 48, INSIDE_Y), 7);                       // the third cell's space
    EXPECT_EQ(moments[1].page[size_t(INSIDE_Y) * W + INSIDE_X], 7);  // the first cell, plain again
    EXPECT_EQ(moments[1].page[size_t(INSIDE_Y) * W + INSIDE_X + 24], 14);
}

// Every cell of a page that has fewer entries than the page before it,
// past its last entry, is the window's background again.
TEST_F(Selection, AShorterPageClearsWhatThePageBeforeLeft) {
    for (int size : {16, 24}) {
        SCOPED_TRACE(size);
        reset_input_state();
        select(numbered(65), "pgdn enter", size);
        const int unit = size == 16 ? 8 : 12, row = size == 16 ? 16 : 26, title = size == 16 ? 19 : 27;
        const int x0 = (W / unit - 1 - 21) / 2, y0 = (H - title - 9 * row) / 2;
        const int left = unit * x0 + 4, top = y0 + title + 7;
        const std::vector<uint8_t> &shown = moments[1].page;  // after PgDn: entries 63 and 64
        // Row 0 past the two entries, up to the seventh pitch (what is
        // right of it is the last cell's closing space), and the rows below.
        long wrong = 0;
        for (int y = top; y < top + 9 * row; ++y)
            for (int x = left; x < left + 22 * unit; ++x)
                if (y >= top + row || (x >= left + 2 * 3 * unit + unit && x < left + 21 * unit))
                    wrong += shown[size_t(y) * W + x] != 7;
        EXPECT_EQ(wrong, 0);
        EXPECT_NE(moments[0].page, moments[1].page);
    }
}

TEST_F(Selection, EachSizeRemembersItsLastConfirmedChoice) {
    const std::vector<uint16_t> a = numbered(100), b = numbered(30, 0xC061);
    std::string right40;
    for (int i = 0; i < 40; ++i) right40 += "right ";
    EXPECT_EQ(select(a, right40 + "enter"), a[40]);
    EXPECT_EQ(select(a, "enter"), a[40]);  // reopened on 40 at once
    EXPECT_EQ(moments[0].selection.index, 40);
    EXPECT_EQ(select(a, "right esc"), -1);
    EXPECT_EQ(select(a, "enter"), a[40]);            // a cancelled window changed nothing
    EXPECT_EQ(select(numbered(10), "enter"), a[9]);  // same first code, fewer entries
    EXPECT_EQ(select(a, "enter"), a[9]);
    EXPECT_EQ(select(a, "pgdn pgdn enter"), a[99]);
    EXPECT_EQ(select(numbered(70), "enter"), a[69]);  // the top stays on the page of the index
    EXPECT_EQ(window16().memory.top, 63);
    EXPECT_EQ(select(b, "enter"), b[0]);
    EXPECT_EQ(select(a, "enter"), a[0]);  // another list was confirmed in between
    EXPECT_EQ(select(a, "right right enter", 24), a[2]);
    EXPECT_EQ(select(a, "enter", 16), a[0]);
    EXPECT_EQ(select(a, "enter", 24), a[2]);
}

TEST_F(Selection, WithoutMemoryForTheBackgroundNothingOpens) {
    const std::vector<uint8_t> before = page();
    hgl::allocate_block = no_memory;
    for (int size : {16, 24}) {
        EXPECT_EQ(select(numbered(10), "", size), -1);
        use_size(size);
        typing("", [&] { size == 16 ? hg_graphic_menu16() : hg_graphic_menu24(); });
    }
    EXPECT_EQ(page(), before);
    EXPECT_EQ(hgl::viewport_stack.depth, 0);
    EXPECT_EQ(hgl::graphic_category, 0);
    // In the editor, F9 and F6 leave the text as it was.
    use_size(16);
    char buffer[8] = "";
    std::memcpy(buffer, "가"_johab, 3);
    edit(buffer, sizeof buffer, "home f9 f6 enter");
    EXPECT_EQ(J(buffer), J("가"_johab));
}

// At 320 x 200 and 320 x 240 the 24-size window and menu start above the
// page; they still draw only on it and put it back.
TEST_F(Selection, TheBigWindowsInTheSmallModes) {
    for (int mode : {5, 6}) {
        SCOPED_TRACE(mode);
        ASSERT_EQ(hg_set_mode(mode), 0);
        const std::vector<uint8_t> before = page();
        const std::vector<uint16_t> list = numbered(100);
        EXPECT_EQ(select(list, "pgdn end enter", 24), list[99]);
        EXPECT_EQ(hgl::selection24.y0, mode == 5 ? -30 : -10);
        EXPECT_NE(moments[0].page, before);
        typing("down enter", [] { hg_graphic_menu24(); });
        EXPECT_EQ(hgl::graphic_category, 1);
        EXPECT_EQ(page(), before);
        hgl::graphic_category = 0;
    }
}

TEST_F(Selection, CategoryLists) {
    uint16_t list[hgl::GRAPHIC_LIST_CAPACITY];
    // The first: the picture set, consecutive.
    ASSERT_EQ(hgl::build_code_list(hgl::graphic_categories[0], list), 126);
    for (int i = 0; i < 126; ++i) EXPECT_EQ(list[i], 0xD480 + i);
    // The others: a row of 94 (0x31..0x7E, 0x91..0xA0), two fillers, the
    // next row from 0xA1.
    const int counts[] = {126, 165, 190, 164, 190, 179, 177};
    for (int c = 1; c < hgl::GRAPHIC_CATEGORIES; ++c) {
        SCOPED_TRACE(c);
        const hgl::GraphicCategory &g = hgl::graphic_categories[c];
        ASSERT_EQ(hgl::build_code_list(g, list), counts[c]);
        const int lead = 0xD8 + c;
        EXPECT_EQ(g.first, lead << 8 | 0x31);
        std::vector<uint16_t> want;
        for (int t = 0x31; t <= 0x7E; ++t) want.push_back(uint16_t(lead << 8 | t));
        for (int t = 0x91; t <= 0xA0; ++t) want.push_back(uint16_t(lead << 8 | t));
        want.push_back(0xD931);
        want.push_back(0xD931);
        for (int t = 0xA1; int(want.size()) < counts[c]; ++t) want.push_back(uint16_t(lead << 8 | t));
        EXPECT_EQ(std::vector<uint16_t>(list, list + counts[c]), want);
    }
    hgl::build_code_list(hgl::graphic_categories[1], list);
    EXPECT_EQ(list[164], 0xD9E5);
}

TEST_F(Selection, TheMenuMovesRoundAndChoosesOnEnter) {
    const struct {
        int from;
        const char *keys;
        int category;
    } cases[] = {
        {0, "up enter", 6},   {0, "up up enter", 5},   {0, "down enter", 1}, {0, "space space enter", 2},
        {6, "down enter", 0}, {0, "down down esc", 0}, {3, "enter", 3},      {0, "left right f6 enter", 0},
    };
    for (int size : {16, 24}) {
        for (const auto &c : cases) {
            SCOPED_TRACE(std::string(c.keys) + ", size " + std::to_string(size));
            reset_input_state();
            use_size(size);
            hgl::graphic_category = c.from;
            const std::vector<uint8_t> before = page();
            typing(c.keys, [&] { size == 16 ? hg_graphic_menu16() : hg_graphic_menu24(); });
            EXPECT_EQ(hgl::graphic_category, c.category);
            EXPECT_EQ(page(), before);
        }
    }
    // The highlight is a bar 16 cells wide on the current name only.
    reset_input_state();
    hgl::graphic_category = 2;
    typing("esc", [] { hg_graphic_menu16(); });
    const int x = 8 * 32, y0 = (H - 131) / 2 + 19;
    const std::vector<uint8_t> &shown = moments[0].page;
    EXPECT_EQ(shown[size_t(y0 + 2 * 16) * W + x + 127], 14);
    EXPECT_EQ(shown[size_t(y0 + 2 * 16) * W + x + 128], 7);
    EXPECT_EQ(shown[size_t(y0 + 1 * 16) * W + x + 127], 7);
}

TEST_F(Selection, SymbolInputOffersTheCurrentCategory) {
    int r = 0;
    typing("enter", [&] { r = hg_graphic_input(); });
    EXPECT_EQ(r, 0xD480);
    EXPECT_EQ(moments[0].list.size(), 126u);
    // Titled with the category's name: the title bar is that of a window
    // drawn directly with it.
    hg_window w;
    hg_define_window("zi그림"_johab, LEFT, TOP, RIGHT, BOTTOM, 19, 0x0701, 0x080F, 7, 3, 0, 0, &w);
    ASSERT_EQ(hg_open_window(&w), 0);
    for (int y = TOP + 3; y <= TOP + 4 + 19; ++y)
        for (int x = LEFT + 3; x <= RIGHT - 3; ++x)
            ASSERT_EQ(moments[0].page[size_t(y) * W + x], at(x, y)) << x << ", " << y;
    hg_close_window(&w);

    hgl::graphic_category = 1;
    typing("right enter", [&] { r = hg_graphic_input(); });
    EXPECT_EQ(r, 0xD932);
    uint16_t list[hgl::GRAPHIC_LIST_CAPACITY];
    hgl::build_code_list(hgl::graphic_categories[1], list);
    EXPECT_EQ(moments[0].list, std::vector<uint16_t>(list, list + 165));
    // Each category reopens where its choice was, until another is confirmed.
    typing("enter", [&] { r = hg_graphic_input(); });
    EXPECT_EQ(r, 0xD932);
    hgl::graphic_category = 0;
    typing("enter", [&] { r = hg_graphic_input(); });
    EXPECT_EQ(r, 0xD480);
    hgl::graphic_category = 1;
    typing("enter", [&] { r = hg_graphic_input(); });
    EXPECT_EQ(r, 0xD931);
    typing("esc", [&] { r = hg_graphic_input(); });
    EXPECT_EQ(r, -1);
}

}  // namespace
