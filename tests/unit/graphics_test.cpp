// The graphics surface: modes and status, exact line clipping, circles,
// text, and the console's cells drawn over the graphics.
#include "platform/pc/graphics.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "platform/pc/console.h"
#include "platform/pc/fonts.h"
#include "platform/pc/model.h"
#include "platform/pc/reset.h"
#include "platform/pc/text_over_graphics.h"

namespace {

using pc::Coord;
using platform::model;
// Literals in the tests, such as 639, 479 and the 80 by 30 text cells of 8 by 16 pixels, take the
// screen to be 640 by 480, so a change of these constants must reach them too.
constexpr int kWidth = platform::kScreenWidth;
constexpr int kHeight = platform::kScreenHeight;

// A picture kept row by row, one byte a pixel, like the model's own. The tests draw what they
// expect here and compare all of it, so a stray pixel fails as surely as a missing one.
struct Image {
  std::vector<std::uint8_t> pixels = std::vector<std::uint8_t>(kWidth * kHeight, 0);
  void plot(Coord x, Coord y, std::uint8_t color) {
    // Clipping happens here, so the reference drawings can run off the screen and be compared with
    // the surface's own clipping.
    if (x >= 0 && x < kWidth && y >= 0 && y < kHeight) pixels[y * kWidth + x] = color;
  }
  // Unlike plot, this checks no bounds: the coordinates must be on the screen.
  std::uint8_t at(Coord x, Coord y) const { return pixels[y * kWidth + x]; }
  void clear(std::uint8_t color = 0) { std::fill(pixels.begin(), pixels.end(), color); }
};

Image screen() {
  Image image;
  std::memcpy(image.pixels.data(), model().pixels, image.pixels.size());
  return image;
}

// Writes the pixels directly, without the drawing calls, so it works in text mode too and leaves
// the current colour as it was.
void fill_screen(std::uint8_t color) { std::memset(model().pixels, color, sizeof model().pixels); }

::testing::AssertionResult screen_is(const Image& expected) {
  // The whole screens are compared first because thousands of rounds call this; the search for the
  // first differing pixel, row by row, runs only after a mismatch.
  if (std::memcmp(model().pixels, expected.pixels.data(), expected.pixels.size()) == 0) {
    return ::testing::AssertionSuccess();
  }
  const Image actual = screen();
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      if (actual.at(x, y) != expected.at(x, y)) {
        return ::testing::AssertionFailure() << "pixel (" << x << ", " << y << ") is " << int{actual.at(x, y)}
                                             << ", expected " << int{expected.at(x, y)};
      }
    }
  }
  return ::testing::AssertionSuccess();
}

// The whole line, pixel by pixel from its first end point, with the
// Bresenham rule: pixel k is k steps along the major axis and
// floor((2*k*minor + major) / (2*major)) across.
void whole_line(Coord x1, Coord y1, Coord x2, Coord y2, Image& image, std::uint8_t color) {
  const Coord dx = x2 > x1 ? x2 - x1 : x1 - x2, dy = y2 > y1 ? y2 - y1 : y1 - y2;
  const int sx = x2 > x1 ? 1 : -1, sy = y2 > y1 ? 1 : -1;
  const bool x_major = dx >= dy;
  const Coord major = x_major ? dx : dy, minor = x_major ? dy : dx;
  // The remainder starts at major, which is the rule's rounding term. From (10, 10) to (13, 11),
  // major is 3 and minor 1: it goes 3, 5, then 7, which reaches 6, so y steps and 1 is left. The
  // pixels are (10, 10), (11, 10), (12, 11) and (13, 11).
  Coord x = x1, y = y1, remainder = major;
  // The bound is inclusive so that the last end point is lit; a line of a single point has major 0
  // and plots once.
  for (Coord k = 0; k <= major; ++k) {
    image.plot(x, y, color);
    remainder += 2 * minor;
    // One subtraction is enough, as minor is never larger than major. An exact half steps across,
    // away from the first end point, so a line and its reverse may light different pixels.
    const bool across = remainder >= 2 * major;
    if (across) remainder -= 2 * major;
    if (x_major) {
      x += sx;
      if (across) y += sy;
    } else {
      y += sy;
      if (across) x += sx;
    }
  }
}

