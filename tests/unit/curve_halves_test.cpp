// The curve halves keep the values at a segment's ends for the segment next
// to it: every segment must still get, bit for bit, value(x) at its start
// and value(extended(x) + 0.01) at its end, as if each were worked out
// anew, in both halves, for f and f', one sweep after another.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "calculus/double_bits.h"
#include "calculus/polynomial.h"
#include "calculus/program_state.h"
#include "console/coefficients.h"
#include "graphs/view_frame.h"
#include "graphs/view_stages.h"
#include "tests/unit/typed_polynomial.h"

namespace {

using calculo::bits_of;
using calculo::ProgramState;

struct Segment {
  std::uint64_t x, y, y1;
  bool operator==(const Segment&) const = default;
};

std::vector<Segment> traced;
calculo::ValueFunction traced_value = nullptr;

// Each segment's x, y and y1 as the views trace them, scaled.
void trace_kept(ProgramState& state) {
  state.y = -calculo::segment_start_value(state, traced_value);
  calculo::scale_segment_ends(state, traced_value);
  traced.push_back({bits_of(state.x), bits_of(state.y), bits_of(state.y1)});
}

void trace_anew(ProgramState& state) {
  const double start = -traced_value(state, state.x);
  const double end = -traced_value(state, static_cast<double>(calculo::extended(state.x) + 0.01));
  traced.push_back({bits_of(state.x), bits_of(static_cast<double>(calculo::scale(state) * start)),
                    bits_of(static_cast<double>(calculo::scale(state) * end))});
}

std::vector<Segment> sweep(ProgramState state, calculo::ValueFunction value, calculo::CurveStep trace) {
  traced.clear();
  traced_value = value;
  calculo::sweep_halves(state, 320, trace);
  return traced;
}

ProgramState polynomial(float a, float b, float c, float d, float e, float f, int scale) {
  ProgramState state = typed_polynomial(a, b, c, d, e, f);
  calculo::differentiate(state);
  state.esc = static_cast<std::int16_t>(scale);
  return state;
}

TEST(CurveHalves, EverySegmentGetsTheValuesAtItsOwnEnds) {
  const ProgramState states[] = {
      polynomial(-1.05e-35f, -3.16e-29f, -6.91e-14f, 3.13e-20f, -7.13e-23f, 0, 1),
      polynomial(0, 0, 1, 0, -3, 0, 50),
      polynomial(0.5f, -2, 0, 7.25f, -1e-5f, 3, 3),
      polynomial(1e-45f, 1e-45f, 1e-45f, 1e-45f, 1e-45f, 1e-45f, 7),
      polynomial(0, 0, 0, 0, 1e-5f, 0, 32767),
  };
  for (const ProgramState& state : states) {
    for (const calculo::ValueFunction value : {calculo::function_value, calculo::derivative_value}) {
      SCOPED_TRACE(testing::Message() << "scale " << state.esc << (value == calculo::function_value ? " f" : " f'"));
      const std::vector<Segment> kept = sweep(state, value, trace_kept);
      const std::vector<Segment> anew = sweep(state, value, trace_anew);
      ASSERT_FALSE(kept.empty());
      ASSERT_EQ(kept.size(), anew.size());
      for (std::size_t k = 0; k < kept.size(); ++k) ASSERT_EQ(kept[k], anew[k]) << "segment " << k;
    }
  }
}

}  // namespace
