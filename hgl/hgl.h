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

/* ---- Start-up and shutdown ----------------------------------------------- */

/* Resolution indexes 0..9: 640x400, 640x480, 800x600, 1024x768, 1280x1024,
 * 320x200, 320x240, 400x300, 512x384, 640x350. Returns 0, or -1 (no VBE 2.0
 * controller), -3 (mode refused), -4 (no such mode), -5 (no mapping). */
int hg_init(int mode);
int hg_set_mode(int mode);
int hg_close(void); /* releases the owned fonts, back to text mode */

/* ---- Johab text ---------------------------------------------------------- */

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

/* ---- Graphics primitives ------------------------------------------------- */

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

#ifdef __cplusplus
}
#endif

#endif /* HGL_HGL_H */
