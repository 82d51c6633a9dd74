// calculo --points: the table of the polynomial's true points, as text in
// Spanish or as CSV.
#pragma once

#include <string>

#include "app/commands/command_line.h"
#include "app/commands/polynomial_points.h"

namespace calculo {

// The table for a person to read: the polynomial, then its zeros, its
// critical points and its inflection points, each x and f(x) with six
// significant digits in columns lined up on the decimal point, in
// increasing x.
std::string points_text(const std::array<float, 6>& coefficients, const PolynomialPoints& points);
// The same rows as CSV, one line a row under the header
// punto,x,f(x),clase,multiplicidad, with 17 significant digits; "todo" as
// x when every x is one.
std::string points_csv(const std::array<float, 6>& coefficients, const PolynomialPoints& points);

// The table or the CSV with a decimal comma, the CSV's fields then
// separated by ";" as a Spanish spreadsheet reads them.
std::string with_decimal_comma(std::string text, bool csv);

// Writes the table on standard output; returns the exit status.
int show_points(const CommandLine& line);

}  // namespace calculo
