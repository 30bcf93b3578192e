// The symbol categories of the symbol font and their code lists.
#pragma once

#include <cstdint>

namespace hgl {

struct GraphicCategory {
    const char *name;  // Johab
    uint16_t first;
    int count;  // list entries, fillers included
};

inline constexpr int GRAPHIC_CATEGORIES = 7;
inline constexpr int GRAPHIC_LIST_CAPACITY = 190;

extern const GraphicCategory graphic_categories[GRAPHIC_CATEGORIES];
extern int graphic_category;  // the current one, an index into graphic_categories

// The codes of a category, in the order the window shows them; returns
// how many (the category's count).
int build_code_list(const GraphicCategory &category, uint16_t (&list)[GRAPHIC_LIST_CAPACITY]);

}  // namespace hgl
