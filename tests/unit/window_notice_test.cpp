// The message bar over the top of the window's picture: its pixels, the
// text cut to the bar, and its end.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/pc/fonts.h"
#include "platform/window/notice.h"

namespace {

using platform::kNoticeHeight;
using platform::Notice;

// This is the row stride of every buffer here, so pixel (x, y) lies at y * kWidth + x. With glyphs
// 8 pixels wide it makes 80 character cells a row.
constexpr int kWidth = 640;

// The bar that text in CP437 should give: light grey, the glyphs in black
// from (8, 2).
std::vector<std::uint8_t> expected_bar(const std::vector<std::uint8_t>& codes) {
  // Colour 7 fills the whole bar first, so any pixel that no glyph sets must come out as
  // background, margins included.
  std::vector<std::uint8_t> bar(static_cast<std::size_t>(kNoticeHeight) * kWidth, 7);
  for (std::size_t index = 0; index < codes.size(); ++index) {
    for (int line = 0; line < 16; ++line) {
      for (int column = 0; column < 8; ++column) {
        // The top bit of a glyph's byte is its leftmost pixel: column 0 tests 0x80 and column 7
        // tests 0x01.
        if (platform::kFont8x16[codes[index]][line] & (0x80 >> column)) {
          bar[static_cast<std::size_t>(2 + line) * kWidth + 8 + index * 8 + column] = 0;
        }
      }
    }
  }
  return bar;
}

TEST(WindowNotice, BarShowsTheTextInItsGlyphsAndLeavesTheRestOfThePicture) {
  // A hundred characters cannot fit in a row of 80 cells, so the expected codes stop at
  // kNoticeColumns.
  const std::string long_text(100, 'x');
  const struct {
    std::string text;
    std::vector<std::uint8_t> codes;
  } cases[] = {
      {"Imagen guardada: calculo-1.png", {}},
      {"Información", {'I', 'n', 'f', 'o', 'r', 'm', 'a', 'c', 'i', 0xA2, 'n'}},
      {long_text, std::vector<std::uint8_t>(platform::kNoticeColumns, 'x')},
  };
  for (const auto& c : cases) {
    for (const int height : {400, 480}) {
      // The fill of 9 is neither the bar's 7 nor the glyphs' 0, so a pixel that paint leaves alone
      // can be told from one it writes.
      std::vector<std::uint8_t> picture(static_cast<std::size_t>(kWidth) * height, 9);
      Notice notice;
      notice.show(c.text, 1000);
      notice.paint(picture.data(), height);
      // Empty codes mean plain ASCII, where each byte of the text is its own CP437 code.
      // "Información" needs its own list because its accented letter is two bytes in UTF-8 but the
      // single code 0xA2 in the bar.
      const std::vector<std::uint8_t> codes =
          c.codes.empty() ? std::vector<std::uint8_t>(c.text.begin(), c.text.end()) : c.codes;
      const std::vector<std::uint8_t> bar(picture.begin(), picture.begin() + kNoticeHeight * kWidth);
      EXPECT_EQ(bar, expected_bar(codes)) << c.text;
      for (std::size_t at = static_cast<std::size_t>(kNoticeHeight) * kWidth; at < picture.size(); ++at) {
        ASSERT_EQ(picture[at], 9) << c.text << ": pixel " << at % kWidth << "," << at / kWidth;
      }
    }
  }
}

TEST(WindowNotice, EndsAtItsTimeOnceAndThenPaintsNothing) {
  Notice notice;
  EXPECT_FALSE(notice.shown());
  EXPECT_FALSE(notice.expire(5));
  notice.show("Imagen guardada", 2000);
  EXPECT_TRUE(notice.shown());
  EXPECT_EQ(notice.ends_at(), 2000);
  // The end time itself counts as expired: 1999 is still early and 2000 ends the notice. Only the
  // call that ends it returns true, so 2001 gives false again.
  EXPECT_FALSE(notice.expire(1999));
  EXPECT_TRUE(notice.expire(2000));
  EXPECT_FALSE(notice.expire(2001));
  EXPECT_FALSE(notice.shown());
  std::vector<std::uint8_t> picture(static_cast<std::size_t>(kWidth) * 400, 9);
  notice.paint(picture.data(), 400);
  EXPECT_EQ(picture, std::vector<std::uint8_t>(picture.size(), 9));
  // A second message replaces the first, with its own time.
  notice.show("uno", 3000);
  notice.show("dos", 4000);
  // 3500 is past the first message's end and before the second's, so true here would mean that the
  // old time had survived.
  EXPECT_FALSE(notice.expire(3500));
  notice.paint(picture.data(), 400);
  EXPECT_EQ(std::vector<std::uint8_t>(picture.begin(), picture.begin() + kNoticeHeight * kWidth),
            expected_bar({'d', 'o', 's'}));
}

}  // namespace
