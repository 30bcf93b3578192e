// The selection windows, one per size: a page of codes to choose from.
#pragma once

#include <cstdint>

namespace hgl {

// Where a confirmed choice was, keyed by the first entry of its list: the
// same syllable's Hanja, or the same symbol category, reopen there.
struct SelectionMemory {
    uint16_t first;
    int index, top;
};

struct SelectionWindow {
    const uint16_t *list;  // while the window is open
    int count;
    int index;   // the highlighted entry
    int top;     // the first entry shown, a multiple of 7
    int x0, y0;  // left column (in units) and top pixel of the window
    SelectionMemory memory;
};

extern SelectionWindow selection16, selection24;

// A page is 7 cells by 9 rows.
inline constexpr int SELECT_COLUMNS = 7, SELECT_ROWS = 9;
inline constexpr int SELECT_PAGE = SELECT_COLUMNS * SELECT_ROWS;

}  // namespace hgl
