/*
 * Turns named coefficient sets into ready program states and runs a drawing function on them under
 * one of three display setups. An attach function resets the PC and chooses the display; draw_once
 * then builds a fresh state, opens graphics, draws and closes, so attaching has to come first. The
 * window-like display keeps its counts in one file-level object, which its two callbacks share and
 * only its attach function clears. Several drawings after one attach therefore add up in the same
 * count.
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

namespace {

// Each row holds the coefficients a to f, then the scale, which the name repeats at its end:
// cubic_50 has c = 1 and e = -3 at scale 50. The 1e-45f values round to the smallest positive
// float, about 1.4e-45, so tiny_1 is not the same input as zero_1.
const NamedInput kNamed[] = {
    {"cubic_50", {{0, 0, 1, 0, -3, 0}, 50}},
    {"zero_1", {{0, 0, 0, 0, 0, 0}, 1}},
    {"tiny_1", {{1e-45f, 1e-45f, 1e-45f, 1e-45f, 1e-45f, 1e-45f}, 1}},
    {"shallow_1", {{0, 0, 0, 0, 1e-5f, 0}, 1}},
    {"near_zero_1", {{-1.05e-35f, -3.16e-29f, -6.91e-14f, 3.13e-20f, -7.13e-23f, 0}, 1}},
    {"searched_1",
     {{-2.07274995e-19f, 9.06271237e-30f, 1.09481914e-27f, -2.35894236e-27f, -3.64142919e-21f, -1.20464304e-39f}, 1}},
    {"searched_before_1", {{-1.33420436e-17f, 0, 2.00977309e-39f, 0, 1.60824025e-26f, 1.57563579e-28f}, 1}},
    {"searched_2", {{-5.20726153e-39f, -1.07251181e-40f, -5.02038664e-14f, 0, 0, -9.67539056e-28f}, 2}},
    {"searched_combined_1",
     {{-1.69423711e-37f, 6.69720066e-07f, 3.43133031e-31f, 1.23811433e-05f, 5.33708635e-06f, 0}, 1}},
    {"searched_cubic_1",
     {{1.02084593e-41f, 6.33756185e-36f, -2.00649106e-23f, -7.08427657e-31f, 3.19783251e-30f, 1.73035277e-39f}, 1}},
    // Tangents at mid scales that change row a few times over units many
    // pixels wide: a scaled Chebyshev quintic close to 0, and a line.
    {"chebyshev_13", {{1.55680254e-06f, 0, -0.000259083259f, 0, 0.00862333365f, 0}, 13}},
    {"rising_11", {{0, 0, 0, 0, 0.006f, 0}, 11}},
    {"searched_function_36", {{0.000240147885f, 0, -0.00527802622f, 0, 0.0232003368f, 0}, 36}},
    {"searched_function_35",
     {{0.000240147885f, 6.15647366e-07f, -0.00527802622f, 4.81320967e-07f, 0.0232003368f, 0}, 35}},
    {"searched_wasm_1",
     {{-8.00651185e-35f, 1.12768093e-40f, -5.53891351e-26f, -2.80259693e-44f, -4.32428573e-15f, 4.77467845e-38f}, 1}},
    {"searched_before_11",
     {{1.8258735e-08f, 9.96142626e-06f, -3.44982595e-07f, -0.00124189595f, 0, 0.0177399628f}, 11}},
    {"searched_derivative_1",
     {{-5.07081766e-38f, -7.03857651e-19f, -1.26116862e-44f, 9.65925311e-24f, -2.11581773e-28f, 0}, 1}},
    {"searched_window_1",
     {{1.0043355e-37f, -2.02000504e-30f, -2.50440859e-08f, -2.78367289e-31f, 8.14913201e-20f, -9.02678099e-31f}, 1}},
};

}  // namespace

// This and kViews are built from constants alone, so they are ready before dynamic initialisation.
// bench/views_bench.cpp relies on that: it walks both while its own statics are being initialised.
const std::span<const NamedInput> kNamedInputs = kNamed;

calculo::ProgramState prepared_state(const Input& input) {
  calculo::ProgramState state{};
  state.a = input.coefficients[0];
  state.b = input.coefficients[1];
  state.c = input.coefficients[2];
  state.d = input.coefficients[3];
  state.e = input.coefficients[4];
  state.f = input.coefficients[5];
  state.ingresado = 1;
  // Needs the coefficients above; for x^3 - 3x it has to yield the 3 and -3 that
  // bench/combined_view.h sets by hand.
  calculo::differentiate(state);
  // Narrowed to 16 bits, so a scale above 32767 would not survive.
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
// Aborts rather than returning, so a benchmark that gets here dies instead of reporting a time.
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
  // The count goes up before the comparison, so tests are numbered from 1 and a key_at_test of 0
  // never matches.
  if (++window_like.tests_made == window_like.key_at_test) platform::push_key('k');
  if (window_like.clock_readings.due()) window_like.clock_readings.read_at(platform::monotonic_now());
}
long take_quiet_tests_until_key(long most) {
  // Leaves the key's own test to the polling function: with 3 tests made and the key at 10, at
  // most 6 are taken, and the next poll is test 10. A longer run would step over the equality
  // check and the key would never be typed.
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
  // Clears the count and the clock readings of an earlier run before the display can be called.
  window_like = WindowLikeKeys{};
  window_like.key_at_test = key_at_test;
  platform::attach_display(window_like_keys);
}

long key_tests_seen_as_the_window() { return window_like.tests_made; }

void draw_once(Drawing draw, const Input& input) {
  // Built anew for each drawing, since draw may change the state it is given.
  calculo::ProgramState state = prepared_state(input);
  calculo::start_graphics(state);
  draw(state);
  pc::closegraph();
}

}  // namespace view_inputs
