// The console's characters over the graphics, kept so that the abscissa
// readout of a sweep, written at every step, costs little: which character
// each 8x16 cell shows (a readout then redraws only the cells whose
// character changed), the cells whose pixels are not drawn yet, and the
// readout not yet even formatted. And the one count of the changes a
// person could see (the model's generation), with whether the characters
// over the graphics are still known intact.
//
// This is the PC's own drawing code's view of the model. Everything else
// reads platform::model() (platform/pc/model.h), which puts whatever waits
// in place first: the picture it gives is always current.
#pragma once

#include <cstdint>

#include "platform/pc/graphics.h"
#include "platform/pc/model.h"
#include "platform/pc/pixel_box.h"

namespace platform {

// ---- the model as the PC's drawing code takes it ---------------------------

// The model as it stands, characters still waiting: for what is not pixels
// (the cursor, the cells, the colours, the graphics texts), and for pixels
// that a drawing has already made ready with model_for_drawing.
DisplayModel& model_as_it_stands();
// That the pixels are no longer known to be all zero.
void note_pixels_drawn();

// ---- changes ---------------------------------------------------------------

// The one count of changes a person could see: the model's generation
// moves on, and the characters over the graphics stay known intact when
// still_intact says so.
void advance_generation(int changes, bool still_intact);
// Whether nothing has drawn over the known characters since they were
// last known.
bool text_known_intact();
// Whether the box touches the pixels of a character known intact.
bool pixels_over_known_text(pc::Coord left, pc::Coord top, pc::Coord right, pc::Coord bottom);

// Counts changes. With text_kept the characters stay known intact, if they
// were. Inline, of small calls, as the two below: every drawing counts.
inline void count_changes(int changes, bool text_kept) {
  advance_generation(changes, text_kept && text_known_intact());
}
// A change that leaves every pixel as it was: the cursor, the text cells.
inline void mark_changed_without_pixels() { count_changes(1, true); }
// A change of pixels within the box (inclusive, on the screen): the
// characters outside it stay known intact.
inline void mark_pixels_changed(pc::Coord left, pc::Coord top, pc::Coord right, pc::Coord bottom) {
  advance_generation(1, text_known_intact() && !pixels_over_known_text(left, top, right, bottom));
}
// The same for the characters known once the waiting ones are put in
// place, whenever that is: true wherever it is for one of those moments.
bool pixels_over_text_known_by_now_or_later(pc::Coord left, pc::Coord top, pc::Coord right, pc::Coord bottom);
// The generation at which the characters were last known intact, for the
// tests that follow what a display was shown.
std::uint64_t text_known_generation();

// ---- the console's characters ----------------------------------------------

// Draws one CP437 character into the framebuffer in the 8x16 cell of text
// position (column, row), white on black, replacing the whole cell.
void draw_graphics_text_cell(int column, int row, std::uint8_t character);
// The same for console output while graphics mode is on: a cell that
// already shows that character, drawn here and not drawn over since, is
// left alone; the others wait for their pixels.
void put_graphics_text(int column, int row, const std::uint8_t* characters, int count);
inline void put_graphics_text_cell(int column, int row, std::uint8_t character) {
  put_graphics_text(column, row, &character, 1);
}
// The abscissa readout, value with six decimals in length characters from
// (column, row) on, all on that row, for a display that does not read the
// graphics texts: put as put_graphics_text would, or left waiting until
// the model is next read, the console next writes, or a readout comes that
// does not cover it (elsewhere, or shorter).
void put_graphics_readout(int column, int row, double value, int length);
// A readout at (column, row) of the length of the one waiting there, if
// one is: it now waits with this value instead, in the same cells, and
// the changes are counted (the cells stay known intact). False, doing
// nothing, otherwise.
bool replace_waiting_readout(int column, int row, double value, int length, int changes);

// ---- what waits ------------------------------------------------------------

// Whether characters wait for their pixels, and whether their cells could
// meet the box.
bool text_pixels_waiting();
bool waiting_text_meets(const PixelBox& box);
// Puts every waiting character's pixels in place (the readout formatted
// first); nothing when none waits.
[[gnu::cold]] void settle_waiting_text();

// Nothing known, nothing waiting, as at power-on. Part of reset_pc.
void reset_text_over_graphics();

// The model for a drawing that writes pixels only within the rectangle
// between the corners (x1, y1) and (x2, y2), in either order, inclusive (it
// may reach off the screen), and reads none: the waiting characters are
// put in place first only where their cells could meet it, since what is
// drawn apart from them is the same drawn before or after them. Inline,
// of small calls: every line of a sweep starts here.
inline DisplayModel& model_for_drawing(pc::Coord x1, pc::Coord y1, pc::Coord x2, pc::Coord y2) {
  if (waiting_text_meets(PixelBox::spanning(x1, y1, x2, y2))) [[unlikely]]
    settle_waiting_text();
  note_pixels_drawn();
  return model_as_it_stands();
}

}  // namespace platform
