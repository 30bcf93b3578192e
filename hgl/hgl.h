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

/* ---- Font store ---------------------------------------------------------- */

/* ---- Start-up and shutdown ----------------------------------------------- */

/* ---- Johab text ---------------------------------------------------------- */

/* ---- Mode set-up, pages and virtual screen -------------------------------- */

/* ---- Drawing backends and blocks ----------------------------------------- */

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
