// Pictures for a copier: every line a legend names drawn also in a pattern
// of its own (solid, thick, dashed, dotted, dash-dot, sparse dashes), and
// in colours dark enough that a one-bit copy at any threshold from 40 % to
// 70 % keeps every line, so that the patterns, not the shades, tell the
// legend's entries apart. The legend's own sample lines get the pattern of
// their entry, as they are drawn in its colour.
#pragma once

#include <cstdint>
#include <vector>

#include "app/commands/command_line.h"
#include "app/commands/view_table.h"
#include "platform/pc/model.h"

namespace calculo {

// The pattern of each colour index in a view (solid where its row names
// none).
LinePattern line_pattern(PictureView view, int colour);

// The colours of a copy-proof picture: the print colours' hues, every ink
// at most about a third of white's lightness.
extern const platform::Rgb kCopierPalette[16];

// Redraws the lines of the picture (kScreenWidth indices a row, height
// rows) in their patterns. is_text (the same size, or empty) marks pixels
// of glyphs, which stay as they are.
void apply_line_patterns(PictureView view, std::uint8_t* indices, int height, const std::vector<bool>& is_text);

}  // namespace calculo
