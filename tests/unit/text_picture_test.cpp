// The text screen's picture, as the snapshots, the window and the terminal
// get it: every cell's glyph dot by dot in its colours, blanks included,
// the same whole or a band of cells at a time.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/pc/fonts.h"
#include "platform/pc/model.h"
#include "platform/pc/picture.h"
#include "platform/pc/reset.h"
#include "platform/pc/text_over_graphics.h"

namespace {

using platform::kCellHeight;
using platform::kCellWidth;
using platform::kScreenWidth;
using platform::kTextColumns;
using platform::kTextRows;

// Each pixel from the font's bits, one at a time.
std::vector<std::uint8_t> dot_by_dot() {
  std::vector<std::uint8_t> picture(static_cast<std::size_t>(kScreenWidth) * platform::kTextPictureHeight);
  const platform::DisplayModel& m = platform::model_as_it_stands();
  for (int row = 0; row < kTextRows; ++row) {
    for (int column = 0; column < kTextColumns; ++column) {
      const platform::TextCell& cell = m.cells[row][column];
      for (int line = 0; line < kCellHeight; ++line) {
        for (int dot = 0; dot < kCellWidth; ++dot) {
          const bool lit = (platform::kFont8x16[cell.character][line] & (0x80 >> dot)) != 0;
          picture[static_cast<std::size_t>(row * kCellHeight + line) * kScreenWidth + column * kCellWidth + dot] =
              lit ? cell.foreground : cell.background;
        }
      }
    }
  }
  return picture;
}

TEST(TextPicture, EveryCellShowsItsGlyphInItsColoursWholeAndByBands) {
  // Every character in many pairs of colours, blanks (space, 0, 255) among
  // them beside lit cells, and screens of one character throughout.
  struct Case {
    const char* name;
    int (*character)(int cell);
  };
  const Case cases[] = {
      {"every character", [](int cell) { return cell % 256; }},
      {"blanks between lit cells",
       [](int cell) { return cell % 3 == 0 ? 'A' + cell % 26 : (cell % 3 == 1 ? ' ' : 0); }},
      {"all spaces", [](int) { return static_cast<int>(' '); }},
      {"all 255", [](int) { return 255; }},
      {"all solid blocks", [](int) { return 219; }},
  };
  for (const Case& c : cases) {
    platform::reset_pc();
    platform::DisplayModel& m = platform::model_as_it_stands();
    for (int cell = 0; cell < kTextRows * kTextColumns; ++cell) {
      platform::TextCell& text_cell = m.cells[cell / kTextColumns][cell % kTextColumns];
      text_cell.character = static_cast<std::uint8_t>(c.character(cell));
      text_cell.foreground = static_cast<std::uint8_t>((cell / 7) % 16);
      text_cell.background = static_cast<std::uint8_t>((cell / 3 + 5) % 8);
    }
    const std::vector<std::uint8_t> expected = dot_by_dot();
    std::vector<std::uint8_t> whole(platform::kPictureCapacity);
    ASSERT_EQ(platform::render_picture(whole.data()), platform::kTextPictureHeight) << c.name;
    whole.resize(expected.size());
    EXPECT_TRUE(whole == expected) << c.name << ", whole";
    std::vector<std::uint8_t> bands;
    std::vector<std::uint8_t> band(platform::kTextBandCapacity);
    for (int row = 0; row < kTextRows; ++row) {
      platform::render_text_band(row, band.data());
      bands.insert(bands.end(), band.begin(), band.end());
    }
    EXPECT_TRUE(bands == expected) << c.name << ", by bands";
  }
}

}  // namespace
