// The formula lines: each nonzero term with two decimals, the first with its
// own sign, every later one behind a separate "+ " or "- ".
#include "console/formula_lines.h"

#include <cstddef>
#include <span>

#include "platform/pc/console.h"

namespace calculo {

namespace {

// How a term of one power is written: first on its line, or after another
// with the sign apart.
struct TermFormats {
  const char* first;
  const char* plus;
  const char* minus;
};

// clang-format off
constexpr TermFormats kTerms[] = {
    {"%.2fXexp5 ", "+ %.2fXexp5 ", "- %.2fXexp5 "},
    {"%.2fXexp4 ", "+ %.2fXexp4 ", "- %.2fXexp4 "},
    {"%.2fXⁿ ",    "+ %.2fXⁿ ",    "- %.2fXⁿ "},
    {"%.2fX² ",    "+ %.2fX² ",    "- %.2fX² "},
    {"%.2fX ",     "+ %.2fX ",     "- %.2fX "},
    {"%.2f ",      "+ %.2f ",      "- %.2f "},
};
// clang-format on

// The coefficients from the highest power down to the constant, written
// with the formats of the last coefficients.size() powers. The exact zero
// test keeps a coefficient that merely shows as 0.00; a later term's number
// is never negative.
void show_line(int row, const char* label, std::span<const float> coefficients) {
  const std::span<const TermFormats> formats = std::span(kTerms).last(coefficients.size());
  pc::gotoxy(1, row);
  pc::printf("%s", label);
  bool all_zero = true;
  for (std::size_t term = 0; term < coefficients.size(); ++term) {
    const float value = coefficients[term];
    if (term == 0) {
      if (value != 0) pc::printf(formats[term].first, static_cast<double>(value));
    } else {
      if (value > 0) pc::printf(formats[term].plus, static_cast<double>(value));
      if (value < 0) pc::printf(formats[term].minus, -static_cast<double>(value));
    }
    all_zero = all_zero && value == 0;
  }
  if (all_zero) pc::printf("0");
}

}  // namespace

void show_formula_lines(const ProgramState& state) {
  if (state.ingresado == 1) {
    const float function[] = {state.a, state.b, state.c, state.d, state.e, state.f};
    show_line(22, "Su funcion es: Y = ", function);
  }
  if (state.derivado == 1) {
    const float derivative[] = {state.ad, state.bd, state.cd, state.dd, state.ed};
    show_line(24, "La derivada es: Y' = ", derivative);
  }
}

}  // namespace calculo
