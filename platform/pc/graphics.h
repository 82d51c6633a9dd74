// The PC graphics library, under the names the program was written against:
// a 640x480 surface of 16 colours with an 8x8 font.
//
// Coordinates are wide: the views compute them from reals far outside the
// screen. Everything is clipped exactly to the screen.
#pragma once

#include <cmath>
#include <cstdint>

namespace pc {

using Coord = std::int64_t;
// Finite reals beyond this magnitude saturate to it.
inline constexpr Coord kCoordLimit = Coord{1} << 61;
// A non-finite real; a segment or pixel with such a coordinate is not drawn.
inline constexpr Coord kNoCoord = INT64_MIN;

// The real truncated toward zero (2.9 -> 2, -2.9 -> -2), saturated to
// +-kCoordLimit; NaN and infinities give kNoCoord.
//
// Inline because the views call it four times for every segment.
inline Coord to_coord(long double value) {
  if (std::fabs(value) < static_cast<long double>(kCoordLimit)) return static_cast<Coord>(value);
  if (!std::isfinite(value)) return kNoCoord;
  return value < 0 ? -kCoordLimit : kCoordLimit;
}

inline constexpr std::int16_t DETECT = 0;
inline constexpr int grOk = 0;
inline constexpr int grNotDetected = -2;
// A driver other than DETECT was asked for.
inline constexpr int grInvalidDriver = -4;
// What initgraph writes back: the VGA driver in its 640x480 16-colour mode.
inline constexpr std::int16_t VGA = 9;
inline constexpr std::int16_t VGAHI = 2;

// With *graphdriver == DETECT: enters 640x480 16-colour graphics mode on a
// black screen, or records a failure status and stays in text mode. Graphics
// mode is refused with grNotDetected when CALCULO_GRAPHICS is "off", and any
// other driver with grInvalidDriver. The surface is built in, so path is not
// used.
void initgraph(std::int16_t* graphdriver, std::int16_t* graphmode, const char* path);
// The status of the last graphics start; reading it resets it to grOk.
int graphresult();
const char* grapherrormsg(int code);

void setcolor(int color);
// line, outtextxy, putpixel and circle draw only while graphics mode is on.
// Both end points included, in the current colour.
void line(Coord x1, Coord y1, Coord x2, Coord y2);
// 8x8 CP437 glyphs with their top-left corner at (x, y); only glyph pixels
// are set. text is UTF-8.
void outtextxy(Coord x, Coord y, const char* text);
void putpixel(Coord x, Coord y, int color);
// Midpoint outline with square pixels, in the current colour; a negative
// radius draws nothing.
void circle(Coord x, Coord y, int radius);
// Back to text mode, with the text screen and cursor as they were.
void closegraph();

}  // namespace pc

namespace platform {
// Draws one CP437 character into the framebuffer in the 8x16 cell of text
// position (column, row), white on black, replacing the whole cell.
void draw_graphics_text_cell(int column, int row, std::uint8_t character);
// The same for console output while graphics mode is on: a cell that already
// shows that character, drawn here and not drawn over since, is left alone.
void put_graphics_text_cell(int column, int row, std::uint8_t character);
// The same for count characters from (column, row) on, all on that row.
void put_graphics_text(int column, int row, const std::uint8_t* characters, int count);
// The abscissa readout, value with six decimals in length characters from
// (column, row) on, all on that row, for a display that does not read the
// graphics texts: put as put_graphics_text would, or left waiting until
// the model is next used, the console next writes, or a readout comes that
// does not cover it (elsewhere, or shorter).
void put_graphics_readout(int column, int row, double value, int length);
// Records a change of pixels within the box (inclusive, on the screen): the
// console's characters outside it stay known to be intact.
void mark_pixels_changed(pc::Coord left, pc::Coord top, pc::Coord right, pc::Coord bottom);
// Whether the box touches the pixels of a console character known to be
// intact: a change wholly outside every such box records as
// mark_changed_without_pixels does.
bool pixels_over_known_text(pc::Coord left, pc::Coord top, pc::Coord right, pc::Coord bottom);
// The same for the characters known once the waiting ones are put in place,
// whenever that is: true wherever it is for one of those moments.
bool pixels_over_text_known_by_now_or_later(pc::Coord left, pc::Coord top, pc::Coord right, pc::Coord bottom);
// The surface's own state as at start: no graphics error, nothing saved,
// no console cells known or waiting. Part of reset_pc (platform/pc/reset.h).
void reset_graphics_state();
}  // namespace platform
