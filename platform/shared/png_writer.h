// Writes a picture of colour indices as a palette PNG, in the PC colours
// unless another palette is given.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include "platform/pc/model.h"

namespace platform {

// Writes the PNG into an open file, which stays open. Returns false and says
// why in *error when it cannot be written.
bool write_png(std::FILE* file, const std::uint8_t* indices, int width, int height, std::string* error,
               const Rgb (&palette)[16] = kPalette);

// The same, its rows asked for one at a time, top to bottom: row(y, context)
// gives row y's width indices, valid until the next call. A picture made as
// it is written never needs a whole copy in memory.
using PngRowSource = const std::uint8_t* (*)(int y, void* context);
bool write_png(std::FILE* file, PngRowSource row, void* context, int width, int height, std::string* error,
               const Rgb (&palette)[16] = kPalette);

}  // namespace platform
