// The display's questions to the terminal and the answers that come back
// among the keys: the palette's entries (palette_codes.h) and the cell's
// pixels. Each question is followed by a device attributes question, which
// every terminal answers, in turn: an answer that names no entry (tmux's)
// is known by the attributes answer after it, and the end waits for the
// answers only while some are owed. Nothing waits for an answer otherwise.
#pragma once

#include <cstdint>
#include <deque>
#include <string>

#include "platform/terminal/key_decoder.h"
#include "platform/terminal/palette_codes.h"

namespace platform {

class TerminalAnswers {
 public:
  explicit TerminalAnswers(ColourDepth depth = ColourDepth::truecolor) : palette_(depth) {}

  // Appends the palette questions: each asked entry, then the device
  // attributes. What was known of the palette is forgotten until the
  // answers come again.
  void ask_palette(std::string& out);
  // Appends CSI 16 t, then the device attributes.
  void ask_cell_size(std::string& out);

  // Takes input that is an answer (a palette colour, device attributes, a
  // cell size); false for a key.
  bool take(const TerminalInput& input);

  // Whether answers are still owed.
  bool awaiting() const { return !owed_.empty(); }

  const PaletteCodes& palette() const { return palette_; }
  // The cell's pixels from the last answer, 0 until one comes.
  int cell_width() const { return cell_width_; }
  int cell_height() const { return cell_height_; }

 private:
  // What each device attributes answer still to come follows, in the order
  // asked: a palette entry, or the cell size.
  static constexpr int kCellSizeQuestion = -1;
  std::deque<int> owed_;
  PaletteCodes palette_;
  // An answer naming no entry, until the attributes answer says whose it is.
  std::int32_t unnamed_ = -1;
  bool unnamed_twice_ = false;
  int cell_width_ = 0;
  int cell_height_ = 0;

  void owe(int question);
  void take_attributes();
};

}  // namespace platform
