// A QR code drawn as squares of ink (libqrencode), so that a phone opens
// the exercise's page from the paper.
#pragma once

#include <cairo.h>

namespace pdf {

// Draws the code of text with its top left corner at (x, y), size points
// square, its quiet border included. False when text cannot be encoded.
bool draw_qr(cairo_t* cr, const char* text, double x, double y, double size);

}  // namespace pdf
