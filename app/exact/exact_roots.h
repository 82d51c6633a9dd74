// The exact real roots of a polynomial and of its two derivatives, found by
// FLINT in the module calculo-exact.so, which only the worksheet's key
// loads (so that no other run maps FLINT and the libraries under it): what
// crosses into the module, as plain data.
#pragma once

namespace exact {

inline constexpr char kEntry[] = "calculo_exact_roots";
inline constexpr int kMostRoots = 5;
// A form longer than this many characters is left out: nobody reads it.
inline constexpr int kLongestForm = 24;
inline constexpr int kFormBytes = 4 * kLongestForm + 1;

// ±digits × 10^exponent.
struct Decimal {
  const char* digits;
  long exponent;
  int negative;
};

struct Root {
  double x;
  int multiplicity;
  // x written exactly, UTF-8 with the print minus: "−√3", "5/2",
  // "1 + √2/2"; empty where x is neither rational nor a rational plus a
  // rational times a square root (or where that form is too long).
  char form[kFormBytes];
  double value;  // f(x)
  // f(x) written exactly: "2", "−9/4", "1 − 3√2"; empty where not known.
  char value_form[kFormBytes];
};

struct RootList {
  int every_x;  // the zero polynomial: every x is a root
  int count;
  Root roots[kMostRoots];  // in increasing x
};

// Of f, f' and f''.
struct Roots {
  RootList of[3];
};

// For a·x⁵ + b·x⁴ + c·x³ + d·x² + e·x + f, coefficients a to f. Returns 1,
// or 0 when the coefficients are beyond what the module takes.
using FindRoots = int (*)(const Decimal coefficients[6], Roots* roots);

}  // namespace exact
