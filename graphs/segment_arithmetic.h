// A curve segment's arithmetic with the scale: its heights times esc, and
// its ends' pixel coordinates, each an extended-precision expression as
// every view writes it. Where long double is done in software (WebAssembly's
// 113-bit significand) each is worked out in doubles wherever that is
// certain to give the same; with the x87's it is one instruction, and stays.
#pragma once

#include <cmath>
#include <limits>

#include "calculus/program_state.h"
#include "calculus/rounding_check.h"
#include "graphs/view_frame.h"
#include "platform/pc/graphics.h"

namespace calculo {

// A scale of at most 15 bits times a double is exact in such a long double,
// so its one rounding to a double is the double product's (NaN aside, whose
// bits are the extended product's to say).
inline constexpr bool kExactScaleProducts = std::numeric_limits<long double>::digits >= 53 + 15 &&
                                            std::numeric_limits<long double>::max_exponent >= 1024 + 16 &&
                                            std::numeric_limits<long double>::min_exponent <= -1074 - 16;

// static_cast<double>(scale(state) * value).
inline double times_scale(const ProgramState& state, double value) {
  if constexpr (kExactScaleProducts) {
    const double product = state.esc * value;
    if (!std::isnan(product)) return product;
  }
  return static_cast<double>(scale(state) * value);
}

// pc::to_coord(exact()), where estimate() is the same sum in doubles: at
// most three roundings of terms that, with the result below 2^20 in size,
// are below 2^20 + 320. So the doubles come within 2^-31 of the real sum
// and the 113-bit one within 2^-90: where the estimate is 2^-28 or more
// from every whole number, both lie strictly between the same two, and
// truncate alike.
template <typename Exact, typename Estimate>
pc::Coord coord_of(Exact exact, Estimate estimate) {
  if constexpr (!kHardwareLongDouble && std::numeric_limits<long double>::digits >= 113) {
    const double value = estimate();
    if (std::fabs(value) < 0x1p20 && std::fabs(value - std::nearbyint(value)) >= 0x1p-28) {
      return static_cast<pc::Coord>(value);
    }
  }
  return pc::to_coord(exact());
}

struct SegmentCoords {
  pc::Coord x, y, x1, y1;
};

// The segment from (x, y) to (x + 0.01, y1) around (320, origin_row):
// to_coord of esc * x + 320, y + origin_row, esc * (x + 0.01) + 320 and y1 +
// origin_row, each in extended precision.
inline SegmentCoords segment_coords(const ProgramState& state, int origin_row) {
  const double esc = state.esc;
  return {
      coord_of([&] { return scale(state) * state.x + 320; }, [&] { return esc * state.x + 320; }),
      coord_of([&] { return extended(state.y) + origin_row; }, [&] { return state.y + origin_row; }),
      coord_of([&] { return scale(state) * (extended(state.x) + 0.01) + 320; },
               [&] { return esc * (state.x + 0.01) + 320; }),
      coord_of([&] { return extended(state.y1) + origin_row; }, [&] { return state.y1 + origin_row; }),
  };
}

}  // namespace calculo
