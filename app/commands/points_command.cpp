#include "app/commands/points_command.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "app/commands/point_rows.h"
#include "platform/pc/exit_status.h"

namespace calculo {

namespace {

// A number split where its decimal point stands (or would stand), so that
// a column lines the points up: "-1" and ".73205", "2" and "", "1" and
// "e+12" are the halves of -1.73205, 2 and 1e+12.
struct Halves {
  std::string whole, rest;
};

Halves halves(long double value) {
  const std::string text = readable_number(value);
  const std::size_t split = std::min(text.find('.'), text.find('e'));
  if (split == std::string::npos) return {text, ""};
  return {text.substr(0, split), text.substr(split)};
}

// The widths of one column over every row, so that huge and tiny values
// keep it straight.
struct Column {
  std::size_t whole = 2, rest = 0;
  void fit(const Halves& cell) {
    whole = std::max(whole, cell.whole.size());
    rest = std::max(rest, cell.rest.size());
  }
  std::string cell(long double value) const {
    const Halves parts = halves(value);
    return std::string(whole - parts.whole.size(), ' ') + parts.whole + parts.rest +
           std::string(rest - parts.rest.size(), ' ');
  }
  // The title with its first letter over the units.
  std::string title(const char* name, std::size_t name_width) const {
    const std::size_t width = whole + rest;
    std::string text = std::string(whole - 1, ' ') + name;
    if (whole - 1 + name_width < width) text += std::string(width - (whole - 1 + name_width), ' ');
    return text;
  }
};

struct Layout {
  Column x, value;
  std::string header() const {
    std::string text = "  " + x.title("x", 1) + "   " + value.title("f(x)", 4);
    while (text.back() == ' ') text.pop_back();
    return text + "\n";
  }
  std::string row(const PointRow& row) const {
    return "  " + x.cell(row.x) + "   " + value.cell(row.value) + "   " + row.description + "\n";
  }
};

}  // namespace

std::string points_text(const std::array<float, 6>& coefficients, const PolynomialPoints& points) {
  const std::vector<PointRow> rows = point_rows(coefficients, points);
  Layout layout;
  for (const PointRow& row : rows) {
    if (row.every_x) continue;
    layout.x.fit(halves(row.x));
    layout.value.fit(halves(row.value));
  }
  // Each group: its title, then its points under the header, "ninguno"
  // when it has none, and what is true of every x said once.
  auto group = [&](RowGroup which, const char* title) {
    std::string table, every_x, flat;
    for (const PointRow& row : rows) {
      if (row.group != which) continue;
      if (row.every_x) {
        every_x += "  " + row.description + "\n";
      } else if (row.kind == PointKind::no_inflection) {
        flat += "  f''(x) = 0 en x = " + readable_number(row.x) + ", sin cambiar de signo: no es inflexión\n";
      } else {
        table += layout.row(row);
      }
    }
    std::string text = std::string(title) + "\n";
    if (!every_x.empty()) return text + every_x;
    text += table.empty() ? std::string("  ninguno\n") : layout.header() + table;
    return text + flat;
  };
  return formula_text(coefficients) + "\n\n" + group(RowGroup::zeros, "Cortes con el eje X (f(x) = 0)") + "\n" +
         group(RowGroup::critical, "Puntos críticos (f'(x) = 0)") + "\n" +
         group(RowGroup::second_zeros, "Puntos de inflexión (f''(x) cambia de signo)");
}

std::string points_csv(const std::array<float, 6>& coefficients, const PolynomialPoints& points) {
  std::string text = "punto,x,f(x),clase,multiplicidad\n";
  for (const PointRow& row : point_rows(coefficients, points)) {
    const char* group = row.group == RowGroup::zeros      ? "corte"
                        : row.group == RowGroup::critical ? "critico"
                                                          : "inflexion";
    text += std::string(group) + "," + (row.every_x ? std::string("todo") : full_number(row.x)) + "," +
            full_number(row.value) + "," + kind_field(row) + "," +
            (row.every_x ? std::string() : std::to_string(row.multiplicity)) + "\n";
  }
  return text;
}

std::string with_decimal_comma(std::string text, bool csv) {
  // No text of the table but its numbers holds a point, and none of the CSV
  // a comma but its separators.
  for (char& c : text) {
    if (csv && c == ',') c = ';';
    if (c == '.') c = ',';
  }
  return text;
}

int show_points(const CommandLine& line) {
  const PolynomialPoints points = polynomial_points(line.coefficients);
  if (!points.solved) {
    platform::complain("el cálculo de las raíces no convergió");
    return platform::kExitFailed;
  }
  std::string table = line.csv ? points_csv(line.coefficients, points) : points_text(line.coefficients, points);
  if (line.decimal_comma) table = with_decimal_comma(table, line.csv);
  std::fputs(table.c_str(), stdout);
  return platform::kExitSuccess;
}

}  // namespace calculo
