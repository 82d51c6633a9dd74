// Pictures for paper: the PC colours exchanged for colours that print well
// on white.
#pragma once

#include "platform/pc/model.h"

namespace calculo {

// Index by index: black, the background, becomes white; white, the curves
// and the readout, black; the pale colours (yellow, light cyan, light
// green, light grey) dark ones; the colours of one legend, lightnesses
// that a grey copy keeps apart. Every two PC colours stay two colours.
extern const platform::Rgb kPrintPalette[16];

}  // namespace calculo
