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
// The surface's own state as at start: no graphics error, nothing saved.
// Part of reset_pc (platform/pc/reset.h).
void reset_graphics_state();
}  // namespace platform
