// The message box: what it shows while it waits for its key, and the page
// it leaves behind. The key is typed on the virtual PC's keyboard from the
// machine's poll, so the test sees the box while the library waits.
#include <gtest/gtest.h>

#include <string>

#include "tests/windows/window_fixture.h"

namespace {

using hgl::screen;

class MessageBox : public test::WindowTest {
protected:
    std::vector<uint8_t> shown;  // the mapping while the box waited

    // Runs the box; the key comes once the library waits for it.
    int show(const std::string &text, int text_colour, int box_colour) {
        shown.clear();
        machine->on_poll = [this](pc::Poll why) {
            if (why != pc::Poll::Keyboard || !shown.empty()) return;
            shown = mapped();
            machine->push_key(0x1C, 0x0D);
        };
        int result = hg_message_box(text.c_str(), text_colour, box_colour);
        machine->on_poll = nullptr;
        EXPECT_FALSE(shown.empty()) << "the box did not wait for a key";
        EXPECT_EQ(machine->keys_queued(), 0u);
        return result;
    }

    uint8_t shown_at(int x, int y) const { return shown[size_t(y) * W + x]; }
};

TEST_F(MessageBox, ShowsTheTextInAnEtchedFrameAndPutsThePageBack) {
    hg_set_colour(0x1234);
    const std::vector<uint8_t> page = mapped();
    ASSERT_EQ(show("Hello", 15, 3), 0);
    // x = 320 - 4 x 5, y = 240.
    const int x = 300, y = 240, right = x + 8 * 5 + 12;
    EXPECT_EQ(shown_at(x - 12, y - 6), 15);  // raised outer ring: light top and left
    EXPECT_EQ(shown_at(right, y + 22), 8);   // dark right and bottom
    EXPECT_EQ(shown_at(x - 9, y - 3), 8);    // the sunken ring at inset 3
    EXPECT_EQ(shown_at(right - 3, y + 19), 15);
    EXPECT_EQ(shown_at(x - 1, y), 3);  // box colour around the text
    EXPECT_EQ(shown_at(x, y), 15);     // the text (a solid font)
    EXPECT_EQ(shown_at(x + 39, y + 15), 15);
    EXPECT_EQ(shown_at(x + 40, y), 3);
    EXPECT_EQ(shown_at(x - 12, y - 7), pattern(x - 12, y - 7));  // saved, not drawn
    EXPECT_EQ(shown_at(right + 1, y), pattern(right + 1, y));

    EXPECT_EQ(changed(page, mapped()), 0);
    EXPECT_EQ(hg_get_colour(), 0x1234);  // the caller's colours again
}

TEST_F(MessageBox, EmptyTextIsAFrameAroundNothing) {
    const std::vector<uint8_t> page = mapped();
    ASSERT_EQ(show("", 15, 3), 0);
    EXPECT_EQ(shown_at(308, 234), 15);
    EXPECT_EQ(shown_at(332, 262), 8);
    EXPECT_EQ(shown_at(333, 262), pattern(333, 262));
    EXPECT_EQ(changed(page, mapped()), 0);
}

TEST_F(MessageBox, TextWiderThanThePageStillLeavesThePageAsItWas) {
    const std::vector<uint8_t> page = mapped();
    ASSERT_EQ(show(std::string(100, 'w'), 15, 3), 0);  // x = -80, the frame -92 .. 732
    EXPECT_GT(changed(page, shown), 0);
    EXPECT_EQ(changed(page, mapped()), 0);
}

TEST_F(MessageBox, WithoutASavedAreaTheBoxStays) {
    for (int i = 0; i < hgl::SAVE_STACK_DEPTH; ++i) ASSERT_EQ(hg_save_area(i, 0, 1, 1), 0);
    const std::vector<uint8_t> page = mapped();
    EXPECT_EQ(show("Hello", 15, 3), -1);
    EXPECT_EQ(changed(shown, mapped()), 0);  // nothing taken away
    EXPECT_GT(changed(page, mapped()), 0);
    // The areas saved before are still there, each restored once.
    for (int i = 0; i < hgl::SAVE_STACK_DEPTH; ++i) EXPECT_EQ(hg_restore_area(), 0);
    EXPECT_EQ(hg_restore_area(), -1);
}

}  // namespace
