// calculo --picture: one view drawn by the program's own code on the PC,
// with no display and no key, written as a PNG.
#pragma once

#include <array>
#include <cstdint>

#include "app/commands/command_line.h"
#include "app/commands/exact_marks.h"

namespace calculo {

// Draws the view on the PC (with the readout left out for print, and for
// exact marks), as --picture does; returns its colour indices, kScreenWidth
// a row, *height rows, which stay until the next drawing, or nullptr after
// one line on standard error when graphics mode cannot be entered. With
// exact marks, *exact (when given) says where their labels went.
const std::uint8_t* draw_view_picture(PictureView view, const std::array<float, 6>& coefficients, std::int16_t scale,
                                      bool print, int* height, Marks marks = Marks::program,
                                      ExactMarks* exact = nullptr, bool decimal_comma = false);

// Returns the exit status: 0 written; 1 graphics mode could not be
// entered; 2 the file could not be written (and nothing is left of it).
int make_picture(const CommandLine& line);

}  // namespace calculo
