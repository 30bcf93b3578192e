// The font store: where the eight glyph sets lie and which of them the
// library owns.
//
// For each size there are four sets: Hangul partial glyphs, Latin, Hanja
// and symbols. A set either sits in a block the store read from a file and
// owns, or (Hangul and Latin only) in memory the caller keeps alive. The
// glyph code reads the "in use" pointers directly and never asks whose
// memory it is; a set that was never installed reads as null and draws
// blank.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

namespace hgl {

enum FontSet { HANGUL, LATIN, HANJA, SYMBOLS };

// The layout of one set: a plain run of glyphs of one kind, no header.
struct SetLayout {
    int glyph_bytes;
    int glyphs;
    constexpr size_t bytes() const { return size_t(glyph_bytes) * size_t(glyphs); }
};

// clang-format off
// Indexed by FontSet.
//                                            glyph bytes  glyphs    file bytes
inline constexpr SetLayout layouts16[4] = {{32, 360},     //  11520  HMJ.FNT
                                           {16, 256},     //   4096  EMJ.FNT
                                           {32, 4888},    // 156416  IHANJA.FNT
                                           {32, 1177}};   //  37664  GRAPHIC.FNT
inline constexpr SetLayout layouts24[4] = {{72, 360},     //  25920  HMJ24.FNT
                                           {48, 256},     //  12288  EGO24.FNT
                                           {72, 4888},    // 351936  IHANJA24.FNT
                                           {72, 1177}};   //  84744  GRAPH24.FNT
// clang-format on

constexpr const SetLayout &layout_of(FontSet set, int size) {
    return size == 24 ? layouts24[set] : layouts16[set];
}

// The three areas of a Hangul set: 8 x 20 initials, 4 x 22 medials, 4 x 28
// finals, each area a run of variants, each variant a run of glyphs by jamo
// index.
constexpr int INITIAL_VARIANTS = 8, INITIAL_SLOTS = 20;
constexpr int MEDIAL_VARIANTS = 4, MEDIAL_SLOTS = 22;
constexpr int FINAL_VARIANTS = 4, FINAL_SLOTS = 28;

constexpr size_t medial_area_offset(int size) {
    return size_t(INITIAL_VARIANTS * INITIAL_SLOTS) * size_t(layout_of(HANGUL, size).glyph_bytes);
}
constexpr size_t final_area_offset(int size) {
    return medial_area_offset(size) +
           size_t(MEDIAL_VARIANTS * MEDIAL_SLOTS) * size_t(layout_of(HANGUL, size).glyph_bytes);
}

struct FontStore {
    // Source switches, shared by both sizes: 1 = the Hangul (Latin) argument
    // of a load call is a file path, 0 = a set already in memory.
    int hangul_from_file = 0;
    int latin_from_file = 0;

    // Blocks read from files, owned by the store; null when the set came
    // from the caller or was never loaded. Releasing one clears it.
    std::unique_ptr<uint8_t[]> hangul16_block, latin16_block, hanja16_block, symbol16_block;
    std::unique_ptr<uint8_t[]> hangul24_block, latin24_block, hanja24_block, symbol24_block;

    // The sets in use, inside a block above or inside the caller's memory.
    // The three areas of one size always point into one Hangul set.
    const uint8_t *hangul16_initial = nullptr, *hangul16_medial = nullptr, *hangul16_final = nullptr;
    const uint8_t *hangul24_initial = nullptr, *hangul24_medial = nullptr, *hangul24_final = nullptr;
    const uint8_t *latin16 = nullptr, *latin24 = nullptr;
    const uint8_t *hanja16 = nullptr, *hanja24 = nullptr;
    const uint8_t *symbol16 = nullptr, *symbol24 = nullptr;
};

extern FontStore font_store;

// Read one set of one size (16 or 24) from a file into a fresh block.
// 0, or -1 when the file cannot be opened or no block could be allocated.
int load_font_file(FontSet set, int size, const char *path);

// Install caller-owned sets of one size; null leaves that set as it is.
void set_memory_fonts(int size, const uint8_t *hangul_set, const uint8_t *latin_set);

// Shutdown: release every block the store owns and forget the sets in
// them. Sets the caller supplied stay installed; the caller owns them.
void release_owned_fonts();

}  // namespace hgl
