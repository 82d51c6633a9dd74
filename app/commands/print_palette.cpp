#include "app/commands/print_palette.h"

namespace calculo {

// The six colours of option 5's legend (white, yellow, light cyan, light
// red, blue, red) are six lightnesses at least 15 apart in CIE L*, and six
// hues, so that a black-and-white copy still tells every two of them, and
// the curve from every marker, apart. Lighter than L* 83 a thin line fades
// on a copy; only greens and yellows reach that and still print as ink.
const platform::Rgb kPrintPalette[16] = {
    {0xFF, 0xFF, 0xFF},  // 0 black: the paper
    {0x00, 0xF0, 0x00},  // 1 blue, a bright green: L* 83
    {0x00, 0x80, 0x00},  // 2 green, darker
    {0x00, 0x70, 0x70},  // 3 cyan, a dark teal
    {0x70, 0xA0, 0xFF},  // 4 red, a sky blue: L* 66
    {0x90, 0x00, 0x90},  // 5 magenta
    {0x80, 0x40, 0x00},  // 6 brown
    {0xA0, 0xA0, 0xA0},  // 7 light grey, a paler grey
    {0x70, 0x70, 0x70},  // 8 dark grey, a middle grey apart from black
    {0x30, 0x60, 0xFF},  // 9 light blue
    {0x30, 0xA0, 0x30},  // 10 light green, a leaf green
    {0x00, 0x5C, 0x5C},  // 11 light cyan, a dark teal: L* 35
    {0xD0, 0x34, 0xB8},  // 12 light red, a magenta: L* 51
    {0xC0, 0x30, 0xC0},  // 13 light magenta
    {0x5C, 0x10, 0x00},  // 14 yellow, a dark red: L* 19
    {0x00, 0x00, 0x00},  // 15 white: the curves, black ink, L* 0
};

}  // namespace calculo
