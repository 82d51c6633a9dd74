// The text screen as Unicode text: what a person reads on it, row by row.
#pragma once

#include <string>

namespace platform {

// The 25 rows of 80 characters, each followed by a line feed; a cell never
// written (character 0) reads as a blank.
std::string screen_text();

}  // namespace platform
