// A view drawn by the program's own code on a PC of its own, with no
// display and no key: the picture of --picture and of a worksheet, and
// the page's «Marcas exactas».
#pragma once

#include <array>
#include <cstdint>

#include "app/commands/command_line.h"

namespace calculo {

struct ExactMarks;  // app/commands/exact_marks.h

// Draws the view on the PC (with the readout left out for print, and for
// exact marks), as --picture does; returns its colour indices, kScreenWidth
// a row, *height rows, which stay until the next drawing, or nullptr after
// one line on standard error when graphics mode cannot be entered. With
// exact marks, *exact (when given) says where their labels went.
const std::uint8_t* draw_view_picture(PictureView view, const std::array<float, 6>& coefficients, std::int16_t scale,
                                      bool print, int* height, Marks marks = Marks::program,
                                      ExactMarks* exact = nullptr);

}  // namespace calculo
