// Writes a picture of colour indices as a palette PNG in the PC colours.
#pragma once

#include <cstdint>
#include <string>

namespace platform {

// Returns false and says why in *error when the file cannot be written.
bool write_png(const char* path, const std::uint8_t* indices, int width, int height,
               std::string* error);

}  // namespace platform
