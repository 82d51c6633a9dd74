#include "calculus/polynomial.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <utility>

#include "calculus/integer_powers.h"
#include "calculus/rounding_check.h"

namespace calculo {

namespace {

// Where long double is done in software (WebAssembly) every operation
// counts, and most typed polynomials lack some powers: the operations whose
// result a zero decides are left out, each giving exactly what it would.

// ---- term by term: every coefficient and every x -------------------------

// coefficient * x^power in extended precision, the power the double pow
// gives (x * x for the square). A zero coefficient makes the product a
// signed zero whenever the power is finite, so the power, the dearest step
// of every sweep, is left out there.
template <int power>
long double term(long double coefficient, double x) {
  if (coefficient == 0 && std::fabs(x) < 1e60) {  // |x|^5 stays finite
    const bool negative_power = power % 2 == 1 && std::signbit(x);
    return negative_power ? -coefficient : coefficient;
  }
  if constexpr (power >= 3) return coefficient * integer_power<power>(x);
  return coefficient * std::pow(x, static_cast<double>(power));
}

// coefficient * x; a zero coefficient and a finite x give a zero with the
// product's sign.
long double linear_term(long double coefficient, double x) {
  if (coefficient == 0 && std::isfinite(x)) return std::signbit(x) ? -coefficient : coefficient;
  return coefficient * x;
}

// factor * coefficient for a factor above 0: a zero coefficient is its own
// product.
long double scaled(long double factor, long double coefficient) {
  return coefficient == 0 ? coefficient : factor * coefficient;
}

// sum + term: a zero term leaves a sum that is not zero as it is.
long double plus(long double sum, long double term) { return term == 0 && sum != 0 ? sum : sum + term; }

double function_term_by_term(const ProgramState& state, double x) {
  long double s = term<5>(state.a, x);
  s = plus(s, term<4>(state.b, x));
  s = plus(s, term<3>(state.c, x));
  s = plus(s, term<2>(state.d, x));
  s = plus(s, linear_term(state.e, x));
  s = plus(s, static_cast<long double>(state.f));
  return static_cast<double>(s);
}

double derivative_term_by_term(const ProgramState& state, double x) {
  long double s = term<4>(state.ad, x);
  s = plus(s, term<3>(state.bd, x));
  s = plus(s, term<2>(state.cd, x));
  s = plus(s, linear_term(state.dd, x));
  s = plus(s, static_cast<long double>(state.ed));
  return static_cast<double>(s);
}

double second_derivative_term_by_term(const ProgramState& state, double x) {
  long double s = term<3>(scaled(4.0L, state.ad), x);
  s = plus(s, term<2>(scaled(3.0L, state.bd), x));
  s = plus(s, linear_term(scaled(2.0L, state.cd), x));
  s = plus(s, static_cast<long double>(state.dd));
  return static_cast<double>(s);
}

// ---- the sweeps' case: finite coefficients, |x| < 1e60 ---------------------
// A sweep evaluates one polynomial thousands of times, so its coefficients
// are widened and tested for zero once, for as long as they stay the same.
// With every coefficient finite and |x|^5 finite, each term is finite: a
// zero term is a signed zero that needs no arithmetic, and a sum that holds
// one term so far is that term.

// Where long double holds every product of a double and a float times 1 to
// 4 exactly (WebAssembly's 113-bit significand, not the x87's 64 bits),
// such a product rounded to a double is the product done in doubles: one
// rounding of the same exact value.
constexpr bool kExactProducts = std::numeric_limits<long double>::digits >= std::numeric_limits<double>::digits + 26 &&
                                std::numeric_limits<long double>::max_exponent >= 4096 &&
                                std::numeric_limits<long double>::min_exponent <= -4096;

constexpr int kMostTerms = 6;

std::uint32_t bits_of(float value) {
  std::uint32_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  return bits;
}

struct Terms {
  int count = 0;                                      // the powers count - 1 down to 0
  std::array<std::uint32_t, kMostTerms> made_from{};  // the float coefficients' bits
  std::array<long double, kMostTerms> coefficient{};
  std::array<double, kMostTerms> as_double{};  // the same values: a float times 1 to 4 fits a double
  std::array<bool, kMostTerms> zero{};
  bool finite = false;
};

// The terms of floats[0] * factors[0] x^(count - 1) + ... + floats[count - 1]
// * factors[count - 1], each product as scaled forms it; cache when it was
// made from the same floats.
const Terms& terms_of(Terms& cache, const std::array<float, kMostTerms>& floats, const long double* factors,
                      int count) {
  bool same = cache.count == count;
  for (int k = 0; k < count && same; ++k) same = cache.made_from[k] == bits_of(floats[k]);
  if (same) return cache;
  cache.count = count;
  cache.finite = true;
  for (int k = 0; k < count; ++k) {
    cache.made_from[k] = bits_of(floats[k]);
    cache.coefficient[k] = factors[k] == 1 ? static_cast<long double>(floats[k]) : scaled(factors[k], floats[k]);
    cache.as_double[k] = static_cast<double>(cache.coefficient[k]);
    cache.zero[k] = floats[k] == 0;
    cache.finite = cache.finite && std::isfinite(floats[k]);
  }
  return cache;
}

// The optimizer would run both arms of a choice early when it takes an
// operation for cheap, and in software a long double addition or product
// is a call, as pow is: these stay calls that run only where they are
// reached.
[[gnu::noinline]] long double sum_of(long double sum, long double term) { return sum + term; }
[[gnu::noinline]] long double product_of(long double coefficient, double x_power) { return coefficient * x_power; }
template <int power>
[[gnu::noinline]] double pow_of(double x) {
  return std::pow(x, static_cast<double>(power));  // V8 runs it as fast as integer_power
}

// x^power as term and linear_term take it, the square too written as
// std::pow(x, 2.0) (which compilers make x * x in both).
template <int power>
double x_to(double x) {
  if constexpr (power >= 3) return pow_of<power>(x);
  if constexpr (power == 2) return std::pow(x, 2.0);
  if constexpr (power == 1) return x;
  return 1;
}

// coefficient * x_power + constant, where long double holds the product
// exactly, done in doubles with the errors of the product and of the sum
// kept: true, with the value in *value, where those show the extended sum
// rounds to the same double.
bool product_plus_constant(double coefficient, double x_power, double constant, double* value) {
  const double product = coefficient * x_power;
  const double limit = 0x1p900;
  if (!(std::fabs(coefficient) < limit && std::fabs(x_power) < limit && std::fabs(product) < limit &&
        std::fabs(product) > 1 / limit && std::fabs(constant) < limit)) {
    return false;
  }
  const double product_error = two_product_error(coefficient, x_power, product);
  const double sum = product + constant;
  const double sum_error = two_sum_error(product, constant, sum);
  if (!std::isfinite(sum)) return false;
  const double rest = sum_error + product_error;
  const bool exact = two_sum_error(sum_error, product_error, rest) == 0;
  return extended_sum_value(sum, rest, exact ? 0 : rounding_bound(std::fabs(sum_error) + std::fabs(product_error)),
                            value);
}

// The term-by-term sum of terms at x, for finite coefficients and
// |x| < 1e60, added a term at a time from the highest power.
class TermSum {
 public:
  TermSum(const Terms& terms, double x) : terms_(terms), x_(x) {}

