// The slowest inputs still end, and no sweep takes more steps than its
// bound implies: every sweep step prints one readout, so the readouts count
// the steps.
#include <gtest/gtest.h>

#include <cfloat>
#include <string>

#include "calculus/program_state.h"
#include "console/coefficients.h"
#include "graphs/views.h"
#include "platform/headless/headless.h"
#include "platform/pc/console.h"
#include "platform/pc/reset.h"

namespace {

enum class View { function, derivative, combined };

struct Case {
  const char* name;
  float coefficients[6];
  int scale;
  View view;
  long most_steps;  // the sweeps' bounds, with one step of slack each
};

// Steps of 0.03 pixel: a half-sweep over B pixels takes B / 0.03 steps.
constexpr long steps(double pixels) { return static_cast<long>(pixels / 0.03) + 1; }

const Case kCases[] = {
    // Function view: two crossing halves of 150 pixels, the critical stage
    // from q150 to 150 pixels.
    {"zero_function_scale_1", {0, 0, 0, 0, 0, 0}, 1, View::function, 2 * steps(150) + steps(300)},
    {"large_function_scale_1",
     {FLT_MAX / 5, -FLT_MAX / 4, FLT_MAX / 3, -FLT_MAX / 2, FLT_MAX, -FLT_MAX},
     1,
     View::function,
     2 * steps(150) + steps(300)},
    {"cubic_function_scale_32767", {0, 0, 1, 0, -3, 0}, 32767, View::function, 2 * steps(150) + steps(150)},
    // Derivative view: one sweep from -(100/esc) to 100 pixels.
    {"zero_derivative_scale_1", {0, 0, 0, 0, 0, 0}, 1, View::derivative, steps(200)},
    {"large_derivative_scale_1",
     {FLT_MAX / 5, -FLT_MAX / 4, FLT_MAX / 3, -FLT_MAX / 2, FLT_MAX, -FLT_MAX},
     1,
     View::derivative,
     steps(200)},
    {"cubic_derivative_scale_32767", {0, 0, 1, 0, -3, 0}, 32767, View::derivative, steps(100)},
    // Combined view: two marker sweeps from -(160/esc) to 160 pixels.
    {"zero_combined_scale_1", {0, 0, 0, 0, 0, 0}, 1, View::combined, 2 * steps(320)},
    {"large_combined_scale_1",
     {FLT_MAX / 5, -FLT_MAX / 4, FLT_MAX / 3, -FLT_MAX / 2, FLT_MAX, -FLT_MAX},
     1,
     View::combined,
     2 * steps(320)},
    {"cubic_combined_scale_32767", {0, 0, 1, 0, -3, 0}, 32767, View::combined, 2 * steps(160)},
};

TEST(WorkBound, SlowestInputsEndWithinTheirSweepBounds) {
  for (const Case& c : kCases) {
    calculo::ProgramState state{};
    float* fields[6] = {&state.a, &state.b, &state.c, &state.d, &state.e, &state.f};
    for (int index = 0; index < 6; ++index) *fields[index] = c.coefficients[index];
    state.ingresado = 1;
    calculo::differentiate(state);
    platform::reset_pc();
    ASSERT_TRUE(platform::headless_start(std::to_string(c.scale) + "\nx"));
    switch (c.view) {
      case View::function: calculo::show_function_graph(state); break;
      case View::derivative: calculo::show_derivative_graph(state); break;
      case View::combined: calculo::show_combined_graph(state); break;
    }
    const long readouts = platform::headless_graphics_text_count();
    EXPECT_GT(readouts, 0) << c.name;  // the sweeps did run
    EXPECT_LE(readouts, c.most_steps) << c.name;
  }
}

}  // namespace
