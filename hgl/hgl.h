/* hgl: Korean text on a 256-colour linear frame buffer.
 *
 * The public interface: every hg_ call, the attribute and enlargement
 * constants and the window record. Usable from C and C++. Text is Johab
 * throughout: one byte for ASCII, two bytes for a Hangul syllable, a Hanja
 * or a symbol, ended by a zero byte. Every call that takes a text (a string
 * to draw, a format, a title, a file name, a text to convert) takes a null
 * pointer as the empty text, where some would otherwise read through it;
 * only the font loaders give null a meaning of its own, said there.
 *
 * Build against hgl (the first edition) or hgl2 (the second); HGL_EDITION
 * says which, and the CMake targets and pkg-config files set it. */
#ifndef HGL_HGL_H
#define HGL_HGL_H

#include <stddef.h>
#include <stdint.h>

#ifndef HGL_EDITION
#define HGL_EDITION 1
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* ---- Screen context and colours ---------------------------------------- */

/* Colour words: background in the high byte, foreground in the low byte.
 * Each set keeps the previous value once; restore puts it back. */
void hg_set_colour(int word);
int hg_get_colour(void);
void hg_restore_colour(void);
void hg_swap_colour(void);
#if HGL_EDITION == 1
void hg_set_colours(int fg, int bg); /* current and previous at once */
#endif
void hg_set_screen_colour(int word); /* the high byte becomes the screen background */
void hg_restore_screen_colour(void);
void hg_clear_screen(int colour); /* fills the drawing page */
void hg_set_label_style(int kind, int fill, int bevel_colours, int bevel_depth);

/* ---- Font store ---------------------------------------------------------- */

/* Where the Hangul and Latin arguments of the load calls come from: files
 * (the argument is a DOS path) or memory (the address of a set the caller
 * keeps alive). Both start as memory. */
void hg_use_font_files(void);
void hg_use_font_memory(void);
void hg_hangul_font_from_file(void);
void hg_hangul_font_from_memory(void);
void hg_latin_font_from_file(void);
void hg_latin_font_from_memory(void);

/* Install the four sets of one size. hanja and symbol are paths, or null
 * to leave that set as it is. Returns 0, or -1 at the first set whose file
 * cannot be opened or whose memory cannot be had; the sets before it stay
 * loaded, and a set whose file was missing reads as blank glyphs. */
int hg_load_fonts16(const void *hangul, const void *latin, const char *hanja, const char *symbol);
int hg_load_fonts24(const void *hangul, const void *latin, const char *hanja, const char *symbol);

/* Install sets held in the caller's memory (11520 / 25920 bytes of Hangul,
 * 4096 / 12288 of Latin); null leaves that set unchanged. */
void hg_set_memory_fonts16(const void *hangul_set, const void *latin_set);
void hg_set_memory_fonts24(const void *hangul_set, const void *latin_set);

/* ---- Start-up and shutdown ----------------------------------------------- */

/* Resolution indexes 0..9: 640x400, 640x480, 800x600, 1024x768, 1280x1024,
 * 320x200, 320x240, 400x300, 512x384, 640x350. Returns 0, or -1 (no VBE 2.0
 * controller), -3 (mode refused), -4 (no such mode), -5 (no mapping). */
int hg_init(int mode);
int hg_set_mode(int mode);
int hg_close(void); /* releases the owned fonts, back to text mode */

/* ---- Johab text ---------------------------------------------------------- */

/* UTF-8 <-> Johab. Both write at most out_size bytes, always ending the
 * output with a zero byte when out_size > 0, and never split a character;
 * both return the length the whole conversion needs (without the zero), so
 * the output is complete exactly when the result is below out_size (out
 * may be null with out_size 0 to measure). Input that cannot be converted
 * (malformed sequences, characters without a code on the other side)
 * becomes '?' in Johab and U+FFFD in UTF-8; *replaced, when not null,
 * receives how many were replaced. A Johab syllable with no initial or no
 * vowel becomes conjoining jamo with the fillers U+115F / U+1160. */
size_t hg_utf8_to_johab(const char *utf8, char *out, size_t out_size, int *replaced);
size_t hg_johab_to_utf8(const char *johab, char *out, size_t out_size, int *replaced);

