// Font files and the font store.
//
// The eight files are headerless runs of glyphs. A glyph is one bit per
// pixel, 1 = ink, rows top to bottom, each row whole bytes, most
// significant bit leftmost (12-pixel rows: pixels 8..11 in bits 7..4 of the
// second byte).
//
//   file           offset   size    meaning
//   HMJ.FNT             0   5120    initials: 8 variants x 20 glyphs of 32 bytes
//                    5120   2816    medials:  4 variants x 22 glyphs
//                    7936   3584    finals:   4 variants x 28 glyphs
//   EMJ.FNT             0   4096    Latin: glyph n is byte value n, 8 x 16, 16 bytes
//   IHANJA.FNT          0 156416    4888 Hanja of 32 bytes, in Johab code order
//   GRAPHIC.FNT         0  37664    1177 symbols of 32 bytes, seven groups
//   HMJ24.FNT           0  11520    initials: 8 x 20 glyphs of 72 bytes
//                   11520   6336    medials:  4 x 22
//                   17856   8064    finals:   4 x 28
//   EGO24.FNT           0  12288    Latin: 12 x 24, 48 bytes (2 bytes a row)
//   IHANJA24.FNT        0 351936    4888 Hanja of 72 bytes
//   GRAPH24.FNT         0  84744    1177 symbols of 72 bytes
//
// Glyph 0 of every jamo variant is never drawn: jamo index 0 means "none".
//
// Each set is read with one read of its whole size into one block, so that
// a lookup is index arithmetic on a contiguous array. A short file is not
// an error; the block is zero-filled first, so whatever the file did not
// cover draws blank instead of whatever the heap held.
#include "hgl/core/fonts.h"

#include <cstdio>
#include <new>

#include "hgl/hgl.h"
#include "hgl/video/platform.h"

