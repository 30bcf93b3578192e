#include "pc/picture.h"

#include <algorithm>
#include <cstring>

namespace pc {

bool PictureWatch::changed(Machine &machine) {
    Display d = machine.display();
    size_t span = d.graphics ? size_t(d.start_y + d.height + 1) * size_t(d.line_length) * 2 : 0;
    span = std::min(span, machine.vram_size());
    const Display &e = display_;
    bool same = seen_ && d.graphics == e.graphics && d.width == e.width && d.height == e.height &&
                d.line_length == e.line_length && d.start_x == e.start_x &&
                d.start_y == e.start_y && span == vram_.size() &&
                // In text mode nothing is in view, and an empty copy has no data.
                (span == 0 || std::memcmp(machine.vram(), vram_.data(), span) == 0) &&
                std::memcmp(machine.dac(), dac_, sizeof dac_) == 0 &&
                machine.console().size() == console_;
    if (same) return false;
    seen_ = true;
    display_ = d;
    vram_.assign(machine.vram(), machine.vram() + span);
    std::memcpy(dac_, machine.dac(), sizeof dac_);
    console_ = machine.console().size();
    return true;
}

}  // namespace pc
