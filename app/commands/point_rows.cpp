/*
 * Turns the solver's points into rows in Spanish and formats the numbers, formula and CSV words
 * shown with them. point_rows walks the groups in table order and passes each point through
 * row_of, which has description word it. The two number formatters share scientific for values
 * beyond double's range and trimmed for idle zeros. Nothing is kept between calls.
 */
#include "app/commands/point_rows.h"

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace calculo {

namespace {

// Six coefficients make degree five the highest, so five is the largest multiplicity needed; a
// simple root is not named.
const char* multiplicity_name(int multiplicity) {
  switch (multiplicity) {
    case 2: return "doble";
    case 3: return "triple";
    case 4: return "cuádruple";
    case 5: return "quíntuple";
    default: return "";
  }
}

// of: whose root the point is, "" for f itself.
std::string description(const Point& point, const char* of) {
  std::string text;
  switch (point.kind) {
    case PointKind::crossing: text = "cruza el eje"; break;
    case PointKind::touching: text = "toca el eje sin cruzarlo"; break;
    case PointKind::maximum: text = "máximo"; break;
    case PointKind::minimum: text = "mínimo"; break;
    case PointKind::no_extremum: text = "sin extremo: f' no cambia de signo"; break;
    case PointKind::inflection: text = "inflexión: la concavidad cambia"; break;
    case PointKind::no_inflection: text = "sin inflexión: f'' no cambia de signo"; break;
  }
  // of brings its own leading space: a double root of f' without a sign change reads "sin extremo:
  // f' no cambia de signo (raíz doble de f')".
  if (point.multiplicity > 1) text += std::string(" (raíz ") + multiplicity_name(point.multiplicity) + of + ")";
  return text;
}

PointRow row_of(RowGroup group, const Point& point, const char* of) {
  return PointRow{group, false, point.kind, point.x, point.value, point.multiplicity, description(point, of)};
}

// Removes the zeros after the decimal point that carry nothing, and the
// point itself when nothing is left after it.
std::string trimmed(std::string digits) {
  // Without a point the zeros count: "100" must not become "1". With one, the point also stops the
  // loop: "2.00000" goes to "2." and then "2".
  if (digits.find('.') == std::string::npos) return digits;
  while (digits.back() == '0') digits.pop_back();
  if (digits.back() == '.') digits.pop_back();
  return digits;
}

// value as printf's "%.{decimals}Le" writes it. Some C libraries print a
// long double through double (WebAssembly's does), so beyond double's
// range the power of ten is taken out first and printed on its own.
std::string scientific(long double value, int decimals) {
  // value must be finite, since dividing an infinity would never end the scaling loop; both
  // callers deal with those values first.
  char text[80];
  const long double magnitude = std::fabs(value);
  if (magnitude == 0 || (magnitude <= DBL_MAX && magnitude >= DBL_MIN)) {
    std::snprintf(text, sizeof text, "%.*Le", decimals, value);
    return text;
  }
  // By steps of 10^100, in long double arithmetic alone: such a library's
  // long double functions may work in double too.
  long double mantissa = value;
  // power holds what was taken out: 2.5e+350 is divided three times to 2.5e+50 with power 300, and
  // 50 + 300 gives the exponent back. Tiny values go the other way, with power negative.
  long power = 0;
  for (; std::fabs(mantissa) > 1e100L; power += 100) mantissa /= 1e100L;
  for (; std::fabs(mantissa) < 1e-100L; power -= 100) mantissa *= 1e100L;
  std::snprintf(text, sizeof text, "%.*Le", decimals, mantissa);
  char* exponent_at = std::strchr(text, 'e');
  const long exponent = std::strtol(exponent_at + 1, nullptr, 10) + power;
  // Written over the printed exponent, with the sign apart and at least two digits, as printf
  // does.
  std::snprintf(exponent_at, sizeof text - (exponent_at - text), "e%c%02ld", exponent < 0 ? '-' : '+',
                std::labs(exponent));
  return text;
}

}  // namespace

std::vector<PointRow> point_rows(const std::array<float, 6>& coefficients, const PolynomialPoints& points) {
  std::vector<PointRow> rows;
  if (points.zero_everywhere) {
    rows.push_back(PointRow{RowGroup::zeros, true, PointKind::crossing, 0, 0, 0, "f(x) = 0 en todo x"});
  }
  for (const Point& point : points.zeros) rows.push_back(row_of(RowGroup::zeros, point, ""));
  if (points.constant) {
    // Any x would give the same value for a constant; 0 is the simplest.
    const long double value = polynomial_value(coefficients, 0);
    rows.push_back(
        PointRow{RowGroup::critical, true, PointKind::no_extremum, 0, value, 0,
                 "f(x) = " + readable_number(value) + " en todo x: es constante, no hay máximos ni mínimos estrictos"});
  }
  // These are roots of f', not of f, so the suffix says whose multiplicity is meant.
  for (const Point& point : points.critical) rows.push_back(row_of(RowGroup::critical, point, " de f'"));
  for (const Point& point : points.second_zeros) rows.push_back(row_of(RowGroup::second_zeros, point, " de f''"));
  return rows;
}

std::string readable_number(long double value) {
  if (value == 0 || !std::isfinite(value)) return value == 0 ? "0" : (std::isnan(value) ? "nan" : "inf");
  // The exponent after rounding to six digits: 999999.5 is 1e+06.
  const std::string six = scientific(value, 5);
  const char* exponent_at = std::strchr(six.c_str(), 'e');
  const long exponent = std::strtol(exponent_at + 1, nullptr, 10);
  std::string text;
  // Decimals are chosen to keep six significant digits: exponent 0 takes 5, as in 1.73205, and
  // exponent 5 takes none. -0.00001 has exponent -5, prints as -0.0000100000 and is trimmed; %g
  // would have turned to an exponent there.
  if (exponent >= -5 && exponent < 6) {
    char fixed[64];
    std::snprintf(fixed, sizeof fixed, "%.*Lf", static_cast<int>(5 - exponent), value);
    text = trimmed(fixed);
  } else {
    // Only the mantissa is trimmed: done on the whole of "1.00000e+10", it would eat the
    // exponent's last zero.
    text = trimmed(std::string(six.c_str(), exponent_at)) + exponent_at;
  }
  return text == "-0" ? "0" : text;
}

std::string full_number(long double value) {
  if (value == 0) return "0";
  const long double magnitude = std::fabs(value);
  // Infinities and NaN go to printf too, as scientific cannot take them.
  if (!std::isfinite(value) || (magnitude <= DBL_MAX && magnitude >= DBL_MIN)) {
    char text[64];
    std::snprintf(text, sizeof text, "%.17Lg", value);
    return text;
  }
  // As %.17Lg writes a number this far out: scientific, no trailing zeros.
  const std::string text = scientific(value, 16);
  // 16 decimals and the leading digit make the 17. The exponent is set aside while the mantissa is
  // trimmed.
  const std::size_t exponent_at = text.find('e');
  return trimmed(text.substr(0, exponent_at)) + text.substr(exponent_at);
}

std::string formula_text(const std::array<float, 6>& coefficients, const char* minus) {
  static const char* const kPowers[6] = {"X⁵", "X⁴", "X³", "X²", "X", ""};
  std::string text = "Y =";
  bool first = true;
  for (int at = 0; at < 6; ++at) {
    const float coefficient = coefficients[at];
    if (coefficient == 0) continue;
    // The first term has its minus attached and no plus; later signs stand between spaces.
    // Coefficients 0, 0, 1, 0, -3, 0 give "Y = X³ - 3X".
    if (first) {
      text += coefficient < 0 ? std::string(" ") + minus : std::string(" ");
    } else {
      text += coefficient < 0 ? std::string(" ") + minus + " " : std::string(" + ");
    }
    const float magnitude = std::fabs(coefficient);
    // A factor of 1 is left unsaid before a power, but the constant term has no power to show and
    // must keep its 1.
    if (magnitude != 1 || at == 5) {
      char number[40];
      std::snprintf(number, sizeof number, "%g", static_cast<double>(magnitude));
      text += number;
    }
    text += kPowers[at];
    first = false;
  }
  // No term was written, so all six coefficients are 0.
  if (first) text += " 0";
  return text;
}

const char* kind_field(const PointRow& row) {
  // Tested before kind, which in these rows is only a filler: the zero polynomial's row carries
  // crossing and would otherwise read "cruza".
  if (row.every_x) return row.group == RowGroup::zeros ? "todo_x" : "constante";
  switch (row.kind) {
    case PointKind::crossing: return "cruza";
    case PointKind::touching: return "toca";
    case PointKind::maximum: return "maximo";
    case PointKind::minimum: return "minimo";
    case PointKind::no_extremum: return "sin_extremo";
    case PointKind::inflection: return "inflexion";
    case PointKind::no_inflection: return "sin_inflexion";
  }
  return "";
}

}  // namespace calculo
