// The page's side of «Marcas exactas» (exact_marks.js): the picture that
// calculo --picture --marks exactas draws of a view. The page calls it in
// a second copy of the program, whose PC is its own: drawing it resets
// that PC, and the student's program keeps its screen.
#include <emscripten.h>

#include <cstdint>

#include "app/commands/view_picture.h"

// view: 0 the function, 1 the derivative, 2 both; returns the picture's
// 640 × 480 colour indices, or null for any other view or a scale out of
// the program's range.
extern "C" EMSCRIPTEN_KEEPALIVE const std::uint8_t* page_exact_marks_picture(int view, float a, float b, float c,
                                                                             float d, float e, float f, int scale) {
  if (view < 0 || view > 2 || scale < 1 || scale > 32767) return nullptr;
  int height = 0;
  return calculo::draw_view_picture(static_cast<calculo::PictureView>(view), {a, b, c, d, e, f},
                                    static_cast<std::int16_t>(scale), false, &height, calculo::Marks::exact);
}
