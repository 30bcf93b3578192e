// The selection windows (one per size) and the symbol categories.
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
    int index;             // the highlighted entry
    int top;               // the first entry shown, a multiple of 7
    int x0, y0;            // left column (in units) and top pixel of the window
    SelectionMemory memory;
};

extern SelectionWindow selection16, selection24;

// A page is 7 cells by 9 rows.
inline constexpr int SELECT_COLUMNS = 7, SELECT_ROWS = 9;
inline constexpr int SELECT_PAGE = SELECT_COLUMNS * SELECT_ROWS;

struct GraphicCategory {
    const char *name;  // Johab
    uint16_t first;
    int count;         // list entries, fillers included
};

inline constexpr int GRAPHIC_CATEGORIES = 7;
inline constexpr int GRAPHIC_LIST_CAPACITY = 190;

extern const GraphicCategory graphic_categories[GRAPHIC_CATEGORIES];
extern int graphic_category;  // the current one, an index into graphic_categories

// The codes of a category, in the order the window shows them; returns
// how many (the category's count).
int build_code_list(const GraphicCategory &category, uint16_t (&list)[GRAPHIC_LIST_CAPACITY]);

}  // namespace hgl
