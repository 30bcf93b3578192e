// Specimen sheets of the font files of a drive folder.
#pragma once

#include <string>

namespace fontgen {

// Reads font16/ and font24/ under `drive` and writes the sheets into `out`.
void write_specimens(const std::string &drive, const std::string &out);

}  // namespace fontgen
