// The text output families, the size queries and the UI text size switch.
//
// Every member is one renderer call with a little state around it; which
// state, and which renderer, is all that tells the forty members apart. So
// they are not written out here: families.inc has one row per family, and
// the macros below expand each row into its members.
#include "hgl/text/output.h"

#include <cstdio>

#include "hgl/core/arguments.h"
#include "hgl/core/context.h"
#include "hgl/glyph/render.h"
#include "hgl/hgl.h"

namespace hgl {

int format_text(char (&out)[FORMAT_BUFFER_SIZE], const char *format, va_list args) {
    int n = std::vsnprintf(out, sizeof out, text_or_empty(format), args);
    if (n < 0) {
        out[0] = 0;
        return 0;
    }
    if (n < FORMAT_BUFFER_SIZE) return n;
    // Cut: walk the kept bytes character by character, so that a first
    // byte whose second byte fell past the cut is dropped with it.
    int kept = 0;
    while (kept < FORMAT_BUFFER_SIZE - 1) {
        int width = static_cast<unsigned char>(out[kept]) < 0x80 ? 1 : 2;
        if (kept + width > FORMAT_BUFFER_SIZE - 1) break;
        kept += width;
    }
    out[kept] = 0;
    return kept;
}

namespace {

// What a positioned member may set for its one renderer call.
enum Extras : unsigned { PLAIN = 0, COLOUR = 1, ATTR = 2 };

// Sets the colour and attribute words for one renderer call and puts them
// back, with the pen, when the call is over. The values live here, not in
// the one-level slots of hg_set_colour and hg_set_attr, so a member leaves
// what hg_restore_colour and hg_restore_attr would restore alone.
template <unsigned extras>
class CallScope {
public:
    CallScope(int colour, int attr) {
        if (extras & ATTR) screen.attribute_word = attr;
        if (extras & COLOUR) {
            screen.fg_colour = colour & 0xFF;
            screen.bg_colour = (colour >> 8) & 0xFF;
        }
    }
    ~CallScope() {
        screen.pen_x = pen_x_;
        screen.pen_y = pen_y_;
        if (extras & COLOUR) screen.fg_colour = fg_, screen.bg_colour = bg_;
        if (extras & ATTR) screen.attribute_word = attr_;
    }
    CallScope(const CallScope &) = delete;
    CallScope &operator=(const CallScope &) = delete;

private:
    int attr_ = screen.attribute_word;
    int fg_ = screen.fg_colour, bg_ = screen.bg_colour;
    int pen_x_ = screen.pen_x, pen_y_ = screen.pen_y;
};

template <unsigned extras, auto render, class... Mode>
void positioned(int colour, int attr, int x, int y, const char *text, Mode... mode) {
    CallScope<extras> scope(colour, attr);
    render(x, y, text_or_empty(text), mode...);
}

}  // namespace

}  // namespace hgl

using namespace hgl;

// The public header writes every member out for its readers; each must have
// the shape its family's row gives it (a function pointer converts to no
// other shape).
template <class Shape>
constexpr bool shaped(Shape *) {
    return true;
}

