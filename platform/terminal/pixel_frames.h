// The graphics screen as pixels (kitty, sixels, iTerm2): the first frame,
// and any after a redraw or a change of most of the picture, sends the
// whole picture; the others send only the tiles of whole cells whose pixels
// changed since, each placed at its own cell.
#pragma once

#include <cstdint>
#include <string>

#include "platform/terminal/graphics.h"

namespace platform {

// Tiles are this many cells across and down (fewer at the area's edges);
// sixel tiles 3 or 6 down where the pixels of 4 rows are not whole bands.
inline constexpr int kTileColumns = 8;
inline constexpr int kTileRows = 4;

// Kitty's image ids: the whole picture, and tile t (row by row from the
// top left) as kFirstTileImage + t, so that a tile sent again replaces the
// one before and the terminal keeps at most one image a tile.
inline constexpr unsigned kWholePictureImage = 1;
inline constexpr unsigned kFirstTileImage = 2;

// Appends the frame of indices (640 x height) in area for output. cell_width
// and cell_height are the terminal's cell in pixels, 0 when it did not say:
// sixels, which are drawn one terminal pixel each, are then always sent
// whole, since a tile could not be placed on its part of the picture. The
// whole picture goes out when full is set.
void append_pixel_frame(std::string& out, GraphicsOutput output, const std::uint8_t* indices, int height, CellArea area,
                        int cell_width, int cell_height, bool full);

// What the terminal shows is no longer known: the next frame is whole.
void forget_pixel_frames();

}  // namespace platform
