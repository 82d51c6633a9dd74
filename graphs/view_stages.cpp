// The curve halves and the flat-line stage, around the origin (320, 250) or
// a panel's own origin row.
#include "graphs/view_stages.h"

#include "graphs/view_frame.h"
#include "platform/pc/graphics.h"

namespace calculo {

void sweep_halves(ProgramState& state, int bound, CurveStep trace_segment) {
  state.alerta = 0;
  state.x = 0;
  while (scale(state) * state.x < bound) {
    trace_segment(state);
    state.x = extended(state.x) + 0.01;
  }
  state.alerta = 0;
  state.x = 0;
  while (scale(state) * state.x > -bound) {
    trace_segment(state);
    state.x = extended(state.x) - 0.01;
  }
}

void scale_segment_ends(ProgramState& state, ValueFunction value) {
  if (state.y > 500 || state.y < -500) state.alerta = 1;
  state.y1 = -value(state, extended(state.x) + 0.01);
  state.y = scale(state) * state.y;
  state.y1 = scale(state) * state.y1;
}

void draw_segment(const ProgramState& state, int origin_row) {
  pc::line(pc::to_coord(scale(state) * state.x + 320), pc::to_coord(extended(state.y) + origin_row),
           pc::to_coord(scale(state) * (extended(state.x) + 0.01) + 320),
           pc::to_coord(extended(state.y1) + origin_row));
}

void draw_flat_lines(ProgramState& state, int bound, ValueFunction slope, ValueFunction height) {
  pc::setcolor(kRed);
  state.x = -(bound / state.esc);
  while (scale(state) * state.x < bound && !key_pressed()) {
    show_abscissa(state);
    state.num = slope(state, state.x);
    if (-0.3 < state.num && state.num < 0.3) {
      state.y = -height(state, state.x);
      state.y = scale(state) * state.y;
      const pc::Coord row = pc::to_coord(extended(state.y) + 250);
      state.i = -(320 / state.esc);
      while (scale(state) * state.i < 320 && !key_pressed()) {
        pc::line(pc::to_coord(scale(state) * state.i + 320), row, pc::to_coord(scale(state) * (state.i + 1) + 320),
                 row);
        state.i = state.i + 1;
      }
    }
    state.x = state.x + 0.03 / scale(state);
  }
}

}  // namespace calculo
