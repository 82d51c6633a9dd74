// Polynomials and scales for timing the graph views: the state a view
// starts from once the coefficients are typed and derived, and the two
// displays a view is timed with.
#pragma once

#include <array>
#include <span>

#include "calculus/program_state.h"
#include "platform/pc/display.h"

namespace view_inputs {

struct Input {
  std::array<float, 6> coefficients;  // a to f
  int scale;
};

// The inputs the benchmarks time by name: x^3 - 3x at scale 50, and the
// worst cases: every coefficient 0 or 1e-45 at scale 1, where every sweep
// step draws a whole line across the screen, polynomials close to 0 whose
// tangents tilt across a row or two, and the slowest inputs that
// calculo_worst_inputs found.
struct NamedInput {
  const char* name;
  Input input;
};
extern const std::span<const NamedInput> kNamedInputs;

// As the program holds it after options 1 and 2 and the scale prompt.
calculo::ProgramState prepared_state(const Input& input);

using Drawing = void (*)(calculo::ProgramState&);
struct View {
  const char* name;
  Drawing draw;
};
extern const std::array<View, 3> kViews;  // options 3, 4 and 5

// Headless with an empty script: quiet key tests are taken at once.
void attach_headless();
// A display that must see every key test, as the window and the terminal
// did before they read the clock only at every so many: each test a call of
// its poll.
void attach_testing_every_key();
// A display that sees every key test as the window does: each one counted,
// the clock read at every so many (platform::ClockReadings), the tests
// between taken as quiet runs, and a key typed at test key_at_test (0:
// never) exactly there. Only the window's own event and present work is
// left out.
void attach_seeing_keys_as_the_window(long key_at_test = 0);
// How many key tests that display has seen since it was attached.
long key_tests_seen_as_the_window();

// One drawing, from the graphics start to the closing wait, unpaced.
void draw_once(Drawing draw, const Input& input);

}  // namespace view_inputs
