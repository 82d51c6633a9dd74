// The true points of the polynomial, for checking what the views mark: its
// real zeros, its critical points and its inflection points, from Eigen's
// polynomial solver, each root polished and multiple roots reported once.
#pragma once

#include <array>
#include <vector>

namespace calculo {

// A real root of a polynomial, with how often it is a root.
struct RealRoot {
  long double x;
  int multiplicity;
  // The sign (1 or -1) of the polynomial just right of the root; just left
  // it is this sign times (-1)^multiplicity.
  int sign_after;
};

struct RealRoots {
  bool every_x = false;         // the zero polynomial
  bool solved = true;           // false only if the solver did not converge
  std::vector<RealRoot> roots;  // in increasing x
};

// The real roots of c[0] + c[1] x + c[2] x^2 + ... . Roots that the
// coefficients, known to float precision, cannot tell apart are one root
// of the summed multiplicity: (x - 0.1)^2 typed as x^2 - 0.2x + 0.01 is one
// double root, although the nearest floats have two roots 5e-5 apart.
RealRoots real_roots(const std::vector<long double>& coefficients);

enum class PointKind {
  crossing,      // f changes sign: the curve crosses the X axis
  touching,      // f = 0 without changing sign
  maximum,       // f' changes from + to -
  minimum,       // f' changes from - to +
  no_extremum,   // f' = 0 without changing sign, as at 0 for x^3
  inflection,    // f'' changes sign
  no_inflection  // f'' = 0 without changing sign, as at 0 for x^4
};

struct Point {
  long double x;
  long double value;  // f(x); exactly 0 for a zero
  int multiplicity;   // as a root of f, f' or f''
  PointKind kind;
};

struct PolynomialPoints {
  bool solved = true;
  bool zero_everywhere = false;     // f = 0 for every x
  bool constant = false;            // f' = 0 for every x
  std::vector<Point> zeros;         // crossing or touching
  std::vector<Point> critical;      // maximum, minimum or no_extremum
  std::vector<Point> second_zeros;  // inflection or no_inflection
};

// For Y = aX^5 + bX^4 + cX^3 + dX^2 + eX + f, coefficients a to f.
PolynomialPoints polynomial_points(const std::array<float, 6>& coefficients);

// f(x) in extended precision, for the table.
long double polynomial_value(const std::array<float, 6>& coefficients, long double x);

}  // namespace calculo
