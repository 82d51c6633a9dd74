// --scale auto: a scale chosen for the teacher, at which every exact point
// of the view (those --points lists, where the view shows them) lies inside
// its picture.
#pragma once

#include <array>
#include <cstdint>

#include "app/commands/command_line.h"
#include "app/commands/polynomial_points.h"

namespace calculo {

// The largest scale --scale auto gives: at 200 pixels a unit the picture
// spans x from -1.6 to 1.6, and a polynomial whose points all lie at the
// origin (x³) is not drawn any closer.
inline constexpr int kLargestAutoScale = 200;
// The scale when no scale puts every point inside, as without --scale.
inline constexpr int kFallbackScale = 50;

// Whether every point lies inside the picture at that scale, at least a
// line of text (10 pixels) from its edges: the function's points in the
// function's picture or panel, and the derivative's in the derivative's.
bool points_inside(PictureView view, const std::array<float, 6>& coefficients, const PolynomialPoints& points,
                   int scale);

// The values f may take and stay inside the view's picture (or panel) of
// f at that scale; false for a view that does not draw f.
bool function_range(PictureView view, int scale, long double* lowest, long double* highest);

// The largest whole scale up to kLargestAutoScale at which points_inside
// holds, or kFallbackScale when it holds at none.
std::int16_t auto_scale(PictureView view, const std::array<float, 6>& coefficients);

}  // namespace calculo
