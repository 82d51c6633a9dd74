// The adversarial search: a fixed-seed sample of polynomials built to be
// slow, at scales spread evenly in the logarithm from 1 to 32767 (tiny and
// huge coefficients, many roots close to 0, and quintics shaped like scaled
// Chebyshev polynomials that stay just inside one of the views' limits over
// the whole of its sweep), each view of each timed in-process, unpaced,
// with the headless display, with one that sees every key test as a call,
// and with one that sees them as the window does. The slowest inputs of
// each view are then climbed from (a coefficient or the scale nudged, kept
// when the drawing gets slower), and printed, timed again as the fastest of
// several runs, as named inputs for bench/view_inputs.cpp, beside the named
// inputs already there.
//
//   calculo_worst_inputs [INPUTS] [SEED] [CLIMB_STEPS]
#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "bench/view_inputs.h"

namespace {

using view_inputs::Input;

float signed_power_of_ten(std::mt19937_64& random, double low, double high) {
  const double magnitude = std::pow(10.0, std::uniform_real_distribution<double>(low, high)(random));
  return static_cast<float>(random() % 2 ? magnitude : -magnitude);
}

// Each coefficient zero, tiny, ordinary or huge, in proportions of the kind.
float coefficient(std::mt19937_64& random, int kind) {
  const unsigned pick = static_cast<unsigned>(random() % 100);
  if (pick < 30) return 0.0f;
  switch (kind) {
    case 0: return signed_power_of_ten(random, -45, -3);
    case 1: return signed_power_of_ten(random, 2, 36);
    default:
      return pick < 50   ? signed_power_of_ten(random, -45, -3)
             : pick < 75 ? std::uniform_real_distribution<float>(-10, 10)(random)
                         : signed_power_of_ten(random, 2, 36);
  }
}

// A polynomial by its coefficients of x^0 to x^5.
using Powers = std::array<double, 6>;

std::array<float, 6> as_coefficients(const Powers& powers) {
  std::array<float, 6> coefficients{};  // a (x^5) to f (x^0)
  for (int p = 0; p <= 5; ++p) coefficients[5 - p] = static_cast<float>(powers[p]);
  return coefficients;
}

// k * (x - r1) ... (x - rn) with roots within about 3 of 0, most far closer.
std::array<float, 6> roots_near_zero(std::mt19937_64& random) {
  const int degree = 1 + static_cast<int>(random() % 5);
  Powers product{};
  product[0] = signed_power_of_ten(random, -8, 3);
  for (int n = 0; n < degree; ++n) {
    const double root = signed_power_of_ten(random, -6, 0.5);
    for (int p = n + 1; p >= 0; --p) product[p] = (p > 0 ? product[p - 1] : 0.0) - root * product[p];
  }
  return as_coefficients(product);
}

// The limits that the views' sweeps compare a value with, and how far
// (in pixels, over the scale) each sweep goes: where the value stays just
// inside its limit over the whole sweep, every step of it draws.
struct SweepLimit {
  int derivatives;  // 0: f, 1: f', 2: f''
  double limit;
  double reach;
};
constexpr SweepLimit kSweepLimits[] = {
    {0, 0.02, 150},  // option 3's crossings: a label and a tangent
    {1, 0.3, 150},   // option 3's critical lines
    {1, 0.08, 160},  // option 5's extremum markers
    {2, 0.3, 100},   // option 4's critical lines
    {2, 0.2, 160},   // option 5's concavity markers
    {1, 0.01, 320},  // option 4's root labels, along the curve
};

// k * T_n(x / L), T_n the Chebyshev polynomial of degree n, integrated
// times times (each time with a small constant).
Powers chebyshev_shape(std::mt19937_64& random, int degree, double k, double reach, int times) {
  Powers before{1}, current{0, 1};  // T_0, T_1
  for (int n = 2; n <= degree; ++n) {
    Powers next{};
    for (int p = 0; p <= 5; ++p) next[p] = (p > 0 ? 2 * current[p - 1] : 0.0) - before[p];
    before = current;
    current = next;
  }
  const Powers& chebyshev = degree == 0 ? before : current;
  Powers shape{};
  for (int p = 0; p <= degree; ++p) shape[p] = k * chebyshev[p] / std::pow(reach, p);
  for (int time = 0; time < times; ++time) {
    for (int p = 5; p >= 1; --p) shape[p] = shape[p - 1] / p;
    shape[0] = std::uniform_real_distribution<double>(-0.5, 0.5)(random) * k;
  }
  return shape;
}

// A quintic shaped like a scaled Chebyshev polynomial: f, f' or f'' just
// inside one of the limits over the whole reach of its sweep at the scale.
std::array<float, 6> chebyshev_input(std::mt19937_64& random, int scale) {
  const SweepLimit& sweep = kSweepLimits[random() % std::size(kSweepLimits)];
  const int degree = 1 + static_cast<int>(random() % (5 - sweep.derivatives));
  const double k = sweep.limit * std::uniform_real_distribution<double>(0.5, 0.999)(random);
  const double reach = sweep.reach / scale * std::uniform_real_distribution<double>(0.8, 1.05)(random);
  return as_coefficients(chebyshev_shape(random, degree, random() % 2 ? k : -k, reach, sweep.derivatives));
}

// Scales spread evenly in the logarithm over the whole sample.
int spread_scale(std::mt19937_64& random, int number, int count) {
  const double place = (number + std::uniform_real_distribution<double>(0, 1)(random)) / count;
  return std::clamp(static_cast<int>(std::lround(std::exp(place * std::log(32767.0)))), 1, 32767);
}

Input random_input(std::mt19937_64& random, int number, int count) {
  Input input{};
  input.scale = spread_scale(random, number, count);
  switch (number % 5) {
    case 3: input.coefficients = roots_near_zero(random); break;
    case 4: input.coefficients = chebyshev_input(random, input.scale); break;
    default:
      for (float& c : input.coefficients) c = coefficient(random, number % 5);
  }
  return input;
}

// A neighbour: one coefficient moved by a few percent, or the scale by a
// few steps.
Input nudged(std::mt19937_64& random, Input input) {
  if (random() % 4 == 0) {
    const int by = std::uniform_int_distribution<int>(-3, 3)(random) +
                   static_cast<int>(std::lround(input.scale * std::normal_distribution<double>(0, 0.05)(random)));
    input.scale = std::clamp(input.scale + by, 1, 32767);
  } else {
    float& c = input.coefficients[random() % 6];
    c = c == 0 ? static_cast<float>(std::normal_distribution<double>(0, 1e-6)(random))
               : static_cast<float>(c * (1 + std::normal_distribution<double>(0, 0.05)(random)));
  }
  return input;
}

double milliseconds(view_inputs::Drawing draw, const Input& input) {
  const auto start = std::chrono::steady_clock::now();
  view_inputs::draw_once(draw, input);
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

double fastest_of(int runs, view_inputs::Drawing draw, const Input& input) {
  double fastest = milliseconds(draw, input);
  for (int run = 1; run < runs; ++run) fastest = std::min(fastest, milliseconds(draw, input));
  return fastest;
}

struct Timed {
  double ms;
  Input input;
};

std::string named(const std::string& name, const Input& input) {
  char text[400];
  std::snprintf(text, sizeof text, "{\"%s_%d\", {{%.9gf, %.9gf, %.9gf, %.9gf, %.9gf, %.9gf}, %d}},", name.c_str(),
                input.scale, input.coefficients[0], input.coefficients[1], input.coefficients[2], input.coefficients[3],
                input.coefficients[4], input.coefficients[5], input.scale);
  return text;
}

}  // namespace

int main(int argc, char** argv) {
  const int count = argc > 1 ? std::max(1, std::atoi(argv[1])) : 2000;
  const unsigned long seed = argc > 2 ? std::strtoul(argv[2], nullptr, 10) : 2026;
  const int climb_steps = argc > 3 ? std::max(0, std::atoi(argv[3])) : 30;
  std::mt19937_64 random(seed);
  std::vector<Input> inputs;
  for (int n = 0; n < count; ++n) inputs.push_back(random_input(random, n, count));

  constexpr int kTop = 5, kRuns = 5, kClimbed = 3;
  using Attach = void (*)();
  const struct {
    const char* name;
    Attach attach;
  } modes[] = {{"headless", view_inputs::attach_headless},
               {"every key test", view_inputs::attach_testing_every_key},
               {"as the window", [] { view_inputs::attach_seeing_keys_as_the_window(); }}};
  std::printf("%d inputs, seed %lu, scales 1 to 32767 spread in the logarithm; the slowest of each view, ", count,
              seed);
  std::printf("the %d slowest headless climbed %d steps; the fastest of %d runs (ms)\n", kClimbed, climb_steps, kRuns);
  for (const auto& mode : modes) {
    for (const view_inputs::View& view : view_inputs::kViews) {
      mode.attach();
      std::vector<Timed> times;
      for (const Input& input : inputs) times.push_back({milliseconds(view.draw, input), input});
      const auto slower = [](const Timed& a, const Timed& b) { return a.ms > b.ms; };
      std::partial_sort(times.begin(), times.begin() + std::min<int>(kTop, count), times.end(), slower);
      times.resize(std::min<int>(kTop, count));
      for (Timed& t : times) t.ms = fastest_of(kRuns, view.draw, t.input);
      // Climbing from the slowest, headless only: the other displays add
      // the same cost a key test to every drawing.
      if (mode.attach == view_inputs::attach_headless) {
        for (int n = 0; n < kClimbed && n < static_cast<int>(times.size()); ++n) {
          Timed climbed = times[n];
          for (int step = 0; step < climb_steps; ++step) {
            const Input next = nudged(random, climbed.input);
            const double ms = fastest_of(3, view.draw, next);
            if (ms > climbed.ms) climbed = {ms, next};
          }
          climbed.ms = fastest_of(kRuns, view.draw, climbed.input);
          times.push_back(climbed);
        }
      }
      std::sort(times.begin(), times.end(), slower);
      for (const Timed& t : times) {
        std::printf("%-15s %-10s %8.2f  %s\n", mode.name, view.name, t.ms,
                    named(std::string("searched_") + view.name, t.input).c_str());
      }
      for (const view_inputs::NamedInput& known : view_inputs::kNamedInputs) {
        std::printf("%-15s %-10s %8.2f  named %s\n", mode.name, view.name, fastest_of(kRuns, view.draw, known.input),
                    known.name);
      }
    }
  }
  return 0;
}
