// The selection window that Hanja conversion and the symbols share.
//
// The window is a page of 7 x 9 cells over a list of two-byte codes, with
// the highlight moved by the arrow and paging keys. The page scrolls a row
// at a time when the highlight leaves it, and by whole pages with PgUp and
// PgDn; top stays a multiple of 7 and the highlight stays on the page.
//
//   size 16 | 24                 unit  cell pitch  row  title bar
//                                8     24          16   19
//                                12    36          26   27
//
// A cell is drawn as " XY " (four cells of text, one unit of space on each
// side), so each overlaps the next by a unit and cells go left to right.
#include <algorithm>

#include "hgl/core/context.h"
#include "hgl/hgl.h"
#include "hgl/input/selection.h"

namespace hgl {

SelectionWindow selection16{}, selection24{};

namespace {

struct Geometry {
    int unit;  // a half-width cell
    int row;   // row pitch
    int title_height;
    int right_trim;    // the 24-size window ends short of 23 units
    int bottom_extra;  // below the nine rows: title bar and borders
    int tail_extra;    // the last row's clear runs on into the cell's space
    void (*printf_at)(int, int, const char *, ...);
    void (*puts_at)(int, int, const char *);
};

const Geometry geometry16 = {8, 16, 19, 0, 31, 8, hg_wprintf16, hg_wputs16};
const Geometry geometry24 = {12, 26, 27, 4, 37, 0, hg_wprintf24, hg_wputs24};

constexpr int BACKGROUND = 7;

// The bar behind a highlighted cell: 0xDD 0x20 and 0xDE 0x00 are two
// blank two-byte glyphs, which reversed are solid.
constexpr char REVERSE_BAR[] = "\xDD\x20\xDE";

void draw_cell(const Geometry &g, int slot, uint16_t code) {
    const int x = 3 * g.unit * (slot % SELECT_COLUMNS), y = g.row * (slot / SELECT_COLUMNS);
    const char first = char(code >> 8), second = char(code & 0xFF);
    if (screen.attribute_word & ATTR_REVERSE) {
        g.puts_at(x, y, REVERSE_BAR);
        g.printf_at(x + g.unit, y, "%c%c", first, second);
    } else {
        g.printf_at(x, y, " %c%c ", first, second);
    }
}

void draw_page(const Geometry &g, const SelectionWindow &s) {
    const int shown = std::min(s.count - s.top, SELECT_PAGE);
    for (int i = 0; i < shown; ++i) draw_cell(g, i, s.list[s.top + i]);
    const int rows = (shown + SELECT_COLUMNS - 1) / SELECT_COLUMNS;
    // What an earlier, fuller page left behind.
    if (const int r = shown % SELECT_COLUMNS)
        hg_wfill_rect(3 * g.unit * r, g.row * (rows - 1), 3 * g.unit * (SELECT_COLUMNS - r) + g.tail_extra,
                      g.row, BACKGROUND);
    if (rows < SELECT_ROWS)
        hg_wfill_rect(0, g.row * rows, 22 * g.unit, (SELECT_ROWS - rows) * g.row, BACKGROUND);
}

// The highlight's move for one key; true when the page must be drawn again.
bool move(SelectionWindow &s, uint16_t key) {
    const int last = s.count - 1;
    switch (key) {
    case ' ':
    case HG_KEY_RIGHT:
        if (s.index >= last) return false;
        ++s.index;
        if (s.index < s.top + SELECT_PAGE) return false;
        s.top += SELECT_COLUMNS;
        return true;
    case HG_KEY_LEFT:
        if (s.index <= 0) return false;
        --s.index;
        if (s.index >= s.top) return false;
        s.top -= SELECT_COLUMNS;
        return true;
    case HG_KEY_DOWN:
        s.index = std::min(s.index + SELECT_COLUMNS, last);
        if (s.index < s.top + SELECT_PAGE) return false;
        s.top += SELECT_COLUMNS;
        return true;
    case HG_KEY_UP:
        s.index = std::max(s.index - SELECT_COLUMNS, 0);
        if (s.index >= s.top) return false;
        s.top -= SELECT_COLUMNS;
        return true;
    case HG_KEY_PGUP:
        if (s.index <= 0) return false;
        s.index = std::max(s.index - SELECT_PAGE, 0);
        s.top = std::max(s.top - SELECT_PAGE, 0);
        return true;
    case HG_KEY_PGDN:
        if (s.index >= last) return false;
        s.index = std::min(s.index + SELECT_PAGE, last);
        s.top += SELECT_COLUMNS * std::min((s.count - s.top - 1) / SELECT_COLUMNS, SELECT_ROWS);
        return true;
    case HG_KEY_HOME:
        s.index = 0;
        if (s.top == 0) return false;
        s.top = 0;
        return true;
    case HG_KEY_END:
        s.index = last;
        if (s.top > s.index - SELECT_PAGE) return false;
        s.top = s.index / SELECT_PAGE * SELECT_PAGE;
        return true;
    default: return false;
    }
}

int select_code(const Geometry &g, SelectionWindow &s, const uint16_t *list, int count, const char *title) {
    // One window of a size at a time: a hotkey inside this one's key reads
    // that opens another of the same size gets nothing.
    if (!list || count < 1 || s.list) return -1;
    const int columns = screen.screen_width / g.unit - 1;
    s.x0 = (columns - 21) / 2;
    s.y0 = (screen.screen_height - g.title_height - SELECT_ROWS * g.row) / 2;
    hg_window window;
    hg_define_window(title ? title : "", g.unit * s.x0, s.y0, g.unit * (s.x0 + 23) - g.right_trim,
                     s.y0 + SELECT_ROWS * g.row + g.bottom_extra, g.title_height, 0x0701, 0x080F, BACKGROUND,
                     3, 0, 1, &window);
    // Without its window nothing was drawn, and there is nothing to close.
    if (hg_open_window(&window) != 0) return -1;
    hg_set_colour(0x070E);

    s.list = list;
    s.count = count;
    if (list[0] == s.memory.first) {
        s.index = std::min(s.memory.index, count - 1);
        s.top = std::min(s.memory.top, s.index / SELECT_PAGE * SELECT_PAGE);
    } else {
        s.index = s.top = 0;
    }
    draw_page(g, s);

    for (;;) {
        const int slot = s.index - s.top;
        hg_set_attr(ATTR_REVERSE);
        draw_cell(g, slot, list[s.index]);
        hg_restore_attr();
        const uint16_t key = hg_read_key(1);
        draw_cell(g, slot, list[s.index]);
        if (key == 0x0D) break;
        if (key == 0x1B) {
            s.index = -1;
            break;
        }
        if (move(s, key)) draw_page(g, s);
    }

    hg_restore_colour();
    hg_close_window(&window);
    s.list = nullptr;
    if (s.index < 0) return -1;
    s.memory = {list[0], s.index, s.top};
    return list[s.index];
}

}  // namespace

}  // namespace hgl

using namespace hgl;

int hg_select_code16(const uint16_t *list, int count, const char *title) {
    return select_code(geometry16, selection16, list, count, title);
}

int hg_select_code24(const uint16_t *list, int count, const char *title) {
    return select_code(geometry24, selection24, list, count, title);
}
