// Arbitrary coefficients (finite, within what coefficient entry accepts) and
// any scale from 1 to 32767 drive the function, derivative and combined
// views unpaced. Every sweep and curve must end, and the view must come back
// to the menu; the sanitizers catch any pixel addressed off the screen.
#include <cfloat>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "calculus/program_state.h"
#include "console/coefficients.h"
#include "fuzz/exit_trap.h"
#include "graphs/views.h"
#include "platform/headless/headless.h"
#include "platform/pc/console.h"
#include "platform/pc/reset.h"

namespace {

calculo::ProgramState state;

// The largest magnitude coefficient entry accepts for each power, so that
// the derivative's coefficients stay finite floats.
constexpr float kLimits[6] = {FLT_MAX / 5, FLT_MAX / 4, FLT_MAX / 3, FLT_MAX / 2, FLT_MAX, FLT_MAX};

float coefficient(const std::uint8_t* bytes, float limit) {
  float value;
  std::memcpy(&value, bytes, sizeof value);
  if (!std::isfinite(value)) return 0.0f;
  if (std::fabs(value) > limit) return std::copysign(limit, value);
  return value;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  constexpr std::size_t kNeeded = 6 * 4 + 2 + 1;
  if (size < kNeeded) return 0;
  state = calculo::ProgramState{};
  float* fields[6] = {&state.a, &state.b, &state.c, &state.d, &state.e, &state.f};
  for (int index = 0; index < 6; ++index) *fields[index] = coefficient(data + 4 * index, kLimits[index]);
  state.ingresado = 1;
  calculo::differentiate(state);
  const int scale = 1 + ((data[24] | (data[25] << 8)) % 32767);
  const int view = data[26] % 3;
  // The scale at its prompt, then a key for the closing wait; any further
  // bytes are keys typed during the sweeps.
  std::string script = std::to_string(scale) + "\n";
  for (std::size_t at = kNeeded; at < size && at < kNeeded + 8; ++at) {
    script += "{poll " + std::to_string(data[at] * 97) + "}x";
  }
  script += "x";
  platform::reset_pc();
  if (!platform::headless_start(script)) std::abort();
  const int status = fuzz::run_until_exit([view] {
    if (view == 0) calculo::show_function_graph(state);
    if (view == 1) calculo::show_derivative_graph(state);
    if (view == 2) calculo::show_combined_graph(state);
  });
  // Returning means the view closed; 3 means it still waited for a key when
  // the script ran out, which the extra keys typed during a sweep can cause.
  if (status != -1 && status != 3) {
    std::fprintf(stderr, "the view ended the program with status %d\n", status);
    std::abort();
  }
  return 0;
}