  template <int power>
  [[gnu::always_inline]] void add(int k) {
    const long double coefficient = terms_.coefficient[k];
    if (terms_.zero[k]) {
      add_zero(std::signbit(coefficient) != (power % 2 == 1 && std::signbit(x_)));
      return;
    }
    const double x_power = x_to<power>(x_);
    if (x_power == 0) {
      add_zero(std::signbit(coefficient) != std::signbit(x_power));
      return;
    }
    switch (sum_) {
      case Sum::zero:  // +-0 + term is the term
        sum_ = Sum::one_term;
        only_ = k;
        only_power_ = x_power;
        only_is_constant_ = power == 0;
        break;
      case Sum::one_term:
        // A product and the constant, the commonest two-term sum, in doubles
        // where that gives the same.
        if constexpr (kExactProducts && power == 0) {
          if (!only_is_constant_ &&
              product_plus_constant(terms_.as_double[only_], only_power_, terms_.as_double[k], &rounded_)) {
            sum_ = Sum::rounded;
            break;
          }
        }
        total_ = sum_of(term_value(only_, only_power_, only_is_constant_), term_value(k, x_power, power == 0));
        sum_ = Sum::any;
        break;
      case Sum::any: total_ = sum_of(total_, term_value(k, x_power, power == 0)); break;
      case Sum::rounded: break;  // the constant, the last term, is in it
    }
  }

