// The 640x480 graphics screen in a terminal: as pixels (kitty, sixels,
// iTerm2; pixel_frames.h) where the terminal has them, as Unicode symbols
// that chafa matches otherwise.
#pragma once

#include <cstdint>
#include <string>

#include "platform/terminal/palette_codes.h"

namespace platform {

enum class GraphicsOutput { braille, half_blocks, sixels, kitty, iterm2 };

struct TerminalProfile {
  ColourDepth text_depth;
  GraphicsOutput graphics;
};

// What the terminal named by the environment can show, as chafa knows it.
// Under TERM=linux the console font has no braille, so blocks stand in.
TerminalProfile detect_terminal_profile(char** environment);

// A rectangle of terminal cells, 0-based.
struct CellArea {
  int top, left, rows, columns;
};

// The largest area of the terminal whose picture is 4:3, centred, given the
// pixel size of one cell (only its proportion matters).
CellArea four_by_three_area(int terminal_rows, int terminal_columns, int cell_width, int cell_height);

// The area the graphics take in a terminal of that many rows and columns:
// four_by_three_area, but never more cells than show the picture at twice
// its size each way (in pixels, or in the symbols' dots), centred,
// whatever size the terminal reports.
CellArea graphics_area(int terminal_rows, int terminal_columns, int cell_width, int cell_height, GraphicsOutput output);

// Scales colour indices (source_width x source_height) to an RGB picture of
// target_width x target_height. Each target pixel takes the colour that is
// most common among the non-black source pixels it covers, so a line one
// source pixel wide survives any reduction.
void reduce_keeping_lines(const std::uint8_t* indices, int source_width, int source_height, std::uint8_t* rgb,
                          int target_width, int target_height);
// The same for the target rows first_row to first_row + row_count - 1 alone;
// rgb holds those rows, from first_row on.
void reduce_rows_keeping_lines(const std::uint8_t* indices, int source_width, int source_height, std::uint8_t* rgb,
                               int target_width, int target_height, int first_row, int row_count);

// The same as colour indices, all target rows. With reduced_from, the source
// that reduced_indices holds the reduction of, the target rows whose source
// rows are the same in both are left as they are.
void reduce_indices_keeping_lines(const std::uint8_t* indices, int source_width, int source_height,
                                  std::uint8_t* reduced_indices, int target_width, int target_height,
                                  const std::uint8_t* reduced_from = nullptr);

// Starts chafa for the terminal of the environment; false if it cannot.
bool start_graphics_renderer(char** environment, TerminalProfile profile);
void stop_graphics_renderer();

class GraphicsTextOverlay;

// Appends the frame for indices (640 x height) in area. Unless full is set,
// symbol output only rewrites the rows that changed since the last frame,
// pixel output only the tiles (pixel_frames.h). cell_width and cell_height
// are the terminal's cell size in pixels, 0 when it did not say. Symbol
// output tells its 24-bit colours by the codes of palette, writes the
// texts' characters over each row it writes, and writes again the rows
// whose characters changed.
void append_graphics_frame(std::string& out, const std::uint8_t* indices, int height, CellArea area, int cell_width,
                           int cell_height, bool full, const PaletteCodes& palette,
                           GraphicsTextOverlay* texts = nullptr);

// What removes pictures that text cannot overwrite (kitty's images), for the
// switch to text mode and the way out. Empty for other outputs.
const char* graphics_erase_sequence();

}  // namespace platform
