// The module calculo-exact.so: the polynomial over the rationals, as the
// teacher wrote its coefficients, factored by FLINT; a factor of degree 1
// gives a rational root, one of degree 2 a root r ± s√t, and the real roots
// of the others are isolated and refined exactly, to be written in
// decimals.
#include "app/exact/exact_roots.h"

#include <flint/fmpq.h>
#include <flint/fmpq_poly.h>
#include <flint/fmpz.h>
#include <flint/fmpz_factor.h>
#include <flint/fmpz_poly.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "platform/pc/utf8.h"

namespace {

// FLINT's numbers and polynomials, each cleared when it goes.
struct Integer {
  fmpz_t v;
  Integer() { fmpz_init(v); }
  explicit Integer(long value) { fmpz_init_set_si(v, value); }
  Integer(const Integer& other) { fmpz_init_set(v, other.v); }
  Integer& operator=(const Integer& other) {
    fmpz_set(v, other.v);
    return *this;
  }
  ~Integer() { fmpz_clear(v); }
};

struct Rational {
  fmpq_t v;
  Rational() { fmpq_init(v); }
  Rational(const Rational& other) {
    fmpq_init(v);
    fmpq_set(v, other.v);
  }
  Rational& operator=(const Rational& other) {
    fmpq_set(v, other.v);
    return *this;
  }
  ~Rational() { fmpq_clear(v); }
};

struct Polynomial {
  fmpz_poly_t v;
  Polynomial() { fmpz_poly_init(v); }
  Polynomial(const Polynomial& other) {
    fmpz_poly_init(v);
    fmpz_poly_set(v, other.v);
  }
  Polynomial& operator=(const Polynomial&) = delete;
  ~Polynomial() { fmpz_poly_clear(v); }
};

struct RationalPolynomial {
  fmpq_poly_t v;
  RationalPolynomial() { fmpq_poly_init(v); }
  RationalPolynomial(const RationalPolynomial&) = delete;
  RationalPolynomial& operator=(const RationalPolynomial&) = delete;
  ~RationalPolynomial() { fmpq_poly_clear(v); }
};

struct Factors {
  fmpz_poly_factor_t v;
  Factors() { fmpz_poly_factor_init(v); }
  Factors(const Factors&) = delete;
  Factors& operator=(const Factors&) = delete;
  ~Factors() { fmpz_poly_factor_clear(v); }
};

constexpr const char* kMinus = "−";

std::string digits_of(const fmpz_t value) {
  char* text = fmpz_get_str(nullptr, 10, value);
  std::string digits = text[0] == '-' ? text + 1 : text;
  flint_free(text);
  return digits;
}

// |q| as "p" or "p/q".
std::string rational_magnitude(const fmpq_t q) {
  std::string text = digits_of(fmpq_numref(q));
  if (!fmpz_is_one(fmpq_denref(q))) text += "/" + digits_of(fmpq_denref(q));
  return text;
}

// s√t for s > 0 and t > 1 without square factors, as a class writes it:
// "√3", "2√3", "√2/2", "3√2/4", and "√(5/2)" where the denominator
// divides t and leaves more than 1 under the root.
std::string surd_magnitude(const fmpq_t s, const fmpz_t t) {
  const fmpz* p = fmpq_numref(s);
  const fmpz* q = fmpq_denref(s);
  const std::string radicand = digits_of(t);
  const auto times = [](const fmpz* factor) { return fmpz_is_one(factor) ? std::string() : digits_of(factor); };
  if (fmpz_is_one(q)) return times(p) + "√" + radicand;
  Integer g, m, h, c, rest;
  fmpz_gcd(g.v, q, t);
  fmpz_divexact(m.v, t, g.v);
  fmpz_divexact(h.v, q, g.v);
  fmpz_fdiv_qr(c.v, rest.v, p, h.v);
  if (!fmpz_is_one(g.v) && !fmpz_is_one(m.v) && fmpz_is_zero(rest.v)) {
    return times(c.v) + "√(" + digits_of(m.v) + "/" + digits_of(g.v) + ")";
  }
  return times(p) + "√" + radicand + "/" + digits_of(q);
}

// a + b√t written out; t is 1 when b is 0.
std::string number_form(const fmpq_t a, const fmpq_t b, const fmpz_t t) {
  std::string text;
  if (!fmpq_is_zero(a) || fmpq_is_zero(b)) {
    text = (fmpq_sgn(a) < 0 ? kMinus : "") + rational_magnitude(a);
  }
  if (!fmpq_is_zero(b)) {
    Rational magnitude;
    fmpq_abs(magnitude.v, b);
    const char* sign = fmpq_sgn(b) < 0 ? kMinus : (text.empty() ? "" : "+");
    text += (text.empty() ? std::string(sign) : std::string(" ") + sign + " ") + surd_magnitude(magnitude.v, t);
  }
  return text;
}

void put_form(const std::string& text, char (&form)[exact::kFormBytes]) {
  form[0] = '\0';
  if (platform::utf8_character_count(text) <= exact::kLongestForm && text.size() < sizeof form) {
    std::memcpy(form, text.c_str(), text.size() + 1);
  }
}

// A number a + b√t of the field the root lies in.
struct Quadratic {
  Rational a, b;
};

Quadratic times(const Quadratic& x, const Quadratic& y, const fmpz_t t) {
  Quadratic product;
  Rational term;
  fmpq_mul(product.a.v, x.a.v, y.a.v);
  fmpq_mul(term.v, x.b.v, y.b.v);
  fmpq_mul_fmpz(term.v, term.v, t);
  fmpq_add(product.a.v, product.a.v, term.v);
  fmpq_mul(product.b.v, x.a.v, y.b.v);
  fmpq_mul(term.v, x.b.v, y.a.v);
  fmpq_add(product.b.v, product.b.v, term.v);
  return product;
}

Quadratic value_at(const fmpq_poly_t f, const Quadratic& x, const fmpz_t t) {
  Quadratic sum;
  Rational coefficient;
  for (slong power = fmpq_poly_degree(f); power >= 0; --power) {
    sum = times(sum, x, t);
    fmpq_poly_get_coeff_fmpq(coefficient.v, f, power);
    fmpq_add(sum.a.v, sum.a.v, coefficient.v);
  }
  return sum;
}

// a + b√t to about 200 bits, as the nearest double.
double approximate(const Quadratic& x, const fmpz_t t) {
  constexpr ulong kBits = 200;
  Integer scaled, root;
  fmpz_mul_2exp(scaled.v, t, 2 * kBits);
  fmpz_sqrt(root.v, scaled.v);
  Rational sum, part;
  fmpq_set_fmpz_frac(part.v, root.v, Integer(1).v);
  fmpq_div_2exp(part.v, part.v, kBits);
  fmpq_mul(part.v, part.v, x.b.v);
  fmpq_add(sum.v, x.a.v, part.v);
  return fmpq_get_d(sum.v);
}

struct Found {
  double x;
  int multiplicity;
  std::string form, value_form;
  double value;
};

// The part of t = s²·u without square factors, u; false when t is too
// large to factor at once (its form would be too long to read anyway).
bool square_free_part(const fmpz_t t, fmpz_t u) {
  if (fmpz_bits(t) > 62) return false;
  fmpz_factor_t factors;
  fmpz_factor_init(factors);
  fmpz_factor(factors, t);
  fmpz_one(u);
  for (slong at = 0; at < factors->num; ++at) {
    if (factors->exp[at] % 2) fmpz_mul(u, u, factors->p + at);
  }
  fmpz_factor_clear(factors);
  return true;
}

int sign_at(const fmpz_poly_t p, const fmpq_t x) {
  Rational value;
  fmpz_poly_evaluate_fmpq(value.v, p, x);
  return fmpq_sgn(value.v);
}

// How many roots of p, without square factors and with p(c) ≠ 0, are
// greater than c: the positive roots of p(y + c), half the real roots of
// p(y² + c).
slong roots_above(const fmpz_poly_t p, const fmpq_t c) {
  RationalPolynomial shifted, square, input;
  fmpq_poly_set_fmpz_poly(input.v, p);
  fmpq_poly_set_coeff_fmpq(square.v, 0, c);
  fmpq_poly_set_coeff_si(square.v, 2, 1);
  fmpq_poly_compose(shifted.v, input.v, square.v);
  Polynomial numerator;
  fmpq_poly_get_numerator(numerator.v, shifted.v);
  return fmpz_poly_num_real_roots(numerator.v) / 2;
}

// The most intervals the roots of one factor are looked for in, each at
// least 2^-120 of the bound wide: roots of degree 5 that are apart by a
// millionth of their bound take about 100.
constexpr int kMostIntervals = 2000;

// The real roots of an irreducible p of degree 2 or more, each as an
// interval that holds it alone, narrowed by halves to 2^-120 of the bound;
// false, with no roots, when they are not apart within kMostIntervals or
// that width.
bool isolated_roots(const fmpz_poly_t p, std::vector<Rational>* roots) {
  if (fmpz_poly_num_real_roots(p) == 0) return true;
  Integer bound;
  fmpz_poly_bound_roots(bound.v, p);
  fmpz_add_ui(bound.v, bound.v, 1);
  // The roots in (low, high] are those above low less those above high.
  struct Interval {
    Rational low, high;
    slong above_low, above_high;
  };
  std::vector<Interval> pending(1);
  fmpq_set_fmpz_frac(pending[0].low.v, bound.v, Integer(-1).v);
  fmpq_set_fmpz_frac(pending[0].high.v, bound.v, Integer(1).v);
  pending[0].above_low = roots_above(p, pending[0].low.v);
  pending[0].above_high = 0;
  Rational width;
  fmpq_set_fmpz_frac(width.v, bound.v, Integer(1).v);
  fmpq_div_2exp(width.v, width.v, 120);
  for (int intervals = 0; !pending.empty(); ++intervals) {
    if (intervals == kMostIntervals) {
      roots->clear();
      return false;
    }
    Interval interval = pending.back();
    pending.pop_back();
    const slong count = interval.above_low - interval.above_high;
    if (count == 0) continue;
    Rational middle, span;
    fmpq_add(middle.v, interval.low.v, interval.high.v);
    fmpq_div_2exp(middle.v, middle.v, 1);
    if (count == 1) {
      // One simple root: the sign changes across it.
      const int low_sign = sign_at(p, interval.low.v);
      for (;;) {
        fmpq_sub(span.v, interval.high.v, interval.low.v);
        if (fmpq_cmp(span.v, width.v) <= 0) break;
        fmpq_add(middle.v, interval.low.v, interval.high.v);
        fmpq_div_2exp(middle.v, middle.v, 1);
        const int sign = sign_at(p, middle.v);
        if (sign == 0) {
          interval.low = middle;
          interval.high = middle;
          break;
        }
        (sign == low_sign ? interval.low : interval.high) = middle;
      }
      fmpq_add(middle.v, interval.low.v, interval.high.v);
      fmpq_div_2exp(middle.v, middle.v, 1);
      roots->push_back(middle);
      continue;
    }
    // Roots closer than the precision sought are not told apart.
    fmpq_sub(span.v, interval.high.v, interval.low.v);
    if (fmpq_cmp(span.v, width.v) <= 0) {
      roots->clear();
      return false;
    }
    // p has no rational root, so not the middle one.
    const slong above = roots_above(p, middle.v);
    pending.push_back(Interval{middle, interval.high, above, interval.above_high});
    pending.push_back(Interval{interval.low, middle, interval.above_low, above});
  }
  return true;
}

// f(x) for x = a + b√t, exactly and as a double.
void put_value(const fmpq_poly_t f, const Quadratic& x, const fmpz_t t, Found* found) {
  const Quadratic value = value_at(f, x, t);
  found->value = approximate(value, t);
  found->value_form = number_form(value.a.v, value.b.v, t);
}

// The real roots of g (f or one of its derivatives), each with f there.
bool find_roots(const fmpq_poly_t g, const fmpq_poly_t f, exact::RootList* list) {
  std::vector<Found> found;
  Polynomial numerator;
  fmpq_poly_get_numerator(numerator.v, g);
  Factors factors;
  fmpz_poly_factor(factors.v, numerator.v);
  for (slong at = 0; at < factors.v->num; ++at) {
    const fmpz_poly_struct* p = factors.v->p + at;
    const int multiplicity = static_cast<int>(factors.v->exp[at]);
    const slong degree = fmpz_poly_degree(p);
    Integer one(1);
    if (degree == 1) {
      Quadratic x;
      fmpq_set_fmpz_frac(x.a.v, p->coeffs, p->coeffs + 1);
      fmpq_neg(x.a.v, x.a.v);
      Found root{fmpq_get_d(x.a.v), multiplicity, number_form(x.a.v, x.b.v, one.v), "", 0};
      put_value(f, x, one.v, &root);
      found.push_back(root);
      continue;
    }
    Integer discriminant, term, u, s;
    bool quadratic = false;
    if (degree == 2) {
      // Roots -b/2a ± √D/2a, D = b² - 4ac = s²u.
      fmpz_mul(discriminant.v, p->coeffs + 1, p->coeffs + 1);
      fmpz_mul(term.v, p->coeffs, p->coeffs + 2);
      fmpz_submul_ui(discriminant.v, term.v, 4);
      if (fmpz_sgn(discriminant.v) < 0) continue;
      quadratic = square_free_part(discriminant.v, u.v);
    }
    if (quadratic) {
      fmpz_divexact(term.v, discriminant.v, u.v);
      fmpz_sqrt(s.v, term.v);
      Integer twice_a;
      fmpz_mul_ui(twice_a.v, p->coeffs + 2, 2);
      for (int side : {-1, 1}) {
        Quadratic x;
        fmpq_set_fmpz_frac(x.a.v, p->coeffs + 1, twice_a.v);
        fmpq_neg(x.a.v, x.a.v);
        fmpq_set_fmpz_frac(x.b.v, s.v, twice_a.v);
        if (side < 0) fmpq_neg(x.b.v, x.b.v);
        Found root{approximate(x, u.v), multiplicity, number_form(x.a.v, x.b.v, u.v), "", 0};
        put_value(f, x, u.v, &root);
        found.push_back(root);
      }
      continue;
    }
    std::vector<Rational> roots;
    if (!isolated_roots(p, &roots)) return false;
    // f vanishes at every root of a factor of g that divides it (the
    // factors are primitive, so dividing f over the integers tells).
    Polynomial f_numerator, quotient;
    fmpq_poly_get_numerator(f_numerator.v, f);
    const bool divides_f = fmpz_poly_divides(quotient.v, f_numerator.v, p);
    for (const Rational& x : roots) {
      Rational value;
      fmpq_poly_evaluate_fmpq(value.v, f, x.v);
      found.push_back(
          Found{fmpq_get_d(x.v), multiplicity, "", divides_f ? "0" : "", divides_f ? 0 : fmpq_get_d(value.v)});
    }
  }
  if (found.size() > static_cast<std::size_t>(exact::kMostRoots)) return false;
  std::sort(found.begin(), found.end(), [](const Found& one, const Found& other) { return one.x < other.x; });
  list->count = static_cast<int>(found.size());
  for (std::size_t at = 0; at < found.size(); ++at) {
    exact::Root& root = list->roots[at];
    root.x = found[at].x;
    root.multiplicity = found[at].multiplicity;
    root.value = found[at].value;
    put_form(found[at].form, root.form);
    put_form(found[at].value_form, root.value_form);
  }
  return true;
}

// ±digits × 10^exponent as a rational; false for a text that is no digits.
bool rational_of(const exact::Decimal& decimal, fmpq_t value) {
  Integer digits, power;
  if (fmpz_set_str(digits.v, decimal.digits, 10) != 0) return false;
  if (decimal.negative) fmpz_neg(digits.v, digits.v);
  fmpz_set_ui(power.v, 10);
  fmpz_pow_ui(power.v, power.v, static_cast<ulong>(decimal.exponent < 0 ? -decimal.exponent : decimal.exponent));
  if (decimal.exponent < 0) {
    fmpq_set_fmpz_frac(value, digits.v, power.v);
  } else {
    fmpz_mul(digits.v, digits.v, power.v);
    fmpq_set_fmpz_frac(value, digits.v, Integer(1).v);
  }
  return true;
}

}  // namespace