// The same rule evaluated directly at every on-screen step of the major
// axis, for lines far too long to walk.
void whole_line_on_screen(Coord x1, Coord y1, Coord x2, Coord y2, Image& image, std::uint8_t color) {
  const Coord dx = x2 > x1 ? x2 - x1 : x1 - x2, dy = y2 > y1 ? y2 - y1 : y1 - y2;
  const int sx = x2 > x1 ? 1 : -1, sy = y2 > y1 ? 1 : -1;
  // Equal distances count as x major, here and in whole_line, and so does a single point.
  const bool x_major = dx >= dy;
  const Coord major = x_major ? dx : dy, minor = x_major ? dy : dx;
  const int major_size = x_major ? kWidth : kHeight;
  const Coord a1 = x_major ? x1 : y1, b1 = x_major ? y1 : x1;
  const int sa = x_major ? sx : sy, sb = x_major ? sy : sx;
  for (Coord a = 0; a < major_size; ++a) {
    // The step at which the line reaches this row or column, counted from the first end point
    // whichever way the line runs; values below 0 or above major lie beyond its ends.
    const Coord k = (a - a1) * sa;
    if (k < 0 || k > major) continue;
    // With end points near 2^30 either side of zero, k and minor both come near 2^31 and the
    // doubled product near 2^63, so it is formed in 128 bits.
    const __int128 numerator = __int128{2} * k * minor + major;
    // A single point has major 0, which would divide by zero; it has no steps across.
    const __int128 across = major == 0 ? 0 : numerator / (__int128{2} * major);
    const Coord b = b1 + sb * static_cast<Coord>(across);
    if (x_major) {
      image.plot(a, b, color);
    } else {
      image.plot(b, a, color);
    }
  }
}

class GraphicsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A value inherited from the environment could refuse the graphics start, so it is removed
    // before each test.
    unsetenv("CALCULO_GRAPHICS");
    platform::reset_pc();
    std::int16_t driver = pc::DETECT, mode = 0;
    pc::initgraph(&driver, &mode, "");
    // Besides checking the start, this reads the status, and a read puts it back to grOk, so each
    // test begins with none pending.
    ASSERT_EQ(pc::graphresult(), pc::grOk);
  }
  void TearDown() override {
    pc::closegraph();
    // The refused start sets this variable; removing it here keeps it from later tests even when
    // an assertion ends that one early.
    unsetenv("CALCULO_GRAPHICS");
  }
};

// ---- modes and status ------------------------------------------------------

TEST_F(GraphicsTest, StartShowsBlackScreenWithWhiteAsCurrentColour) {
  pc::closegraph();
  // Leaves the screen and the current colour at values a start must replace; otherwise a start
  // that reset neither could pass.
  fill_screen(7);
  pc::setcolor(3);
  std::int16_t driver = pc::DETECT, mode = -1;
  const std::uint64_t before = model().generation;
  pc::initgraph(&driver, &mode, "");
  EXPECT_EQ(pc::graphresult(), pc::grOk);
  EXPECT_TRUE(model().graphics_mode);
  EXPECT_TRUE(screen_is(Image{}));
  EXPECT_EQ(model().graphics_color, 15);
  EXPECT_NE(model().generation, before);
}

TEST_F(GraphicsTest, CloseRestoresTextCellsAndCursor) {
  pc::closegraph();
  pc::textcolor(14);
  pc::textbackground(1);
  pc::clrscr();
  pc::gotoxy(5, 7);
  pc::cprintf("hola");
  // A copy by value, taken while still in text mode, so what follows cannot alter it.
  const platform::DisplayModel before = model();
  std::int16_t driver = pc::DETECT, mode = 0;
  pc::initgraph(&driver, &mode, "");
  pc::gotoxy(1, 28);
  // Four line feeds from row 28 run past row 30, the last one, so the console has to deal with the
  // bottom of the screen in graphics mode without disturbing the saved text cells.
  pc::printf("-1.000000\n\n\n\n");
  pc::line(0, 0, 639, 479);
  pc::closegraph();
  EXPECT_FALSE(model().graphics_mode);
  EXPECT_EQ(std::memcmp(model().cells, before.cells, sizeof before.cells), 0);
  // Four letters written from column 5 leave the cursor at column 9.
  EXPECT_EQ(model().cursor_column, 9);
  EXPECT_EQ(model().cursor_row, 7);
}

