/*
 * Turns a grid of changed flags into a short list of rectangles covering every changed cell. One
 * pass down the rows grows a rectangle while the run beneath has the same columns; a second joins
 * pairs whose bounding box adds at most slack cells, so a result may take in unchanged cells.
 */
#include "platform/terminal/changed_cells.h"

#include <algorithm>

namespace platform {

namespace {

long cells_of(const CellArea& area) { return static_cast<long>(area.rows) * area.columns; }

CellArea bounding_box(const CellArea& one, const CellArea& other) {
  const int top = std::min(one.top, other.top);
  const int left = std::min(one.left, other.left);
  const int bottom = std::max(one.top + one.rows, other.top + other.rows);
  const int right = std::max(one.left + one.columns, other.left + other.columns);
  return CellArea{top, left, bottom - top, right - left};
}

}  // namespace

std::vector<CellArea> changed_rectangles(const std::vector<char>& changed, int rows, int columns, int slack,
                                         std::size_t most_runs) {
  std::vector<CellArea> rectangles;
  // Each row's runs of changed cells, a run below one of the same columns
  // taken into it.
  std::vector<std::size_t> above;  // the rectangles ending on the row before
  for (int row = 0; row < rows; ++row) {
    std::vector<std::size_t> here;
    for (int column = 0; column < columns;) {
      if (!changed[static_cast<std::size_t>(row) * columns + column]) {
        ++column;
        continue;
      }
      const int start = column;
      while (column < columns && changed[static_cast<std::size_t>(row) * columns + column]) ++column;
      const auto same_columns = std::find_if(above.begin(), above.end(), [&](std::size_t index) {
        return rectangles[index].left == start && rectangles[index].columns == column - start;
      });
      // Indexes, not pointers, are kept in above and here, since push_back may move the
      // rectangles.
      if (same_columns != above.end()) {
        ++rectangles[*same_columns].rows;
        here.push_back(*same_columns);
        continue;
      }
      // Only a run needing a new rectangle counts against the limit; beyond it the result is
      // empty, as when nothing changed.
      if (rectangles.size() >= most_runs) return {};
      rectangles.push_back(CellArea{row, start, 1, column - start});
      here.push_back(rectangles.size() - 1);
    }
    above.swap(here);
  }
  // Two into one wherever that costs few cells more.
  for (bool merged = true; merged;) {
    // A grown box may now suit one it was compared with earlier, so passes repeat until none
    // joins.
    merged = false;
    for (std::size_t one = 0; one < rectangles.size(); ++one) {
      for (std::size_t other = one + 1; other < rectangles.size();) {
        const CellArea box = bounding_box(rectangles[one], rectangles[other]);
        // With slack 2, a run of 3 above a run of 4 from the same column costs 8 - 3 - 4 = 1, so
        // they join.
        if (cells_of(box) - cells_of(rectangles[one]) - cells_of(rectangles[other]) <= slack) {
          rectangles[one] = box;
          // The next rectangle slides into this index, so other stays put.
          rectangles.erase(rectangles.begin() + static_cast<std::ptrdiff_t>(other));
          merged = true;
        } else {
          ++other;
        }
      }
    }
  }
  return rectangles;
}

}  // namespace platform
