#include "app/commands/polynomial_points.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <limits>
#include <unsupported/Eigen/Polynomials>

namespace calculo {

namespace {

using Polynomial = std::vector<long double>;  // lowest power first
using Complex = std::complex<long double>;

// How far a coefficient may lie from the one that was meant, relative: the
// float that stands for a typed number is within half an ulp (2^-24) of
// it; one ulp leaves room for the evaluation's own rounding.
constexpr long double kFloatRounding = 0x1p-23L;

Polynomial derivative(const Polynomial& p) {
  Polynomial d;
  for (std::size_t power = 1; power < p.size(); ++power) d.push_back(p[power] * static_cast<long double>(power));
  return d;
}

long double value_at(const Polynomial& p, long double x) {
  long double sum = 0;
  for (std::size_t power = p.size(); power-- > 0;) sum = sum * x + p[power];
  return sum;
}

// The sum of the terms' magnitudes at x: the size against which a value of
// p counts as zero.
long double magnitude_at(const Polynomial& p, long double x) {
  long double sum = 0;
  for (std::size_t power = p.size(); power-- > 0;) sum = sum * std::fabs(x) + std::fabs(p[power]);
  return sum;
}

// The complex roots of p (lowest power first, the highest not 0): the
// eigenvalues of its balanced companion matrix, by Eigen, in matrices of
// at most 5 x 5 so that their products are worked out directly. A root
// that the iteration left a little off the real axis is put on it where
// that fits p no worse. False when the iteration did not converge.
bool complex_roots(const std::vector<long double>& p, std::vector<std::complex<long double>>* roots) {
  using Terms = Eigen::Matrix<double, Eigen::Dynamic, 1, 0, 6, 1>;
  using Square = Eigen::Matrix<double, Eigen::Dynamic, Eigen::Dynamic, 0, 5, 5>;
  Terms terms(p.size());
  for (std::size_t power = 0; power < p.size(); ++power) terms[power] = static_cast<double>(p[power]);
  if (p.size() == 2) {
    roots->emplace_back(-terms[0] / terms[1], 0);
    return true;
  }
  Eigen::internal::companion<double, Eigen::Dynamic> companion(terms);
  companion.balance();
  const Square matrix = companion.denseMatrix();
  Eigen::EigenSolver<Square> solver(matrix, false);
  if (solver.info() != Eigen::Success) return false;
  const double closeness = std::pow(4.0, static_cast<double>(p.size() + 1)) * std::numeric_limits<double>::epsilon();
  for (const std::complex<double>& root : solver.eigenvalues()) {
    const std::complex<double> on_axis(root.real(), 0);
    const bool nearly_real = std::fabs(root.imag()) <= std::fabs(root.real()) * closeness;
    const bool fits =
        std::abs(Eigen::poly_eval_horner(terms, on_axis)) <= std::abs(Eigen::poly_eval_horner(terms, root));
    const std::complex<double> kept = nearly_real && fits ? on_axis : root;
    roots->emplace_back(kept.real(), kept.imag());
  }
  return true;
}

int sign_of(long double value) { return value < 0 ? -1 : 1; }

// Whether x is an m-fold root of p as far as float coefficients can tell:
// p and its first m - 1 derivatives vanish there up to the rounding of the
// coefficients.
bool is_multiple_root(const Polynomial& p, long double x, int m) {
  Polynomial q = p;
  for (int order = 0; order < m; ++order) {
    if (std::fabs(value_at(q, x)) > kFloatRounding * magnitude_at(q, x)) return false;
    q = derivative(q);
  }
  return true;
}

// How far the roots of an m-fold root at x spread when the coefficients
// move by kFloatRounding. Near x, p(x + h) is the sum of the terms
// p^(k)(x) h^k / k! for k from m on, and the coefficients' change is at most
// kFloatRounding times their magnitude: no root lies further than the
// smallest h at which one term alone outweighs that change.
long double multiple_root_spread(const Polynomial& p, long double x, int m) {
  const long double noise = kFloatRounding * magnitude_at(p, x);
  Polynomial q = p;
  long double factorial = 1;
  for (int order = 1; order <= m; ++order) {
    q = derivative(q);
    factorial *= order;
  }
  long double spread = std::numeric_limits<long double>::infinity();
  for (int order = m; !q.empty(); ++order) {
    const long double term = std::fabs(value_at(q, x)) / factorial;
    if (term > 0) spread = std::min(spread, std::pow(noise / term, 1.0L / order));
    q = derivative(q);
    factorial *= order + 1;
  }
  return spread;
}

// Newton's method on the (m - 1)-th derivative, in which an m-fold root is
// a simple one; a step is kept only while it makes the residual smaller.
long double polish(const Polynomial& p, long double x, int m) {
  Polynomial q = p;
  for (int order = 1; order < m; ++order) q = derivative(q);
  const Polynomial slope = derivative(q);
  for (int step = 0; step < 30; ++step) {
    const long double residual = value_at(q, x);
    const long double gradient = value_at(slope, x);
    if (residual == 0 || gradient == 0 || !std::isfinite(gradient)) break;
    const long double next = x - residual / gradient;
    if (!std::isfinite(next) || !(std::fabs(value_at(q, next)) < std::fabs(residual))) break;
    x = next;
  }
  return x;
}

// The solver's roots grouped into the fewest blocks that are each one root:
// every block of two or more has a real centre that is a root of that
// multiplicity, and its members lie as close to it as such a root spreads
// (so that -2 and 1 are not one double root at -0.5, where another double
// root lies). Degree 5 has 52 ways to group, so all are tried.
struct Grouping {
  std::vector<int> block_of;
  int blocks = 0;
  long double spread = 0;
};

void try_groupings(const Polynomial& p, const std::vector<Complex>& roots, std::vector<int>& block_of, std::size_t next,
                   int blocks, Grouping* best) {
  if (next == roots.size()) {
    long double spread = 0;
    for (int block = 0; block < blocks; ++block) {
      Complex sum = 0;
      int count = 0;
      for (std::size_t at = 0; at < roots.size(); ++at) {
        if (block_of[at] == block) sum += roots[at], ++count;
      }
      const Complex centre = sum / static_cast<long double>(count);
      for (std::size_t at = 0; at < roots.size(); ++at) {
        if (block_of[at] == block) spread += std::abs(roots[at] - centre);
      }
      if (count == 1) continue;
      const bool real = std::fabs(centre.imag()) <= 1e-9L * std::abs(centre);
      if (!real) return;
      // The centre moves with the rounding of the coefficients as a simple
      // root does; the root of p^(m-1) near it is the m-fold root's place.
      const long double x = polish(p, centre.real(), count);
      if (!is_multiple_root(p, x, count)) return;
      // The members of a split multiple root surround it: their centre
      // lies much closer to it than they do. Two roots far on either side
      // of another multiple root (1 and 3 around a triple root at 1.5) do
      // not.
      long double farthest = 0;
      for (std::size_t at = 0; at < roots.size(); ++at) {
        if (block_of[at] == block) farthest = std::max(farthest, std::abs(roots[at] - centre));
      }
      if (std::fabs(x - centre.real()) > farthest / 4 + 1e-12L * std::fabs(x)) return;
      const long double reach = 4 * multiple_root_spread(p, x, count);
      for (std::size_t at = 0; at < roots.size(); ++at) {
        if (block_of[at] == block && std::abs(roots[at] - x) > reach) return;
      }
    }
    if (best->blocks == 0 || blocks < best->blocks || (blocks == best->blocks && spread < best->spread)) {
      *best = Grouping{block_of, blocks, spread};
    }
    return;
  }
  for (int block = 0; block <= blocks; ++block) {
    block_of[next] = block;
    try_groupings(p, roots, block_of, next + 1, std::max(blocks, block + 1), best);
  }
}

}  // namespace

RealRoots real_roots(const std::vector<long double>& coefficients) {
  RealRoots result;
  Polynomial p = coefficients;
  while (!p.empty() && p.back() == 0) p.pop_back();
  if (p.empty()) {
    result.every_x = true;
    return result;
  }
  // A zero constant term is an exact root at 0; the rest of the roots are
  // those of p / x^k.
  int zero_multiplicity = 0;
  while (p.front() == 0) {
    p.erase(p.begin());
    ++zero_multiplicity;
  }
  if (zero_multiplicity > 0) result.roots.push_back(RealRoot{0, zero_multiplicity, sign_of(p.front())});
  const std::size_t degree = p.size() - 1;
  if (degree > 0) {
    std::vector<Complex> roots;
    if (!complex_roots(p, &roots)) {
      result.solved = false;
      return result;
    }
    std::vector<int> block_of(degree, 0);
    Grouping best;
    try_groupings(p, roots, block_of, 0, 0, &best);
    for (int block = 0; block < best.blocks; ++block) {
      Complex sum = 0;
      int count = 0;
      for (std::size_t at = 0; at < degree; ++at) {
        if (best.block_of[at] == block) sum += roots[at], ++count;
      }
      const Complex centre = sum / static_cast<long double>(count);
      if (count == 1 && centre.imag() != 0) continue;  // a complex root
      const long double x = polish(p, centre.real(), count);
      // Just right of the root p / x^k has the sign of its count-th
      // derivative there, and x^k the sign of x to the power k.
      Polynomial q = p;
      for (int order = 0; order < count; ++order) q = derivative(q);
      const int power_sign = (x < 0 && zero_multiplicity % 2 == 1) ? -1 : 1;
      result.roots.push_back(RealRoot{x, count, power_sign * sign_of(value_at(q, x))});
    }
  }
  // At most five roots, all apart: put in order by insertion, which costs
  // the page's program a small part of what std::sort does.
  std::vector<RealRoot>& roots = result.roots;
  for (std::size_t at = 1; at < roots.size(); ++at) {
    for (std::size_t place = at; place > 0 && roots[place].x < roots[place - 1].x; --place) {
      std::swap(roots[place], roots[place - 1]);
    }
  }
  return result;
}

long double polynomial_value(const std::array<float, 6>& coefficients, long double x) {
  long double sum = 0;
  for (float coefficient : coefficients) sum = sum * x + coefficient;
  return sum;
}

PolynomialPoints polynomial_points(const std::array<float, 6>& coefficients) {
  Polynomial f;
  for (std::size_t at = coefficients.size(); at-- > 0;) f.push_back(coefficients[at]);
  const Polynomial first = derivative(f);
  const Polynomial second = derivative(first);
  PolynomialPoints points;

  const RealRoots zeros = real_roots(f);
  const RealRoots critical = real_roots(first);
  const RealRoots second_zeros = real_roots(second);
  points.solved = zeros.solved && critical.solved && second_zeros.solved;
  points.zero_everywhere = zeros.every_x;
  points.constant = critical.every_x;
  for (const RealRoot& root : zeros.roots) {
    points.zeros.push_back(
        Point{root.x, 0, root.multiplicity, root.multiplicity % 2 ? PointKind::crossing : PointKind::touching});
  }
  for (const RealRoot& root : critical.roots) {
    PointKind kind = PointKind::no_extremum;
    if (root.multiplicity % 2) kind = root.sign_after > 0 ? PointKind::minimum : PointKind::maximum;
    points.critical.push_back(Point{root.x, polynomial_value(coefficients, root.x), root.multiplicity, kind});
  }
  // f'' = 0 everywhere (degree 1 or less) changes no concavity: no points.
  for (const RealRoot& root : second_zeros.roots) {
    const PointKind kind = root.multiplicity % 2 ? PointKind::inflection : PointKind::no_inflection;
    points.second_zeros.push_back(Point{root.x, polynomial_value(coefficients, root.x), root.multiplicity, kind});
  }
  return points;
}

}  // namespace calculo