TEST_F(GraphicsTest, RefusedStartStaysInTextModeAndReportsOnce) {
  pc::closegraph();
  setenv("CALCULO_GRAPHICS", "off", 1);
  std::int16_t driver = pc::DETECT, mode = 0;
  pc::initgraph(&driver, &mode, "");
  EXPECT_FALSE(model().graphics_mode);
  EXPECT_EQ(pc::graphresult(), pc::grNotDetected);
  // The first read reported the error and cleared it, so the second finds none.
  EXPECT_EQ(pc::graphresult(), pc::grOk);
  EXPECT_STREQ(pc::grapherrormsg(pc::grNotDetected), "Graphics hardware not detected");

  setenv("CALCULO_GRAPHICS", "on", 1);  // read afresh at every start
  pc::initgraph(&driver, &mode, "");
  EXPECT_EQ(pc::graphresult(), pc::grOk);
  EXPECT_TRUE(model().graphics_mode);
}

TEST_F(GraphicsTest, ErrorMessages) {
  EXPECT_STREQ(pc::grapherrormsg(pc::grOk), "No error");
  pc::closegraph();
  // A driver number other than DETECT is refused even though the environment allows graphics.
  std::int16_t driver = 3, mode = 0;
  pc::initgraph(&driver, &mode, "");
  EXPECT_FALSE(model().graphics_mode);
  EXPECT_EQ(pc::graphresult(), pc::grInvalidDriver);
  EXPECT_NE(std::string(pc::grapherrormsg(pc::grInvalidDriver)), "");
  // An unknown code still gets a message, one that contains its number.
  EXPECT_NE(std::string(pc::grapherrormsg(-77)).find("-77"), std::string::npos);
}

TEST_F(GraphicsTest, SetcolorKeepsFourBits) {
  // Only the low four bits count: 16 becomes 0, 31 becomes 15, and -1, with all its bits set,
  // becomes 15.
  const int cases[][2] = {{4, 4}, {15, 15}, {16, 0}, {31, 15}, {-1, 15}};
  for (const auto& c : cases) {
    pc::setcolor(c[0]);
    EXPECT_EQ(model().graphics_color, c[1]) << c[0];
  }
}

// Finite values too large are held at the limit, while NaN and both infinities become kNoCoord.
// Values just past 16 bits, such as 65536.2, must come through without wrapping.
TEST(ToCoord, TruncatesTowardZeroAndSaturates) {
  const long double inf = std::numeric_limits<long double>::infinity();
  const struct {
    long double value;
    Coord expected;
  } cases[] = {
      {2.9L, 2},
      {-2.9L, -2},
      {-0.5L, 0},
      {249.7L, 249},
      {-0.7L, 0},
      {0.0L, 0},
      {-32769.5L, -32769},
      {65536.2L, 65536},
      {1e30L, pc::kCoordLimit},
      {-1e30L, -pc::kCoordLimit},
      {std::numeric_limits<long double>::quiet_NaN(), pc::kNoCoord},
      {inf, pc::kNoCoord},
      {-inf, pc::kNoCoord},
  };
  for (const auto& c : cases) EXPECT_EQ(pc::to_coord(c.value), c.expected) << static_cast<double>(c.value);
}

// ---- lines -----------------------------------------------------------------

