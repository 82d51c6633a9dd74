/*
 * Keeps a ready Select Graphic Rendition string for each PC colour, so that drawing only looks it
 * up. The constructor, learn and forget rebuild both string tables through choose_codes, from the
 * depth and the known palette entries. Code that changes entries_ must do so too, or the tables go
 * stale.
 */
#include "platform/terminal/palette_codes.h"

#include <cstdio>

#include "platform/pc/model.h"

namespace platform {

namespace {

// PC colour order (blue is 1) against ANSI order (red is 1).
constexpr int kAnsiOfPc[8] = {0, 4, 2, 6, 1, 5, 3, 7};

std::uint32_t rgb_of(const Rgb& colour) {
  return static_cast<std::uint32_t>(colour.red) << 16 | static_cast<std::uint32_t>(colour.green) << 8 | colour.blue;
}

// Entry 9 gives 91 or 101; entry 231 needs the indexed form, 38;5;231 or 48;5;231.
std::string entry_code(bool foreground, int entry) {
  char code[48];
  if (entry < 8) {
    std::snprintf(code, sizeof code, "%d", (foreground ? 30 : 40) + entry);
  } else if (entry < 16) {
    std::snprintf(code, sizeof code, "%d", (foreground ? 90 : 100) + entry - 8);
  } else {
    std::snprintf(code, sizeof code, "%d;5;%d", foreground ? 38 : 48, entry);
  }
  return code;
}

std::string direct_code(bool foreground, std::uint32_t colour) {
  char code[48];
  std::snprintf(code, sizeof code, "%d;2;%u;%u;%u", foreground ? 38 : 48, colour >> 16 & 255, colour >> 8 & 255,
                colour & 255);
  return code;
}

}  // namespace

PaletteCodes::PaletteCodes(ColourDepth depth) : depth_(depth) { forget(); }

void PaletteCodes::forget() {
  for (std::int32_t& entry : entries_) entry = -1;
  choose_codes();
}

// Matching against kAskedEntries also keeps the index within entries_: the -1 of an answer that
// names no entry changes nothing.
void PaletteCodes::learn(int entry, std::uint32_t colour) {
  for (int asked : kAskedEntries) {
    if (asked != entry) continue;
    // The mask keeps the value from ever being -1, the mark of an unknown entry.
    entries_[entry] = static_cast<std::int32_t>(colour & 0xFFFFFF);
    choose_codes();
  }
}

void PaletteCodes::choose_codes() {
  for (int pc = 0; pc < 16; ++pc) {
    if (depth_ == ColourDepth::ansi16) {
      // A text background is one of the eight dark colours.
      foreground_[pc] = entry_code(true, kAnsiOfPc[pc & 7] + (pc & 8));
      // Without the bright bit, PC colours 4 and 12 both give 41.
      background_[pc] = entry_code(false, kAnsiOfPc[pc & 7]);
      continue;
    }
    foreground_[pc] = direct_code(true, rgb_of(kPalette[pc]));
    background_[pc] = direct_code(false, rgb_of(kPalette[pc]));
    const auto colour = static_cast<std::int32_t>(rgb_of(kPalette[pc]));
    for (int entry : kAskedEntries) {
      if (entries_[entry] != colour) continue;
      std::string code = entry_code(true, entry);
      // Only a strictly shorter code replaces the last, so among equals the first asked entry
      // stays.
      if (code.size() < foreground_[pc].size()) foreground_[pc] = std::move(code);
      code = entry_code(false, entry);
      if (code.size() < background_[pc].size()) background_[pc] = std::move(code);
    }
  }
}

void PaletteCodes::append_direct(std::string& out, bool foreground, std::uint32_t colour) const {
  // With 16 colours the loop never runs, as those tables hold no exact colours.
  for (int pc = 0; pc < 16 && depth_ == ColourDepth::truecolor; ++pc) {
    if (rgb_of(kPalette[pc]) == colour) {
      out += foreground ? foreground_[pc] : background_[pc];
      return;
    }
  }
  out += direct_code(foreground, colour);
}

}  // namespace platform
