/* hgl: Korean text on a 256-colour linear frame buffer.
 *
 * The public interface: every hg_ call, the attribute and enlargement
 * constants and the window record. Usable from C and C++. Text is Johab
 * throughout: one byte for ASCII, two bytes for a Hangul syllable, a Hanja
 * or a symbol, ended by a zero byte.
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
void hg_clear_screen(int colour);    /* fills the drawing page */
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
int hg_get_line_length(void);     /* pixels per scan line, or -1 */
int hg_set_line_length(int pixels);
void hg_enter_virtual(void);      /* drawable area: line length x all lines of video memory */
void hg_leave_virtual(void);
#if HGL_EDITION == 2
void hg_get_display_start(int *x, int *y);
void hg_set_stride(int pixels);   /* line_stride only, no BIOS call */
#endif

/* ---- Drawing backends and blocks ----------------------------------------- */

/* Blocks: corners x1, y1, x2, y2 with x2 and y2 exclusive, page coordinates,
 * one colour index a byte, row after row. */
void hg_set_transparent(int flag); /* non-zero: colour 0 is not drawn */
void hg_get_block(int x1, int y1, int x2, int y2, unsigned char *buffer);
int hg_block_size(int x1, int y1, int x2, int y2); /* bytes to allocate: one spare row and column */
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

/* Enlargement modes of the hg_bigputs calls. */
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

/* ---- Graphics primitives ------------------------------------------------- */

/* Colours are palette indexes (the low byte of the int is drawn); a bevel
 * colour word has the light colour in its low byte, the dark in its high.
 *
 * Page primitives take page coordinates and do not clip to the page (the
 * ellipses and the filled circle do); window primitives (hg_w...) take
 * coordinates relative to the viewport and clip to it. Nothing is ever
 * written outside the mapped frame buffer. */
void hg_pixel(int x, int y, int colour);
void hg_hline(int x, int y, int length, int colour); /* length pixels; none if length <= 0 */
void hg_vline(int x, int y, int length, int colour); /* length + 1 pixels; none if length < 0 */
void hg_line(int x1, int y1, int x2, int y2, int colour); /* both ends included */
void hg_rect(int x1, int y1, int x2, int y2, int colour);
void hg_fill_rect(int x, int y, int w, int h, int colour); /* (w + 1) x (h + 1) pixels */
void hg_fill_box(int x1, int y1, int x2, int y2, int colour);  /* between and on the corners */
void hg_fill_area(int x1, int y1, int x2, int y2, int colour); /* the same pixels */
void hg_edges_top_left(int x1, int y1, int x2, int y2, int colour);
void hg_edges_bottom_right(int x1, int y1, int x2, int y2, int colour);
/* Filled, then the right and bottom edges in the low byte of bevel_colours
 * and the top and left edges in the high byte. */
void hg_panel(int x1, int y1, int x2, int y2, int fill, int bevel_colours);
/* kind 0: flat frame in the light colour; 1: raised, depth rings; 2: raised
 * frame with a sunken ring at inset depth. Other kinds draw nothing. */
void hg_bevel_box(int kind, int x1, int y1, int x2, int y2, int depth, int fill,
                  int bevel_colours);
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
void hg_wait_retrace(void);  /* returns at the start of a vertical retrace */
void hg_set_palette(const uint8_t *palette);  /* at the next retrace */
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
void hg_palette_scale(const uint8_t *source, uint8_t *destination, int red_percent,
                      int green_percent, int blue_percent);
/* 0 read (a short file fills what it has), 1 the file did not open. */
int hg_load_palette(const char *filename, uint8_t *palette);       /* 768 bytes at the start */
int hg_load_palette6(const char *filename, uint8_t *palette);      /* after a 6-byte header */
int hg_load_palette_tail(const char *filename, uint8_t *palette);  /* last 768, 8-bit */


/* ---- Windows and message boxes ------------------------------------------- */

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
uint16_t hg_compose_code(void); /* the syllable in progress; 0 when none */
void hg_compose_backspace(void); /* takes back the last key */
void hg_compose_restart(void);
void hg_compose_reset(void); /* drops the syllable and the carried keys */

/* Hanja readings. The row of the reading table for a syllable code, or -1
 * when no Hanja is read so; and the syllable a Hanja code is read as. */
int hg_find_reading(uint16_t code);
uint16_t hg_hanja_reading(uint16_t code);

#ifdef __cplusplus
}
#endif

#endif /* HGL_HGL_H */