TEST_F(GraphicsTest, LineIncludesBothEndPointsInEitherDirection) {
  // clang-format off
  const Coord segments[][4] = {
      {10, 10, 13, 11}, {13, 11, 10, 10}, {5, 5, 5, 5},       {0, 0, 639, 479},
      {639, 0, 0, 479}, {100, 7, 90, 30}, {639, 479, 639, 0}, {3, 400, 600, 400},
  };
  // clang-format on
  for (const auto& s : segments) {
    fill_screen(0);
    pc::setcolor(12);
    pc::line(s[0], s[1], s[2], s[3]);
    // The model's pixels are indexed by row first, so y comes before x.
    EXPECT_EQ(model().pixels[s[1]][s[0]], 12) << s[0] << "," << s[1] << " " << s[2] << "," << s[3];
    EXPECT_EQ(model().pixels[s[3]][s[2]], 12) << s[0] << "," << s[1] << " " << s[2] << "," << s[3];
  }
  fill_screen(0);
  pc::line(10, 10, 13, 11);
  Image expected;
  for (const auto& p : {std::pair{10, 10}, {11, 10}, {12, 11}, {13, 11}}) expected.plot(p.first, p.second, 12);
  EXPECT_TRUE(screen_is(expected));
}

TEST_F(GraphicsTest, ClippedLineLightsExactlyThePixelsOfTheWholeLine) {
  // clang-format off
  const Coord table[][4] = {
      {-100000, 240, 100000, 241}, {320, -100000, 321, 100000}, {-5, -3, 700, 520},
      {-1, -1, 640, 480},          {-30, 200, 30, 200},         {700, -20, -60, 500},
      {639, -1000, 639, 1000},     {-2000, 479, 2000, 480},     {-1000, -999, 1000, 1001},
      {640, 0, 700, 479},          {-10, -10, -1, -1},          {0, 480, 639, 480},
      // along a row, either way, reaching off the screen on either side or both
      {-100000, 240, 100000, 240}, {700, 10, -5, 10},           {639, 0, 640, 0},
      {-1, 479, -1000, 479},       {200, -1, 300, -1},          {5, 300, 2, 300},
      // the step across falls exactly on the edge
      {639, 100, 640, 102}, {0, 100, -1, 102}, {638, 477, 641, 478}, {1, 3, -2, 4}, {0, 479, 2, 480},
  };
  // clang-format on
  Image expected;
  // Clipping must not restart the rounding at the edge. From (639, 100) to (640, 102) the half at
  // step 1 already moves x to 640, so only (639, 100) is lit. The expected colour is 15, current
  // since the start.
  for (const auto& s : table) {
    fill_screen(0);
    pc::line(s[0], s[1], s[2], s[3]);
    expected.clear();
    whole_line(s[0], s[1], s[2], s[3], expected, 15);
    EXPECT_TRUE(screen_is(expected)) << s[0] << "," << s[1] << " " << s[2] << "," << s[3];
  }
  // The seed is fixed, so every run draws the same lines and a failure can be repeated.
  std::mt19937_64 random(20240611);
  std::uniform_int_distribution<Coord> near_x(-3000, 3640), near_y(-3000, 3480), edge(-40, 40);
  for (int round = 0; round < 3000; ++round) {
    Coord s[4] = {near_x(random), near_y(random), near_x(random), near_y(random)};
    // Every fourth round starts within 40 pixels of the left or right edge, in turn, where an
    // error of one step in clipping would show.
    if (round % 4 == 0) s[0] = (round % 8 == 0 ? 0 : 639) + edge(random);  // start near an edge
    fill_screen(0);
    pc::line(s[0], s[1], s[2], s[3]);
    expected.clear();
    whole_line(s[0], s[1], s[2], s[3], expected, 15);
    ASSERT_TRUE(screen_is(expected)) << s[0] << "," << s[1] << " " << s[2] << "," << s[3];
  }
}

