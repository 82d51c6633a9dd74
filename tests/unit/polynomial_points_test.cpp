// The true points of a polynomial, against polynomials whose points are
// known: simple, multiple and complex roots, huge and tiny coefficients.
#include "app/commands/polynomial_points.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

namespace {

using calculo::Point;
using calculo::PointKind;

// The file holds calculo::polynomial_points to answers reached in three ways. A table of Cases
// gives the expected points by formula, and expect_points compares them list by list. A second
// group of checks multiplies chosen roots out into coefficients and asks for those roots back. The
// last one takes pseudo-random coefficients, with no answer known beforehand, and tests each
// reported kind against signs computed directly from f, f' and f''. Coefficients are passed
// highest power first, so the one of x^p sits at index 5 - p, and points are compared by position,
// from the smallest x up.
struct Expected {
  long double x;
  int multiplicity;
  PointKind kind;
};

// One row of the table: a polynomial and everything that must be found for it. An empty list is a
// claim too: no such point may be reported.
struct Case {
  const char* name;
  std::array<float, 6> coefficients;  // a to f
  // Each list must be written in ascending x, because it is compared by index. Multiplicity counts
  // the root in the function the list belongs to, so (x - 1)^5 has 5 as a zero of f, 4 as a zero
  // of f' and 3 as a zero of f''.
  std::vector<Expected> zeros, critical, second_zeros;
  // Rows raise this where the expected x is itself approximate, through coefficients rounded to
  // float or a formula that drops small terms.
  long double tolerance = 1e-9L;  // relative to max(1, |x|)
};

// The kinds fall into three groups by list: crossing and touching for zeros, maximum, minimum and
// flat for critical points, and the last two for zeros of f''.
constexpr PointKind kCross = PointKind::crossing;
constexpr PointKind kTouch = PointKind::touching;
constexpr PointKind kMax = PointKind::maximum;
constexpr PointKind kMin = PointKind::minimum;
constexpr PointKind kFlat = PointKind::no_extremum;
constexpr PointKind kInflection = PointKind::inflection;
constexpr PointKind kNoInflection = PointKind::no_inflection;

// Puts a whole list into a failure message, since a wrong count alone does not tell which root was
// split, merged or missed. The kind prints as its enum number.
std::string shown(const std::vector<Point>& points) {
  std::ostringstream text;
  for (const Point& point : points) {
    text << "(" << static_cast<double>(point.x) << " x" << point.multiplicity << " kind "
         << static_cast<int>(point.kind) << ") ";
  }
  return text.str();
}

// The size assertion guards the indexing below. When it fails it leaves only this helper, so the
// caller still compares the remaining lists and rows.
void expect_points(const char* what, const Case& c, const std::vector<Point>& found,
                   const std::vector<Expected>& expected) {
  ASSERT_EQ(found.size(), expected.size()) << c.name << ", " << what << ": " << shown(found);
  for (std::size_t at = 0; at < found.size(); ++at) {
    // Makes the tolerance relative for large x and absolute below 1: at the default 1e-9, a root
    // near 1e20 may be off by about 1e11, one at 0.1 by 1e-9.
    const long double scale = std::fmax(1.0L, std::fabs(expected[at].x));
    EXPECT_NEAR(static_cast<double>(found[at].x / scale), static_cast<double>(expected[at].x / scale),
                static_cast<double>(c.tolerance))
        << c.name << ", " << what << " " << at;
    EXPECT_EQ(found[at].multiplicity, expected[at].multiplicity) << c.name << ", " << what << " " << at;
    EXPECT_EQ(found[at].kind, expected[at].kind) << c.name << ", " << what << " " << at;
  }
}

TEST(PolynomialPoints, KnownZerosCriticalAndInflectionPoints) {
  const long double r3 = std::sqrt(3.0L);
  // The root is computed from the floats actually passed, not from the decimal 1e20 and 1e-20.
  // Widening comes before the division because the quotient, about 1e40, is beyond the float
  // range.
  const long double wide = std::sqrt(static_cast<long double>(1e20f) / static_cast<long double>(1e-20f));
  // Expected points come from factoring by hand: for (x - 1)^2 (x + 2)^3, f' is (x - 1)(x + 2)^2
  // (5x + 1), hence the maximum at -0.2. Two rows pull against each other: 0.2f and 0.01f are
  // rounded so that the exact roots lie about 2.3e-5 either side of 0.1, yet one double root is
  // wanted, while roots 0.01 apart must stay two. With the tiny x^5, the far zero is about -1e10,
  // where 1e-30 x^5 balances x^2.
  const Case cases[] = {
      {"x^3 - 3x",
       {0, 0, 1, 0, -3, 0},
       {{-r3, 1, kCross}, {0, 1, kCross}, {r3, 1, kCross}},
       {{-1, 1, kMax}, {1, 1, kMin}},
       {{0, 1, kInflection}}},
      {"x^3", {0, 0, 1, 0, 0, 0}, {{0, 3, kCross}}, {{0, 2, kFlat}}, {{0, 1, kInflection}}},
      {"-x^3", {0, 0, -1, 0, 0, 0}, {{0, 3, kCross}}, {{0, 2, kFlat}}, {{0, 1, kInflection}}},
      {"x^4", {0, 1, 0, 0, 0, 0}, {{0, 4, kTouch}}, {{0, 3, kMin}}, {{0, 2, kNoInflection}}},
      {"-x^4", {0, -1, 0, 0, 0, 0}, {{0, 4, kTouch}}, {{0, 3, kMax}}, {{0, 2, kNoInflection}}},
      {"(x - 1)^5", {1, -5, 10, -10, 5, -1}, {{1, 5, kCross}}, {{1, 4, kFlat}}, {{1, 3, kInflection}}},
      {"(x - 1)^2 (x + 2)^3",
       {1, 4, 1, -10, -4, 8},
       {{-2, 3, kCross}, {1, 2, kTouch}},
       {{-2, 2, kFlat}, {-0.2L, 1, kMax}, {1, 1, kMin}},
       {{-2, 1, kInflection},
        {(-8 - std::sqrt(864.0L)) / 40, 1, kInflection},
        {(-8 + std::sqrt(864.0L)) / 40, 1, kInflection}}},
      {"(x - 0.1)^2 typed as x^2 - 0.2x + 0.01",
       {0, 0, 0, 1, -0.2f, 0.01f},
       {{0.1L, 2, kTouch}},
       {{0.1L, 1, kMin}},
       {},
       1e-6L},
      {"(x - 1)(x - 1.01), close but apart",
       {0, 0, 0, 1, -2.01f, 1.01f},
       {{1, 1, kCross}, {1.01L, 1, kCross}},
       {{1.005L, 1, kMin}},
       {},
       1e-5L},
      {"x^4 - 5x^2 + 4",
       {0, 1, 0, -5, 0, 4},
       {{-2, 1, kCross}, {-1, 1, kCross}, {1, 1, kCross}, {2, 1, kCross}},
       {{-std::sqrt(2.5L), 1, kMin}, {0, 1, kMax}, {std::sqrt(2.5L), 1, kMin}},
       {{-std::sqrt(5.0L / 6), 1, kInflection}, {std::sqrt(5.0L / 6), 1, kInflection}}},
      {"x^5 - 5x^3 + 4x",
       {1, 0, -5, 0, 4, 0},
       {{-2, 1, kCross}, {-1, 1, kCross}, {0, 1, kCross}, {1, 1, kCross}, {2, 1, kCross}},
       {{-std::sqrt((15 + std::sqrt(145.0L)) / 10), 1, kMax},
        {-std::sqrt((15 - std::sqrt(145.0L)) / 10), 1, kMin},
        {std::sqrt((15 - std::sqrt(145.0L)) / 10), 1, kMax},
        {std::sqrt((15 + std::sqrt(145.0L)) / 10), 1, kMin}},
       {{-std::sqrt(1.5L), 1, kInflection}, {0, 1, kInflection}, {std::sqrt(1.5L), 1, kInflection}}},
      {"x^2 + 1, no real zero", {0, 0, 0, 1, 0, 1}, {}, {{0, 1, kMin}}, {}},
      {"(x^2 + 1)^2, complex double roots", {0, 1, 0, 2, 0, 1}, {}, {{0, 1, kMin}}, {}},
      {"x^4 + 1", {0, 1, 0, 0, 0, 1}, {}, {{0, 3, kMin}}, {{0, 2, kNoInflection}}},
      {"x^2 + 1e-20, just above the axis", {0, 0, 0, 1, 0, 1e-20f}, {}, {{0, 1, kMin}}, {}},
      {"1e30 (x^3 - x)",
       {0, 0, 1e30f, 0, -1e30f, 0},
       {{-1, 1, kCross}, {0, 1, kCross}, {1, 1, kCross}},
       {{-1 / r3, 1, kMax}, {1 / r3, 1, kMin}},
       {{0, 1, kInflection}}},
      {"1e-30 (x^3 - x)",
       {0, 0, 1e-30f, 0, -1e-30f, 0},
       {{-1, 1, kCross}, {0, 1, kCross}, {1, 1, kCross}},
       {{-1 / r3, 1, kMax}, {1 / r3, 1, kMin}},
       {{0, 1, kInflection}}},
      {"1e-20 x^2 - 1e20, roots near 1e20",
       {0, 0, 0, 1e-20f, 0, -1e20f},
       {{-wide, 1, kCross}, {wide, 1, kCross}},
       {{0, 1, kMin}},
       {}},
      {"2x + 1", {0, 0, 0, 0, 2, 1}, {{-0.5L, 1, kCross}}, {}, {}},
      {"x^2 - 2x + 1 with a tiny x^5",
       {1e-30f, 0, 0, 1, -2, 1},
       {{-1e10L, 1, kCross}, {1, 2, kTouch}},
       {{-std::cbrt(2e30L / 5), 1, kMax}, {1, 1, kMin}},
       {{-std::cbrt(1e30L / 10), 1, kInflection}},
       1e-6L},
  };
  for (const Case& c : cases) {
    const calculo::PolynomialPoints points = calculo::polynomial_points(c.coefficients);
    // No row is a constant, so both flags for constants must stay false.
    EXPECT_TRUE(points.solved) << c.name;
    EXPECT_FALSE(points.zero_everywhere) << c.name;
    EXPECT_FALSE(points.constant) << c.name;
    expect_points("zeros", c, points.zeros, c.zeros);
    expect_points("critical points", c, points.critical, c.critical);
    expect_points("zeros of f''", c, points.second_zeros, c.second_zeros);
    // The comparison is exact: a zero must carry the value 0 itself, not the small remainder of
    // evaluating f at a rounded x.
    for (const Point& point : points.zeros) EXPECT_EQ(point.value, 0) << c.name;
  }
}

TEST(PolynomialPoints, CriticalAndInflectionValuesAreTheFunctionThere) {
  // This is (x - 1)^2 (x + 2)^3 again, with critical points at -2, -0.2 and 1, in that order.
  const calculo::PolynomialPoints points = calculo::polynomial_points({1, 4, 1, -10, -4, 8});
  ASSERT_EQ(points.critical.size(), 3u);
  // f(-0.2) = (-1.2)^2 * 1.8^3 = 1.44 * 5.832, about 8.398.
  EXPECT_NEAR(static_cast<double>(points.critical[1].value), 1.44 * 1.8 * 1.8 * 1.8, 1e-12);
  EXPECT_NEAR(static_cast<double>(points.critical[2].value), 0, 1e-12);
}

TEST(PolynomialPoints, ConstantsSayWhatIsTrueOfEveryX) {
  // The zero polynomial sets both flags, and its lists stay empty although every x is a zero: the
  // flag stands in for a list that could not be written.
  const calculo::PolynomialPoints zero = calculo::polynomial_points({0, 0, 0, 0, 0, 0});
  EXPECT_TRUE(zero.zero_everywhere);
  EXPECT_TRUE(zero.constant);
  EXPECT_TRUE(zero.zeros.empty());
  EXPECT_TRUE(zero.critical.empty());
  EXPECT_TRUE(zero.second_zeros.empty());

  const calculo::PolynomialPoints five = calculo::polynomial_points({0, 0, 0, 0, 0, 5});
  EXPECT_FALSE(five.zero_everywhere);
  EXPECT_TRUE(five.constant);
  EXPECT_TRUE(five.zeros.empty());
  EXPECT_TRUE(five.second_zeros.empty());
}

}  // namespace