/* ---- Mode set-up, pages and virtual screen -------------------------------- */

/* The one call without the hg_ prefix: programs written for the library
 * have called it by this name from the start, and it keeps the name so
 * that they build unchanged. */
int set_text_mode(void); /* 80x25 text; the mapping and the context stay */
int hg_display_memory_kb(void);
#if HGL_EDITION == 2
void hg_list_modes(void); /* prints the usable modes, then ends the program with 1 */
#endif

/* Pages: whole screens stacked in video memory. 1 success, 0 failure. */
int hg_page_count(void);
int hg_set_draw_page(int x, int page);
int hg_show_page(int x, int page);
int hg_set_display_start(int x, int y);
int hg_get_line_length(void); /* pixels per scan line, or -1 */
int hg_set_line_length(int pixels);
void hg_enter_virtual(void); /* drawable area: line length x all lines of video memory */
void hg_leave_virtual(void);
#if HGL_EDITION == 2
void hg_get_display_start(int *x, int *y);
void hg_set_stride(int pixels); /* line_stride only, no BIOS call */
#endif

/* ---- Drawing backends and blocks ----------------------------------------- */

/* Blocks: corners x1, y1, x2, y2 with x2 and y2 exclusive, page coordinates,
 * one colour index a byte, row after row. */
void hg_set_transparent(int flag); /* non-zero: colour 0 is not drawn */
void hg_get_block(int x1, int y1, int x2, int y2, unsigned char *buffer);
int hg_block_size(int x1, int y1, int x2, int y2);     /* bytes to allocate: one spare row and column */
int hg_save_area(int x, int y, int width, int height); /* 0, or -1: 50 saved or no memory */
int hg_restore_area(void);                             /* 0, or -1: nothing saved */

/* ---- Attributes and enlargement ------------------------------------------ */

/* Bits of the attribute word; any combination, 0 = normal text. Every
 * character drawn passes through them: bold, outline, relief, underline,
 * shade, reverse, in that order, each on the result of the one before. */
enum {
    ATTR_REVERSE = 0x01,   /* invert every pixel of the cell */
    ATTR_SHADE = 0x02,     /* OR a one-pixel checkerboard over the cell */
    ATTR_BOLD = 0x04,      /* thicken one pixel down and one right */
    ATTR_OUTLINE = 0x08,   /* the glyph's hollow one-pixel outline */
    ATTR_UNDERLINE = 0x10, /* set the last row */
    ATTR_RELIEF = 0x20     /* only the pixels just below or right of the glyph */
};

/* Enlargement modes of the hg_bigputs calls. Only the two low bits count:
 * a mode with higher bits set draws what its two low bits draw, in the
 * renderers' cell steps as in the glyphs, where a renderer that read the
 * whole int would step by cells of a size no glyph has. */
enum {
    ENLARGE_WIDE = 1, /* double the width */
    ENLARGE_TALL = 2, /* double the height */
    ENLARGE_BOTH = 3
};

/* Set the attribute word, remembering the old one (one level). */
void hg_set_attr(int attr);
/* Put back the attribute word remembered by the last hg_set_attr. */
void hg_restore_attr(void);

/* ---- Text output --------------------------------------------------------- */

/* Single characters on the drawing page, at (x, y) or at the text pen; the
 * pen moves there and advances by the cell (16 size: 16 or 8, 24 size: 24
 * or 12). The code word holds the first byte of a two-byte character, then
 * its second (0x00 then the character for a one-byte character), and is left
 * with its two bytes swapped, so that it then reads as the code. */
void hg_putch16(int x, int y, uint16_t *code);
void hg_putch16_here(uint16_t *code);
void hg_putch24(int x, int y, uint16_t *code);
void hg_putch24_here(uint16_t *code);
/* One glyph of the Latin set, any byte 0..255. */
void hg_putascii16(int x, int y, unsigned char byte);
void hg_putascii16_here(unsigned char byte);
void hg_putascii24(int x, int y, unsigned char byte);
void hg_putascii24_here(unsigned char byte);