TEST_F(GraphicsTest, FarEndPointsClipExactly) {
  constexpr Coord kFar = Coord{1} << 30;
  std::mt19937_64 random(77);
  // The 2000 left free at each end is for the reflection below, which adds at most 2 * 690 = 1380
  // to a coordinate and so keeps it within kFar.
  std::uniform_int_distribution<Coord> far(-kFar + 2000, kFar - 2000), near_x(-50, 690), near_y(-50, 530);
  Image expected;
  for (int round = 0; round < 3000; ++round) {
    Coord s[4] = {far(random), far(random), far(random), far(random)};
    if (round % 3 == 1) {  // through a point near the screen
      const Coord qx = near_x(random), qy = near_y(random);
      // Reflecting the first end point in the chosen one makes that one the exact middle of the
      // line, so a very long line still passes near the screen.
      s[2] = 2 * qx - s[0];
      s[3] = 2 * qy - s[1];
    } else if (round % 3 == 2) {  // from near the screen
      s[0] = near_x(random);
      s[1] = near_y(random);
    }
    fill_screen(0);
    pc::line(s[0], s[1], s[2], s[3]);
    expected.clear();
    // Walking these lines could take some 2^31 steps each; this reference looks at no more than
    // 640.
    whole_line_on_screen(s[0], s[1], s[2], s[3], expected, 15);
    ASSERT_TRUE(screen_is(expected)) << s[0] << "," << s[1] << " " << s[2] << "," << s[3];
  }
}

TEST_F(GraphicsTest, ExtremeAndMissingCoordinatesAreSafe) {
  constexpr Coord kMax = std::numeric_limits<Coord>::max();
  constexpr Coord kMin = std::numeric_limits<Coord>::min() + 1;
  constexpr Coord kLimit = pc::kCoordLimit;
  // Any of these may be drawn or not, but never out of bounds or with an
  // overflow; the sanitizer build checks that.
  const Coord values[] = {pc::kNoCoord, kMin, -kLimit, -kLimit + 1, -1, 0, 320, 639, kLimit, kMax};
  for (Coord a : values) {
    for (Coord b : values) {
      pc::line(a, b, 320, 240);
      pc::line(a, 240, b, 241);
      pc::line(a, b, b, a);
      pc::putpixel(a, b, 3);
      pc::circle(a, b, 5);
      pc::outtextxy(a, b, "x");
    }
  }
  // Wipes whatever the calls above drew. From here the result is exact: a line with kNoCoord in
  // any one position draws nothing, whatever the other end is.
  fill_screen(0);
  for (Coord other : {Coord{0}, Coord{100}, kMax}) {
    pc::line(pc::kNoCoord, 10, other, 10);
    pc::line(10, pc::kNoCoord, 10, other);
    pc::line(10, 10, pc::kNoCoord, 20);
    pc::line(10, 10, 20, pc::kNoCoord);
  }
  EXPECT_TRUE(screen_is(Image{}));

  pc::line(kMin, 240, kMax, 240);  // saturated, so the whole row
  pc::line(-kLimit, -kLimit, kLimit, kLimit);
  Image expected;
  for (int x = 0; x < kWidth; ++x) expected.plot(x, 240, 15);
  // The diagonal leaves through the bottom edge, so it ends at (479, 479) and not at the right
  // side.
  for (int i = 0; i < kHeight; ++i) expected.plot(i, i, 15);
  EXPECT_TRUE(screen_is(expected));
}

TEST_F(GraphicsTest, NothingIsDrawnInTextMode) {
  pc::closegraph();
  pc::line(0, 0, 639, 479);
  pc::putpixel(5, 5, 4);
  pc::circle(100, 100, 10);
  pc::outtextxy(0, 0, "abc");
  // The start in SetUp made the pixels black, and they must still be black after the four calls.
  EXPECT_TRUE(screen_is(Image{}));
}

// ---- pixels, circles, text ---------------------------------------------------

TEST_F(GraphicsTest, PutpixelTakesItsOwnColourAndClips) {
  pc::setcolor(2);
  pc::putpixel(0, 0, 9);
  // Colour 20 keeps its low four bits and is stored as 4. The current colour, 2, must appear
  // nowhere.
  pc::putpixel(639, 479, 20);
  pc::putpixel(-1, 5, 9);
  pc::putpixel(640, 5, 9);
  pc::putpixel(5, 480, 9);
  Image expected;
  expected.plot(0, 0, 9);
  expected.plot(639, 479, 4);
  EXPECT_TRUE(screen_is(expected));
}