#define TEXT_FAMILY(plain, formatted, render)                                           \
    static_assert(shaped<void(int, int, const char *)>(&hg_##plain));                   \
    static_assert(shaped<void(const char *)>(&hg_##plain##_here));                      \
    static_assert(shaped<void(int, int, const char *, int)>(&hg_##plain##_c));          \
    static_assert(shaped<void(int, int, const char *, int)>(&hg_##plain##_a));          \
    static_assert(shaped<void(int, int, const char *, int, int)>(&hg_##plain##_ca));    \
    static_assert(shaped<void(int, int, const char *, ...)>(&hg_##formatted));          \
    static_assert(shaped<void(int, int, int, const char *, ...)>(&hg_##formatted##_c)); \
    static_assert(shaped<void(int, int, int, const char *, ...)>(&hg_##formatted##_a)); \
    static_assert(shaped<void(int, int, int, int, const char *, ...)>(&hg_##formatted##_ca));
#define BIG_TEXT_FAMILY(plain, render)                                              \
    static_assert(shaped<void(int, int, const char *, int)>(&hg_##plain));          \
    static_assert(shaped<void(const char *, int)>(&hg_##plain##_here));             \
    static_assert(shaped<void(int, int, const char *, int, int)>(&hg_##plain##_c)); \
    static_assert(shaped<void(int, int, const char *, int, int)>(&hg_##plain##_a)); \
    static_assert(shaped<void(int, int, const char *, int, int, int)>(&hg_##plain##_ca));
#include "hgl/text/families.inc"
#undef TEXT_FAMILY
#undef BIG_TEXT_FAMILY

// Formats the variable arguments after `format` into `text`.
#define FORMAT_INTO(text, format)        \
    char text[FORMAT_BUFFER_SIZE];       \
    do {                                 \
        va_list args;                    \
        va_start(args, format);          \
        format_text(text, format, args); \
        va_end(args);                    \
    } while (0)

// The _here members draw at the pen and leave it where the renderer puts
// it; the positioned ones put it back.
#define TEXT_FAMILY(plain, formatted, render)                                                             \
    void hg_##plain(int x, int y, const char *text) { positioned<PLAIN, render>(0, 0, x, y, text); }      \
    void hg_##plain##_here(const char *text) { render(screen.pen_x, screen.pen_y, text_or_empty(text)); } \
    void hg_##plain##_c(int x, int y, const char *text, int colour) {                                     \
        positioned<COLOUR, render>(colour, 0, x, y, text);                                                \
    }                                                                                                     \
    void hg_##plain##_a(int x, int y, const char *text, int attr) {                                       \
        positioned<ATTR, render>(0, attr, x, y, text);                                                    \
    }                                                                                                     \
    void hg_##plain##_ca(int x, int y, const char *text, int colour, int attr) {                          \
        positioned<COLOUR | ATTR, render>(colour, attr, x, y, text);                                      \
    }                                                                                                     \
    void hg_##formatted(int x, int y, const char *format, ...) {                                          \
        FORMAT_INTO(text, format);                                                                        \
        hg_##plain(x, y, text);                                                                           \
    }                                                                                                     \
    void hg_##formatted##_c(int x, int y, int colour, const char *format, ...) {                          \
        FORMAT_INTO(text, format);                                                                        \
        hg_##plain##_c(x, y, text, colour);                                                               \
    }                                                                                                     \
    void hg_##formatted##_a(int x, int y, int attr, const char *format, ...) {                            \
        FORMAT_INTO(text, format);                                                                        \
        hg_##plain##_a(x, y, text, attr);                                                                 \
    }                                                                                                     \
    void hg_##formatted##_ca(int x, int y, int colour, int attr, const char *format, ...) {               \
        FORMAT_INTO(text, format);                                                                        \
        hg_##plain##_ca(x, y, text, colour, attr);                                                        \
    }
#define BIG_TEXT_FAMILY(plain, render)                                                     \
    void hg_##plain(int x, int y, const char *text, int mode) {                            \
        positioned<PLAIN, render>(0, 0, x, y, text, mode);                                 \
    }                                                                                      \
    void hg_##plain##_here(const char *text, int mode) {                                   \
        render(screen.pen_x, screen.pen_y, text_or_empty(text), mode);                     \
    }                                                                                      \
    void hg_##plain##_c(int x, int y, const char *text, int colour, int mode) {            \
        positioned<COLOUR, render>(colour, 0, x, y, text, mode);                           \
    }                                                                                      \
    void hg_##plain##_a(int x, int y, const char *text, int attr, int mode) {              \
        positioned<ATTR, render>(0, attr, x, y, text, mode);                               \
    }                                                                                      \
    void hg_##plain##_ca(int x, int y, const char *text, int colour, int attr, int mode) { \
        positioned<COLOUR | ATTR, render>(colour, attr, x, y, text, mode);                 \
    }
#include "hgl/text/families.inc"
#undef TEXT_FAMILY
#undef BIG_TEXT_FAMILY
#undef FORMAT_INTO

// A size one less, held at the bottom of the int range: a line length set
// to INT_MIN makes a drawable width of INT_MIN on the virtual screen.
static int last_of(int size) { return size == INT32_MIN ? INT32_MIN : size - 1; }

int hg_max_x(void) { return last_of(screen.screen_width); }
int hg_max_y(void) { return last_of(screen.screen_height); }
int hg_visible_max_x(void) { return last_of(screen.visible_width); }
int hg_visible_max_y(void) { return last_of(screen.visible_height); }

void hg_ui_text16(void) { screen.ui_text16 = 1; }
void hg_ui_text24(void) { screen.ui_text16 = 0; }