/* Strings. Each family draws with one renderer: the 16 or 24 size, on the
 * drawing page (clipped to it) or in the viewport (coordinates relative to
 * its top-left corner, clipped to it), plain or enlarged by a mode
 * (ENLARGE_). (x, y) is the top-left corner of the first cell. Members:
 *   NAME (x, y, text)              current colours and attribute word
 *   NAME_here (text)               at the pen; a plain one leaves the pen
 *                                  after the text, so the next continues
 *   NAME_c (x, y, text, colour)    with a colour word
 *   NAME_a (x, y, text, attr)      with an attribute word (ATTR_)
 *   NAME_ca (x, y, text, colour, attr)
 * The positioned members leave colours, attribute word and pen as they
 * found them, without touching what hg_restore_colour and hg_restore_attr
 * would put back. The printf members format into a 128-byte buffer (longer
 * output is cut at 127 bytes, never inside a two-byte character) and draw
 * it with the matching puts member. */
#if defined(__GNUC__)
#define HG_PRINTF_LIKE(format_arg) __attribute__((format(printf, format_arg, format_arg + 1)))
#else
#define HG_PRINTF_LIKE(format_arg)
#endif

void hg_puts16(int x, int y, const char *text);
void hg_puts16_here(const char *text);
void hg_puts16_c(int x, int y, const char *text, int colour);
void hg_puts16_a(int x, int y, const char *text, int attr);
void hg_puts16_ca(int x, int y, const char *text, int colour, int attr);
void hg_printf16(int x, int y, const char *format, ...) HG_PRINTF_LIKE(3);
void hg_printf16_c(int x, int y, int colour, const char *format, ...) HG_PRINTF_LIKE(4);
void hg_printf16_a(int x, int y, int attr, const char *format, ...) HG_PRINTF_LIKE(4);
void hg_printf16_ca(int x, int y, int colour, int attr, const char *format, ...) HG_PRINTF_LIKE(5);

void hg_puts24(int x, int y, const char *text);
void hg_puts24_here(const char *text);
void hg_puts24_c(int x, int y, const char *text, int colour);
void hg_puts24_a(int x, int y, const char *text, int attr);
void hg_puts24_ca(int x, int y, const char *text, int colour, int attr);
void hg_printf24(int x, int y, const char *format, ...) HG_PRINTF_LIKE(3);
void hg_printf24_c(int x, int y, int colour, const char *format, ...) HG_PRINTF_LIKE(4);
void hg_printf24_a(int x, int y, int attr, const char *format, ...) HG_PRINTF_LIKE(4);
void hg_printf24_ca(int x, int y, int colour, int attr, const char *format, ...) HG_PRINTF_LIKE(5);

void hg_wputs16(int x, int y, const char *text);
void hg_wputs16_here(const char *text);
void hg_wputs16_c(int x, int y, const char *text, int colour);
void hg_wputs16_a(int x, int y, const char *text, int attr);
void hg_wputs16_ca(int x, int y, const char *text, int colour, int attr);
void hg_wprintf16(int x, int y, const char *format, ...) HG_PRINTF_LIKE(3);
void hg_wprintf16_c(int x, int y, int colour, const char *format, ...) HG_PRINTF_LIKE(4);
void hg_wprintf16_a(int x, int y, int attr, const char *format, ...) HG_PRINTF_LIKE(4);
void hg_wprintf16_ca(int x, int y, int colour, int attr, const char *format, ...) HG_PRINTF_LIKE(5);

void hg_wputs24(int x, int y, const char *text);
void hg_wputs24_here(const char *text);
void hg_wputs24_c(int x, int y, const char *text, int colour);
void hg_wputs24_a(int x, int y, const char *text, int attr);
void hg_wputs24_ca(int x, int y, const char *text, int colour, int attr);
void hg_wprintf24(int x, int y, const char *format, ...) HG_PRINTF_LIKE(3);
void hg_wprintf24_c(int x, int y, int colour, const char *format, ...) HG_PRINTF_LIKE(4);
void hg_wprintf24_a(int x, int y, int attr, const char *format, ...) HG_PRINTF_LIKE(4);
void hg_wprintf24_ca(int x, int y, int colour, int attr, const char *format, ...) HG_PRINTF_LIKE(5);

