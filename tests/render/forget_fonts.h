// Font fixtures install sets that they own; this takes them out of the
// store again, so that no later test reads a set that is gone.
#pragma once

#include "hgl/core/fonts.h"

inline void forget_fixture_fonts() {
    using hgl::font_store;
    font_store.hangul16_initial = font_store.hangul16_medial = font_store.hangul16_final = nullptr;
    font_store.hangul24_initial = font_store.hangul24_medial = font_store.hangul24_final = nullptr;
    font_store.latin16 = font_store.latin24 = nullptr;
    font_store.hanja16 = font_store.hanja24 = nullptr;
    font_store.symbol16 = font_store.symbol24 = nullptr;
}
