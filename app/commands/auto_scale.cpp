#include "app/commands/auto_scale.h"

#include <algorithm>
#include <cmath>

#include "app/commands/view_table.h"

namespace calculo {

namespace {

// Where a view draws a curve: the columns its sweeps cover and, for the
// function and for the derivative, the rows of its picture or panel and
// the row of its X axis (the view table's origin row). A view without one
// of the curves has no rows for it.
struct Panel {
  int top, bottom, origin;  // rows, inclusive
  bool shown() const { return top <= bottom; }
};
struct ViewPlaces {
  int left, right;  // columns, inclusive
  Panel function, derivative;
};

ViewPlaces places_of(PictureView view) {
  const ViewRow& row = view_row(view);
  // A view of one panel draws on the whole picture, x from -320 to 320
  // pixels; option 5's two sweep x from -160 to 160, each curve only on
  // its side of rows 230 to 250.
  const bool two = row.panels.size() == 2;
  ViewPlaces places{two ? 160 : 0, two ? 480 : 639, {1, 0, 0}, {1, 0, 0}};
  for (std::size_t at = 0; at < row.panels.size(); ++at) {
    const ViewPanel& panel = row.panels[at];
    const Panel rows{two && at == 1 ? 251 : 0, two && at == 0 ? 229 : 479, panel.origin_row};
    (panel.curve == Curve::function ? places.function : places.derivative) = rows;
  }
  return places;
}

constexpr int kMargin = 10;

long double slope_at(const std::array<float, 6>& c, long double x) {
  return (((5.0L * c[0] * x + 4.0L * c[1]) * x + 3.0L * c[2]) * x + 2.0L * c[3]) * x + c[4];
}

bool within(long double pixel, int low, int high) {
  return std::isfinite(pixel) && std::floor(pixel) >= low + kMargin && std::floor(pixel) <= high - kMargin;
}

}  // namespace

bool points_inside(PictureView view, const std::array<float, 6>& coefficients, const PolynomialPoints& points,
                   int scale) {
  const ViewPlaces places = places_of(view);
  const long double s = scale;
  const auto inside = [&](const Panel& panel, long double x, long double y) {
    return within(320 + s * x, places.left, places.right) && within(panel.origin - s * y, panel.top, panel.bottom);
  };
  if (places.function.shown()) {
    for (const auto* group : {&points.zeros, &points.critical, &points.second_zeros}) {
      for (const Point& point : *group) {
        if (!inside(places.function, point.x, point.value)) return false;
      }
    }
  }
  if (places.derivative.shown()) {
    for (const Point& point : points.critical) {
      if (!inside(places.derivative, point.x, 0)) return false;
    }
    for (const Point& point : points.second_zeros) {
      if (!inside(places.derivative, point.x, slope_at(coefficients, point.x))) return false;
    }
  }
  return true;
}

bool function_range(PictureView view, int scale, long double* lowest, long double* highest) {
  const Panel panel = places_of(view).function;
  if (!panel.shown()) return false;
  // The rows from top + margin to bottom - margin, the origin's row at 0.
  *highest = static_cast<long double>(panel.origin - panel.top - kMargin) / scale;
  *lowest = -static_cast<long double>(panel.bottom - kMargin - panel.origin) / scale;
  return true;
}

std::int16_t auto_scale(PictureView view, const std::array<float, 6>& coefficients) {
  const PolynomialPoints points = polynomial_points(coefficients);
  if (!points.solved || !points_inside(view, coefficients, points, 1)) return kFallbackScale;
  // Points move away from the origin as the scale grows: once one is
  // outside, it stays outside.
  int inside = 1, outside = kLargestAutoScale + 1;
  while (outside - inside > 1) {
    const int middle = (inside + outside) / 2;
    (points_inside(view, coefficients, points, middle) ? inside : outside) = middle;
  }
  return static_cast<std::int16_t>(inside);
}

}  // namespace calculo
