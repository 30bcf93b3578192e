// Symbol input: the categories of the symbol font, the code list of each,
// and the menu that picks the current category.
//
// A category of the standard symbol rows is two rows of 94 codes under one
// first byte. Johab puts a row's 94 second bytes at 0x31..0x7E and
// 0x91..0xA0, and the next row's from 0xA1; in the list two blank fillers
// stand between the rows.
#include "hgl/core/context.h"
#include "hgl/glyph/literal.h"
#include "hgl/hgl.h"
#include "hgl/input/face.h"
#include "hgl/input/graphic.h"

namespace hgl {

namespace {

using namespace literals;

// Blank in the symbol font.
constexpr uint16_t FILLER = 0xD931;

}  // namespace

// Name, first code, list entries (fillers included); the menu's order.
// clang-format off
constexpr GraphicCategory graphic_categories[GRAPHIC_CATEGORIES] = {
    {"zi그림"_johab, 0xD480, 126},             // the picture set, consecutive
    {"도형문자"_johab, 0xD931, 165},           // rows 1, 2: symbols (94 + 2 + 69)
    {"영문,한글"_johab, 0xDA31, 190},          // rows 3, 4: full-width ASCII, Hangul letters
    {"로마,괘선"_johab, 0xDB31, 164},          // rows 5, 6: Roman numerals and Greek, box drawing
    {"기호,라틴(1)"_johab, 0xDC31, 190},       // rows 7, 8: units, circled and Latin characters
    {"라틴(2),일본(1)"_johab, 0xDD31, 179},    // rows 9, 10: Latin characters, Hiragana
    {"일본(2),러시아"_johab, 0xDE31, 177},     // rows 11, 12: Katakana, Cyrillic
};
// clang-format on

static_assert([] {
    for (const GraphicCategory &c : graphic_categories)
        if (c.count > GRAPHIC_LIST_CAPACITY) return false;
    return true;
}());

int graphic_category = 0;

int build_code_list(const GraphicCategory &category, uint16_t (&list)[GRAPHIC_LIST_CAPACITY]) {
    const int n = category.count < GRAPHIC_LIST_CAPACITY ? category.count : GRAPHIC_LIST_CAPACITY;
    if (category.first == 0xD480) {
        for (int i = 0; i < n; ++i) list[i] = uint16_t(category.first + i);
        return n;
    }
    uint16_t code = category.first;
    int i = 0;
    while (i < n) {
        if ((code & 0xFF) == 0x7F) {
            code += 0x12;  // on to 0x91
        } else if ((code & 0xFF) == 0xA1 && i + 2 < n) {
            list[i++] = FILLER;
            list[i++] = FILLER;
        }
        list[i++] = code++;
    }
    return n;
}

namespace {

struct MenuGeometry {
    int unit;  // a half-width cell
    int row;   // between names
    int title_height;
    int height;  // the names and the title bar, for centring
    int bottom;  // below y0
    void (*puts_at)(int, int, const char *);
    void (*printf_at)(int, int, int, const char *, ...);
};

const MenuGeometry menu16 = {8, 16, 19, 131, 140, hg_puts16, hg_printf16_a};
const MenuGeometry menu24 = {12, 24, 27, 195, 204, hg_puts24, hg_printf24_a};

void graphic_menu(const MenuGeometry &g) {
    const int x0 = (screen.screen_width / g.unit - 16) / 2;
    const int y0 = (screen.screen_height - g.height) / 2;
    hg_window window;
    hg_define_window("그래픽 문자"_johab, g.unit * (x0 - 2), y0 - 11, g.unit * (x0 + 18), y0 + g.bottom,
                     g.title_height, 0x0A00, 0x000F, 7, 3, 0, 1, &window);
    // Without its window nothing was drawn, and there is nothing to close.
    if (hg_open_window(&window) != 0) return;
    hg_set_colour(0x070E);

    const int x = g.unit * x0;
    const auto name_y = [&](int i) { return y0 + g.title_height + g.row * i; };
    for (int i = 0; i < GRAPHIC_CATEGORIES; ++i) g.puts_at(x, name_y(i), graphic_categories[i].name);

    int current = graphic_category;
    uint16_t key;
    for (;;) {
        g.printf_at(x, name_y(current), ATTR_REVERSE, "%-16s", graphic_categories[current].name);
        key = hg_read_key(1);
        g.printf_at(x, name_y(current), 0, "%-16s", graphic_categories[current].name);
        if (key == ' ' || key == HG_KEY_DOWN)
            current = (current + 1) % GRAPHIC_CATEGORIES;
        else if (key == HG_KEY_UP)
            current = (current + GRAPHIC_CATEGORIES - 1) % GRAPHIC_CATEGORIES;
        else if (key == 0x0D || key == 0x1B)
            break;
    }
    if (key == 0x0D) graphic_category = current;
    hg_close_window(&window);
    hg_restore_colour();
}

}  // namespace

}  // namespace hgl

using namespace hgl;

int hg_graphic_input(void) {
    const GraphicCategory &c = graphic_categories[graphic_category];
    // The list of each call its own: a hotkey in the window may call again.
    uint16_t code_list[GRAPHIC_LIST_CAPACITY];
    const int n = build_code_list(c, code_list);
    return ui_face().select_code(code_list, n, c.name);
}

void hg_graphic_menu16(void) { graphic_menu(menu16); }
void hg_graphic_menu24(void) { graphic_menu(menu24); }
