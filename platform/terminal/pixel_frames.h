// The graphics screen as pixels (kitty, sixels, iTerm2): the first frame,
// and any after a redraw or a change of most of the picture, sends the
// whole picture; the others send only the cells whose pixels changed since,
// gathered into a few rectangles (changed_cells.h), each placed at its own
// cells: sixels of the changed pixels alone, kitty's images over the ones
// before, iTerm2's over the cells.
#pragma once

#include <cstdint>
#include <string>

#include "platform/terminal/graphics.h"

namespace platform {

// Kitty's images: the whole picture, at the bottom layer, and a rectangle
// each above it, each new one higher than those before; one that a new one
// covers is deleted, and past this many the picture is sent whole again, so
// that the terminal keeps few.
inline constexpr unsigned kWholePictureImage = 1;
inline constexpr int kMostKittyImages = 32;

// Appends the frame of indices (640 x height) in area for output. cell_width
// and cell_height are the terminal's cell in pixels, 0 when it did not say:
// sixels, which are drawn one terminal pixel each, are then always sent
// whole, since a part could not be placed on its part of the picture. The
// whole picture goes out when full is set.
void append_pixel_frame(std::string& out, GraphicsOutput output, const std::uint8_t* indices, int height, CellArea area,
                        int cell_width, int cell_height, bool full);

// What the terminal shows is no longer known: the next frame is whole.
void forget_pixel_frames();

}  // namespace platform
