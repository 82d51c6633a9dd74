#include "app/commands/line_patterns.h"

#include <algorithm>
#include <cstring>

#include "graphs/view_frame.h"
#include "platform/pc/pixel_blocks.h"

namespace calculo {

namespace {

using platform::kScreenWidth;

// How far around a pixel its line is looked at to tell whether it runs
// more across or more down.
constexpr int kReach = 3;

}  // namespace

// The print colours' hues, darkened: every ink below 31 % grey by both
// Rec. 601 and Rec. 709 weights, so that a copier's threshold keeps it.
const platform::Rgb kCopierPalette[16] = {
    {0xFF, 0xFF, 0xFF},  // 0 black: the paper
    {0x00, 0x60, 0x00},  // 1 blue: a green
    {0x00, 0x50, 0x00},  // 2 green: a darker green, the labels
    {0x00, 0x50, 0x50},  // 3 cyan: a teal, the title
    {0x20, 0x40, 0xC0},  // 4 red: a blue
    {0x70, 0x00, 0x70},  // 5 magenta
    {0x60, 0x30, 0x00},  // 6 brown
    {0x50, 0x50, 0x50},  // 7 light grey
    {0x48, 0x48, 0x48},  // 8 dark grey: the axes and the legend's words
    {0x20, 0x30, 0xA0},  // 9 light blue
    {0x20, 0x60, 0x20},  // 10 light green
    {0x00, 0x5A, 0x5A},  // 11 light cyan: a teal
    {0xA0, 0x20, 0x80},  // 12 light red: a magenta
    {0x90, 0x20, 0x90},  // 13 light magenta
    {0x80, 0x10, 0x00},  // 14 yellow: a dark red
    {0x00, 0x00, 0x00},  // 15 white: the curves, black
};

LinePattern line_pattern(PictureView view, int colour) {
  for (const PatternedColour& line : view_row(view).line_patterns) {
    if (line.colour == colour) return line.pattern;
  }
  return {nullptr, false};
}

void apply_line_patterns(PictureView view, std::uint8_t* indices, int height, const std::vector<bool>& is_text) {
  const std::size_t size = static_cast<std::size_t>(kScreenWidth) * height;
  const std::vector<std::uint8_t> drawn(indices, indices + size);
  const auto at = [&](int x, int y) { return drawn[static_cast<std::size_t>(y) * kScreenWidth + x]; };
  const auto text = [&](int x, int y) {
    return !is_text.empty() && is_text[static_cast<std::size_t>(y) * kScreenWidth + x];
  };
  LinePattern patterns[16];
  bool patterned[16];
  for (int colour = 0; colour < 16; ++colour) {
    patterns[colour] = line_pattern(view, colour);
    patterned[colour] = patterns[colour].dashes || patterns[colour].thick;
  }
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < kScreenWidth; ++x) {
      if (x % platform::kPixelBlock == 0 &&
          platform::blank_block(&drawn[static_cast<std::size_t>(y) * kScreenWidth + x])) {
        x += platform::kPixelBlock - 1;
        continue;
      }
      const std::uint8_t colour = at(x, y) & 15;
      if (!patterned[colour] || text(x, y)) continue;
      const LinePattern& pattern = patterns[colour];
      // The line's direction here: along whichever axis its pixels nearby
      // spread further; the pattern counts pixels along that axis.
      int left = 0, right = 0, top = 0, bottom = 0;
      for (int dy = -kReach; dy <= kReach; ++dy) {
        for (int dx = -kReach; dx <= kReach; ++dx) {
          const int nx = x + dx, ny = y + dy;
          if (nx < 0 || ny < 0 || nx >= kScreenWidth || ny >= height || at(nx, ny) != colour) continue;
          left = std::min(left, dx), right = std::max(right, dx);
          top = std::min(top, dy), bottom = std::max(bottom, dy);
        }
      }
      const bool across = right - left >= bottom - top;
      if (pattern.dashes) {
        const int along = across ? x : y;
        const int period = static_cast<int>(std::strlen(pattern.dashes));
        if (pattern.dashes[along % period] == '.') indices[static_cast<std::size_t>(y) * kScreenWidth + x] = 0;
      }
      if (pattern.thick) {
        for (const int side : {-1, 1}) {
          const int nx = across ? x : x + side, ny = across ? y + side : y;
          if (nx < 0 || ny < 0 || nx >= kScreenWidth || ny >= height || at(nx, ny) != 0 || text(nx, ny)) continue;
          indices[static_cast<std::size_t>(ny) * kScreenWidth + nx] = colour;
        }
      }
    }
  }
}

}  // namespace calculo
