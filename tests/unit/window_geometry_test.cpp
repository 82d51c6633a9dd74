// Where the 4:3 picture goes in the window.
#include <gtest/gtest.h>

#include "platform/shared/geometry.h"

namespace {

TEST(WindowGeometry, StartScaleIsTheLargestWholeMultipleThatFits) {
  struct Case {
    int width, height, scale;
  };
  const Case cases[] = {
      {1920, 1050, 2},  // a full HD desktop less its panel
      {1280, 960, 2},  {1279, 960, 1}, {1280, 959, 1}, {1920, 1440, 3}, {3840, 2100, 3},  // never more than 3
      {1366, 728, 1},  {800, 600, 1},  {320, 200, 1},                                     // too small: still 1
      {0, 0, 1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(platform::start_scale(c.width, c.height), c.scale) << c.width << "x" << c.height;
  }
}

TEST(WindowGeometry, LetterboxKeepsFourToThreeCentredInBlack) {
  struct Case {
    int width, height;
    platform::PictureRect rect;
  };
  const Case cases[] = {
      {1280, 960, {0, 0, 1280, 960}},      // exact
      {1920, 1080, {240, 0, 1440, 1080}},  // wide: bars left and right
      {1280, 1280, {0, 160, 1280, 960}},   // tall: bars above and below
      {1001, 750, {0, 0, 1000, 750}},      // odd sizes stay within the output
      {641, 481, {0, 0, 641, 480}},       {3, 1, {1, 0, 1, 1}}, {0, 480, {0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    const platform::PictureRect rect = platform::letterbox(c.width, c.height);
    EXPECT_EQ(rect.x, c.rect.x) << c.width << "x" << c.height;
    EXPECT_EQ(rect.y, c.rect.y) << c.width << "x" << c.height;
    EXPECT_EQ(rect.width, c.rect.width) << c.width << "x" << c.height;
    EXPECT_EQ(rect.height, c.rect.height) << c.width << "x" << c.height;
    EXPECT_LE(rect.x + rect.width, c.width);
    EXPECT_LE(rect.y + rect.height, c.height);
  }
}

}  // namespace
