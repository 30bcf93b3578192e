// The drawing-call interpreter: each input is a resolution, a video memory
// size and a program of drawing calls, every argument from the fuzzer.
// Pages and window primitives, blocks, the save stack, text of every family
// with any bytes as Johab, enlargement modes, attributes, transparency,
// pages, the virtual screen, line lengths, resolution changes, windows and
// viewports nested past their limits, palettes, the Johab bridge.
//
// Besides what the sanitizers and the fenced frame buffer catch, at the end
// of each input: every window still open is closed, innermost first, and
// one that saved its background must leave the page as it found it; every
// viewport pushed pops, and then the stack is empty; every saved area
// restores, and then the save stack is empty.
#include <algorithm>
#include <vector>

#include "fuzz/harness.h"

namespace {

using fuzz::Reader;

// Windows and viewport pushes share the viewport stack, so they unwind in
// one order.
struct Frame {
    bool window;
    std::unique_ptr<hg_window> record;
    std::string title;
    // The page under the window at its open, when it lay wholly on the page.
    std::vector<uint8_t> under;
    int stride = 0, origin_x = 0, origin_y = 0, width = 0, height = 0;
};

struct Program {
    std::vector<Frame> frames;
    int saved_areas = 0;
};

uint8_t *page_byte(int x, int y) {
    const hgl::ScreenContext &s = hgl::screen;
    return s.frame_buffer + (int64_t(y) + s.page_origin_y) * s.line_stride + x + s.page_origin_x;
}

// The rectangle's bytes when it lies on the drawing page inside the mapping.
bool snapshot(const hg_window &w, std::vector<uint8_t> *out) {
    const hgl::ScreenContext &s = hgl::screen;
    if (!s.frame_buffer || w.left < 0 || w.top < 0 || w.right > hg_max_x() || w.bottom > hg_max_y() ||
        w.right < w.left || w.bottom < w.top)
        return false;
    const int64_t first = (int64_t(w.top) + s.page_origin_y) * s.line_stride + w.left + s.page_origin_x;
    const int64_t last = (int64_t(w.bottom) + s.page_origin_y) * s.line_stride + w.right + s.page_origin_x;
    if (s.line_stride <= 0 || first < 0 || last >= int64_t(s.frame_buffer_size) || w.right - w.left > 4096)
        return false;
    out->clear();
    for (int y = w.top; y <= w.bottom; ++y)
        out->insert(out->end(), page_byte(w.left, y), page_byte(w.right, y) + 1);
    return true;
}

void close_innermost_window(Program &p) {
    Frame &f = p.frames.back();
    const hgl::ScreenContext &s = hgl::screen;
    // Transparent mode leaves colour-0 pixels of the saved background out,
    // and a changed page geometry puts them elsewhere: only a like-for-like
    // close can be held to the page it found.
    // The drawable size counts too: a window opened on the virtual screen
    // and closed after leaving it is put back cut to the smaller page.
    const bool comparable = !f.under.empty() && !s.transparent_mode && s.line_stride == f.stride &&
                            s.page_origin_x == f.origin_x && s.page_origin_y == f.origin_y &&
                            s.screen_width == f.width && s.screen_height == f.height;
    hg_close_window(f.record.get());
    FUZZ_CHECK(f.record->saved == nullptr, "a closed window keeps its background block");
    if (comparable) {
        std::vector<uint8_t> now;
        FUZZ_CHECK(snapshot(*f.record, &now) && now == f.under,
                   "window (%d, %d)-(%d, %d) did not restore the page", f.record->left, f.record->top,
                   f.record->right, f.record->bottom);
    }
    p.frames.pop_back();
}

void open_window(Program &p, Reader &in) {
    Frame f{true, std::make_unique<hg_window>(), in.text(), {}};
    const int left = in.number(), top = in.number();
    const int right = in.flag() ? in.number() : hgl::clamped(int64_t(left) + in.number());
    const int bottom = in.flag() ? in.number() : hgl::clamped(int64_t(top) + in.number());
    const int title_height = int(in.u8() % 40) - 2, title_colour = in.u16(), bevel = in.u16();
    const int background = in.u8(), border = int(in.u8() % 24) - 2;
    const int close_box = in.flag(), save = in.u8() % 4 != 0;
    hg_define_window(f.title.c_str(), left, top, right, bottom, title_height, title_colour, bevel, background,
                     border, close_box, save, f.record.get());
    f.record->saved = nullptr;
    std::vector<uint8_t> under;
    const bool whole = save && snapshot(*f.record, &under);
    if (hg_open_window(f.record.get()) != 0) {
        FUZZ_CHECK(f.record->saved == nullptr, "a refused window keeps a block");
        return;
    }
    if (whole) {
        f.under = std::move(under);
        f.stride = hgl::screen.line_stride;
        f.origin_x = hgl::screen.page_origin_x;
        f.origin_y = hgl::screen.page_origin_y;
        f.width = hgl::screen.screen_width;
        f.height = hgl::screen.screen_height;
    }
    p.frames.push_back(std::move(f));
}

// A block the size the library says it needs, read exactly: ASan sees any
// byte written past it.
void get_block(Reader &in) {
    const int x1 = in.number(), y1 = in.number(), x2 = in.number(), y2 = in.number();
    const int64_t w = int64_t(x2) - x1, h = int64_t(y2) - y1;
    const int size = hg_block_size(x1, y1, x2, y2);
    if (size <= 0 || size > (8 << 20)) return;
    // A block is "one spare row and column" larger than the rectangle, so
    // reversed corners must not be filled either.
    FUZZ_CHECK(w < 0 || h < 0 || int64_t(size) >= w * h, "block size %d for %lld x %lld", size, (long long)w,
               (long long)h);
    std::vector<uint8_t> block(static_cast<size_t>(size));
    hg_get_block(x1, y1, x2, y2, block.data());
}

using Puts = void (*)(int, int, const char *);
using PutsHere = void (*)(const char *);
using PutsC = void (*)(int, int, const char *, int);
using PutsCA = void (*)(int, int, const char *, int, int);
using Big = void (*)(int, int, const char *, int);
using BigHere = void (*)(const char *, int);
using BigCA = void (*)(int, int, const char *, int, int, int);

constexpr Puts puts_plain[] = {hg_puts16, hg_puts24, hg_wputs16, hg_wputs24};
constexpr PutsHere puts_here[] = {hg_puts16_here, hg_puts24_here, hg_wputs16_here, hg_wputs24_here};
constexpr PutsC puts_c[] = {hg_puts16_c, hg_puts24_c, hg_wputs16_c, hg_wputs24_c,
                            hg_puts16_a, hg_puts24_a, hg_wputs16_a, hg_wputs24_a};
constexpr PutsCA puts_ca[] = {hg_puts16_ca, hg_puts24_ca, hg_wputs16_ca, hg_wputs24_ca};
constexpr Big big_plain[] = {hg_bigputs16, hg_bigputs24, hg_wbigputs24};
constexpr BigHere big_here[] = {hg_bigputs16_here, hg_bigputs24_here, hg_wbigputs24_here};
constexpr PutsCA big_c[] = {hg_bigputs16_c, hg_bigputs24_c, hg_wbigputs24_c,
                            hg_bigputs16_a, hg_bigputs24_a, hg_wbigputs24_a};
constexpr BigCA big_ca[] = {hg_bigputs16_ca, hg_bigputs24_ca, hg_wbigputs24_ca};

template <typename T, size_t N>
T pick(const T (&table)[N], Reader &in) {
    return table[in.u8() % N];
}

void printf_call(Reader &in) {
    const std::string t = in.text();
    const int x = in.number(), y = in.number(), c = in.u16(), a = in.u8();
    const char *s = t.c_str();
    switch (in.u8() % 16) {
    case 0: hg_printf16(x, y, "%s", s); break;
    case 1: hg_printf16_c(x, y, c, "%s%s", s, s); break;
    case 2: hg_printf16_a(x, y, a, "%d%s", x, s); break;
    case 3: hg_printf16_ca(x, y, c, a, "%s", s); break;
    case 4: hg_printf24(x, y, "%s", s); break;
    case 5: hg_printf24_c(x, y, c, "%s%s", s, s); break;
    case 6: hg_printf24_a(x, y, a, "%d%s", x, s); break;
    case 7: hg_printf24_ca(x, y, c, a, "%s", s); break;
    case 8: hg_wprintf16(x, y, "%s", s); break;
    case 9: hg_wprintf16_c(x, y, c, "%s%s", s, s); break;
    case 10: hg_wprintf16_a(x, y, a, "%d%s", x, s); break;
    case 11: hg_wprintf16_ca(x, y, c, a, "%s", s); break;
    case 12: hg_wprintf24(x, y, "%s", s); break;
    case 13: hg_wprintf24_c(x, y, c, "%s%s", s, s); break;
    case 14: hg_wprintf24_a(x, y, a, "%d%s", x, s); break;
    default: hg_wprintf24_ca(x, y, c, a, "%s%s%s", s, s, s); break;
    }
}

void text_call(Reader &in) {
    switch (in.u8() % 12) {
    case 0: {
        Puts f = pick(puts_plain, in);
        int x = in.number(), y = in.number();
        f(x, y, in.text().c_str());
        break;
    }
    case 1: pick(puts_here, in)(in.text().c_str()); break;
    case 2: {
        PutsC f = pick(puts_c, in);
        int x = in.number(), y = in.number(), v = in.i32();
        f(x, y, in.text().c_str(), v);
        break;
    }
    case 3: {
        PutsCA f = pick(puts_ca, in);
        int x = in.number(), y = in.number(), c = in.i32(), a = in.i32();
        f(x, y, in.text().c_str(), c, a);
        break;
    }
    case 4: printf_call(in); break;
    case 5: {
        // Enlargement modes 0..3 mostly, any int now and then.
        Big f = pick(big_plain, in);
        int x = in.number(), y = in.number(), mode = in.flag() ? in.i32() : in.u8() % 4;
        f(x, y, in.text().c_str(), mode);
        break;
    }
    case 6: {
        BigHere f = pick(big_here, in);
        int mode = in.flag() ? in.i32() : in.u8() % 4;
        f(in.text().c_str(), mode);
        break;
    }
    case 7: {
        PutsCA f = pick(big_c, in);
        int x = in.number(), y = in.number(), v = in.i32(), mode = in.u8() % 5;
        f(x, y, in.text().c_str(), v, mode);
        break;
    }
    case 8: {
        BigCA f = pick(big_ca, in);
        int x = in.number(), y = in.number(), c = in.i32(), a = in.i32(), mode = in.u8() % 5;
        f(x, y, in.text().c_str(), c, a, mode);
        break;
    }
    case 9: {
        uint16_t code = in.u16();
        int x = in.number(), y = in.number();
        switch (in.u8() % 4) {
        case 0: hg_putch16(x, y, &code); break;
        case 1: hg_putch24(x, y, &code); break;
        case 2: hg_putch16_here(&code); break;
        default: hg_putch24_here(&code); break;
        }
        break;
    }
    case 10: {
        uint8_t byte = in.u8();
        int x = in.number(), y = in.number();
        switch (in.u8() % 4) {
        case 0: hg_putascii16(x, y, byte); break;
        case 1: hg_putascii24(x, y, byte); break;
        case 2: hg_putascii16_here(byte); break;
        default: hg_putascii24_here(byte); break;
        }
        break;
    }
    default: {
        const std::string t = in.text();
        if (in.flag())
            hg_label16(in.number(), in.number(), t.c_str());
        else
            hg_label24(in.number(), in.number(), t.c_str());
        break;
    }
    }
}

// A line costs a step for every step that lands in the mapping, and with
// a line stride of 0 or thereabouts every step of a line across the int
// range lands there: billions of steps, seconds of work, by design. Lines
// stay within 2^22 of the page here so that an input stays quick; the
// reference tests draw lines across the whole int range.
int near(int v) { return std::clamp(v, -(1 << 22), 1 << 22); }

void primitive_call(Reader &in) {
    const int op = in.u8() % 28;
    const int a = in.number(), b = in.number(), c = in.number(), d = in.number();
    const int colour = in.i32();
    switch (op) {
    case 0: hg_pixel(a, b, colour); break;
    case 1: hg_hline(a, b, c, colour); break;
    case 2: hg_vline(a, b, c, colour); break;
    case 3: hg_line(near(a), near(b), near(c), near(d), colour); break;
    case 4: hg_rect(a, b, c, d, colour); break;
    case 5: hg_fill_rect(a, b, c, d, colour); break;
    case 6: hg_fill_box(a, b, c, d, colour); break;
    case 7: hg_fill_area(a, b, c, d, colour); break;
    case 8: hg_edges_top_left(a, b, c, d, colour); break;
    case 9: hg_edges_bottom_right(a, b, c, d, colour); break;
    case 10: hg_panel(a, b, c, d, colour, in.i32()); break;
    case 11: {
        int kind = int(in.u8() % 5) - 1, depth = in.number(), bevel = in.i32();
        hg_bevel_box(kind, a, b, c, d, depth, colour, bevel);
        break;
    }
    case 12: hg_ellipse_points(a, b, c, d, colour); break;
    case 13: hg_ellipse(a, b, c, d, colour); break;
    case 14: hg_fill_ellipse(a, b, c, d, colour); break;
    case 15: hg_fill_circle(a, b, c, colour); break;
    case 16: hg_wpixel(a, b, colour); break;
    case 17: hg_whline(a, b, c, colour); break;
    case 18: hg_wvline(a, b, c, colour); break;
    case 19: hg_wline(near(a), near(b), near(c), near(d), colour); break;
    case 20: hg_wrect(a, b, c, d, colour); break;
    case 21: hg_wfill_rect(a, b, c, d, colour); break;
    case 22: hg_wfill_box(a, b, c, d, colour); break;
    case 23: hg_wellipse_points(a, b, c, d, colour); break;
    case 24: hg_wellipse(a, b, c, d, colour); break;
    case 25: hg_wfill_ellipse(a, b, c, d, colour); break;
#if HGL_EDITION == 2
    case 26:
        hg_wedges_top_left(a, b, c, d, colour);
        hg_wedges_bottom_right(c, d, a, b, colour);
        break;
    case 27: hg_wpanel(a, b, c, d, colour, in.i32()); break;
#else
    case 26: hg_clear_screen(colour); break;
    default: hg_clear_viewport(colour); break;
#endif
    }
}

// Mostly a page the card may have; now and then any int.
int page_number(Reader &in) { return in.u8() < 0xF0 ? int(in.u8() % 40) - 4 : in.i32(); }

void page_call(Reader &in) {
    switch (in.u8() % 10) {
    case 0:
        (void)hg_page_count();
        (void)hg_display_memory_kb();
        break;
    case 1: hg_set_draw_page(page_number(in), in.u8() % 8 - 1); break;
    case 2: hg_show_page(page_number(in), in.u8() % 8 - 1); break;
    case 3: hg_set_display_start(in.number(), in.number()); break;
    case 4:
        (void)hg_get_line_length();
        hg_set_line_length(in.number());
        break;
    case 5: hg_enter_virtual(); break;
    case 6: hg_leave_virtual(); break;
#if HGL_EDITION == 2
    case 7: {
        int x = 0, y = 0;
        hg_get_display_start(&x, &y);
        break;
    }
    case 8: hg_set_stride(in.number()); break;
#endif
    default:
        (void)hg_max_x(), (void)hg_max_y(), (void)hg_visible_max_x(), (void)hg_visible_max_y();
        (void)hg_viewport_max_x(), (void)hg_viewport_max_y();
        break;
    }
}

void palette_call(Reader &in) {
    // Eight bytes of the input, tiled: enough to reach every component value.
    uint8_t tile[8], palette[768], other[768];
    for (uint8_t &t : tile) t = in.u8();
    for (int i = 0; i < 768; ++i) palette[i] = uint8_t(tile[i % 8] + i / 8), other[i] = uint8_t(i * 7);
    switch (in.u8() % 10) {
    case 0: hg_set_palette_entry(in.i32(), in.i32(), in.i32(), in.i32()); break;
    case 1: {
        uint8_t r, g, b;
        hg_get_palette_entry(in.i32(), &r, &g, &b);
        break;
    }
    case 2:
        hg_set_palette(palette);
        hg_get_palette(other);
        break;
    case 3:
        if (in.flag())
            hg_black_palette();
        else
            hg_white_palette();
        break;
    case 4:
        hg_palette_step(other, palette);
        hg_palette_step(palette, palette);
        break;
    case 5:
        hg_palette_grey(palette, other);
        hg_palette_grey(palette, palette);
        break;
    case 6: hg_wait_retrace(); break;
    case 7:
        // A fade is a hundred retraces, some 1.4 s of the machine's time:
        // seldom, so that inputs stay quick.
        if (in.u8() < 8) {
            if (in.flag())
                hg_fade_in(palette);
            else
                hg_fade_out(palette);
        }
        break;
    default: {
        int r = in.flag() ? in.i32() : in.u8(), g = in.flag() ? in.i32() : in.u8();
        int b = in.flag() ? in.i32() : in.u8();
        hg_palette_scale(palette, other, r, g, b);
        hg_palette_scale(palette, palette, r, g, b);
        break;
    }
    }
}

// Each conversion writes into exactly out_size bytes.
void bridge_call(Reader &in) {
    const std::string t = in.text();
    const size_t out_size = in.u8() % 64;
    std::vector<char> out(out_size ? out_size : 1);
    char *o = out_size ? out.data() : nullptr;
    int replaced = -1;
    const size_t need = in.flag() ? hg_utf8_to_johab(t.c_str(), o, out_size, &replaced)
                                  : hg_johab_to_utf8(t.c_str(), o, out_size, &replaced);
    FUZZ_CHECK(replaced >= 0, "replaced not reported");
    if (out_size) {
        const size_t len = strnlen(out.data(), out_size);
        FUZZ_CHECK(len < out_size, "output without a zero in %zu bytes", out_size);
        FUZZ_CHECK(need >= out_size || len == need, "complete output of %zu bytes holds %zu", need, len);
    }
    // A Johab text's bytes, whatever they are, classify without reading
    // past its end.
    const int index = in.flag() ? in.i32() : int(in.u8());
    const int kind = hg_byte_kind(t.c_str(), index);
    FUZZ_CHECK(kind >= 0 && kind <= 2, "byte kind %d", kind);
}

void state_call(Reader &in, Program &p, pc::Machine &m) {
    switch (in.u8() % 16) {
    case 0: hg_set_colour(in.i32()); break;
    case 1:
        hg_restore_colour();
        hg_swap_colour();
        (void)hg_get_colour();
        break;
#if HGL_EDITION == 1
    case 2: hg_set_colours(in.i32(), in.i32()); break;
    case 3:
        if (in.flag())
            hg_ui_text16();
        else
            hg_ui_text24();
        break;
#else
    case 2: hg_ui_text24(); break;
#endif
    case 4: hg_set_screen_colour(in.i32()); break;
    case 5: hg_restore_screen_colour(); break;
    case 6: hg_set_label_style(in.i32(), in.i32(), in.i32(), in.number()); break;
    case 7: hg_set_transparent(in.u8() % 3 == 0); break;
    case 8: hg_set_attr(in.flag() ? in.i32() : in.u8() & 0x3F); break;
    case 9: hg_restore_attr(); break;
    case 10:
        if (hg_save_area(in.number(), in.number(), in.number(), in.number()) == 0) ++p.saved_areas;
        break;
    case 11:
        if (p.saved_areas > 0) {
            FUZZ_CHECK(hg_restore_area() == 0, "a saved area did not restore");
            --p.saved_areas;
        }
        break;
    case 12: {
        // The box waits for a key: give it one.
        m.push_key(0x1C, 0x0D);
        const std::string t = in.text();
        hg_message_box(t.c_str(), in.u16(), in.u16());
        break;
    }
    case 13: {
        int x1 = in.number(), y1 = in.number(), x2 = in.number(), y2 = in.number();
        // A scroll of n steps is n redraws of its region, ending early once
        // the region is all fill colour: any count, now and then.
        int steps = in.u8() == 0xFF ? in.i32() : int(in.u8() % 20) - 2;
        int direction = in.u8();
        static constexpr int directions[] = {HG_KEY_UP, HG_KEY_DOWN, HG_KEY_LEFT, HG_KEY_RIGHT};
        direction = direction < 0xF0 ? directions[direction % 4] : direction;
        if (in.flag())
            hg_scroll_screen(x1, y1, x2, y2, steps, direction);
        else
            hg_scroll_viewport(x1, y1, x2, y2, steps, direction);
        break;
    }
    case 14: hg_set_viewport(in.number(), in.number(), in.number(), in.number()); break;
    default:
        hg_set_screen_colour(in.u16());
        hg_clear_screen(in.i32());
        break;
    }
}

void stack_call(Reader &in, Program &p) {
    switch (in.u8() % 4) {
    case 0:
    case 1: open_window(p, in); break;
    case 2:
        // Only the innermost frame may go, whichever kind it is.
        if (!p.frames.empty() && p.frames.back().window)
            close_innermost_window(p);
        else if (!p.frames.empty()) {
            FUZZ_CHECK(hg_pop_viewport() == 1, "a pushed viewport did not pop");
            p.frames.pop_back();
        } else {
            FUZZ_CHECK(hg_pop_viewport() == 0, "an empty stack popped");
        }
        break;
    default: {
        int l = in.number(), t = in.number(), r = in.number(), b = in.number();
        if (hg_push_viewport(l, t, r, b)) p.frames.push_back(Frame{false, {}, {}, {}});
        break;
    }
    }
}

void unwind(Program &p) {
    while (!p.frames.empty()) {
        if (p.frames.back().window) {
            close_innermost_window(p);
        } else {
            FUZZ_CHECK(hg_pop_viewport() == 1, "a pushed viewport did not pop");
            p.frames.pop_back();
        }
    }
    FUZZ_CHECK(hg_pop_viewport() == 0, "viewports left after every push popped: %d",
               hgl::viewport_stack.depth + 1);
    for (; p.saved_areas > 0; --p.saved_areas)
        FUZZ_CHECK(hg_restore_area() == 0, "a saved area did not restore");
    FUZZ_CHECK(hg_restore_area() == -1, "areas left after every save restored");
}

void run_calls(Reader &in, Program &p, pc::Machine &m, int limit) {
    for (int calls = 0; in.more() && calls < limit; ++calls) {
        switch (in.u8() % 16) {
        case 0:
        case 1:
        case 2:
        case 3: text_call(in); break;
        case 4:
        case 5:
        case 6: primitive_call(in); break;
        case 7: page_call(in); break;
        case 8: palette_call(in); break;
        case 9: bridge_call(in); break;
        case 10:
        case 11: state_call(in, p, m); break;
        case 12:
        case 13: stack_call(in, p); break;
        case 14: get_block(in); break;
        default: {
            // Resolution changes, to any index; now and then the list of
            // modes, which ends the program.
            const uint8_t how = in.u8();
#if HGL_EDITION == 2
            if (how == 0xFF) {
                try {
                    hg_list_modes();
                } catch (const pc::Exit &) {}
                break;
            }
#endif
            hg_set_mode(how & 1 ? in.i32() : in.u8() % 12);
            break;
        }
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    fuzz::load_drive_fonts_once();

    Reader in(data, size);
    const uint8_t setup = in.u8(), phases = in.u8();
    pc::Machine &m = fuzz::machine(setup >> 4);
    fuzz::reset_screen();

    // Calls before any start-up find no mode: they draw nothing.
    Program p;
    if (phases & 1) {
        run_calls(in, p, m, 40);
        unwind(p);
    }
    if (hg_init(setup % 10) != 0) return 0;
    run_calls(in, p, m, 400);
    unwind(p);
    // And after shutting down, which also releases the fonts (the next
    // input loads them again).
    if (phases & 2) {
        hg_close();
        run_calls(in, p, m, 40);
        unwind(p);
    }
    set_text_mode();
    return 0;
}
