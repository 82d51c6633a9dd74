// A view drawn by the program's own code on a PC of its own, with no
// display and no key: the picture of --picture and of a worksheet, and
// the page's «Marcas exactas».
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "app/commands/command_line.h"

namespace calculo {

struct ExactMarks;  // app/commands/exact_marks.h

// The curves of one view of one polynomial, kept to draw its pictures with
// other marks without drawing the view again: each pixel as its offset
// (times 32) and colour, while there are few enough.
struct DrawnCurves {
  bool kept = false;
  std::vector<std::uint32_t> pixels;
};

// Draws the view on the PC (with the readout left out for print, and for
// exact marks and pictures without marks), as --picture does; returns its
// colour indices, kScreenWidth a row, *height rows, which stay until the
// next drawing, or nullptr after one line on standard error when graphics
// mode cannot be entered. With exact marks, *exact (when given) says where
// their labels went, and decimal_comma writes them with a decimal comma.
// With curves (exact marks and none), the view's curves are taken from
// there when kept, and kept there otherwise.
const std::uint8_t* draw_view_picture(PictureView view, const std::array<float, 6>& coefficients, std::int16_t scale,
                                      bool print, int* height, Marks marks = Marks::program,
                                      ExactMarks* exact = nullptr, DrawnCurves* curves = nullptr,
                                      bool decimal_comma = false);

// Which pixels of the last picture drawn belong to the glyphs of its texts
// (kScreenWidth a row): what line patterns leave as they are.
const std::vector<bool>& last_picture_glyphs();

}  // namespace calculo
