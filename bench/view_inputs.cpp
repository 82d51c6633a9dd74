/*
 * Turns a polynomial and a scale into a ready program state and runs one view on it, under
 * whichever display was attached last. The attach functions each reset the PC and then install a
 * display, so one of them comes before the drawings. The window-like display keeps its test count
 * in a single shared object, which runs on across drawings until the next attach.
 */
#include "bench/view_inputs.h"

#include <algorithm>
#include <cstdlib>

#include "console/coefficients.h"
#include "graphs/view_frame.h"
#include "graphs/views.h"
#include "platform/headless/headless.h"
#include "platform/pc/attach.h"
#include "platform/pc/console.h"
#include "platform/pc/graphics.h"
#include "platform/pc/keyboard.h"
#include "platform/pc/reset.h"
#include "platform/shared/pace.h"

namespace view_inputs {

calculo::ProgramState prepared_state(const Input& input) {
  calculo::ProgramState state{};
  state.a = input.coefficients[0];
  state.b = input.coefficients[1];
  state.c = input.coefficients[2];
  state.d = input.coefficients[3];
  state.e = input.coefficients[4];
  state.f = input.coefficients[5];
  state.ingresado = 1;
  // Comes after the coefficients are stored, since the derivative is worked out from the state.
  calculo::differentiate(state);
  state.esc = static_cast<std::int16_t>(input.scale);
  pc::itoa(state.esc, state.escala, 10);
  return state;
}

const std::array<View, 3> kViews = {{
    {"function", calculo::draw_function_graph},
    {"derivative", calculo::draw_derivative_graph},
    {"combined", calculo::draw_combined_graph},
}};

namespace {

void nothing() {}
bool opened() { return true; }
// Aborts instead of returning, so a drawing that reached this callback would end the run rather
// than give a false time.
void no_key_ever() { std::abort(); }
const platform::Display every_key_test = {"every key test", opened,  nothing, nullptr,
                                          no_key_ever,      nothing, nothing, false};

struct WindowLikeKeys {
  platform::ClockReadings clock_readings;
  long tests_made = 0;
  long key_at_test = 0;
};
WindowLikeKeys window_like;

void count_test_and_read_clock_when_due() {
  // The count goes up before the comparison, so the first test is number 1 and a key_at_test of 0
  // never matches.
  if (++window_like.tests_made == window_like.key_at_test) platform::push_key('k');
  if (window_like.clock_readings.due()) window_like.clock_readings.read_at(platform::monotonic_now());
}
long take_quiet_tests_until_key(long most) {
  // Stops one test short of the key, leaving that test to the poll, which pushes it. With
  // key_at_test 10 and 4 tests made, at most 5 are taken (5 to 9).
  const long before_key = window_like.key_at_test - window_like.tests_made - 1;
  if (window_like.key_at_test > window_like.tests_made) most = std::min(most, before_key);
  const long quiet = window_like.clock_readings.take_quiet(most);
  window_like.tests_made += quiet;
  return quiet;
}
const platform::Display window_like_keys = {"keys as the window sees them",
                                            opened,
                                            count_test_and_read_clock_when_due,
                                            take_quiet_tests_until_key,
                                            no_key_ever,
                                            nothing,
                                            nothing,
                                            false};

}  // namespace

void attach_headless() {
  platform::reset_pc();
  platform::headless_start("");
}

void attach_testing_every_key() {
  platform::reset_pc();
  platform::attach_display(every_key_test);
}

void attach_seeing_keys_as_the_window(long key_at_test) {
  platform::reset_pc();
  // Clears the count and clock readings left by an earlier attach.
  window_like = WindowLikeKeys{};
  window_like.key_at_test = key_at_test;
  platform::attach_display(window_like_keys);
}

long key_tests_seen_as_the_window() { return window_like.tests_made; }

void draw_once(Drawing draw, const Input& input) {
  // Built anew for each drawing, because the view may change the state it is given.
  calculo::ProgramState state = prepared_state(input);
  calculo::start_graphics(state);
  draw(state);
  pc::closegraph();
}

}  // namespace view_inputs
