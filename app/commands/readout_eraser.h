// For pictures in print colours: the abscissa readout of the sweeps left
// out of the drawing, without changing the views.
#pragma once

#include "platform/pc/display.h"

namespace calculo {

// A display that shows nothing and delivers no key, so every sweep runs to
// its end. Each readout is the console's text at row 2 from column 1, right
// after a key poll: at every poll it keeps the pixels under those cells,
// and after every console text in graphics mode it puts them back, so the
// picture is the drawing as if no readout had been written.
extern const platform::Display readout_eraser;

}  // namespace calculo