// The exponents a float can carry, with room for the digits written.
constexpr long kLargestExponent = 400;

extern "C" __attribute__((visibility("default"))) int calculo_exact_roots(const exact::Decimal coefficients[6],
                                                                          exact::Roots* roots) {
  *roots = exact::Roots{};
  RationalPolynomial f, first, second;
  for (int at = 0; at < 6; ++at) {
    const exact::Decimal& decimal = coefficients[at];
    if (decimal.exponent > kLargestExponent || decimal.exponent < -kLargestExponent) return 0;
    Rational value;
    if (!rational_of(decimal, value.v)) return 0;
    fmpq_poly_set_coeff_fmpq(f.v, 5 - at, value.v);
  }
  fmpq_poly_derivative(first.v, f.v);
  fmpq_poly_derivative(second.v, first.v);
  const fmpq_poly_struct* polynomials[3] = {f.v, first.v, second.v};
  for (int which = 0; which < 3; ++which) {
    exact::RootList& list = roots->of[which];
    if (fmpq_poly_is_zero(polynomials[which])) {
      list.every_x = 1;
      continue;
    }
    if (!find_roots(polynomials[which], f.v, &list)) return 0;
  }
  // At f's own roots f is 0, however they are written.
  for (int at = 0; at < roots->of[0].count; ++at) {
    roots->of[0].roots[at].value = 0;
    std::strcpy(roots->of[0].roots[at].value_form, "0");
  }
  return 1;
}
