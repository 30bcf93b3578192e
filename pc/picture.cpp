/*
 * Compares what the machine displays with a private copy and turns the rows that differ into
 * 32-bit pixels. take() fills pixels_, shown_ and dac_ and marks changes, as one row range or
 * through all_; convert() works from those copies alone, so a take has to come first. Marks add up
 * over several takes until a convert clears them. Pixels are kept in the card's own format, so a
 * change of the DAC needs a new conversion but no new copy of video memory.
 */
#include "pc/picture.h"

#include <algorithm>
#include <cstring>

#include "pc/textscreen.h"

namespace pc {

namespace {

// A DAC or 5/6-bit component as the card puts it out, scaled to 8 bits.
constexpr uint32_t to8(unsigned v, unsigned max) { return (v * 255 + max / 2) / max; }

// The components must already be 8-bit: nothing is masked, so a larger value would spill into the
// next channel. With shifts 16, 8, 0 and opaque 0xFF000000, red alone gives 0xFFFF0000.
uint32_t pixel(const PixelLayout &l, uint32_t r, uint32_t g, uint32_t b) {
    return l.opaque | r << l.red_shift | g << l.green_shift | b << l.blue_shift;
}

}  // namespace

void Picture::change_rows(int first, int end) {
    // An empty range is replaced, not merged: clear_changes() leaves 0, 0, and a minimum with that
    // would stretch every range up to row 0. Rows 10 and 20 merge to [10, 21), so the rows between
    // are converted too.
    if (first_ >= end_) {
        first_ = first, end_ = end;
    } else {
        first_ = std::min(first_, first), end_ = std::max(end_, end);
    }
}

bool Picture::take(Machine &machine, const std::vector<uint8_t> &font) {
    const Display d = machine.display();
    const bool direct = d.graphics && d.bits_per_pixel == 16;
    // Anything but 8 and 16 bits a pixel the card cannot show: the text screen stays.
    const Kind kind = d.graphics && d.bits_per_pixel == 8 ? Kind::Indexed
                      : direct                            ? Kind::Direct16
                                                          : Kind::Text;
    const int bytes = kind == Kind::Indexed ? 1 : kind == Kind::Direct16 ? 2 : 3;
    // A negative size would become huge in the size_t products below, so it counts as 0.
    const int w = kind == Kind::Text ? TEXT_WIDTH : std::max(d.width, 0);
    const int h = kind == Kind::Text ? TEXT_HEIGHT : std::max(d.height, 0);
    const size_t row_bytes = size_t(w) * size_t(bytes);
    bool changed = !taken_ || kind != kind_ || w != width_ || h != height_;
    if (changed) {
        kind_ = kind, width_ = w, height_ = h, bytes_ = bytes;
        pixels_.assign(row_bytes * size_t(h), 0);
        shown_.assign(size_t(h), w);
        // No console has this length, so a switch to text mode redraws the screen even if nothing
        // was written meanwhile.
        console_ = size_t(-1);
        change_all();
    }
    taken_ = true;

    if (kind == Kind::Text) {
        // The length is enough to notice new output, because the console keeps everything written
        // to it.
        if (machine.console().size() != console_) {
            console_ = machine.console().size();
            std::string rgb = text_screen_rgb(machine.console(), font);
            std::memcpy(pixels_.data(), rgb.data(), std::min(rgb.size(), pixels_.size()));
            change_all();
            changed = true;
        }
        return changed;
    }

    const uint8_t *vram = machine.vram();
    const size_t size = machine.vram_size();
    for (int y = 0; y < h; ++y) {
        size_t at =
            ((size_t(d.start_y) + size_t(y)) * size_t(d.line_length) + size_t(d.start_x)) * size_t(bytes);
        // The test against size comes first because the unsigned subtraction would wrap. A row cut
        // by the end of memory keeps whole pixels: 5 bytes left at 2 bytes a pixel give n = 4.
        size_t n = at >= size ? 0 : std::min(row_bytes, (size - at) / size_t(bytes) * size_t(bytes));
        uint8_t *row = &pixels_[size_t(y) * row_bytes];
        int shown = int(n / size_t(bytes));
        // The count is compared as well, since a row can lose or gain visible pixels while the
        // bytes still in view match.
        if (shown != shown_[size_t(y)] || (n && std::memcmp(row, vram + at, n) != 0)) {
            std::memcpy(row, vram + at, n);
            shown_[size_t(y)] = shown;
            change_rows(y, y + 1);
            changed = true;
        }
    }
    // The index bytes stay the same when the DAC changes, so the row compare above cannot see it.
    if (kind == Kind::Indexed && std::memcmp(dac_, machine.dac(), sizeof dac_) != 0) {
        std::memcpy(dac_, machine.dac(), sizeof dac_);
        change_all();
        changed = true;
    }
    return changed;
}

void Picture::convert(std::vector<uint32_t> &out, const PixelLayout &layout) {
    const size_t w = size_t(width_);
    if (out.size() != w * size_t(height_)) {
        out.assign(w * size_t(height_), 0);
        change_all();
    }
    // The table's initial shifts of -1 match no usable layout, so the first conversion gets here.
    if (std::memcmp(&layout, &table_layout_, sizeof layout) != 0) {
        table_layout_ = layout;
        change_all();
    }
    const int first = first_changed(), end = end_changed();
    const uint32_t black = pixel(layout, 0, 0, 0);
    // The table depends on the DAC and the layout, and a change of either sets all_; a partial
    // conversion can therefore reuse it.
    if (kind_ == Kind::Indexed && all_)
        for (int i = 0; i < 256; ++i)
            table_[i] =
                pixel(layout, to8(dac_[3 * i], 63), to8(dac_[3 * i + 1], 63), to8(dac_[3 * i + 2], 63));
    for (int y = first; y < end; ++y) {
        const uint8_t *in = &pixels_[size_t(y) * w * size_t(bytes_)];
        uint32_t *o = &out[size_t(y) * w];
        const size_t shown = size_t(shown_[size_t(y)]);
        switch (kind_) {
        case Kind::Indexed:
            for (size_t x = 0; x < shown; ++x) o[x] = table_[in[x]];
            break;
        case Kind::Direct16:
            for (size_t x = 0; x < shown; ++x) {
                // Red has 5 bits, green 6 and blue 5, low byte first: 0xF800 splits into 31, 0, 0
                // and comes out as 255, 0, 0.
                unsigned p = in[2 * x] | in[2 * x + 1] << 8;
                o[x] = pixel(layout, to8(p >> 11, 31), to8(p >> 5 & 63, 63), to8(p & 31, 31));
            }
            break;
        case Kind::Text:
            for (size_t x = 0; x < shown; ++x) o[x] = pixel(layout, in[3 * x], in[3 * x + 1], in[3 * x + 2]);
            break;
        }
        std::fill(o + shown, o + w, black);
    }
    clear_changes();
}

}  // namespace pc