// Radius 4, checked by hand against the midpoint decisions.
constexpr const char* kCircle4[] = {
    "...###...", ".##...##.", ".#.....#.", "#.......#", "#.......#", "#.......#", ".#.....#.", ".##...##.", "...###...",
};

TEST_F(GraphicsTest, CircleOfRadiusFourAndItsClippedCopy) {
  // The second centre cuts the circle at the left and top, the third at the right and bottom; the
  // part that remains must match the uncut shape.
  for (const auto& centre : {std::pair{100, 100}, {1, 2}, {637, 478}}) {
    fill_screen(0);
    pc::setcolor(6);
    pc::circle(centre.first, centre.second, 4);
    Image expected;
    for (int dy = -4; dy <= 4; ++dy) {
      for (int dx = -4; dx <= 4; ++dx) {
        if (kCircle4[dy + 4][dx + 4] == '#') expected.plot(centre.first + dx, centre.second + dy, 6);
      }
    }
    EXPECT_TRUE(screen_is(expected)) << centre.first << "," << centre.second;
  }
}

TEST_F(GraphicsTest, CircleFollowsTheMidpointSteps) {
  for (int radius = 0; radius <= 80; ++radius) {
    for (const auto& centre : {std::pair{320, 240}, {-20, 30}, {630, 470}}) {
      fill_screen(0);
      pc::circle(centre.first, centre.second, radius);
      Image expected;
      // For radius 4 the decision goes -3, 0, -1, 6 and the points are (0, 4), (1, 4), (2, 3) and
      // (3, 3), the shape drawn in kCircle4. Radius 0 gives the centre alone.
      int x = 0, y = radius, decision = 1 - radius;
      while (x <= y) {
        // Swapping the two offsets and taking both signs turns one eighth of the circle into the
        // whole; points met twice get the same colour again.
        for (const auto& p : {std::pair{x, y}, {y, x}}) {
          for (int sx : {-1, 1}) {
            for (int sy : {-1, 1}) expected.plot(centre.first + sx * p.first, centre.second + sy * p.second, 15);
          }
        }
        if (decision < 0) {
          decision += 2 * x + 3;
        } else {
          // This uses y before it is lowered, so the two statements cannot change places.
          decision += 2 * (x - y) + 5;
          --y;
        }
        ++x;
      }
      ASSERT_TRUE(screen_is(expected)) << "radius " << radius << " at " << centre.first << "," << centre.second;
    }
  }
}

TEST_F(GraphicsTest, HugeCircleDrawsOnlyItsVisibleArcAndNegativeRadiusNothing) {
  constexpr int kHuge = std::numeric_limits<int>::max();
  // The sum is made in Coord because 240 plus the largest int overflows an int. At 320 pixels from
  // the middle the arc has dropped only about 0.00002 of a pixel.
  pc::circle(320, 240 + Coord{kHuge}, kHuge);  // so flat on screen that it is one row
  pc::circle(320, 240, -3);
  // The screen's farthest corner is 400 pixels from this centre, since 320 and 240 are the sides
  // of a right triangle with hypotenuse 400.
  pc::circle(320, 240, 100000);  // the screen lies inside it
  Image expected;
  for (int x = 0; x < kWidth; ++x) expected.plot(x, 240, 15);
  EXPECT_TRUE(screen_is(expected));
}

// Takes the font codes, not the text, so the expected picture does not depend on the conversion
// that outtextxy makes.
Image text_reference(const std::vector<std::uint8_t>& codes, Coord left, Coord top, std::uint8_t color,
                     std::uint8_t background) {
  Image image;
  std::fill(image.pixels.begin(), image.pixels.end(), background);
  for (std::size_t index = 0; index < codes.size(); ++index) {
    for (int row = 0; row < 8; ++row) {
      for (int column = 0; column < 8; ++column) {
        // The highest bit of a font row is its leftmost pixel. Clear bits plot nothing, so the
        // background shows through the glyph.
        if (platform::kFont8x8[codes[index]][row] & (0x80 >> column)) {
          image.plot(left + 8 * static_cast<Coord>(index) + column, top + row, color);
        }
      }
    }
  }
  return image;
}

