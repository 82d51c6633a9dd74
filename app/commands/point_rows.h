// The exact points of a polynomial as rows a person reads: what the table
// of --points, its CSV and the answers of a handout show, formatted in one
// place for every front end that shows them. The solving is elsewhere;
// this only words and formats what was found.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "app/commands/polynomial_points.h"

namespace calculo {

enum class RowGroup { zeros, critical, second_zeros };

struct PointRow {
  RowGroup group;
  // True of every x: the zero polynomial (group zeros) or a constant
  // (group critical); x is then meaningless and multiplicity 0.
  bool every_x = false;
  PointKind kind = PointKind::crossing;
  long double x = 0;
  long double value = 0;
  int multiplicity = 0;
  std::string description;  // in Spanish: "cruza el eje (raíz triple)"
};

// Every row the table shows, in its order: the zeros, the critical points,
// the zeros of f'' (inflections, and those where f'' keeps its sign), each
// group in increasing x.
std::vector<PointRow> point_rows(const std::array<float, 6>& coefficients, const PolynomialPoints& points);

// Six significant digits, without trailing zeros: 1.73205, -0.00001, 2,
// 1.5e+12, 3.25e-09; never "-0".
std::string readable_number(long double value);
// 17 significant digits, enough to give back the double nearest the value.
std::string full_number(long double value);

// Y = X³ - 3X: the terms that are not 0, from the highest power, with
// minus as given ("-" for a terminal, "−" for print).
std::string formula_text(const std::array<float, 6>& coefficients, const char* minus = "-");

// The CSV field of a row's kind: cruza, toca, maximo, minimo, sin_extremo,
// inflexion, sin_inflexion, todo_x or constante.
const char* kind_field(const PointRow& row);

}  // namespace calculo
