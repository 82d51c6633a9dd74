// Pictures for paper: the PC colours exchanged for colours that print well
// on white, and written as a palette PNG.
#pragma once

#include <cstdint>
#include <string>

#include "platform/pc/model.h"

namespace calculo {

// Index by index: black, the background, becomes white; white, the curves
// and the readout, black; the pale colours (yellow, light cyan, light
// green, light grey) dark ones. Every two PC colours stay two colours.
extern const platform::Rgb kPrintPalette[16];

// Returns false and says why in *error when the file cannot be written.
bool write_print_png(const char* path, const std::uint8_t* indices, int width, int height, std::string* error);

}  // namespace calculo
