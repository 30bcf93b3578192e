// The 80 x 25 text screen that the console output leaves, for front-ends to
// show (the window in text mode, a headless shot taken in text mode).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "pc/pc.h"

namespace pc {

constexpr int TEXT_COLUMNS = 80, TEXT_ROWS = 25;
constexpr int TEXT_WIDTH = TEXT_COLUMNS * 8, TEXT_HEIGHT = TEXT_ROWS * 16;

// The 8 x 16 code page 437 font of the machine's drive (256 glyphs of 16
// bytes), empty when the drive has none.
std::vector<uint8_t> load_text_font(const Machine &machine);

// The last 25 lines of the console as a TEXT_WIDTH x TEXT_HEIGHT RGB
// picture, light grey on black; all black without a font.
std::string text_screen_rgb(const std::string &console, const std::vector<uint8_t> &font);

// What the screen shows now, RGB: the displayed picture in a graphics mode,
// the text screen in text mode.
std::string screen_rgb(const Machine &machine, const std::vector<uint8_t> &font, int *width, int *height);

}  // namespace pc
