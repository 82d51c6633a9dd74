// The terminal's own colours where they are exactly the PC's: asked for at
// the start, and a frame's 24-bit colour codes written as the shortest code
// whose colour on this terminal is the same (31 for "38;2;170;0;0" where the
// terminal's entry 1 is 0xAA0000). Where no entry is known to be exactly a
// colour, its 24-bit code stays.
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>

#include "platform/terminal/key_decoder.h"

namespace platform {

class PaletteCodes {
 public:
  PaletteCodes();

  // The entries asked for: the 16 that the short codes name, and the two of
  // the 256 whose usual colours are the PC's black and white.
  static constexpr int kAskedEntries[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 231};

  // Appends the questions: each entry, then the device attributes, which
  // every terminal answers, so that an answer that names no entry (tmux's)
  // is known by the attributes that follow it. What was known is forgotten
  // until the answers come again.
  void append_questions(std::string& out);

  // A palette colour or a device attributes answer.
  void take_answer(const TerminalKey& answer);

  // Whether answers are still to come.
  bool awaiting_answers() const { return !awaiting_.empty(); }

  // Rewrites the 24-bit colours of the frame's Select Graphic Renditions
  // (38;2;R;G;B and 48;2;R;G;B) that the terminal shows as well by a
  // shorter code.
  void shorten(std::string& frame);

  // The parameters that show a PC colour (0-15) as foreground or
  // background: the shortest known, or the 24-bit ones.
  std::string_view foreground(int pc_colour) const { return foreground_[pc_colour & 15]; }
  std::string_view background(int pc_colour) const { return background_[pc_colour & 15]; }

 private:
  void learn(int entry, std::uint32_t colour);
  void choose_codes();
  bool rewrite_parameters(std::string_view parameters, std::string& out) const;

  std::int32_t entries_[256];  // 0xRRGGBB, -1 where not known
  bool any_shorter_ = false;
  // The entry whose question each attributes answer still to come follows.
  std::deque<int> awaiting_;
  // An answer naming no entry, until the attributes answer says whose it is.
  std::int32_t unnamed_ = -1;
  bool unnamed_twice_ = false;
  std::string foreground_[16], background_[16];
  std::string scratch_;
};

}  // namespace platform
