// The changed cells of a pixel frame gathered into rectangles: every
// changed cell covered, few unchanged ones taken in, and a change all over
// the picture left to be sent whole.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "platform/terminal/changed_cells.h"

namespace {

using platform::CellArea;

// A grid drawn as text, '#' a changed cell.
std::vector<char> grid(const std::vector<std::string>& rows) {
  // The grid is flattened row by row, so the cell at a row and column sits at row * columns +
  // column. The rows of one picture have to be equally long for that to hold.
  std::vector<char> changed;
  for (const std::string& row : rows) {
    for (const char cell : row) changed.push_back(cell == '#');
  }
  return changed;
}

// Paints the rectangles onto an empty grid, then compares that grid with the changes. A missed
// changed cell is an error at once, while unchanged cells taken in are only counted and held to a
// total.
void expect_covered(const std::vector<char>& changed, int rows, int columns, const std::vector<CellArea>& rectangles,
                    int slack) {
  std::vector<char> covered(changed.size(), 0);
  for (const CellArea& rectangle : rectangles) {
    // The bounds come first because the loops below index the grid unchecked. A failed ASSERT here
    // leaves only this helper, not the test that called it.
    ASSERT_TRUE(rectangle.top >= 0 && rectangle.left >= 0 && rectangle.rows > 0 && rectangle.columns > 0 &&
                rectangle.top + rectangle.rows <= rows && rectangle.left + rectangle.columns <= columns);
    for (int row = rectangle.top; row < rectangle.top + rectangle.rows; ++row) {
      for (int column = rectangle.left; column < rectangle.left + rectangle.columns; ++column) {
        covered[static_cast<std::size_t>(row) * columns + column] = 1;
      }
    }
  }
  long taken_in = 0;
  long runs = 0;  // of changed cells in a row: each merge of two takes in at most slack cells
  for (std::size_t cell = 0; cell < changed.size(); ++cell) {
    if (changed[cell]) {
      EXPECT_TRUE(covered[cell]) << "cell " << cell % columns << "," << cell / columns;
    } else {
      // Each covered entry is 0 or 1, so a cell under two rectangles still counts once.
      taken_in += covered[cell];
    }
    // A run starts at a changed cell that is in column 0 or follows an unchanged one. Testing the
    // column first also keeps cell 0 from reading before the vector. For "##.#" there are two
    // runs, so a slack of 4 allows up to 8 cells.
    runs += changed[cell] && (cell % columns == 0 || !changed[cell - 1]);
  }
  EXPECT_LE(taken_in, slack * runs);
}

TEST(TerminalChangedCells, ChangesAreGatheredIntoFewRectangles) {
  struct Case {
    const char* what;
    std::vector<std::string> rows;
    int slack;
    std::vector<CellArea> rectangles;
  };
  // The digits leave two unchanged cells inside their 2x6 rectangle, within the slack of 4, while
  // the far corners have seven between them and stay apart. With no slack, the 2x2 square would
  // take in one unchanged cell, so two rectangles remain.
  const Case cases[] = {
      {"one cell", {"....", ".#..", "...."}, 4, {{1, 1, 1, 1}}},
      {"a line down", {"..#.", "..#.", "..#."}, 0, {{0, 2, 3, 1}}},
      {"a readout's digits on two rows", {"........", ".#.##.#.", ".######.", "........"}, 4, {{1, 1, 2, 6}}},
      {"far apart stay apart", {"#.......#", ".........", "........."}, 4, {{0, 0, 1, 1}, {0, 8, 1, 1}}},
      {"no slack, no cell taken in", {"##..", "#..."}, 0, {{0, 0, 1, 2}, {1, 0, 1, 1}}},
      {"nothing", {"....", "...."}, 4, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const int rows = static_cast<int>(c.rows.size());
    const int columns = static_cast<int>(c.rows[0].size());
    // The limit of 64 exceeds the cells of the largest grid here, 32, so an empty result can only
    // mean that nothing changed.
    const std::vector<CellArea> rectangles = platform::changed_rectangles(grid(c.rows), rows, columns, c.slack, 64);
    // A wrong count ends the test before the loop indexes past the shorter list. The rectangles
    // are compared in order, so the order of the result counts too.
    ASSERT_EQ(rectangles.size(), c.rectangles.size());
    for (std::size_t at = 0; at < rectangles.size(); ++at) {
      EXPECT_EQ(rectangles[at].top, c.rectangles[at].top) << at;
      EXPECT_EQ(rectangles[at].left, c.rectangles[at].left) << at;
      EXPECT_EQ(rectangles[at].rows, c.rectangles[at].rows) << at;
      EXPECT_EQ(rectangles[at].columns, c.rectangles[at].columns) << at;
    }
  }
}

TEST(TerminalChangedCells, EveryChangedCellIsCoveredWhateverTheChanges) {
  // A fixed seed gives the same trials on each run, so a failure can be repeated.
  std::mt19937 random(7);
  for (int trial = 0; trial < 200; ++trial) {
    const int rows = 1 + static_cast<int>(random() % 40);
    const int columns = 1 + static_cast<int>(random() % 120);
    const unsigned density = 1 + random() % 30;  // in a hundred
    std::vector<char> changed(static_cast<std::size_t>(rows) * columns);
    for (char& cell : changed) {
      cell = random() % 100 < density;
    }
    const int slack = static_cast<int>(random() % 32);
    // At most 40 * 120 = 4800 cells exist, far below this limit, so no trial can be given up as
    // too scattered.
    const std::vector<CellArea> rectangles = platform::changed_rectangles(changed, rows, columns, slack, 1 << 20);
    SCOPED_TRACE(testing::Message() << rows << "x" << columns << ", density " << density << ", slack " << slack);
    expect_covered(changed, rows, columns, rectangles, slack);
  }
}

TEST(TerminalChangedCells, AChangeAllOverThePictureGivesNone) {
  // The 12 changed cells touch only at their corners, so with no slack none can join another. A
  // limit of 12 is just enough and 11 is one too few, which shows the limit itself is still
  // allowed.
  const std::vector<char> changed = grid({"#.#.#.#.", ".#.#.#.#", "#.#.#.#."});
  EXPECT_TRUE(platform::changed_rectangles(changed, 3, 8, 0, 11).empty());
  EXPECT_FALSE(platform::changed_rectangles(changed, 3, 8, 0, 12).empty());
}

}  // namespace
