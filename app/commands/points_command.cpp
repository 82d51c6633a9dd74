#include "app/commands/points_command.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "platform/pc/exit_status.h"

namespace calculo {

namespace {

// 4 decimals; a value that rounds to zero shows no sign.
std::string fixed(long double value) {
  char text[160];
  std::snprintf(text, sizeof text, "%.4Lf", value);
  const std::string shown = text;
  return shown == "-0.0000" ? "0.0000" : shown;
}

std::string coefficient_text(float magnitude) {
  char text[40];
  std::snprintf(text, sizeof text, "%g", static_cast<double>(magnitude));
  return text;
}

// Y = X³ - 3X: the terms that are not 0, from the highest power.
std::string formula(const std::array<float, 6>& coefficients) {
  static const char* const kPowers[6] = {"X⁵", "X⁴", "X³", "X²", "X", ""};
  std::string text = "Y =";
  bool first = true;
  for (int at = 0; at < 6; ++at) {
    const float coefficient = coefficients[at];
    if (coefficient == 0) continue;
    if (first) {
      text += coefficient < 0 ? " -" : " ";
    } else {
      text += coefficient < 0 ? " - " : " + ";
    }
    const float magnitude = std::fabs(coefficient);
    if (magnitude != 1 || at == 5) text += coefficient_text(magnitude);
    text += kPowers[at];
    first = false;
  }
  if (first) text += " 0";
  return text;
}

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
std::string kind_text(const Point& point, const char* of) {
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
  if (point.multiplicity > 1) text += std::string(" (raíz ") + multiplicity_name(point.multiplicity) + of + ")";
  return text;
}

const char* kind_field(PointKind kind) {
  switch (kind) {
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

std::string row(const Point& point, const char* of) {
  char text[400];
  std::snprintf(text, sizeof text, "  %14s %14s   %s\n", fixed(point.x).c_str(), fixed(point.value).c_str(),
                kind_text(point, of).c_str());
  return text;
}

constexpr const char* kHeader = "               x           f(x)\n";

}  // namespace

std::string points_text(const std::array<float, 6>& coefficients, const PolynomialPoints& points) {
  std::string text = formula(coefficients) + "\n\n";

  text += "Cortes con el eje X (f(x) = 0)\n";
  if (points.zero_everywhere) {
    text += "  todo x: f(x) = 0 en todo x\n";
  } else if (points.zeros.empty()) {
    text += "  ninguno\n";
  } else {
    text += kHeader;
    for (const Point& point : points.zeros) text += row(point, "");
  }

  text += "\nPuntos críticos (f'(x) = 0)\n";
  if (points.constant) {
    text += "  todo x: f es constante, " + fixed(polynomial_value(coefficients, 0)) +
            "; no hay máximos ni mínimos estrictos\n";
  } else if (points.critical.empty()) {
    text += "  ninguno\n";
  } else {
    text += kHeader;
    for (const Point& point : points.critical) text += row(point, " de f'");
  }

  text += "\nPuntos de inflexión (f''(x) cambia de signo)\n";
  std::string inflections;
  std::string flat;
  for (const Point& point : points.second_zeros) {
    if (point.kind == PointKind::inflection) {
      inflections += row(point, " de f''");
    } else {
      flat += "  f''(x) = 0 en x = " + fixed(point.x) + ", sin cambiar de signo: no es inflexión\n";
    }
  }
  text += inflections.empty() ? std::string("  ninguno\n") : kHeader + inflections;
  text += flat;
  return text;
}

std::string points_csv(const std::array<float, 6>& coefficients, const PolynomialPoints& points) {
  std::string text = "punto,x,f(x),clase,multiplicidad\n";
  auto add = [&text](const char* what, const Point& point) {
    text += std::string(what) + "," + fixed(point.x) + "," + fixed(point.value) + "," + kind_field(point.kind) + "," +
            std::to_string(point.multiplicity) + "\n";
  };
  if (points.zero_everywhere) text += "corte,todo,0.0000,todo_x,\n";
  for (const Point& point : points.zeros) add("corte", point);
  if (points.constant) text += "critico,todo," + fixed(polynomial_value(coefficients, 0)) + ",constante,\n";
  for (const Point& point : points.critical) add("critico", point);
  for (const Point& point : points.second_zeros) {
    if (point.kind == PointKind::inflection) add("inflexion", point);
  }
  return text;
}

int show_points(const CommandLine& line) {
  const PolynomialPoints points = polynomial_points(line.coefficients);
  if (!points.solved) {
    platform::complain("el cálculo de las raíces no convergió");
    return platform::kExitFailed;
  }
  const std::string table = line.csv ? points_csv(line.coefficients, points) : points_text(line.coefficients, points);
  std::fputs(table.c_str(), stdout);
  return platform::kExitSuccess;
}

}  // namespace calculo
