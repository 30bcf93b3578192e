// Palette: the DAC through its ports, fades paced by the vertical retrace,
// palettes derived in memory, and the file loaders.
//
// Every DAC operation writes its index and then all of its data with
// nothing in between: the index is global hardware state.
#include "hgl/video/palette.h"

#include "hgl/hgl.h"
#include "hgl/video/platform.h"

namespace hgl {

namespace {

void write_whole_palette(const uint8_t *palette) {
    port_out(DAC_WRITE_INDEX, 0);
    for (int i = 0; i < PALETTE_BYTES; ++i) port_out(DAC_DATA, palette[i]);
}

// Every entry the same colour, each entry addressed on its own.
void fill_palette(uint8_t value) {
    for (int i = 0; i < PALETTE_ENTRIES; ++i) {
        port_out(DAC_WRITE_INDEX, uint8_t(i));
        port_out(DAC_DATA, value);
        port_out(DAC_DATA, value);
        port_out(DAC_DATA, value);
    }
}

// One fade frame at percent % of the palette, shown from the next retrace.
void write_faded(const uint8_t *palette, int percent) {
    port_out(DAC_WRITE_INDEX, 0);
    for (int i = 0; i < PALETTE_BYTES; ++i) port_out(DAC_DATA, uint8_t(percent * palette[i] / 100));
    hg_wait_retrace();
}

uint8_t grey_of(const uint8_t *entry) {
    return uint8_t((30 * entry[0] + 59 * entry[1] + 11 * entry[2]) / 100);
}

}  // namespace

int load_palette_file(const char *dos_path, uint8_t *palette, const PaletteFileLayout &layout) {
    std::FILE *f = open_file(dos_path);
    if (!f) return 1;
    // A tail file shorter than a palette cannot be positioned before its
    // start; it is read from the first byte instead.
    if (std::fseek(f, layout.offset, layout.whence) != 0) std::rewind(f);
    size_t got = std::fread(palette, 1, PALETTE_BYTES, f);
    std::fclose(f);
    // Only what was read is converted: the rest is still the caller's.
    if (layout.eight_bit)
        for (size_t i = 0; i < got; ++i) palette[i] = uint8_t(palette[i] >> 2);
    return 0;
}

}  // namespace hgl

using namespace hgl;

extern "C" {

void hg_wait_retrace(void) {
    // First let any blanking in progress end, so that we return at the
    // start of a retrace, never in its middle. A status port that never
    // changes (no card behind it, or no host at all, where it reads 0xFF)
    // must not hold the program for ever: each phase gives up after more
    // polls than a frame takes even where port reads are cheapest, so a
    // retrace that does come is never missed.
    long polls = RETRACE_POLL_LIMIT;
    while ((port_in(INPUT_STATUS_1) & STATUS_BLANKED) && --polls > 0) {}
    polls = RETRACE_POLL_LIMIT;
    while (!(port_in(INPUT_STATUS_1) & STATUS_VERTICAL_RETRACE) && --polls > 0) {}
}

void hg_set_palette(const uint8_t *palette) {
    hg_wait_retrace();
    write_whole_palette(palette);
}

void hg_get_palette(uint8_t *palette) {
    port_out(DAC_READ_INDEX, 0);
    for (int i = 0; i < PALETTE_BYTES; ++i) palette[i] = port_in(DAC_DATA);
}

void hg_set_palette_entry(int index, int red, int green, int blue) {
    port_out(DAC_WRITE_INDEX, uint8_t(index));
    port_out(DAC_DATA, uint8_t(red));
    port_out(DAC_DATA, uint8_t(green));
    port_out(DAC_DATA, uint8_t(blue));
}

void hg_get_palette_entry(int index, uint8_t *red, uint8_t *green, uint8_t *blue) {
    port_out(DAC_READ_INDEX, uint8_t(index));
    *red = port_in(DAC_DATA);
    *green = port_in(DAC_DATA);
    *blue = port_in(DAC_DATA);
}

void hg_black_palette(void) { fill_palette(0); }

void hg_white_palette(void) { fill_palette(63); }

// Neither fade reaches its end value (99 % and 1 %): the caller sets the
// final palette itself.
void hg_fade_in(const uint8_t *palette) {
    for (int percent = 0; percent <= 99; ++percent) write_faded(palette, percent);
}

void hg_fade_out(const uint8_t *palette) {
    for (int percent = 100; percent >= 1; --percent) write_faded(palette, percent);
}

void hg_palette_step(uint8_t *current, const uint8_t *target) {
    for (int e = 0; e < PALETTE_BYTES; e += 3) {
        for (int c = e; c < e + 3; ++c)
            if (current[c] < target[c]) ++current[c];
        for (int c = e; c < e + 3; ++c)
            if (current[c] > target[c]) --current[c];
    }
}

void hg_palette_grey(const uint8_t *source, uint8_t *destination) {
    // Each destination byte is computed from the source entry as it stands
    // then: in place, green and blue see the red (and green) already greyed.
    for (int e = 0; e < PALETTE_BYTES; e += 3) {
        destination[e] = grey_of(source + e);
        destination[e + 1] = grey_of(source + e);
        destination[e + 2] = grey_of(source + e);
    }
}

void hg_palette_scale(const uint8_t *source, uint8_t *destination, int red, int green, int blue) {
    // In 64 bits: a component times any int percentage fits there, where
    // in an int it would overflow; the byte kept is the same either way.
    for (int e = 0; e < PALETTE_BYTES; e += 3) {
        destination[e] = uint8_t(int64_t(source[e]) * red / 100);
        destination[e + 1] = uint8_t(int64_t(source[e + 1]) * green / 100);
        destination[e + 2] = uint8_t(int64_t(source[e + 2]) * blue / 100);
    }
}

int hg_load_palette(const char *filename, uint8_t *palette) {
    return load_palette_file(filename, palette, PALETTE_RAW);
}

int hg_load_palette6(const char *filename, uint8_t *palette) {
    return load_palette_file(filename, palette, PALETTE_HEADER6);
}

int hg_load_palette_tail(const char *filename, uint8_t *palette) {
    return load_palette_file(filename, palette, PALETTE_TAIL8);
}

}  // extern "C"
