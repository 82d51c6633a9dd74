// The adversarial search: a fixed-seed sample of polynomials built to be
// slow (tiny and huge coefficients, many roots close to 0, scales from 1 to
// 32767), each view of each timed in-process, unpaced, with the headless
// display, with one that sees every key test as a call, and with one that
// sees them as the window does. Prints the slowest inputs of each view,
// timed again as the fastest of several runs.
//
//   calculo_worst_inputs [INPUTS] [SEED]
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>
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

// k * (x - r1) ... (x - rn) with roots within about 3 of 0, most far closer.
std::array<float, 6> roots_near_zero(std::mt19937_64& random) {
  const int degree = 1 + static_cast<int>(random() % 5);
  std::array<double, 6> product{};  // product[p]: the coefficient of x^p
  product[0] = signed_power_of_ten(random, -8, 3);
  for (int n = 0; n < degree; ++n) {
    const double root = signed_power_of_ten(random, -6, 0.5);
    for (int p = n + 1; p >= 0; --p) product[p] = (p > 0 ? product[p - 1] : 0.0) - root * product[p];
  }
  std::array<float, 6> coefficients{};
  for (int p = 0; p <= 5; ++p) coefficients[5 - p] = static_cast<float>(product[p]);
  return coefficients;
}

Input random_input(std::mt19937_64& random, int number) {
  Input input{};
  const int kind = number % 4;
  if (kind == 3) {
    input.coefficients = roots_near_zero(random);
  } else {
    for (float& c : input.coefficients) c = coefficient(random, kind);
  }
  input.scale = random() % 10 < 4
                    ? 1 + static_cast<int>(random() % 4)
                    : static_cast<int>(
                          std::lround(std::exp(std::uniform_real_distribution<double>(0, std::log(32767.0))(random))));
  input.scale = std::clamp(input.scale, 1, 32767);
  return input;
}

double milliseconds(view_inputs::Drawing draw, const Input& input) {
  const auto start = std::chrono::steady_clock::now();
  view_inputs::draw_once(draw, input);
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

struct Timed {
  double ms;
  int number;
};

void print_input(const Input& input) {
  std::printf("{{%.9g, %.9g, %.9g, %.9g, %.9g, %.9g}, %d}", input.coefficients[0], input.coefficients[1],
              input.coefficients[2], input.coefficients[3], input.coefficients[4], input.coefficients[5], input.scale);
}

}  // namespace

int main(int argc, char** argv) {
  const int count = argc > 1 ? std::atoi(argv[1]) : 1000;
  const unsigned long seed = argc > 2 ? std::strtoul(argv[2], nullptr, 10) : 2026;
  std::mt19937_64 random(seed);
  std::vector<Input> inputs;
  for (int n = 0; n < count; ++n) inputs.push_back(random_input(random, n));

  constexpr int kTop = 5, kRuns = 5;
  using Attach = void (*)();
  const struct {
    const char* name;
    Attach attach;
  } modes[] = {{"headless", view_inputs::attach_headless},
               {"every key test", view_inputs::attach_testing_every_key},
               {"as the window", [] { view_inputs::attach_seeing_keys_as_the_window(); }}};
  std::printf("%d inputs, seed %lu; the slowest of each view, the fastest of %d runs (ms)\n", count, seed, kRuns);
  for (const auto& mode : modes) {
    for (const view_inputs::View& view : view_inputs::kViews) {
      mode.attach();
      std::vector<Timed> times;
      for (int n = 0; n < count; ++n) times.push_back({milliseconds(view.draw, inputs[n]), n});
      std::partial_sort(times.begin(), times.begin() + std::min(kTop, count), times.end(),
                        [](const Timed& a, const Timed& b) { return a.ms > b.ms; });
      times.resize(std::min(kTop, count));
      for (Timed& t : times) {
        for (int run = 0; run < kRuns; ++run) t.ms = std::min(t.ms, milliseconds(view.draw, inputs[t.number]));
      }
      std::sort(times.begin(), times.end(), [](const Timed& a, const Timed& b) { return a.ms > b.ms; });
      for (const Timed& t : times) {
        std::printf("%-15s %-10s %8.2f  ", mode.name, view.name, t.ms);
        print_input(inputs[t.number]);
        std::printf("\n");
      }
    }
  }
  return 0;
}
