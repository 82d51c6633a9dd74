#include "platform/pdf/pdf_qr.h"

#include <qrencode.h>

namespace pdf {

namespace {

// The white border a reader needs around the code, in modules.
constexpr int kQuietModules = 4;

}  // namespace

bool draw_qr(cairo_t* cr, const char* text, double x, double y, double size) {
  QRcode* code = QRcode_encodeString8bit(text, 0, QR_ECLEVEL_M);
  if (!code) return false;
  const int width = code->width;
  const double module = size / (width + 2 * kQuietModules);
  cairo_save(cr);
  cairo_set_source_rgb(cr, 0, 0, 0);
  for (int row = 0; row < width; ++row) {
    // Each run of dark modules in a row as one rectangle.
    for (int column = 0; column < width;) {
      if (!(code->data[row * width + column] & 1)) {
        ++column;
        continue;
      }
      int end = column;
      while (end < width && (code->data[row * width + end] & 1)) ++end;
      cairo_rectangle(cr, x + (kQuietModules + column) * module, y + (kQuietModules + row) * module,
                      (end - column) * module, module);
      column = end;
    }
  }
  // Neighbouring rectangles filled at once, so that no hairline of paper
  // shows between them.
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
  cairo_fill(cr);
  cairo_restore(cr);
  QRcode_free(code);
  return true;
}

}  // namespace pdf