namespace hgl {

static_assert(layouts16[HANGUL].bytes() == 11520 && layouts24[HANGUL].bytes() == 25920);
static_assert(layouts16[LATIN].bytes() == 4096 && layouts24[LATIN].bytes() == 12288);
static_assert(layouts16[HANJA].bytes() == 156416 && layouts24[HANJA].bytes() == 351936);
static_assert(layouts16[SYMBOLS].bytes() == 37664 && layouts24[SYMBOLS].bytes() == 84744);
static_assert(medial_area_offset(16) == 5120 && final_area_offset(16) == 7936);
static_assert(medial_area_offset(24) == 11520 && final_area_offset(24) == 17856);

FontStore font_store;

namespace {

// The store's fields for one set of one size.
struct SetFields {
    std::unique_ptr<uint8_t[]> &block;
    const uint8_t **in_use;  // the set pointer, or the initial area of a Hangul set
};

SetFields fields_of(FontSet set, int size) {
    FontStore &s = font_store;
    const bool big = size == 24;
    switch (set) {
    case HANGUL:
        return {big ? s.hangul24_block : s.hangul16_block, big ? &s.hangul24_initial : &s.hangul16_initial};
    case LATIN: return {big ? s.latin24_block : s.latin16_block, big ? &s.latin24 : &s.latin16};
    case HANJA: return {big ? s.hanja24_block : s.hanja16_block, big ? &s.hanja24 : &s.hanja16};
    case SYMBOLS: break;
    }
    return {big ? s.symbol24_block : s.symbol16_block, big ? &s.symbol24 : &s.symbol16};
}

// A Hangul set's three areas always move together.
void point_hangul_at(int size, const uint8_t *set) {
    FontStore &s = font_store;
    const uint8_t *medial = set ? set + medial_area_offset(size) : nullptr;
    const uint8_t *final = set ? set + final_area_offset(size) : nullptr;
    if (size == 24) {
        s.hangul24_initial = set, s.hangul24_medial = medial, s.hangul24_final = final;
    } else {
        s.hangul16_initial = set, s.hangul16_medial = medial, s.hangul16_final = final;
    }
}

void point_set_at(FontSet set, int size, const uint8_t *where) {
    if (set == HANGUL)
        point_hangul_at(size, where);
    else
        *fields_of(set, size).in_use = where;
}

}  // namespace

int load_font_file(FontSet set, int size, const char *path) {
    const size_t bytes = layout_of(set, size).bytes();
    // The new block is taken before the old one goes, so that when memory
    // runs out the set in use stays whole and usable.
    std::unique_ptr<uint8_t[]> fresh(new (std::nothrow) uint8_t[bytes]());
    if (!fresh) return -1;

    SetFields f = fields_of(set, size);
    f.block = std::move(fresh);  // releases the old block, if the store owned one
    // Point at the new block even when the file is missing: the old block is
    // gone, and a zero block draws blank where a released one would not.
    point_set_at(set, size, f.block.get());

    std::FILE *file = open_file(path);
    if (!file) return -1;
    (void)std::fread(f.block.get(), 1, bytes, file);
    std::fclose(file);
    return 0;
}

void set_memory_fonts(int size, const uint8_t *hangul_set, const uint8_t *latin_set) {
    if (hangul_set) {
        fields_of(HANGUL, size).block.reset();
        point_hangul_at(size, hangul_set);
    }
    if (latin_set) {
        // A Latin block read from a file is owned like a Hangul one; the
        // caller's set replaces it and is never released by us.
        fields_of(LATIN, size).block.reset();
        point_set_at(LATIN, size, latin_set);
    }
}

void release_owned_fonts() {
    for (int size : {16, 24}) {
        for (FontSet set : {HANGUL, LATIN, HANJA, SYMBOLS}) {
            SetFields f = fields_of(set, size);
            if (!f.block) continue;
            f.block.reset();
            point_set_at(set, size, nullptr);
        }
    }
}

namespace {

// The load call, the same steps for both sizes. Stops at the first set that
// fails; the sets before it stay loaded.
int load_fonts(int size, const void *hangul, const void *latin, const char *hanja, const char *symbol) {
    if (font_store.hangul_from_file) {
        if (load_font_file(HANGUL, size, static_cast<const char *>(hangul)) != 0) return -1;
    } else {
        set_memory_fonts(size, static_cast<const uint8_t *>(hangul), nullptr);
    }
    if (font_store.latin_from_file) {
        if (load_font_file(LATIN, size, static_cast<const char *>(latin)) != 0) return -1;
    } else {
        set_memory_fonts(size, nullptr, static_cast<const uint8_t *>(latin));
    }
    if (hanja && load_font_file(HANJA, size, hanja) != 0) return -1;
    if (symbol && load_font_file(SYMBOLS, size, symbol) != 0) return -1;
    return 0;
}

}  // namespace

}  // namespace hgl

extern "C" {

void hg_use_font_files(void) { hgl::font_store.hangul_from_file = hgl::font_store.latin_from_file = 1; }
void hg_use_font_memory(void) { hgl::font_store.hangul_from_file = hgl::font_store.latin_from_file = 0; }
void hg_hangul_font_from_file(void) { hgl::font_store.hangul_from_file = 1; }
void hg_hangul_font_from_memory(void) { hgl::font_store.hangul_from_file = 0; }
void hg_latin_font_from_file(void) { hgl::font_store.latin_from_file = 1; }
void hg_latin_font_from_memory(void) { hgl::font_store.latin_from_file = 0; }

int hg_load_fonts16(const void *hangul, const void *latin, const char *hanja, const char *symbol) {
    return hgl::load_fonts(16, hangul, latin, hanja, symbol);
}

int hg_load_fonts24(const void *hangul, const void *latin, const char *hanja, const char *symbol) {
    return hgl::load_fonts(24, hangul, latin, hanja, symbol);
}

void hg_set_memory_fonts16(const void *hangul_set, const void *latin_set) {
    hgl::set_memory_fonts(16, static_cast<const uint8_t *>(hangul_set),
                          static_cast<const uint8_t *>(latin_set));
}

void hg_set_memory_fonts24(const void *hangul_set, const void *latin_set) {
    hgl::set_memory_fonts(24, static_cast<const uint8_t *>(hangul_set),
                          static_cast<const uint8_t *>(latin_set));
}

}  // extern "C"