namespace {

// Every polynomial of degree 1 to 5 whose roots are taken, with
// repetition, from a few exact values, at three sizes of its coefficients:
// each distinct root is found once, with its multiplicity.
TEST(PolynomialPoints, EveryProductOfKnownRootsGivesItsRootsOnce) {
  // All of these are exact in binary, and they ascend, so a non-decreasing pick yields its
  // expected roots already in the order of the result.
  const long double values[] = {-2, -1, -0.5L, 0, 0.25L, 1, 1.5L, 3, 10};
  constexpr int kValues = sizeof values / sizeof values[0];
  for (int degree = 1; degree <= 5; ++degree) {
    // Keeping the indices non-decreasing visits each multiset of roots once: 9 for degree 1, 45
    // for degree 2, up to 1287 for degree 5.
    std::vector<int> pick(degree, 0);  // indices into values, non-decreasing
    for (;;) {
      // Even the largest size fits a float: five roots at 10 give a constant term of -1e35 at size
      // 1e30.
      for (const long double size : {1.0L, 1e-20L, 1e20L, 1e-30L, 1e30L, 3.0L}) {
        // c[0] + c[1] x + ...: multiply out (x - r) for every root.
        std::vector<long double> c = {size};
        for (int index : pick) {
          std::vector<long double> next(c.size() + 1, 0);
          for (std::size_t power = 0; power < c.size(); ++power) {
            // The x of (x - r) moves each coefficient up one power, and -r leaves it in place.
            // Root 1 taken twice at size 1 goes {1}, {-1, 1}, {1, -2, 1}.
            next[power + 1] += c[power];
            next[power] -= values[index] * c[power];
          }
          c = next;
        }
        std::array<float, 6> coefficients{};
        // Reverses the order to highest power first; powers above the degree keep the 0 they were
        // initialized with.
        for (std::size_t power = 0; power < c.size(); ++power) coefficients[5 - power] = static_cast<float>(c[power]);
        std::vector<std::pair<long double, int>> expected;
        for (int index : pick) {
          // Equal roots are neighbours in the pick, so looking at the last entry is enough.
          // Indices 5, 5, 7 become root 1 twice and root 3 once.
          if (!expected.empty() && expected.back().first == values[index]) {
            ++expected.back().second;
          } else {
            expected.emplace_back(values[index], 1);
          }
        }
        const calculo::PolynomialPoints points = calculo::polynomial_points(coefficients);
        std::ostringstream name;
        name << "size " << static_cast<double>(size) << ", roots";
        for (int index : pick) name << " " << static_cast<double>(values[index]);
        ASSERT_EQ(points.zeros.size(), expected.size()) << name.str() << ": " << shown(points.zeros);
        for (std::size_t at = 0; at < expected.size(); ++at) {
          // At size 1 the coefficients are exact; at the others they are
          // rounded to floats, which moves the roots, but not at 4 decimals.
          EXPECT_NEAR(static_cast<double>(points.zeros[at].x), static_cast<double>(expected[at].first),
                      size == 1 ? 1e-9 : 1e-4)
              << name.str();
          EXPECT_EQ(points.zeros[at].multiplicity, expected[at].second) << name.str();
          // An odd multiplicity changes the sign of f and an even one does not.
          EXPECT_EQ(points.zeros[at].kind, expected[at].second % 2 ? kCross : kTouch) << name.str();
        }
      }
      // The next non-decreasing pick.
      int at = degree - 1;
      while (at >= 0 && pick[at] == kValues - 1) --at;
      // Every index is at its last value, so this degree is finished.
      if (at < 0) break;
      // Raises the rightmost index that still can be, then levels those after it to the same
      // value: {0, 8, 8} is followed by {1, 1, 1}.
      ++pick[at];
      for (int after = at + 1; after < degree; ++after) pick[after] = pick[at];
    }
  }
}

}  // namespace

