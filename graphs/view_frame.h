// What every graph view shares: the scale prompt, the graphics start, the
// abscissa readout and key abort of the annotation sweeps, the discard of the
// abort key, and the closing.
//
// Arithmetic of the views: products and sums of the work fields are carried
// in extended precision (long double) and stored as doubles; every computed
// coordinate is truncated toward zero by pc::to_coord.
#pragma once

#include "app/program_state.h"

namespace calculo {

// A work field widened, so that the sum or product it starts is extended.
inline long double extended(double value) { return value; }
// The scale as an extended real, so that products with it are extended too.
inline long double scale(const ProgramState& state) { return state.esc; }

// Asks at (10, 18) until a whole number from 1 to 32767 is typed, then
// writes its decimal text into escala. Refused like a bad menu option: a line
// without a number, or with one beyond 16 bits, is thrown away; what follows
// a number on its line stays for the next reading.
void ask_scale(ProgramState& state);
// Enters graphics mode, or prints the surface's message and ends the program
// with status 1.
void start_graphics(ProgramState& state);

// The first action of every sweep step: x at text cell (1, 2).
void show_abscissa(const ProgramState& state);
// Whether a key is waiting; the key stays waiting, so every enclosing and
// later sweep ends at its next test.
bool key_pressed();
// After the last sweep of a view: when that sweep stopped short of bound
// (esc * x still below it), the key that stopped it is read and dropped.
void discard_abort_key(const ProgramState& state, int bound);

// Waits for a key and leaves graphics mode.
void close_view();

}  // namespace calculo
