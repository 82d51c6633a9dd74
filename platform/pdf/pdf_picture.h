// A picture of the program on paper: its pixels as one-bit masks, one for
// each colour (the paper left unprinted, so that a grid can lie under the
// curves, and cheap to compress), scaled without smoothing, framed, with
// tick marks and numbers on both axes and, if asked, a light grid.
#pragma once

#include <cairo.h>

#include "platform/pdf/handout_document.h"

namespace pdf {

struct PictureStyle {
  double font_size;  // of the numbers on the axes
  bool grid;
};

// The width the numbers of the Y axis take at the left of a picture.
double numbers_width(cairo_t* cr, const platform::HandoutAxes& axes, double picture_width, const PictureStyle& style);

// Draws the picture with its left edge at x (the numbers of the Y axis go
// left of it, within numbers_width) and its top at y, width wide; returns
// the height used, the numbers under it included. False in *drawn when
// cairo could not make the masks.
double picture_with_axes(cairo_t* cr, const platform::HandoutPicture& picture, const platform::HandoutAxes& axes,
                         double x, double y, double width, const PictureStyle& style);

// The step between two numbers on an axis: the smallest of 1, 2 or 5 times
// a power of ten whose ticks stand at least 24 pixels apart, and at least
// gap points on paper (pixel_size points a pixel).
double tick_step(double scale, double pixel_size, double gap);

}  // namespace pdf