namespace {

// The classes agree with the signs between the points, evaluated directly:
// f changes sign across a crossing and not across a touching zero, f' goes
// from + to - across a maximum, and so on; over many polynomials with small
// whole coefficients.
TEST(PolynomialPoints, ClassesAgreeWithTheSignsBetweenThePoints) {
  // A fixed seed gives the same polynomials on each run, so a failure can be repeated.
  unsigned seed = 12345;
  auto next_coefficient = [&seed]() {
    seed = seed * 1103515245u + 12345u;
    // Uses the upper bits, as the low bits of such a generator repeat quickly. The remainder 0 to
    // 18 becomes int before 9 is taken off, since an unsigned subtraction would wrap; the result
    // is -9 to 9.
    return static_cast<float>(static_cast<int>((seed >> 16) % 19) - 9);
  };
  for (int polynomial = 0; polynomial < 3000; ++polynomial) {
    std::array<float, 6> coefficients;
    for (float& coefficient : coefficients) coefficient = next_coefficient();
    // f, f' and f'' at x, from the highest power.
    auto derivative_at = [&coefficients](int order, long double x) {
      long double sum = 0;
      // Horner's scheme, with each coefficient multiplied by what differentiating brings down: for
      // order 2 the x^5 term gets 5 * 4 = 20. Powers below the order vanish, so the loop stops
      // there.
      for (int power = 5; power >= order; --power) {
        long double factor = 1;
        for (int k = 0; k < order; ++k) factor *= power - k;
        sum = sum * x + factor * coefficients[5 - power];
      }
      return sum;
    };
    const calculo::PolynomialPoints points = calculo::polynomial_points(coefficients);
    ASSERT_TRUE(points.solved);
    struct Check {
      const std::vector<Point>* points;
      int order;  // the derivative whose roots they are
    };
    for (const Check& check : {Check{&points.zeros, 0}, Check{&points.critical, 1}, Check{&points.second_zeros, 2}}) {
      const std::vector<Point>& list = *check.points;
      // No root beyond the ends: from one unit past the outermost points
      // (or from 0 when there are none) to Cauchy's bound, the sign stays.
      std::vector<long double> terms;  // the derivative's, lowest power first
      for (int power = 0; power + check.order <= 5; ++power) {
        long double factor = 1;
        // The same factors counted from the derivative's own power: for order 2 and power 3, 4 * 5
        // = 20.
        for (int k = 1; k <= check.order; ++k) factor *= power + k;
        terms.push_back(factor * coefficients[5 - (power + check.order)]);
      }
      while (!terms.empty() && terms.back() == 0) terms.pop_back();
      // From here on there are at least two terms and the last is not 0, so the division for the
      // bound is sound.
      if (terms.size() < 2) continue;  // a constant: no roots, or every x
      long double bound = 1;
      for (std::size_t power = 0; power + 1 < terms.size(); ++power) {
        // One plus the largest ratio to the leading term: x^4 - 5x^2 + 4 gives 6, and its roots
        // end at 2.
        bound = std::fmax(bound, 1 + std::fabs(terms[power] / terms.back()));
      }
      // This may lie even further out than the bound; the comparison still holds, since neither
      // place should have a root between it and infinity.
      const long double low = list.empty() ? 0 : list.front().x - 1;
      const long double high = list.empty() ? 0 : list.back().x + 1;
      EXPECT_EQ(derivative_at(check.order, -bound) < 0, derivative_at(check.order, low) < 0)
          << "a root below the points, order " << check.order;
      EXPECT_EQ(derivative_at(check.order, bound) < 0, derivative_at(check.order, high) < 0)
          << "a root above the points, order " << check.order;
      for (std::size_t at = 0; at < list.size(); ++at) {
        // Probes halfway to the neighbours, or one unit beyond the ends.
        const long double left = at == 0 ? list[at].x - 1 : (list[at - 1].x + list[at].x) / 2;
        const long double right = at + 1 == list.size() ? list[at].x + 1 : (list[at].x + list[at + 1].x) / 2;
        const long double before = derivative_at(check.order, left);
        const long double after = derivative_at(check.order, right);
        std::ostringstream name;
        name << "coefficients";
        for (float coefficient : coefficients) name << " " << coefficient;
        name << ", order " << check.order << ", x = " << static_cast<double>(list[at].x);
        // A zero at a probe would be a root absent from the list, and would leave no sign to
        // compare.
        ASSERT_NE(before, 0) << name.str();
        ASSERT_NE(after, 0) << name.str();
        const bool changes = (before < 0) != (after < 0);
        // For critical points the signs are those of f', for zeros of f'' those of f''. So x^3 is
        // flat at 0 because 3x^2 is 3 at both probes, and x^4 has no inflection because 12x^2 is
        // 12 at both.
        switch (list[at].kind) {
          case kCross:
          case kInflection: EXPECT_TRUE(changes) << name.str(); break;
          case kTouch:
          case kFlat:
          case kNoInflection: EXPECT_FALSE(changes) << name.str(); break;
          // A change alone is not enough for an extremum: its direction tells a maximum from a
          // minimum.
          case kMax: EXPECT_TRUE(before > 0 && after < 0) << name.str(); break;
          case kMin: EXPECT_TRUE(before < 0 && after > 0) << name.str(); break;
        }
      }
    }
  }
}

}  // namespace
