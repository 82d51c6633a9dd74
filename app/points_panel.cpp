// The page's side of the "Puntos exactos" panel (points_panel.js): each
// time option 1 has read the coefficients, the page gets them and what
// calculo --points lists for them, as its text and as CSV, from the same
// solver and the same rows.
#include <emscripten.h>

#include <array>
#include <string>

#include "app/commands/points_command.h"
#include "app/menu_loop.h"

namespace {

EM_JS(void, page_show_points, (const char* text, const char* csv), {
  if (Module.calculoPage.showPoints) Module.calculoPage.showPoints(UTF8ToString(text), UTF8ToString(csv));
});

// The six coefficients as the program holds them, for the page's link of
// the exercise and its words and sound of a drawing.
EM_JS(void, page_coefficients_entered, (const float* coefficients), {
  const given = HEAPF32.subarray(coefficients >> 2, (coefficients >> 2) + 6);
  if (Module.calculoPage.coefficientsEntered) Module.calculoPage.coefficientsEntered(Array.from(given));
});

void show_points_of(const calculo::ProgramState& state) {
  const std::array<float, 6> coefficients = {state.a, state.b, state.c, state.d, state.e, state.f};
  page_coefficients_entered(coefficients.data());
  const calculo::PolynomialPoints points = calculo::polynomial_points(coefficients);
  if (!points.solved) {
    page_show_points("", "");
    return;
  }
  page_show_points(calculo::points_text(coefficients, points).c_str(),
                   calculo::points_csv(coefficients, points).c_str());
}

// Before main: the program tells the panel from its first option 1 on.
[[maybe_unused]] const bool listening = (calculo::listen_for_coefficients(show_points_of), true);

}  // namespace