/* Enlarged: they neither read nor move the pen (the _here forms draw at
 * it). There is no enlarged 16-size viewport family. */
void hg_bigputs16(int x, int y, const char *text, int mode);
void hg_bigputs16_here(const char *text, int mode);
void hg_bigputs16_c(int x, int y, const char *text, int colour, int mode);
void hg_bigputs16_a(int x, int y, const char *text, int attr, int mode);
void hg_bigputs16_ca(int x, int y, const char *text, int colour, int attr, int mode);

void hg_bigputs24(int x, int y, const char *text, int mode);
void hg_bigputs24_here(const char *text, int mode);
void hg_bigputs24_c(int x, int y, const char *text, int colour, int mode);
void hg_bigputs24_a(int x, int y, const char *text, int attr, int mode);
void hg_bigputs24_ca(int x, int y, const char *text, int colour, int attr, int mode);

void hg_wbigputs24(int x, int y, const char *text, int mode);
void hg_wbigputs24_here(const char *text, int mode);
void hg_wbigputs24_c(int x, int y, const char *text, int colour, int mode);
void hg_wbigputs24_a(int x, int y, const char *text, int attr, int mode);
void hg_wbigputs24_ca(int x, int y, const char *text, int colour, int attr, int mode);

/* The largest coordinates of the drawing page (the virtual extents while
 * the virtual screen is on), and the visible size saved when it was last
 * entered (-1 before that). */
int hg_max_x(void);
int hg_max_y(void);
int hg_visible_max_x(void);
int hg_visible_max_y(void);

/* The size of the library's own texts: window titles, the line editor, the
 * selection windows. The 16 size at start. Both editions have both calls:
 * without hg_ui_text16 the second could never come back from the 24 size,
 * and every title drawn after would be cut by its 16-size title bar. */
void hg_ui_text16(void);
void hg_ui_text24(void);

/* ---- Graphics primitives ------------------------------------------------- */

/* Colours are palette indexes (the low byte of the int is drawn); a bevel
 * colour word has the light colour in its low byte, the dark in its high.
 *
 * Page primitives take page coordinates and do not clip to the page (the
 * ellipses and the filled circle do); window primitives (hg_w...) take
 * coordinates relative to the viewport and clip to it. Nothing is ever
 * written outside the mapped frame buffer, and a call costs what reaches
 * it, however far its shape extends.
 *
 * Where the plain 32-bit arithmetic of a shape would overflow, its picture
 * is this library's own:
 *   - lines: exact while 2 |x2 - x1| and 2 |y2 - y1| fit an int; up to an
 *     extent of INT_MAX on each axis, the same walk in 64-bit arithmetic;
 *     a line whose extent on either axis passes INT_MAX is not drawn;
 *   - ellipses: exact while 4 a^2 b + 2 b^2 and 4 a b^2 + 2 a^2 fit an int
 *     (both radii up to 812, for instance), which bounds every term of
 *     the recurrences; up to a radius of 2^20, the same recurrences in
 *     64-bit arithmetic; larger radii, and filled circles past 2^20, are
 *     drawn with a radius of 2^20;
 *   - rectangles, fills and bevelled boxes take their corners' differences
 *     and their rings' insets in 64-bit arithmetic, so corners more than
 *     INT_MAX apart draw the box they name. */
void hg_pixel(int x, int y, int colour);
void hg_hline(int x, int y, int length, int colour);      /* length pixels; none if length <= 0 */
void hg_vline(int x, int y, int length, int colour);      /* length + 1 pixels; none if length < 0 */
void hg_line(int x1, int y1, int x2, int y2, int colour); /* both ends included */
void hg_rect(int x1, int y1, int x2, int y2, int colour);
void hg_fill_rect(int x, int y, int w, int h, int colour);     /* (w + 1) x (h + 1) pixels */
void hg_fill_box(int x1, int y1, int x2, int y2, int colour);  /* between and on the corners */
void hg_fill_area(int x1, int y1, int x2, int y2, int colour); /* the same pixels */
void hg_edges_top_left(int x1, int y1, int x2, int y2, int colour);
void hg_edges_bottom_right(int x1, int y1, int x2, int y2, int colour);
/* Filled, then the right and bottom edges in the low byte of bevel_colours
 * and the top and left edges in the high byte. */
