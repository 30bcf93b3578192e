// The line editor's records: the edit buffer it works on and the blinking
// text cursor it shows.
//
// The buffer is the caller's; the record says how much of it is text and
// where the cursor is. Whatever keys arrive, the text stays within the
// capacity, ends with a zero byte at length, and holds only whole
// characters: the cursor always sits on the first byte of one.
#pragma once

#include <cstdint>

namespace hgl {

struct EditBuffer {
    char *text = nullptr;  // the caller's buffer; null until an editor runs
    int length = 0;
    int capacity = 0;  // the buffer's size less the terminator
    int cursor = 0;    // byte offset, 0..length
    int insert = 1;    // 0: overwrite
    int redraw = 0;    // the text is to be drawn again before the next key step
    // The syllable in progress as the text holds it at the cursor, 0 when
    // none. A hotkey may edit the text between two keys of a syllable:
    // its next code goes over these two bytes only while they are there.
    uint16_t syllable = 0;
    // A run of bytes of 0x80 and more met by an earlier move left:
    // text[run_start..run_end) are all such bytes, and run_start begins a
    // character (it is 0 or follows a byte below 0x80). Nothing is known
    // while run_end is 0; a change of the text before run_end forgets it.
    int run_start = 0, run_end = 0;
};

extern EditBuffer edit;

// The editor's moves over whole characters, in constant time whatever the
// text's length (a move left that meets a long run of bytes of 0x80 and
// more reads it once). Each gives what the byte kinds counted from the
// start of the text give: Left over 2 bytes when the byte before the
// cursor has kind 2, Right and Delete over 2 when the byte at it has kind 1.
void edit_left();
void edit_right();
void edit_backspace();  // left one character, then delete it
// For every write into the text at index and after.
void edit_text_changed(int index);

// About 0.38 s at 18.2 ticks a second.
inline constexpr uint32_t BLINK_TICKS = 7;

struct TextCursor {
    int shown_width = 0;        // 0 hidden, 1 one cell, 2 two cells
    int size = 16;              // of the glyph in bitmap: 16 or 24
    int x = 0, y = 0;           // top-left pixel of the cell on the drawing page
    int right = 0, bottom = 0;  // the saved rectangle's exclusive corner
    uint32_t next_toggle = 0;   // tick count of the next blink
    uint8_t bitmap[72] = {};
    uint8_t saved[24 * 24] = {};  // the pixels under the cursor
};

extern TextCursor text_cursor;

// Set by a key step that finished a syllable whose carried keys began the
// next one: the next step reports that syllable before reading a key.
extern bool next_syllable_waiting;

}  // namespace hgl
