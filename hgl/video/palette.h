// The VGA palette (DAC): the ports it is reached through, and the three
// palette file layouts the loaders read.
//
// A palette is 768 bytes, entry i at 3i, 3i + 1, 3i + 2 = red, green, blue,
// each a 6-bit DAC value (0..63; the DAC keeps only the low 6 bits).
//
// Palette files. Nothing outside the 768 bytes named here is read or checked.
//
//   layout         loader                 offset          size  meaning
//   -------------  ---------------------  --------------  ----  ------------------------------
//   raw            hg_load_palette        0 from start     768  r, g, b triples, 6-bit values
//   6-byte header  hg_load_palette6       6 from start     768  r, g, b triples, 6-bit values
//                                         (bytes 0..5: a header, skipped)
//   8-bit tail     hg_load_palette_tail   768 before end   768  r, g, b triples, 8-bit values,
//                                                               each shifted right by 2 on reading
//
// A file shorter than its layout fills as many bytes of the palette as it
// has, from the first; the rest of the caller's buffer stays as it was. A
// tail file shorter than 768 bytes is read from its start.
#pragma once

#include <cstdint>
#include <cstdio>

namespace hgl {

constexpr int PALETTE_ENTRIES = 256;
constexpr int PALETTE_BYTES = 3 * PALETTE_ENTRIES;

// VGA DAC and status ports.
//   3C7h  write       read index: the next reads of 3C9h start at this entry
//   3C8h  write       write index: the next writes of 3C9h start at this entry
//   3C9h  read/write  data: red, green, blue of the entry at the index, in
//                     that order; after blue the index moves to the next entry
//   3DAh  read        input status 1: bit 0 display blanked (any retrace),
//                     bit 3 vertical retrace
constexpr uint16_t DAC_READ_INDEX = 0x3C7;
constexpr uint16_t DAC_WRITE_INDEX = 0x3C8;
constexpr uint16_t DAC_DATA = 0x3C9;
constexpr uint16_t INPUT_STATUS_1 = 0x3DA;
constexpr uint8_t STATUS_BLANKED = 0x01;
constexpr uint8_t STATUS_VERTICAL_RETRACE = 0x08;

// How long a retrace wait polls before it takes the retrace as never
// coming. A frame is some 14 000 polls where a port read costs a
// microsecond (an ISA card, the virtual PC) and a few hundred thousand in
// an emulator that runs port reads at full speed; this is ten times that.
constexpr long RETRACE_POLL_LIMIT = 1L << 22;

struct PaletteFileLayout {
    long offset;     // from the start, or (negative) from the end
    int whence;      // SEEK_SET or SEEK_END
    bool eight_bit;  // components 0..255, brought down to 0..63
};

constexpr PaletteFileLayout PALETTE_RAW = {0, SEEK_SET, false};
constexpr PaletteFileLayout PALETTE_HEADER6 = {6, SEEK_SET, false};
constexpr PaletteFileLayout PALETTE_TAIL8 = {-PALETTE_BYTES, SEEK_END, true};

// 0 read (perhaps only partly), 1 the file did not open (palette untouched).
int load_palette_file(const char *dos_path, uint8_t *palette, const PaletteFileLayout &layout);

}  // namespace hgl
