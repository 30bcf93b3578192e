// The displayed picture as the front-ends keep it: a copy of what the card
// shows, which rows of it changed since they last showed it, and its
// conversion to 32-bit pixels through a table of the DAC.
//
// A front-end takes the picture when it may show a frame. While nothing in
// view changes, a take finds nothing to do, so a program waiting for a key
// costs a compare of the rows in view; when a few rows change, only those
// are converted and sent.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "pc/pc.h"

namespace pc {

// Where a front-end wants the channels of its 32-bit pixels.
struct PixelLayout {
    int red_shift, green_shift, blue_shift;
    uint32_t opaque;  // the alpha bits, or 0 where there are none
};

class Picture {
public:
    // Takes what the machine shows now: the pixels in view in a graphics
    // mode, the 80 x 25 text screen in text mode (font as load_text_font
    // gives it). True when anything differs from what was taken last, or
    // nothing has been taken since the start or forget().
    bool take(Machine &machine, const std::vector<uint8_t> &font);
    // The picture shown is lost (a window uncovered): everything counts as changed.
    void forget() { taken_ = false, all_ = true; }

    int width() const { return width_; }
    int height() const { return height_; }
    bool is_text() const { return kind_ == Kind::Text; }
    // The rows changed since the last convert(), [first, end); none when equal.
    int first_changed() const { return all_ ? 0 : first_; }
    int end_changed() const { return all_ ? height_ : end_; }
    bool has_changes() const { return first_changed() < end_changed(); }

    // Converts the changed rows into out, width() x height() pixels, and
    // forgets the changes. out keeps the unchanged rows from before.
    void convert(std::vector<uint32_t> &out, const PixelLayout &layout);

private:
    enum class Kind : uint8_t { Indexed, Direct16, Text };
    void change_rows(int first, int end);
    void change_all() { all_ = true; }
    void clear_changes() { all_ = false, first_ = end_ = 0; }

    bool taken_ = false;
    Kind kind_ = Kind::Text;
    int width_ = 0, height_ = 0;
    int bytes_ = 0;  // a pixel's bytes: 1, 2, or 3 (text, RGB)
    std::vector<uint8_t> pixels_;
    // Of each row, the pixels that lie inside video memory; past its end
    // the card shows black.
    std::vector<int> shown_;
    uint8_t dac_[768] = {};
    size_t console_ = 0;  // the console's length the text screen was made from
    bool all_ = true;
    int first_ = 0, end_ = 0;
    // The table of the last conversion, and the layout it was made for.
    uint32_t table_[256] = {};
    PixelLayout table_layout_{-1, -1, -1, 0};
};

}  // namespace pc
