#include "app/commands/readout_eraser.h"

#include <cstring>

#include "platform/pc/exit_status.h"
#include "platform/pc/model.h"

namespace calculo {

namespace {

using platform::kCellHeight;
using platform::kCellWidth;

// The readout is "%lf" of an abscissa below 160 in magnitude: at most 11
// cells. A few more are kept, and a text beyond them is refused.
constexpr int kKeptCells = 16;
constexpr int kReadoutRow = 2;
constexpr int kTop = (kReadoutRow - 1) * kCellHeight;
constexpr int kKeptWidth = kKeptCells * kCellWidth;

std::uint8_t kept[kCellHeight][kKeptWidth];

bool open() { return true; }

void keep_readout_cells() {
  for (int line = 0; line < kCellHeight; ++line) {
    std::memcpy(kept[line], platform::model().pixels[kTop + line], kKeptWidth);
  }
}

[[noreturn]] void no_key() { platform::die(platform::kExitFailed, "a view waited for a key while drawing a picture"); }

void put_readout_cells_back() {
  const platform::DisplayModel& m = platform::model();
  if (m.cursor_row != kReadoutRow || m.cursor_column > kKeptCells + 1) {
    platform::die(platform::kExitFailed, "console text outside the readout while drawing a picture");
  }
  for (int line = 0; line < kCellHeight; ++line) {
    std::memcpy(platform::model().pixels[kTop + line], kept[line], kKeptWidth);
  }
}

void nothing() {}

}  // namespace

// The key tests inside a sweep step (its row runs) come after the readout
// and need keep nothing: the test that starts each step keeps the cells
// before the readout comes, and that one is always made.
long all_quiet(long most) { return most; }

const platform::Display readout_eraser = {
    "picture", open, keep_readout_cells, all_quiet, no_key, put_readout_cells_back, nothing, false};

}  // namespace calculo