void hg_panel(int x1, int y1, int x2, int y2, int fill, int bevel_colours);
/* kind 0: flat frame in the light colour; 1: raised, depth rings; 2: raised
 * frame with a sunken ring at inset depth. Other kinds draw nothing. */
void hg_bevel_box(int kind, int x1, int y1, int x2, int y2, int depth, int fill, int bevel_colours);
void hg_ellipse_points(int xc, int yc, int dx, int dy, int colour);
void hg_ellipse(int xc, int yc, int a, int b, int colour); /* radii a across, b down */
void hg_fill_ellipse(int xc, int yc, int a, int b, int colour);
void hg_fill_circle(int xc, int yc, int r, int colour);
/* A box in the label style (hg_set_label_style) with the text in it. */
void hg_label16(int x, int y, const char *text);
void hg_label24(int x, int y, const char *text);

/* hg_wpixel also draws one column right of and one row below the viewport. */
void hg_wpixel(int x, int y, int colour);
void hg_whline(int x, int y, int length, int colour);
void hg_wvline(int x, int y, int length, int colour); /* length + 1 pixels; none if length <= 0 */
void hg_wline(int x1, int y1, int x2, int y2, int colour);
void hg_wrect(int x1, int y1, int x2, int y2, int colour);
void hg_wfill_rect(int x, int y, int w, int h, int colour);
void hg_wfill_box(int x1, int y1, int x2, int y2, int colour); /* one column and row more */
void hg_wellipse_points(int xc, int yc, int dx, int dy, int colour);
void hg_wellipse(int xc, int yc, int a, int b, int colour);
void hg_wfill_ellipse(int xc, int yc, int a, int b, int colour);
#if HGL_EDITION == 2
void hg_wedges_top_left(int x1, int y1, int x2, int y2, int colour);
void hg_wedges_bottom_right(int x1, int y1, int x2, int y2, int colour);
void hg_wpanel(int x1, int y1, int x2, int y2, int fill, int bevel_colours);
#endif

/* ---- Palette ------------------------------------------------------------- */

/* A palette is 768 bytes: red, green, blue of entries 0..255, each a DAC
 * value 0..63. */
void hg_wait_retrace(void);                  /* returns at the start of a vertical retrace */
void hg_set_palette(const uint8_t *palette); /* at the next retrace */
void hg_get_palette(uint8_t *palette);
void hg_set_palette_entry(int index, int red, int green, int blue);
void hg_get_palette_entry(int index, uint8_t *red, uint8_t *green, uint8_t *blue);
void hg_black_palette(void);
void hg_white_palette(void);
/* 100 retraces each; they end at 99 % and 1 %, the caller sets the end. */
void hg_fade_in(const uint8_t *palette);
void hg_fade_out(const uint8_t *palette);
/* Palettes in memory; the ports are not touched. source and destination
 * may be the same buffer. */
void hg_palette_step(uint8_t *current, const uint8_t *target);
void hg_palette_grey(const uint8_t *source, uint8_t *destination);
void hg_palette_scale(const uint8_t *source, uint8_t *destination, int red_percent, int green_percent,
                      int blue_percent);
/* 0 read (a short file fills what it has), 1 the file did not open.
 * hg_load_palette_tail brings down to 0..63 only the bytes it read: from a
 * short file the rest of palette stays as the caller had it, where bringing
 * all 768 down would change the caller's own values. */
int hg_load_palette(const char *filename, uint8_t *palette);      /* 768 bytes at the start */
int hg_load_palette6(const char *filename, uint8_t *palette);     /* after a 6-byte header */
int hg_load_palette_tail(const char *filename, uint8_t *palette); /* last 768, 8-bit */

/* ---- Windows and message boxes ------------------------------------------- */

/* A window: a bevelled frame on the drawing page, with an optional title
 * bar and close box, whose interior becomes the viewport while it is open.
 * Coordinates are page pixels; right and bottom are inclusive. The caller
 * owns the record and keeps it alive while the window is open. */
