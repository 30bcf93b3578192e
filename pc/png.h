// PNG files of the virtual PC: screenshots, and pictures for tests and tools.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace pc {

// 8-bit RGB, width x height x 3 bytes, rows top to bottom.
bool write_png(const std::string &path, int width, int height, const uint8_t *rgb);

// Reads a PNG of any kind into rgb as 8-bit RGB (alpha over black).
bool read_png(const std::string &path, int *width, int *height, std::vector<uint8_t> *rgb);

}  // namespace pc
