// Which characters the graphics texts leave where, beside their pixels:
// outtextxy's glyphs by the 8x8 position of their centres, the console's
// characters by text cell, emptied by the graphics start.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <ostream>
#include <vector>

#include "platform/pc/console.h"
#include "platform/pc/graphics.h"
#include "platform/pc/model.h"
#include "platform/pc/reset.h"

namespace {

using platform::model;

// A slot that holds a glyph: where the slot is, and what it holds.
struct Slot {
  int row, column;
  int left, top;
  int character, colour;
  bool operator==(const Slot&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Slot& slot) {
  return out << "slot (" << slot.row << ", " << slot.column << "): code " << slot.character << " colour " << slot.colour
             << " at (" << slot.left << ", " << slot.top << ")";
}

template <int kRows, int kColumns>
std::vector<Slot> filled(const platform::WrittenGlyph (&slots)[kRows][kColumns]) {
  std::vector<Slot> found;
  for (int row = 0; row < kRows; ++row) {
    for (int column = 0; column < kColumns; ++column) {
      const platform::WrittenGlyph& glyph = slots[row][column];
      if (glyph.order == 0) continue;
      found.push_back(Slot{row, column, glyph.left, glyph.top, glyph.character, glyph.colour});
    }
  }
  return found;
}

std::vector<Slot> glyph_slots() { return filled(model().graphics_texts.glyphs); }
std::vector<Slot> cell_slots() { return filled(model().graphics_texts.cells); }

class GraphicsTextsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    unsetenv("CALCULO_GRAPHICS");
    platform::reset_pc();
    start_graphics();
  }
  void TearDown() override { pc::closegraph(); }
  static void start_graphics() {
    std::int16_t driver = pc::DETECT, mode = 0;
    pc::initgraph(&driver, &mode, "");
    ASSERT_EQ(pc::graphresult(), pc::grOk);
  }
};

TEST_F(GraphicsTextsTest, GlyphsTakeTheSlotOfTheirCentreAndBlanksNone) {
  const struct {
    pc::Coord x, y;
    const char* text;
    std::vector<Slot> slots;
  } cases[] = {
      {16, 24, "Ab", {{3, 2, 16, 24, 'A', 4}, {3, 3, 24, 24, 'b', 4}}},
      // Centre (17, 21).
      {13, 17, "é", {{2, 2, 13, 17, 0x82, 4}}},
      // The first glyph is cut by the edge, but its centre (1, 14) is on the screen.
      {-3, 10, "Xy", {{1, 0, -3, 10, 'X', 4}, {1, 1, 5, 10, 'y', 4}}},
      // Centres just off the screen: (-1, 14), (14, 480), (640, 14).
      {-5, 10, "Q", {}},
      {10, 476, "M", {}},
      {636, 10, "M", {}},
      {10, 475, "M", {{59, 1, 10, 475, 'M', 4}}},
      {0, 0, "a b", {{0, 0, 0, 0, 'a', 4}, {0, 2, 16, 0, 'b', 4}}},
  };
  for (const auto& c : cases) {
    start_graphics();
    pc::setcolor(4);
    pc::outtextxy(c.x, c.y, c.text);
    EXPECT_EQ(glyph_slots(), c.slots) << c.text << " at (" << c.x << ", " << c.y << ")";
    EXPECT_TRUE(cell_slots().empty());
  }
}

TEST_F(GraphicsTextsTest, LaterGlyphsWinTheirSlotAndCarryLaterOrders) {
  pc::setcolor(4);
  pc::outtextxy(8, 8, "AB");
  pc::setcolor(5);
  pc::outtextxy(10, 9, "C");  // centre (14, 13): the slot of A
  pc::outtextxy(8, 8, " ");   // sets no pixel, so keeps C
  EXPECT_EQ(glyph_slots(), (std::vector<Slot>{{1, 1, 10, 9, 'C', 5}, {1, 2, 16, 8, 'B', 4}}));
  const auto& glyphs = model().graphics_texts.glyphs;
  EXPECT_LT(glyphs[1][2].order, glyphs[1][1].order);
}

TEST_F(GraphicsTextsTest, ConsoleCharactersTakeTheirCellsAndBlanksEmptyThem) {
  pc::gotoxy(1, 2);
  pc::printf("%lf", -0.25);
  pc::gotoxy(1, 2);
  pc::printf("%lf", 0.5);  // shorter: the last character stays, as its pixels do
  pc::gotoxy(79, 30);
  pc::printf("x ");
  pc::gotoxy(2, 2);
  pc::printf(" ");
  std::vector<Slot> expected;
  const char* shown = "0 5000000";  // "0.500000" over "-0.250000", its point blanked
  for (int column = 0; shown[column]; ++column) {
    if (shown[column] != ' ') expected.push_back(Slot{1, column, column * 8, 16, shown[column], 15});
  }
  expected.push_back(Slot{29, 78, 78 * 8, 29 * 16, 'x', 15});
  EXPECT_EQ(cell_slots(), expected);
  EXPECT_TRUE(glyph_slots().empty());
}

TEST_F(GraphicsTextsTest, GraphicsStartEmptiesEverySlotAndTextModeRecordsNothing) {
  pc::outtextxy(100, 100, "eje X");
  pc::gotoxy(1, 2);
  pc::printf("1.0");
  pc::closegraph();
  pc::outtextxy(100, 200, "nada");
  pc::gotoxy(1, 3);
  pc::printf("texto");
  // Closing keeps what the picture had, as it keeps the pixels.
  EXPECT_EQ(glyph_slots().size(), 4u);
  EXPECT_EQ(cell_slots().size(), 3u);
  start_graphics();
  EXPECT_TRUE(glyph_slots().empty());
  EXPECT_TRUE(cell_slots().empty());
}

}  // namespace
