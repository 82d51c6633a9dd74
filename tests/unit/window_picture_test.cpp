// The window's picture: the text cursor, and the scaling into pixels.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/pc/console.h"
#include "platform/pc/model.h"
#include "platform/pc/reset.h"
#include "platform/shared/scaled_picture.h"

namespace {

using platform::model;

// Each test starts from a reset PC whose text screen is cleared to background 1, and reads the
// result of paint through at. GoogleTest builds a new fixture object for every test, so indices is
// filled with 0xEE again each time; that is no index of the 16 colours, and a pixel left unpainted
// cannot pass for a painted one.
class WindowPictureTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::reset_pc();
    // The colours are set after the reset and before clrscr, because the cleared cells take the
    // current background; the cursor test counts on finding 1 there.
    pc::textcolor(14);
    pc::textbackground(1);
    pc::clrscr();
  }
  // The result is the number of lines painted: 400 in text mode, which is 25 rows of 16, and 480
  // in graphics mode.
  int paint(bool cursor_on) { return platform::paint_picture(indices.data(), cursor_on); }
  int at(int x, int y) const { return indices[y * 640 + x]; }
  std::vector<std::uint8_t> indices = std::vector<std::uint8_t>(640 * 480, 0xEE);
};

TEST_F(WindowPictureTest, CursorIsAnUnderlineInTheCellsForegroundOnlyWhenOn) {
  pc::gotoxy(3, 2);
  // gotoxy counts from 1 and takes the column first, while cells counts from 0 and takes the row
  // first, so (3, 2) is cells[1][2] with its top-left pixel at (16, 16). Its foreground, 12,
  // differs from the current text colour, 14, which shows that the underline takes the cell's own
  // colour.
  model().cells[1][2].foreground = 12;
  const int left = 2 * 8;
  const int top = 1 * 16;
  EXPECT_EQ(paint(false), 400);
  for (int line = 0; line < 16; ++line) EXPECT_EQ(at(left, top + line), 1) << line;

  EXPECT_EQ(paint(true), 400);
  for (int line = 0; line < 16; ++line) {
    const bool underline = line >= platform::kCursorFirstLine && line <= platform::kCursorLastLine;
    for (int x = left; x < left + 8; ++x) EXPECT_EQ(at(x, top + line), underline ? 12 : 1) << x << "," << line;
  }
  // The pixels just left and right of the cell stay background, so the underline is exactly 8
  // pixels wide.
  EXPECT_EQ(at(left - 1, top + platform::kCursorFirstLine), 1);
  EXPECT_EQ(at(left + 8, top + platform::kCursorFirstLine), 1);
}

TEST_F(WindowPictureTest, GraphicsModeShowsTheFramebufferWithoutCursor) {
  model().graphics_mode = true;
  std::memset(model().pixels, 0, sizeof model().pixels);
  model().pixels[479][639] = 8;
  pc::gotoxy(1, 1);
  EXPECT_EQ(paint(true), 480);
  EXPECT_EQ(at(639, 479), 8);
  EXPECT_EQ(at(0, 13), 0);  // no cursor under (1, 1)
}

// A picture with a marked corner, right column and bottom row, scaled up,
// letterboxed and scaled down.
TEST(WindowPictureScaling, NearestPixelIntoThePlaceOnly) {
  std::vector<std::uint8_t> picture(640 * 480, 0);
  for (int y = 0; y < 400; ++y) picture[y * 640 + 639] = 2;  // right column
  // Written after the right column, so the corner they share, (639, 399), ends up as 3. The checks
  // below sample each edge at its middle and so do not depend on that corner.
  for (int x = 0; x < 640; ++x) picture[399 * 640 + x] = 3;  // last text row
  picture[0] = 4;                                            // top-left pixel
  std::uint32_t colours[16];
  // Each colour carries its index in the low bits, so the pixel lambda gets the index back by
  // subtracting 0xFF000000.
  for (int index = 0; index < 16; ++index) colours[index] = 0xFF000000u + index;

  struct Case {
    int height;
    platform::PictureRect place;
    int pitch, rows;
  };
  const Case cases[] = {
      {400, {0, 0, 1280, 960}, 1280, 960},  // text mode at twice: 2.4 rows a line
      {400, {240, 0, 1440, 1080}, 1920, 1080},
      {400, {0, 0, 640, 480}, 640, 480},
      {400, {3, 5, 333, 250}, 340, 260},
  };
  for (const Case& c : cases) {
    std::vector<std::uint32_t> pixels(c.pitch * c.rows, 0xDEADBEEFu);
    platform::scale_picture(picture.data(), c.height, colours, pixels.data(), c.pitch, c.place);
    const auto pixel = [&](int x, int y) { return pixels[y * c.pitch + x] - 0xFF000000u; };
    const platform::PictureRect& p = c.place;
    SCOPED_TRACE(testing::Message() << p.width << "x" << p.height << " at " << p.x << "," << p.y);
    EXPECT_EQ(pixel(p.x, p.y), 4u);
    // At 1280 x 960 a source pixel covers 2 columns and 2.4 rows, so the marked corner still shows
    // one pixel further in. At 640 or 333 wide the next column already comes from an unmarked
    // source pixel.
    EXPECT_EQ(pixel(p.x + 1, p.y + 1), p.width >= 1280 ? 4u : 0u);
    EXPECT_EQ(pixel(p.x + p.width - 1, p.y + p.height / 2), 2u);
    EXPECT_EQ(pixel(p.x + p.width / 2, p.y + p.height - 1), 3u);
    EXPECT_EQ(pixel(p.x + p.width / 2, p.y + p.height / 2), 0u);
    // The last text row is as tall as the others, within one pixel.
    int last_row_pixels = 0;
    for (int y = p.y; y < p.y + p.height; ++y) last_row_pixels += pixel(p.x + p.width / 2, y) == 3u;
    // For a height of 960 a source row is 2.4 pixels tall, so 2 or 3 pass. For 250 it is 0.625,
    // and the check of the bottom row above already rules out 0.
    EXPECT_NEAR(last_row_pixels, p.height / 400.0, 1.0);
    // Nothing outside the place.
    for (int y = 0; y < c.rows; ++y) {
      for (int x = 0; x < c.pitch; ++x) {
        const bool inside = x >= p.x && x < p.x + p.width && y >= p.y && y < p.y + p.height;
        if (!inside) {
          ASSERT_EQ(pixels[y * c.pitch + x], 0xDEADBEEFu) << x << "," << y;
        }
      }
    }
  }
}

}  // namespace
