// What every graph view shares: the scale prompt, the graphics start, the
// abscissa readout and key abort of the annotation sweeps, the discard of the
// abort key, the closing, and the fixed drawings of frames and legends.
//
// Arithmetic of the views: products and sums of the work fields are carried
// in extended precision (long double) and stored as doubles; every computed
// coordinate is truncated toward zero by pc::to_coord.
#pragma once

#include <span>

#include "calculus/program_state.h"

namespace calculo {

// The colours the views draw in, by their palette numbers.
inline constexpr int kBlue = 1, kGreen = 2, kCyan = 3, kRed = 4, kMagenta = 5, kBrown = 6, kDarkGrey = 8,
                     kLightBlue = 9, kLightCyan = 11, kLightRed = 12, kYellow = 14, kWhite = 15;

// A work field widened, so that the sum or product it starts is extended.
inline long double extended(double value) { return value; }
// The scale as an extended real, so that products with it are extended too.
inline long double scale(const ProgramState& state) { return state.esc; }

// Asks at (10, 18) until a whole number from 1 to 32767 is typed, then
// writes its decimal text into escala. Refused like a bad menu option: a line
// without a number, or with one beyond 16 bits, is thrown away; what follows
// a number on its line stays for the next reading.
void ask_scale(ProgramState& state);
// Asks for graphics mode as every view does (GraphDriver DETECT, then
// ErrorCode from graphresult); whether it is on.
bool enter_graphics(ProgramState& state);
// Enters graphics mode, or prints the surface's message and ends the program
// with status 1.
void start_graphics(ProgramState& state);

// The abscissa step of the annotation sweeps, 0.03 / esc in extended
// precision; the scale is fixed for a view, so a sweep divides once.
inline long double annotation_step(const ProgramState& state) { return 0.03 / scale(state); }

// The first action of every sweep step: x at text cell (1, 2).
void show_abscissa(const ProgramState& state);
// Whether a key is waiting; the key stays waiting, so every enclosing and
// later sweep ends at its next test.
bool key_pressed();
// For the next count (> 0) steps of a sweep, each after a key test: how
// many may be made now. The tests the display knows find nothing are taken
// at once; where it knows none, one test is made: 1 if it finds no key, 0
// if it finds one.
long steps_without_key(long count);
// After the last sweep of a view: when that sweep stopped short of bound
// (esc * x still below it), the key that stopped it is read and dropped.
void discard_abort_key(const ProgramState& state, int bound);

// Waits for a key and leaves graphics mode.
void close_view();

// One fixed item of a frame or legend, made by the helpers below.
struct FixedDrawing {
  enum Kind { kText, kScaleText, kLine, kCircle } kind;
  int color;
  int x, y;        // a text's top-left corner, a line's start, a circle's centre
  int to_x, to_y;  // a line's end
  int radius;
  const char* text;
};

constexpr FixedDrawing text_at(int color, int x, int y, const char* text) {
  return {FixedDrawing::kText, color, x, y, 0, 0, 0, text};
}
// The scale's decimal text, escala.
constexpr FixedDrawing scale_text_at(int color, int x, int y) {
  return {FixedDrawing::kScaleText, color, x, y, 0, 0, 0, nullptr};
}
constexpr FixedDrawing line_from(int color, int x, int y, int to_x, int to_y) {
  return {FixedDrawing::kLine, color, x, y, to_x, to_y, 0, nullptr};
}
constexpr FixedDrawing circle_at(int color, int x, int y, int radius) {
  return {FixedDrawing::kCircle, color, x, y, 0, 0, radius, nullptr};
}

// Draws the items in order, each in its colour; the last colour stays set.
void draw_fixed(const ProgramState& state, std::span<const FixedDrawing> items);

}  // namespace calculo