typedef struct hg_window {
    const char *title; /* Johab; not drawn when title_height is 0 */
    int32_t left, top, right, bottom;
    int32_t title_height;    /* of the title bar's interior; 0 = no title bar */
    int32_t title_colour;    /* colour word of the title; its background fills the bar */
    int32_t bevel_colour;    /* the two edge colours, low and high byte */
    int32_t background;      /* the interior's colour, and the viewport's fill */
    int32_t border;          /* from the outer edge to the interior panel */
    uint8_t close_box;       /* non-zero: a close box at the left of the title bar */
    uint8_t save_background; /* non-zero: the pixels under the window come back at close */
    unsigned char *saved;    /* those pixels while the window is open */
} hg_window;

/* Fills record (saved is left as it is) and returns it. */
hg_window *hg_define_window(const char *title, int left, int top, int right, int bottom, int title_height,
                            int title_colour, int bevel_colour, int background, int border, int close_box,
                            int save_background, hg_window *record);
/* Draws the window and makes its interior the viewport. 0, or -2 when it is
 * narrower than 33 pixels or shorter than 4 x title_height + 1 (nothing
 * happens), -1 when its background cannot be saved (nothing is drawn).
 * Windows nest 100 deep; a window past that is drawn, returns 0 and leaves
 * the viewport to the window around it. */
int hg_open_window(hg_window *record);
/* Puts the saved pixels back (or fills the window with the screen
 * background colour) and the viewport, its fill and the pen as they were
 * before the open. Innermost window first. Only the viewport entry this
 * window's open pushed is popped (with any pushed by hand above it): a
 * window that pushed none, or whose entry the caller popped already, leaves
 * the stack as it is, where a bare pop would take the entry of the window
 * around it. hg_init empties the stack. */
void hg_close_window(hg_window *record);

/* A one-line notice in the middle of the page, in the 16 size: waits for a
 * key, then takes the box away. 0, or -1 when the area under the box could
 * not be saved (the box then stays). */
int hg_message_box(const char *text, int text_colour, int box_colour);

/* The viewport: inclusive page corners. The stack keeps 100 viewports,
 * each with its fill colour and the pen; push gives 0 when it is full, pop
 * 0 when it is empty, and 1 otherwise. */
void hg_set_viewport(int left, int top, int right, int bottom);
int hg_push_viewport(int left, int top, int right, int bottom);
int hg_pop_viewport(void);
void hg_clear_viewport(int colour); /* the whole viewport, edges included */
int hg_viewport_max_x(void);        /* the largest viewport-relative x, 0 with no window */
int hg_viewport_max_y(void);

/* Slide the contents of a rectangle (x2 and y2 exclusive) steps pixels,
 * one pixel a step, towards direction (HG_KEY_UP, HG_KEY_DOWN, HG_KEY_LEFT,
 * HG_KEY_RIGHT), filling behind with the screen background colour (page
 * coordinates, clipped to the page) or with the viewport's fill (viewport
 * coordinates, clipped to the viewport). Without memory for the region the
 * program ends with status -1, after text mode and a console line. */
void hg_scroll_screen(int x1, int y1, int x2, int y2, int steps, int direction);
void hg_scroll_viewport(int x1, int y1, int x2, int y2, int steps, int direction);

/* ---- The host's keyboard, clock and console ------------------------------ */

/* For programs built on the library, beside hg_read_key. Waits for a key
 * from the DOS console without echo and returns the byte DOS gives for it;
 * no translation, no hotkeys. */
int hg_wait_key(void);
/* Nonzero when a keystroke waits; takes none. */
int hg_key_pressed(void);
void hg_wait_ms(unsigned long ms);
/* Seconds since 1970 from the host's date and time, taken as UTC; 0 when
 * the host gives no date. */
int64_t hg_calendar_time(void);
/* printf onto the console (DOS standard output), whole however long;
 * returns the bytes written, or a negative number for a bad format. */
int hg_console_printf(const char *format, ...) HG_PRINTF_LIKE(1);

/* ---- Keyboard and Hangul input ------------------------------------------- */

/* Key codes, as hg_read_key returns them: the ASCII byte the BIOS reports;
 * 0x100 + scan code for a key without one; and with translation, Space held
 * with a single modifier. In Hangul mode a printable key may come back as a
 * jamo code (0x82..0xDD) or as the ASCII byte its layout puts there. */
