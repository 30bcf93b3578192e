// Hanja readings: which Hanja are read as which Hangul syllable.
//
// The Hanja of the Johab Hanja area are in dictionary order of their
// readings, so one reading owns a run of consecutive Hanja indexes. A row
// gives the reading, the length of its run and where the run starts; the
// rows are sorted by reading code and their runs cover 0..4887 in order.
#pragma once

#include <cstdint>

namespace hgl {

struct ReadingRow {
    uint16_t reading;  // Johab code of a Hangul syllable
    uint16_t count;
    uint16_t first;  // Hanja index of the first Hanja read so
};

inline constexpr int READING_ROWS = 473;

extern const ReadingRow reading_table[READING_ROWS];

}  // namespace hgl