TEST_F(GraphicsTest, OuttextxySetsOnlyGlyphPixelsAndClips) {
  const struct {
    Coord x, y;
    const char* text;
    std::vector<std::uint8_t> codes;
  } cases[] = {
      {13, 17, "Ab", {'A', 'b'}},
      {-3, -2, "Xy", {'X', 'y'}},
      {634, 475, "Mq", {'M', 'q'}},
      {200, 300, "Máximo Xⁿ X²", {'M', 0xA0, 'x', 'i', 'm', 'o', ' ', 'X', 0xFC, ' ', 'X', 0xFD}},
  };
  for (const auto& c : cases) {
    // A background other than black shows whether the unset pixels of a glyph were left alone.
    fill_screen(9);
    pc::setcolor(4);
    pc::outtextxy(c.x, c.y, c.text);
    EXPECT_TRUE(screen_is(text_reference(c.codes, c.x, c.y, 4, 9))) << c.text;
  }
  // A long text reaching the screen from far left, with a character split
  // over where it is converted in pieces.
  std::string text(255, 'x');
  // The accented letter takes two bytes in UTF-8, here at offsets 255 and 256, on either side of a
  // 256-byte boundary.
  text += "á!";
  fill_screen(0);
  // Each glyph is 8 pixels wide, so 255 of them end just left of column 0 and only the last two
  // characters are visible.
  pc::outtextxy(-8 * 255, 10, text.c_str());
  EXPECT_TRUE(screen_is(text_reference({0xA0, '!'}, 0, 10, 4, 0)));
}

// ---- console text over the graphics ----------------------------------------

TEST_F(GraphicsTest, ReadoutReplacesItsTextCells) {
  fill_screen(3);
  pc::gotoxy(1, 2);
  pc::printf("%lf", -0.0003);
  pc::gotoxy(1, 2);
  pc::printf("%lf", 0.0003);  // shorter: the last cell of the previous text stays
  Image expected;
  std::fill(expected.pixels.begin(), expected.pixels.end(), 3);
  // "-0.000300" has nine characters and "0.000300" eight, so the ninth cell keeps its old 0 and
  // the row reads as below.
  const std::string shown = "0.0003000";
  for (std::size_t index = 0; index < shown.size(); ++index) {
    const std::uint8_t* glyph = platform::kFont8x16[static_cast<std::uint8_t>(shown[index])];
    for (int row = 0; row < 16; ++row) {
      for (int column = 0; column < 8; ++column) {
        // Unlike outtextxy, the console paints the whole cell, with black where the glyph has no
        // pixel, which is how new text replaces old. Row 2 starts at y 16.
        expected.plot(8 * static_cast<Coord>(index) + column, 16 + row, (glyph[row] & (0x80 >> column)) ? 15 : 0);
      }
    }
  }
  EXPECT_TRUE(screen_is(expected));
}

TEST_F(GraphicsTest, TextCellsCoverTheWholeScreenAndNoMore) {
  fill_screen(5);
  platform::draw_graphics_text_cell(80, 30, ' ');
  platform::draw_graphics_text_cell(1, 1, ' ');
  // Cells count from 1, so these four lie one step beyond each side and must draw nothing.
  for (const auto& outside : {std::pair{0, 1}, {81, 1}, {1, 0}, {1, 31}}) {
    platform::draw_graphics_text_cell(outside.first, outside.second, 'A');
  }
  Image expected;
  std::fill(expected.pixels.begin(), expected.pixels.end(), 5);
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 8; ++x) {
      expected.plot(x, y, 0);
      // Cell (80, 30) has its corner at 79 * 8 = 632 and 29 * 16 = 464, so it ends exactly at the
      // last pixel, (639, 479).
      expected.plot(632 + x, 464 + y, 0);
    }
  }
  EXPECT_TRUE(screen_is(expected));
}

}  // namespace
