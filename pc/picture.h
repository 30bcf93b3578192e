// Whether the displayed picture has changed, for the front-ends that show
// it: they build and send a picture only when it has.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "pc/pc.h"

namespace pc {

// What the picture is made of: the mode and where it starts, the video
// memory in view (up to 2 bytes a pixel), the DAC, the console. While none
// of it changes the picture stays the same, so a program waiting for a key
// costs next to nothing.
class PictureWatch {
public:
    // True when the picture differs from the one seen last, or none has
    // been seen since the start or forget(); it is then the one seen.
    bool changed(Machine &machine);
    // The picture shown is lost (a window uncovered): the next look sees a change.
    void forget() { seen_ = false; }

private:
    bool seen_ = false;
    Display display_{};
    std::vector<uint8_t> vram_;
    uint8_t dac_[768] = {};
    size_t console_ = 0;
};

}  // namespace pc
