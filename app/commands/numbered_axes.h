// A picture with numbered axes, as a worksheet has them: a margin round
// the program's picture where both axes carry their numbers, ticks on its
// edges and across its axes, and if asked a light grid on the paper at
// every number. The program's own pixels stay as they are.
#pragma once

#include <cstdint>
#include <vector>

#include "app/commands/command_line.h"
#include "platform/pdf/handout_document.h"

namespace calculo {

// Where the views put their axes, in their pixels.
platform::HandoutAxes axes_of(PictureView view, int scale);

struct FramedPicture {
  std::vector<std::uint8_t> indices;
  int width = 0, height = 0;
};

// grid_colour: the grid's colour index, or 0 for none.
FramedPicture with_numbered_axes(const platform::HandoutAxes& axes, const std::uint8_t* picture, int height,
                                 std::uint8_t grid_colour);

}  // namespace calculo
