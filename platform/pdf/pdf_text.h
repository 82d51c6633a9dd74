// Text on the worksheet's pages: fonts, paragraphs broken at blanks, and
// lines that must be read whole (a formula, a title, a link), made smaller
// and then broken until they fit the width they are given.
#pragma once

#include <cairo.h>

#include <string>
#include <vector>

namespace pdf {

inline constexpr const char* kSans = "DejaVu Sans";
inline constexpr const char* kMono = "DejaVu Sans Mono";

void set_font(cairo_t* cr, const char* family, double size, bool bold = false);
double text_width(cairo_t* cr, const std::string& text);
void text_at(cairo_t* cr, double x, double y, const std::string& text);

// The text broken into lines no wider than width: at blanks, and inside a
// word (between two characters) only where the word alone is wider.
std::vector<std::string> wrapped(cairo_t* cr, const std::string& text, double width);

// A line of columns (a table's row in a fixed-width font) no wider than
// width: as it is where it fits; else broken at the last blank that fits,
// its columns kept up to there, and the rest on lines indented under it.
std::vector<std::string> wrapped_row(cairo_t* cr, const std::string& row, double width);

// The paragraph broken into lines; returns the baseline after the last.
double paragraph(cairo_t* cr, double x, double y, double width, double leading, const std::string& text);

// A line read whole: at size where it fits, else at the size that fits
// down to smallest, else at smallest broken into lines. Returns the
// baseline after the last line.
struct LineFont {
  const char* family;
  double size, smallest;
  bool bold;
};
double fitted_line(cairo_t* cr, const LineFont& font, double x, double y, double width, const std::string& text);

}  // namespace pdf
