// Placeholder surface; the real one replaces this file.
#include "platform/graphics.h"

#include <cmath>

#include "platform/display_model.h"

namespace pc {

// The finite test must come first: an infinity would otherwise be clamped to a limit, and a NaN,
// which fails both comparisons, would reach the cast, where its conversion to an integer is
// undefined.
Coord to_coord(long double value) {
  if (!std::isfinite(value)) return kNoCoord;
  if (value >= static_cast<long double>(kCoordLimit)) return kCoordLimit;
  if (value <= -static_cast<long double>(kCoordLimit)) return -kCoordLimit;
  return static_cast<Coord>(value);
}
void initgraph(std::int16_t*, std::int16_t*, const char*) { platform::model().graphics_mode = true; }
int graphresult() { return grOk; }
const char* grapherrormsg(int) { return "No error"; }
// Keeps the low four bits, so 17 becomes 1 and the index stays within 0 to 15.
void setcolor(int color) { platform::model().graphics_color = static_cast<std::uint8_t>(color & 15); }
void line(Coord, Coord, Coord, Coord) {}
void outtextxy(Coord, Coord, const char*) {}
void putpixel(Coord, Coord, int) {}
void circle(Coord, Coord, int) {}
// Clears only the mode flag; graphics_color keeps its last value.
void closegraph() { platform::model().graphics_mode = false; }

}  // namespace pc

namespace platform {
void draw_graphics_text_cell(int, int, std::uint8_t) {}
}  // namespace platform
