// The cells of a picture whose pixels changed, gathered into a few
// rectangles for the pixel protocols: an image sent costs more than a few
// unchanged cells taken in with it.
#pragma once

#include <vector>

#include "platform/terminal/graphics.h"

namespace platform {

// The rectangles (0-based in the picture's cells) that cover every cell
// marked in changed (rows x columns, row after row). Two are made one where
// their bounding box takes in at most slack cells more than the two; they
// may overlap. None if more than most_runs runs of changed cells would have
// to be gathered (a change all over the picture, better sent whole).
std::vector<CellArea> changed_rectangles(const std::vector<char>& changed, int rows, int columns, int slack,
                                         std::size_t most_runs);

}  // namespace platform
