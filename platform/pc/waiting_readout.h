// The abscissa readout left waiting over the graphics (put_graphics_readout
// in platform/pc/graphics.h), and its usual follower taken inline: a
// sweep's next readout, at the same place and of the same length, waits in
// the same cells with only its value changed.
#pragma once

#include "platform/pc/model.h"

namespace platform {

// A readout not yet put in place: a later one at the same place, at least
// as long, leaves the same cells as the two of them in turn. Kept by the
// graphics surface; while one waits, console_pixels_waiting holds.
struct WaitingReadout {
  bool waiting;
  int column, row, length;
  double value;
};
extern WaitingReadout waiting_readout;

// A readout at (column, row) with the same length as the one waiting there,
// if one is: it now waits with this value instead, in the same cells (the
// caller counts the change). False, doing nothing, otherwise. While one
// waits, the graphics mode is on and the display attached does not read the
// graphics texts, so nothing else decides whether a readout may wait there.
inline bool replace_waiting_readout(int column, int row, double value, int length) {
  WaitingReadout& waiting = waiting_readout;
  if (!waiting.waiting || column != waiting.column || row != waiting.row || length != waiting.length) return false;
  waiting.value = value;
  return true;
}

}  // namespace platform
