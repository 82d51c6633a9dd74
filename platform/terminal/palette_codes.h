// The codes that tell the terminal a PC colour. On a terminal of 16 colours,
// the ANSI ones. On a 24-bit terminal, the shortest code whose entry in the
// terminal's palette is known to be exactly the colour (31 for
// "38;2;170;0;0" where entry 1 is 0xAA0000), else the 24 bits.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

enum class ColourDepth { ansi16, truecolor };

class PaletteCodes {
 public:
  explicit PaletteCodes(ColourDepth depth = ColourDepth::truecolor);

  // The entries asked for: the 16 that the short codes name, and the two of
  // the 256 whose usual colours are the PC's black and white.
  static constexpr int kAskedEntries[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 231};

  ColourDepth depth() const { return depth_; }

  // What the terminal said an asked entry holds (0xRRGGBB); other entries
  // are ignored.
  void learn(int entry, std::uint32_t colour);
  // Nothing is known of the palette until it is told again.
  void forget();

  // The Select Graphic Rendition parameters that show a PC colour (0-15) as
  // foreground or background (0-7 on a terminal of 16 colours).
  std::string_view foreground(int pc_colour) const { return foreground_[pc_colour & 15]; }
  std::string_view background(int pc_colour) const { return background_[pc_colour & 15]; }

  // The parameters of a 24-bit colour (0xRRGGBB): a PC colour's own, any
  // other as 38;2;R;G;B or 48;2;R;G;B.
  void append_direct(std::string& out, bool foreground, std::uint32_t colour) const;

 private:
  void choose_codes();

  ColourDepth depth_;
  std::int32_t entries_[256];  // 0xRRGGBB, -1 where not known
  std::string foreground_[16], background_[16];
};

}  // namespace platform
