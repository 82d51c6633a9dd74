#include "app/commands/class_set.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <numeric>
#include <optional>
#include <set>

#include "app/commands/auto_scale.h"
#include "app/commands/decimal_text.h"
#include "app/commands/polynomial_points.h"

namespace calculo {

namespace {

// SplitMix64: the same numbers from the same seed on every machine.
class Draws {
 public:
  explicit Draws(std::uint64_t seed) : state_(seed) {}
  std::uint64_t next() {
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
  }
  // From 0 to count - 1.
  int below(int count) { return static_cast<int>(next() % static_cast<std::uint64_t>(count)); }
  bool one_in(int count) { return below(count) == 0; }

 private:
  std::uint64_t state_;
};

// numerator / 2^power: every coefficient a class set makes is one, and a
// float holds it exactly while the numerator has at most 24 bits.
struct Dyadic {
  long long numerator = 0;
  int power = 0;
};

Dyadic reduced(long long numerator, int power) {
  for (; power < 0; ++power) numerator *= 2;
  while (power > 0 && numerator % 2 == 0) {
    numerator /= 2;
    --power;
  }
  return {numerator, power};
}

// The coefficients of (x - r1)(x - r2)…, lowest power first.
std::vector<long long> product_of(const std::vector<int>& roots) {
  std::vector<long long> product{1};
  for (int root : roots) {
    std::vector<long long> next(product.size() + 1, 0);
    for (std::size_t power = 0; power < product.size(); ++power) {
      next[power + 1] += product[power];
      next[power] -= root * product[power];
    }
    product = next;
  }
  return product;
}

// How far from 0 an x may lie in the view's picture at that scale, about.
double reach_of(PictureView view, int scale) { return (view == PictureView::both ? 150.0 : 300.0) / scale; }

// Distinct values from low to high, count of them, in increasing order.
std::vector<int> distinct(Draws& draws, int low, int high, int count) {
  std::vector<int> values;
  while (static_cast<int>(values.size()) < count) {
    const int value = low + draws.below(high - low + 1);
    if (std::find(values.begin(), values.end(), value) == values.end()) values.push_back(value);
  }
  std::sort(values.begin(), values.end());
  return values;
}

struct Candidate {
  std::array<Dyadic, 6> powers;  // of x^0 to x^5
};

// k·(x - r1)…(x - rn), k = sign·2^-shift, the roots in halves.
Candidate from_roots(const std::vector<int>& halves, int sign, int shift) {
  // With y = 2x: (2x - p1)…(2x - pn) / 2^n.
  const std::vector<long long> product = product_of(halves);
  Candidate candidate;
  const int n = static_cast<int>(halves.size());
  for (int power = 0; power <= n; ++power) {
    candidate.powers[power] = reduced(sign * product[power] * (1LL << power), n + shift);
  }
  return candidate;
}

// k·∫(x - c1)…(x - cm) dx + constant, k = sign·odd·2^-shift with the odd
// factor that makes every coefficient a binary fraction.
Candidate from_critical(const std::vector<int>& critical, int sign, int shift, Dyadic constant) {
  const std::vector<long long> product = product_of(critical);
  long long odd = 1;
  for (std::size_t power = 0; power < product.size(); ++power) {
    long long denominator =
        static_cast<long long>(power + 1) / std::gcd(std::llabs(product[power]), static_cast<long long>(power + 1));
    while (denominator % 2 == 0) denominator /= 2;
    odd = std::lcm(odd, denominator);
  }
  Candidate candidate;
  candidate.powers[0] = constant;
  for (std::size_t power = 0; power < product.size(); ++power) {
    // odd·q/(p+1) = whole / 2^twos
    long long numerator = odd * product[power];
    long long denominator = static_cast<long long>(power + 1);
    const long long common = std::gcd(std::llabs(numerator), denominator);
    numerator /= common;
    denominator /= common;
    int twos = 0;
    for (; denominator % 2 == 0; denominator /= 2) ++twos;
    candidate.powers[power + 1] = reduced(sign * numerator, twos + shift);
  }
  return candidate;
}

// The floats a to f, or false when one is not exactly a float.
bool floats_of(const Candidate& candidate, std::array<float, 6>* coefficients) {
  for (int power = 0; power <= 5; ++power) {
    const Dyadic& value = candidate.powers[power];
    if (std::llabs(value.numerator) >= (1LL << 24) || value.power > 120) return false;
    (*coefficients)[5 - power] = std::ldexp(static_cast<float>(value.numerator), -value.power);
  }
  return true;
}

Exercise exercise_of(const Candidate& candidate, const std::array<float, 6>& coefficients, const ExerciseKind& kind) {
  Exercise exercise;
  exercise.coefficients = coefficients;
  for (int power = 0; power <= 5; ++power) {
    exercise.texts[5 - power] =
        decimal_text(binary_fraction(candidate.powers[power].numerator, candidate.powers[power].power));
  }
  exercise.view = kind.view;
  exercise.scale = kind.scale;
  return exercise;
}

bool fits(const std::array<float, 6>& coefficients, const ExerciseKind& kind) {
  const PolynomialPoints points = polynomial_points(coefficients);
  return points.solved && points_inside(kind.view, coefficients, points, kind.scale);
}

// Whether a student types it without trouble: every coefficient of at most
// three digits and four decimals (0.0625, -1.75, 12).
bool plain(const Exercise& exercise) {
  for (const std::string& text : exercise.texts) {
    const std::optional<ExactDecimal> value = read_decimal(text);
    if (!value || value->digits.size() > 3 || value->exponent < -4) return false;
  }
  return true;
}

// The values of f at the extremes and inflections of a polynomial.
struct Heights {
  long double lowest = 0, highest = 0;
};

// A constant, in halves from -4 to 4, drawn among those that keep heights
// (the polynomial's without it, times factor) inside the view; 0 for a
// view without f.
std::optional<Dyadic> constant_for(Draws& draws, const Heights& heights, long double factor, const ExerciseKind& kind) {
  long double lowest_inside = 0, highest_inside = 0;
  if (!function_range(kind.view, kind.scale, &lowest_inside, &highest_inside)) return Dyadic{};
  const long double lowest = std::min(heights.lowest * factor, heights.highest * factor);
  const long double highest = std::max(heights.lowest * factor, heights.highest * factor);
  const int low = static_cast<int>(std::max(-8.0L, std::ceil((lowest_inside - lowest) * 2)));
  const int high = static_cast<int>(std::min(8.0L, std::floor((highest_inside - highest) * 2)));
  if (low > high) return std::nullopt;
  return reduced(low + draws.below(high - low + 1), 1);
}

// A polynomial of this kind with the largest leading factor, from 8 down
// by halves, at which every point fits (and that is plain, if asked);
// false when the draw gives none.
bool draw_exercise(Draws& draws, const ExerciseKind& kind, bool plain_only, Exercise* exercise) {
  const double reach = std::min(4.0, reach_of(kind.view, kind.scale) * 0.9);
  const int sign = draws.one_in(2) ? 1 : -1;
  std::vector<int> values;
  Heights heights;
  if (kind.nice == Nice::roots) {
    // Whole roots, or now and then roots in halves.
    const bool halves = draws.one_in(3);
    const int most = static_cast<int>(std::floor(reach * (halves ? 2 : 1)));
    if (2 * most + 1 < kind.degree) return false;
    values = distinct(draws, -most, most, kind.degree);
    if (!halves) {
      for (int& value : values) value *= 2;
    }
  } else {
    const int most = static_cast<int>(std::floor(reach));
    if (2 * most + 1 < kind.degree - 1) return false;
    values = distinct(draws, -most, most, kind.degree - 1);
    // The heights at the leading factor of no halving, which the others
    // scale.
    std::array<float, 6> bare{};
    if (!floats_of(from_critical(values, sign, 0, Dyadic{}), &bare)) return false;
    const PolynomialPoints points = polynomial_points(bare);
    if (!points.solved) return false;
    for (const auto* group : {&points.critical, &points.second_zeros}) {
      for (const Point& point : *group) {
        heights.highest = std::max(heights.highest, point.value);
        heights.lowest = std::min(heights.lowest, point.value);
      }
    }
  }
  for (int shift = -3; shift <= 14; ++shift) {
    Candidate candidate;
    if (kind.nice == Nice::roots) {
      candidate = from_roots(values, sign, shift);
    } else {
      const std::optional<Dyadic> constant = constant_for(draws, heights, std::ldexp(1.0L, -shift), kind);
      if (!constant) continue;
      candidate = from_critical(values, sign, shift, *constant);
    }
    std::array<float, 6> coefficients{};
    if (!floats_of(candidate, &coefficients)) continue;
    const Exercise drawn = exercise_of(candidate, coefficients, kind);
    if ((plain_only && !plain(drawn)) || !fits(coefficients, kind)) continue;
    *exercise = drawn;
    return true;
  }
  return false;
}

// The draws for one exercise: plain ones are looked for first, then any.
constexpr int kTriesEach = 1000, kPlainTries = 800;

const char* view_word(PictureView view) {
  switch (view) {
    case PictureView::function: return "funcion";
    case PictureView::derivative: return "derivada";
    case PictureView::both: return "ambas";
    case PictureView::information: break;
  }
  return "";
}

}  // namespace

bool generate_class_set(const ClassSetRequest& request, std::vector<std::vector<Exercise>>* versions,
                        std::string* error) {
  Draws draws(request.seed);
  std::vector<ExerciseKind> kinds(static_cast<std::size_t>(request.count));
  for (ExerciseKind& kind : kinds) {
    kind.degree = request.degree != 0 ? request.degree : 3 + draws.below(3);
    kind.nice = request.nice_given ? request.nice : (draws.one_in(2) ? Nice::roots : Nice::critical);
    kind.view = request.view;
    kind.scale = static_cast<std::int16_t>(request.scale != 0 ? request.scale : kFallbackScale);
  }
  std::set<std::array<float, 6>> made;
  versions->assign(static_cast<std::size_t>(request.versions), {});
  for (std::vector<Exercise>& version : *versions) {
    for (const ExerciseKind& kind : kinds) {
      Exercise exercise;
      int tries = 0;
      const auto taken = [&] {
        return draw_exercise(draws, kind, tries < kPlainTries, &exercise) && made.insert(exercise.coefficients).second;
      };
      while (tries < kTriesEach && !taken()) ++tries;
      if (tries == kTriesEach) {
        *error = "no hay " + std::to_string(request.count * request.versions) + " ejercicios distintos de grado " +
                 std::to_string(kind.degree) + " con todos sus puntos dentro del dibujo a escala " +
                 std::to_string(kind.scale) + ": pruebe una escala menor o menos ejercicios";
        return false;
      }
      version.push_back(exercise);
    }
  }
  if (request.scale == 0) {
    // The largest scale at which the exercise fits in every version.
    for (std::size_t at = 0; at < kinds.size(); ++at) {
      std::int16_t scale = kLargestAutoScale;
      for (const std::vector<Exercise>& version : *versions) {
        scale = std::min(scale, auto_scale(version[at].view, version[at].coefficients));
      }
      for (std::vector<Exercise>& version : *versions) version[at].scale = scale;
    }
  }
  return true;
}

std::vector<std::vector<Exercise>> versions_in_other_orders(const std::vector<Exercise>& exercises, int versions,
                                                            std::uint64_t seed) {
  Draws draws(seed);
  std::vector<std::vector<Exercise>> result(1, exercises);
  while (static_cast<int>(result.size()) < versions) {
    std::vector<Exercise> order = exercises;
    for (std::size_t at = order.size(); at > 1; --at) {
      std::swap(order[at - 1], order[static_cast<std::size_t>(draws.below(static_cast<int>(at)))]);
    }
    result.push_back(order);
  }
  return result;
}

std::string exercises_file_lines(const std::vector<std::vector<Exercise>>& versions, const std::string& command,
                                 bool decimal_comma) {
  std::string text = "# " + command + "\n";
  for (std::size_t number = 0; number < versions.size(); ++number) {
    if (versions.size() > 1) text += "# Versión " + std::to_string(number + 1) + "\n";
    for (const Exercise& exercise : versions[number]) {
      for (const std::string& coefficient : exercise.texts) {
        std::string written = coefficient;
        if (decimal_comma) std::replace(written.begin(), written.end(), '.', ',');
        text += written + " ";
      }
      text += std::string(view_word(exercise.view)) + " " + std::to_string(exercise.scale) + "\n";
    }
  }
  return text;
}

}  // namespace calculo
