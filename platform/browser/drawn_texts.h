// The texts written on the graphics screen, as lines a person reads: the
// page's text copy of a drawing.
#pragma once

#include <string>

namespace platform {

// Each run of characters written side by side (outtextxy's glyphs, one
// blank apart at most) as a line, top to bottom, then left to right; the
// console's characters over the graphics (the readouts) are left out.
std::string drawn_text_lines();

}  // namespace platform