enum {
    HG_KEY_ALT_SPACE = 0x1FE,
    HG_KEY_CTRL_SPACE = 0x1FF,
    HG_KEY_LSHIFT_SPACE = 0x200, /* the editor's Hangul/English toggle */
    HG_KEY_RSHIFT_SPACE = 0x201,
    HG_KEY_F6 = 0x140,
    HG_KEY_F9 = 0x143,
    HG_KEY_HOME = 0x147,
    HG_KEY_UP = 0x148,
    HG_KEY_PGUP = 0x149,
    HG_KEY_LEFT = 0x14B,
    HG_KEY_RIGHT = 0x14D,
    HG_KEY_END = 0x14F,
    HG_KEY_DOWN = 0x150,
    HG_KEY_PGDN = 0x151,
    HG_KEY_INS = 0x152,
    HG_KEY_DEL = 0x153,
    HG_KEY_ALT_F6 = 0x16D
};

typedef void (*hg_hotkey_handler)(void);

/* Wait for a key. A pushed key comes back as it was pushed; otherwise a
 * nonzero translate applies the Space codes and Hangul mode, and a hotkey's
 * handler runs before the read returns (the key it pushed, or the hotkey). */
uint16_t hg_read_key(int translate);
/* Nonzero when a read would not wait: the pushed key, or the BIOS keystroke
 * word (0xFFFF for a word of 0). Consumes nothing. */
uint16_t hg_key_waiting(void);
void hg_push_key(uint16_t key); /* the next read returns it; 0 takes it back */
#if HGL_EDITION == 1
uint16_t hg_pending_key(void);
#endif
/* What a read with translation makes of key under these shift flags. */
uint16_t hg_translate_key(uint16_t key, int shift_flags);
void hg_set_hangul_mode(int on);
int hg_hangul_mode(void);
void hg_use_two_set_layout(void);
void hg_use_three_set_layout(void);
/* 1 registered (or its handler replaced), 0 when 25 keys are registered
 * already, for key 0 and for a null handler. */
int hg_add_hotkey(uint16_t key, hg_hotkey_handler handler);
/* The handler key had, or NULL; the others keep their order. */
hg_hotkey_handler hg_remove_hotkey(uint16_t key);
void hg_enable_hotkeys(void);
void hg_disable_hotkeys(void);

/* The Hangul automaton, fed jamo codes by the line editor. A feed returns
 * 0 when the key joined the syllable in progress, 1 when it does not fit:
 * hg_compose_code is then the finished syllable, and hg_compose_restart
 * starts the next from the keys carried over. A byte that is no letter of
 * any layout (and a final consonant under the two-set layout, which never
 * types one) is refused with -1 and changes nothing. */
int hg_feed_jamo(uint16_t key); /* by the current layout */
int hg_feed_two_set(uint16_t key);
int hg_feed_three_set(uint16_t key);
uint16_t hg_compose_code(void);  /* the syllable in progress; 0 when none */
void hg_compose_backspace(void); /* takes back the last key */
void hg_compose_restart(void);
void hg_compose_reset(void); /* drops the syllable and the carried keys */

/* Hanja readings. The row of the reading table for a syllable code, or -1
 * when no Hanja is read so; and the syllable a Hanja code is read as. */
int hg_find_reading(uint16_t code);
uint16_t hg_hanja_reading(uint16_t code);

/* The line editor. Edits the zero-ended Johab text in buffer (size bytes,
 * at most size - 1 of text) on one line of the drawing page at (x, y), in
 * the UI text size: one cell a byte, 8 x 16 or 12 x 24. The first key
 * typed replaces the initial text, a command key keeps it, and so does a
 * byte that no letter of the layout types: it is dropped, and emptying
 * the text for it would lose the text for a key that types nothing.
 * Typing a one-byte character over a two-byte one in overwrite mode turns
 * the second byte into a space only once the character fits: in a full
 * buffer it is dropped and the two-byte character stays whole, where a
 * space written first would leave half of it. Left Shift+Space
 * toggles Hangul input, Ins overwrite, F9 converts to and from Hanja at the
 * cursor, F6 picks a symbol of the current category, Alt-F6 the category.
 * hangul 0 reads keys untranslated. Returns 0 on Enter, 0x1B on Esc (and
 * at once for a size below 1); the buffer holds the text either way, never
 * more than fits, never half a two-byte character, also when a hotkey
 * edits it: the syllable in progress goes on over its own two bytes only
 * while they are at the cursor, and is dropped when a hotkey took them.
 * An editor started by a hotkey inside another edits its own buffer, and
 * the outer one goes on with its own, syllable and all, once it returns. */
