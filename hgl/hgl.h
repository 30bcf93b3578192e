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

/* ---- Text output --------------------------------------------------------- */

/* ---- Graphics primitives ------------------------------------------------- */

/* ---- Palette ------------------------------------------------------------- */

/* ---- Windows and message boxes ------------------------------------------- */

/* ---- Keyboard and Hangul input ------------------------------------------- */

#ifdef __cplusplus
}
#endif

#endif /* HGL_HGL_H */
