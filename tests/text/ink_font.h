// Fonts for the text and window tests, installed as memory sets of both
// sizes (Hangul and Latin; Hanja and symbols stay blank):
//   Solid:  every glyph all ink, so a text is a bar of its foreground
//           colour whose ends show where each cell went.
//   Hashed: every glyph a different scatter of bits, so that a cell drawn
//           from the wrong glyph, with the wrong attribute or in the wrong
//           colours shows in the bytes.
#pragma once

#include <cstdint>
#include <vector>

#include "hgl/core/fonts.h"

namespace test {

class InkFont {
public:
    enum Kind { Solid, Hashed };

    explicit InkFont(Kind kind) {
        uint32_t seed = 0x9E3779B9u;
        for (int s = 0; s < 2; ++s) {
            const int size = s ? 24 : 16;
            for (int k = 0; k < 2; ++k) {
                auto &v = sets_[s][k];
                v.resize(hgl::layout_of(k ? hgl::LATIN : hgl::HANGUL, size).bytes());
                for (auto &b : v) {
                    seed = seed * 1664525u + 1013904223u;
                    // Sparse, so that composed syllables do not saturate.
                    b = kind == Solid ? 0xFF : uint8_t((seed >> 24) & (seed >> 16));
                }
            }
            hgl::set_memory_fonts(size, sets_[s][0].data(), sets_[s][1].data());
        }
    }
    ~InkFont() { hgl::font_store = hgl::FontStore{}; }
    InkFont(const InkFont &) = delete;
    InkFont &operator=(const InkFont &) = delete;

private:
    std::vector<uint8_t> sets_[2][2];  // [16, 24][Hangul, Latin]
};

}  // namespace test