  double value() const {
    switch (sum_) {
      case Sum::zero: return negative_zero_ ? -0.0 : 0.0;
      case Sum::one_term:
        if constexpr (kExactProducts) return terms_.as_double[only_] * only_power_;
        return static_cast<double>(term_value(only_, only_power_, only_is_constant_));
      case Sum::rounded: return rounded_;
      case Sum::any: break;
    }
    return static_cast<double>(total_);
  }

 private:
  // sum + (+-0): zeros add by their signs, and any other sum stays as it
  // is; a sum of terms that are not zero is never -0 (t + -t is +0), and
  // +0 + (+-0) is +0.
  void add_zero(bool negative) {
    if (sum_ == Sum::zero) negative_zero_ = negative_zero_ && negative;
  }

  // A term that is not zero: the constant is its coefficient.
  long double term_value(int k, double x_power, bool constant) const {
    return constant ? terms_.coefficient[k] : product_of(terms_.coefficient[k], x_power);
  }

  const Terms& terms_;
  const double x_;
  enum class Sum { zero, one_term, any, rounded } sum_ = Sum::zero;
  bool negative_zero_ = true;  // a zero sum is -0 only when every term was -0
  int only_ = 0;               // the term that a one-term sum holds
  double only_power_ = 0;
  bool only_is_constant_ = false;
  long double total_ = 0;
  double rounded_ = 0;  // the whole sum, already a double
};

bool sweeps_case(const Terms& terms, double x) { return terms.finite && std::fabs(x) < 1e60; }

// The terms' sum at x, the powers from the highest down.
template <int... powers>
double sum_at(const Terms& terms, double x, std::integer_sequence<int, powers...>) {
  TermSum sum(terms, x);
  int k = 0;
  (sum.add<powers>(k++), ...);
  return sum.value();
}

constexpr long double kOnes[kMostTerms] = {1, 1, 1, 1, 1, 1};
constexpr long double kSecondDerivativeFactors[] = {4, 3, 2, 1};

Terms function_terms, derivative_terms, second_derivative_terms;

}  // namespace

// Where long double is done in hardware the term-by-term sums are the
// cheaper: a few instructions a term, against the cache checks and the
// calls kept apart that spare a software long double its operations
// (option 5 in-process 0.43 ms term by term, 0.98 ms through the cache).

double function_value(const ProgramState& state, double x) {
  if constexpr (kHardwareLongDouble) return function_term_by_term(state, x);
  const Terms& terms = terms_of(function_terms, {state.a, state.b, state.c, state.d, state.e, state.f}, kOnes, 6);
  if (!sweeps_case(terms, x)) return function_term_by_term(state, x);
  return sum_at(terms, x, std::integer_sequence<int, 5, 4, 3, 2, 1, 0>{});
}

double derivative_value(const ProgramState& state, double x) {
  if constexpr (kHardwareLongDouble) return derivative_term_by_term(state, x);
  const Terms& terms = terms_of(derivative_terms, {state.ad, state.bd, state.cd, state.dd, state.ed}, kOnes, 5);
  if (!sweeps_case(terms, x)) return derivative_term_by_term(state, x);
  return sum_at(terms, x, std::integer_sequence<int, 4, 3, 2, 1, 0>{});
}

double second_derivative_value(const ProgramState& state, double x) {
  if constexpr (kHardwareLongDouble) return second_derivative_term_by_term(state, x);
  const Terms& terms =
      terms_of(second_derivative_terms, {state.ad, state.bd, state.cd, state.dd}, kSecondDerivativeFactors, 4);
  if (!sweeps_case(terms, x)) return second_derivative_term_by_term(state, x);
  return sum_at(terms, x, std::integer_sequence<int, 3, 2, 1, 0>{});
}

}  // namespace calculo