int hg_line_input(int x, int y, char *buffer, int size, int hangul);

/* The editor's key step: blinks the cursor at (x, y) over cell (a two-byte
 * code, or a byte) until a key comes, runs it through the automaton and
 * says what became of it, with the key or the syllable in *code. */
enum {
    HANGUL_KEY_NONE = 0,     /* no key waits (only with HANGUL_KEY_NOWAIT) */
    HANGUL_KEY_PLAIN = 1,    /* a key outside composition */
    HANGUL_KEY_STARTED = 2,  /* a new syllable in progress */
    HANGUL_KEY_CHANGED = 3,  /* the syllable in progress changed */
    HANGUL_KEY_FINISHED = 4, /* the syllable is finished; a key that finished
                                it comes back next, as a plain key */
    HANGUL_KEY_ERASED = 5,   /* Backspace took back the syllable's last key */
    HANGUL_KEY_CLEARED = 6   /* Backspace took its only key: no syllable */
};
enum {
    HANGUL_KEY_NOWAIT = 1, /* flag: return HANGUL_KEY_NONE when no key waits */
    HANGUL_KEY_RAW = 2     /* flag: no Hangul, no Space codes */
};
int hg_read_hangul_key(int x, int y, int flags, uint16_t *code, uint16_t cell);
/* The blinking block cursor, one at a time: shown at the first call, then
 * inverted and back every 7 clock ticks; hiding puts the cell back. */
void hg_blink_cursor16(int x, int y, uint16_t cell);
void hg_blink_cursor24(int x, int y, uint16_t cell);
void hg_hide_cursor16(void);
void hg_hide_cursor24(void);
/* Hides the cursor, drops the syllable in progress and every key typed
 * ahead. */
void hg_reset_input(void);
/* 0 a one-byte character, 1 the first byte of a two-byte one, 2 its second,
 * counting from the start of text; 0 past its end. */
int hg_byte_kind(const char *text, int index);
/* At the cursor of the running editor's buffer, in its insert or overwrite
 * mode (nothing when no editor runs); a character that does not fit resets
 * the input instead. Only whole characters go in: a byte below 0x80, or a
 * two-byte code whose first byte is 0x80 or more. A code of 0, and a
 * two-byte code whose second byte is 0, are not inserted either: the zero
 * would end the text short of its length. */
void hg_edit_insert(uint16_t character);
void hg_edit_delete(void);

/* Hanja. The selection windows show list as a page of 7 x 9 cells and
 * return the chosen entry, or -1 for Esc (and when the window cannot be
 * opened); each size reopens a list with the same first entry where its
 * last choice was. One window of a size is open at a time: one opened from
 * a hotkey inside another of its size returns -1 and draws nothing, where
 * it would take over the outer one's state. */
int hg_select_code16(const uint16_t *list, int count, const char *title);
int hg_select_code24(const uint16_t *list, int count, const char *title);
/* The syllable at p, or the Hanja chosen for it in the selection window. */
uint16_t hg_hanja_dictionary(const char *p);
/* At the running editor's cursor: a Hanja becomes its reading, a syllable
 * the Hanja chosen for it; the cursor moves past the character. Hotkeys run
 * inside the selection window: when one has moved the cursor or changed
 * the syllable, the choice is dropped and nothing is written. */
void hg_convert_hanja(char *text);

/* Symbols: the selection window over the current category, and the menus
 * that choose it. */
int hg_graphic_input(void);
void hg_graphic_menu16(void);
void hg_graphic_menu24(void);

#ifdef __cplusplus
}
#endif

#endif /* HGL_HGL_H */
