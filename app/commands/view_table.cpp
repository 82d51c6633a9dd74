/*
 * Builds the constant table that says how each view is drawn and marked: one row per view, put
 * together from the small arrays of panels, marks, curve colours, legend items and line patterns.
 * view_row finds a row by index, so the rows must stand in the order of PictureView's values;
 * view_named and view_word_list go through the rows' words instead. The information row plots no
 * polynomial, so its arrays are empty.
 */
#include "app/commands/view_table.h"

#include "graphs/views.h"
#include "platform/pc/model.h"
#include "platform/shared/rows_in_id_order.h"

namespace calculo {

namespace {

// ---- option 3: the function ------------------------------------------------

constexpr std::uint8_t kWhiteCurve[] = {kWhite};
constexpr ViewPanel kFunctionPanel[] = {{Curve::function, 250, 0, 479, 0, 639}};
constexpr MarkRule kFunctionMarks[] = {
    {PointSet::zeros, 0, MarkShape::tangent, kBlue, 0, Height::axis, LabelSide::below},
    {PointSet::critical, 0, MarkShape::level_line, kRed, 0, Height::curve, LabelSide::above_unless_minimum},
    {PointSet::inflections, 0, MarkShape::circle, kMagenta, 3, Height::curve, LabelSide::above},
};
// The view marks no inflection of its own, so its legend has none.
constexpr FixedDrawing kFunctionExactLegend[] = {
    circle_at(kMagenta, 630, 452, 3),
    text_at(kDarkGrey, 505, 448, "Inflexiones"),
};

// Each # is inked and each dot left out, over and over: kDashed is seven on and four off, a period
// of 11. kThick has no pattern string, so code that reads one must allow for null.
constexpr LinePattern kDashed = {"#######....", false};
constexpr LinePattern kDotted = {"#...", false};
constexpr LinePattern kDashDot = {"#######...#...", false};
constexpr LinePattern kSparse = {"###.....", false};
constexpr LinePattern kThick = {nullptr, true};

// Only the marks drawn as lines have an entry; the white curve and the magenta circles keep their
// plain look.
constexpr PatternedColour kFunctionPatterns[] = {
    {kBlue, kDashed},  // the tangents
    {kRed, kDotted},   // the critical points
};

// ---- option 4: the derivative ----------------------------------------------

constexpr ViewPanel kDerivativePanel[] = {{Curve::derivative, 250, 0, 479, 0, 639}};
// Critical points of f are zeros of the curve drawn here, hence circles on the axis. second_zeros
// also takes in points without a sign change: for x^4, f' = 4x^3 is level at 0, though f has no
// inflection there.
constexpr MarkRule kDerivativeMarks[] = {
    {PointSet::critical, 0, MarkShape::circle, kGreen, 2, Height::axis, LabelSide::below},
    {PointSet::second_zeros, 0, MarkShape::level_line, kRed, 0, Height::curve, LabelSide::above_unless_negative},
};

constexpr PatternedColour kDerivativePatterns[] = {{kRed, kDotted}};

// ---- option 5: both --------------------------------------------------------

constexpr std::uint8_t kBothCurves[] = {kWhite, kYellow, kLightCyan, kLightRed};
constexpr ViewPanel kBothPanels[] = {{Curve::function, 120, 0, 234, 170, 470},
                                     {Curve::derivative, 360, 245, 479, 170, 470}};
// Extrema, not critical points: x^3 gets no upright line at 0, where f' is zero without changing
// sign.
constexpr MarkRule kBothMarks[] = {
    {PointSet::zeros, 0, MarkShape::label_only, kBlue, 0, Height::axis, LabelSide::below},
    {PointSet::extrema, 0, MarkShape::upright_line, kBlue, 0, Height::axis, LabelSide::above},
    {PointSet::inflections, 1, MarkShape::upright_line, kRed, 0, Height::axis, LabelSide::below},
};

// White has no entry, so the rest of the function's curve stays a plain line beside the thick one.
constexpr PatternedColour kBothPatterns[] = {
    {kYellow, kThick},      // the function where it falls
    {kLightCyan, kDashed},  // the derivative where positive
    {kLightRed, kDashDot},  // the derivative where negative
    {kBlue, kSparse},       // extremes
    {kRed, kDotted},        // changes of concavity
};

// clang-format off
constexpr ViewRow kViews[] = {
    {PictureView::function, "3\n", {"funcion", "función", "function"}, draw_function_graph, true,
     "Gráfica de la función",
     "Halle los cortes de la función con el eje X, sus máximos y mínimos y sus puntos de inflexión. "
     "Compare lo que halló con las marcas del gráfico.",
     kWhiteCurve, kFunctionPanel, kFunctionMarks, kFunctionExactLegend, 424, 459, kFunctionPatterns},
    {PictureView::derivative, "4\n", {"derivada", "derivada", "derivative"}, draw_derivative_graph, true,
     "Gráfica de la derivada",
     "Escriba la derivada y halle dónde vale cero. ¿Dónde crece la función y dónde decrece? "
     "¿Cuáles de esos puntos son máximos o mínimos?",
     kWhiteCurve, kDerivativePanel, kDerivativeMarks, {}, 505, 470, kDerivativePatterns},
    {PictureView::both, "5\n", {"ambas", "ambas", "both"}, draw_combined_graph, true,
     "Gráfica de la función y de su derivada",
     "Con la derivada, decida dónde crece y dónde decrece la función. Halle sus máximos, mínimos y "
     "puntos de inflexión, y compárelos con las marcas del gráfico.",
     kBothCurves, kBothPanels, kBothMarks, {}, 480, 415, kBothPatterns},
    {PictureView::information, "6\nG", {"informacion", "información", "information"}, draw_information_graphics,
     false, "", "", {}, {}, {}, {}, platform::kScreenWidth, platform::kScreenHeight, {}},
};
// clang-format on

static_assert(platform::rows_in_id_order(kViews, &ViewRow::view), "a view's row stands at its index");

}  // namespace

std::span<const ViewRow> every_view() { return kViews; }

// Unchecked index: a new view needs its row at the position of its enum value, which the
// static_assert above enforces.
const ViewRow& view_row(PictureView view) { return kViews[static_cast<int>(view)]; }

// Matches whole words byte for byte, so case and accents count.
std::optional<PictureView> view_named(std::string_view word) {
  for (const ViewRow& row : kViews) {
    for (const char* name : row.words) {
      if (word == name) return row.view;
    }
  }
  return std::nullopt;
}

// Each name is held back in last until another follows, so the final one can be joined with " o ":
// with only_plots the result is "funcion, derivada o ambas".
std::string view_word_list(bool only_plots) {
  std::string list;
  std::string last;
  for (const ViewRow& row : kViews) {
    if (only_plots && !row.plots_polynomial) continue;
    if (!last.empty()) list += list.empty() ? last : ", " + last;
    last = row.words[0];
  }
  return list.empty() ? last : list + " o " + last;
}

}  // namespace calculo
