#include "platform/terminal/graphics.h"

#include <chafa.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/pc/model.h"
#include "platform/terminal/pixel_frames.h"
#include "platform/terminal/symbol_cells.h"
#include "platform/terminal/text_overlay.h"

namespace platform {

namespace {

// Pixels of one symbol cell as chafa works on it.
constexpr int kChafaCellSize = 8;

// What the renderer keeps between frames, in one place.
struct GraphicsState {
  ChafaTermInfo* term_info = nullptr;
  ChafaCanvasMode canvas_mode = CHAFA_CANVAS_MODE_INDEXED_16;
  GraphicsOutput output = GraphicsOutput::braille;

  // The symbols' canvas for the current area, one row of it, made again when
  // the area changes.
  ChafaCanvas* canvas = nullptr;
  CellArea canvas_area = {0, 0, 0, 0};
  int requested_cell_width = 0;  // the terminal's cell, in pixels
  int requested_cell_height = 0;

  // Symbol output is made a row at a time, on a canvas one row high: a
  // symbol depends only on the pixels of its own cell, so only the rows
  // whose part of the picture changed since the last frame are made again.
  std::vector<std::uint8_t> last_picture;                // the picture of the rows on screen
  std::vector<std::vector<SymbolCell>> cells_on_screen;  // each row's cells, empty: not known
  // Scratch for a row: the picture at the resolution of the symbols, the
  // RGB handed to chafa, its cells and what the frame does with each.
  std::vector<std::uint8_t> dots;
  std::vector<std::uint8_t> reduced;
  std::vector<SymbolCell> row_cells;
  std::vector<CellWrite> cell_writes;
};

GraphicsState state;

bool pixel_output(GraphicsOutput kind) {
  return kind == GraphicsOutput::sixels || kind == GraphicsOutput::kitty || kind == GraphicsOutput::iterm2;
}

const char* environment_value(char** environment, const char* name) {
  const std::size_t length = std::strlen(name);
  for (char** entry = environment; entry && *entry; ++entry) {
    if (std::strncmp(*entry, name, length) == 0 && (*entry)[length] == '=') return *entry + length + 1;
  }
  return nullptr;
}

// Dots of one symbol cell across and down: the resolution that the symbols
// can show, to which the picture is reduced before chafa matches symbols.
void dots_per_cell(GraphicsOutput kind, int* across, int* down) {
  *across = 2;
  *down = kind == GraphicsOutput::braille ? 4 : 2;
}

void drop_canvas() {
  if (state.canvas) chafa_canvas_unref(state.canvas);
  state.canvas = nullptr;
  state.cells_on_screen.clear();
  state.last_picture.clear();
  forget_pixel_frames();
}

SymbolColours symbol_colours() {
  switch (state.canvas_mode) {
    case CHAFA_CANVAS_MODE_TRUECOLOR: return SymbolColours::direct;
    case CHAFA_CANVAS_MODE_INDEXED_240: return SymbolColours::indexed_256;
    default: return SymbolColours::indexed_16;
  }
}

// The cells chafa matched on its one-row canvas.
void read_canvas_row(int columns, std::vector<SymbolCell>& cells) {
  cells.resize(static_cast<std::size_t>(columns));
  for (int column = 0; column < columns; ++column) {
    SymbolCell& cell = cells[static_cast<std::size_t>(column)];
    gint foreground = 0;
    gint background = 0;
    chafa_canvas_get_raw_colors_at(state.canvas, column, 0, &foreground, &background);
    cell = {static_cast<char32_t>(chafa_canvas_get_char_at(state.canvas, column, 0)), foreground, background};
  }
}

bool make_canvas(CellArea area, int cell_width, int cell_height) {
  drop_canvas();
  ChafaCanvasConfig* config = chafa_canvas_config_new();
  // Symbols are matched a row at a time (append_symbol_rows).
  chafa_canvas_config_set_geometry(config, area.columns, 1);
  chafa_canvas_config_set_canvas_mode(config, state.canvas_mode);
  chafa_canvas_config_set_preprocessing_enabled(config, FALSE);
  chafa_canvas_config_set_dither_mode(config, CHAFA_DITHER_MODE_NONE);
  chafa_canvas_config_set_work_factor(config, 0.5f);
  chafa_canvas_config_set_bg_color(config, 0x000000);
  // The picture holds pure palette colours; the median keeps them pure.
  chafa_canvas_config_set_color_extractor(config, CHAFA_COLOR_EXTRACTOR_MEDIAN);
  chafa_canvas_config_set_pixel_mode(config, CHAFA_PIXEL_MODE_SYMBOLS);
  ChafaSymbolMap* symbols = chafa_symbol_map_new();
  const ChafaSymbolTags tags =
      state.output == GraphicsOutput::braille
          ? static_cast<ChafaSymbolTags>(CHAFA_SYMBOL_TAG_BRAILLE | CHAFA_SYMBOL_TAG_SPACE)
          : static_cast<ChafaSymbolTags>(CHAFA_SYMBOL_TAG_HALF | CHAFA_SYMBOL_TAG_SOLID | CHAFA_SYMBOL_TAG_SPACE);
  chafa_symbol_map_add_by_tags(symbols, tags);
  chafa_canvas_config_set_symbol_map(config, symbols);
  chafa_symbol_map_unref(symbols);
  state.canvas = chafa_canvas_new(config);
  chafa_canvas_config_unref(config);
  state.canvas_area = area;
  state.requested_cell_width = cell_width;
  state.requested_cell_height = cell_height;
  return state.canvas != nullptr;
}

// Symbol output: the rows whose source pixels changed since the last frame,
// each reduced to the dots the symbols can show, each dot widened to its
// share of chafa's 8x8 cell (so that chafa's own scaling has nothing to blur
// into the neighbouring cells), matched on the one-row canvas; then only the
// cells that changed are written, and those a text left, but none that a
// text stands on.
void append_symbol_rows(std::string& out, const std::uint8_t* indices, int height, CellArea area, bool full,
                        const PaletteCodes& palette, GraphicsTextOverlay* texts) {
  const std::size_t picture_size = static_cast<std::size_t>(kScreenWidth) * height;
  if (full || state.cells_on_screen.size() != static_cast<std::size_t>(area.rows) ||
      state.last_picture.size() != picture_size) {
    state.cells_on_screen.assign(static_cast<std::size_t>(area.rows), {});
    state.last_picture.assign(indices, indices + picture_size);
    full = true;
  }
  int across = 0;
  int down = 0;
  dots_per_cell(state.output, &across, &down);
  const int dots_wide = area.columns * across;
  const int dots_high = area.rows * down;
  const int width = area.columns * kChafaCellSize;
  const int dot_width = kChafaCellSize / across;
  const int dot_height = kChafaCellSize / down;
  state.dots.resize(static_cast<std::size_t>(dots_wide) * down * 3);
  state.reduced.resize(static_cast<std::size_t>(width) * kChafaCellSize * 3);
  state.cell_writes.resize(static_cast<std::size_t>(area.columns));
  const SymbolColourCodes codes{symbol_colours(), palette};
  ColoursInForce in_force;
  for (int row = 0; row < area.rows; ++row) {
    // The source rows that this row's dots cover, as the reduction maps them.
    const int source_top = static_cast<int>(static_cast<long>(row * down) * height / dots_high);
    int source_bottom = static_cast<int>(static_cast<long>((row + 1) * down) * height / dots_high);
    if (source_bottom <= source_top) source_bottom = source_top + 1;
    const std::size_t from = static_cast<std::size_t>(source_top) * kScreenWidth;
    const std::size_t length = static_cast<std::size_t>(source_bottom - source_top) * kScreenWidth;
    std::vector<SymbolCell>& on_screen = state.cells_on_screen[static_cast<std::size_t>(row)];
    // A row's texts are written again when they changed, even if its pixels did not.
    const bool write_texts = texts && (full || texts->row_changed(row));
    const bool same_pixels = !full && std::memcmp(indices + from, state.last_picture.data() + from, length) == 0;
    if (same_pixels && !write_texts) continue;
    if (same_pixels) {
      state.row_cells = on_screen;
    } else {
      std::memcpy(state.last_picture.data() + from, indices + from, length);
      reduce_rows_keeping_lines(indices, kScreenWidth, height, state.dots.data(), dots_wide, dots_high, row * down,
                                down);
      for (int y = 0; y < kChafaCellSize; ++y) {
        const std::uint8_t* dot_row = state.dots.data() + static_cast<std::size_t>(y / dot_height) * dots_wide * 3;
        std::uint8_t* pixel = state.reduced.data() + static_cast<std::size_t>(y) * width * 3;
        for (int x = 0; x < width; ++x) std::memcpy(pixel + x * 3, dot_row + (x / dot_width) * 3, 3);
      }
      chafa_canvas_draw_all_pixels(state.canvas, CHAFA_PIXEL_RGB8, state.reduced.data(), width, kChafaCellSize,
                                   width * 3);
      read_canvas_row(area.columns, state.row_cells);
    }
    for (int column = 0; column < area.columns; ++column) {
      CellWrite& write = state.cell_writes[static_cast<std::size_t>(column)];
      if (texts && texts->wants_text(row, column) && (write_texts || texts->shows_text(row, column))) {
        write = CellWrite::covered;
      } else if (on_screen.empty() || !(on_screen[column] == state.row_cells[column]) ||
                 (texts && texts->shows_text(row, column))) {
        write = CellWrite::changed;
      } else {
        write = CellWrite::unchanged;
      }
    }
    append_symbol_cells(out, area.top + row, area.left, state.row_cells, state.cell_writes, codes, in_force);
    on_screen = state.row_cells;
    if (write_texts) {
      texts->append_row(out, row, palette);
      in_force.known = false;
    }
  }
}

}  // namespace

TerminalProfile detect_terminal_profile(char** environment) {
  ChafaTermInfo* info = chafa_term_db_detect(chafa_term_db_get_default(), environment);
  TerminalProfile profile{ColourDepth::ansi16, GraphicsOutput::braille};
  if (chafa_term_info_have_seq(info, CHAFA_TERM_SEQ_SET_COLOR_FGBG_DIRECT)) profile.text_depth = ColourDepth::truecolor;
  if (chafa_term_info_have_seq(info, CHAFA_TERM_SEQ_BEGIN_KITTY_IMMEDIATE_IMAGE_V1)) {
    profile.graphics = GraphicsOutput::kitty;
  } else if (chafa_term_info_have_seq(info, CHAFA_TERM_SEQ_BEGIN_SIXELS)) {
    profile.graphics = GraphicsOutput::sixels;
  } else if (chafa_term_info_have_seq(info, CHAFA_TERM_SEQ_BEGIN_ITERM2_IMAGE)) {
    profile.graphics = GraphicsOutput::iterm2;
  } else {
    const char* term = environment_value(environment, "TERM");
    if (term && std::strcmp(term, "linux") == 0) profile.graphics = GraphicsOutput::half_blocks;
  }
  chafa_term_info_unref(info);
  return profile;
}

CellArea four_by_three_area(int terminal_rows, int terminal_columns, int cell_width, int cell_height) {
  if (cell_width <= 0 || cell_height <= 0) {
    cell_width = 1;
    cell_height = 2;
  }
  // Columns for the full height: rows * cell_height * 4/3 pixels across.
  int rows = terminal_rows;
  int columns = static_cast<int>((4L * rows * cell_height + 3L * cell_width / 2) / (3L * cell_width));
  if (columns > terminal_columns) {
    columns = terminal_columns;
    rows = static_cast<int>((3L * columns * cell_width + 2L * cell_height) / (4L * cell_height));
    if (rows > terminal_rows) rows = terminal_rows;
  }
  if (rows < 1) rows = 1;
  if (columns < 1) columns = 1;
  return CellArea{(terminal_rows - rows) / 2, (terminal_columns - columns) / 2, rows, columns};
}

CellArea graphics_area(int terminal_rows, int terminal_columns, int cell_width, int cell_height,
                       GraphicsOutput output) {
  constexpr int kMostScale = 2;
  int across = 1;  // what one cell shows of the picture, at most
  int down = 1;
  if (output == GraphicsOutput::sixels) {
    across = cell_width > 0 ? cell_width : 8;  // the cell the frame takes when the terminal does not say
    down = cell_height > 0 ? cell_height : 16;
  } else if (!pixel_output(output)) {
    dots_per_cell(output, &across, &down);
  }
  const int rows = std::min(terminal_rows, std::max(1, kMostScale * kScreenHeight / down));
  const int columns = std::min(terminal_columns, std::max(1, kMostScale * kScreenWidth / across));
  CellArea area = four_by_three_area(rows, columns, cell_width, cell_height);
  area.top = (terminal_rows - area.rows) / 2;
  area.left = (terminal_columns - area.columns) / 2;
  return area;
}

namespace {

// The source pixels [first, last) that target pixel at covers, along one
// direction: at least one.
void source_span(int at, int target_size, int source_size, int* first, int* last) {
  *first = static_cast<int>(static_cast<long>(at) * source_size / target_size);
  *last = static_cast<int>(static_cast<long>(at + 1) * source_size / target_size);
  if (*last <= *first) *last = *first + 1;
}

// The commonest non-black colour of the source rows top to bottom - 1 and
// columns left to right - 1, black if there is none.
int commonest_colour(const std::uint8_t* indices, int source_width, int top, int bottom, int left, int right) {
  int counts[16] = {};
  for (int sy = top; sy < bottom; ++sy) {
    const std::uint8_t* line = indices + static_cast<long>(sy) * source_width;
    for (int sx = left; sx < right; ++sx) ++counts[line[sx] & 15];
  }
  int chosen = 0;
  int most = 0;
  for (int colour = 1; colour < 16; ++colour) {
    if (counts[colour] > 0 && counts[colour] >= most) {
      chosen = colour;
      most = counts[colour];
    }
  }
  return chosen;
}

}  // namespace

void reduce_keeping_lines(const std::uint8_t* indices, int source_width, int source_height, std::uint8_t* rgb,
                          int target_width, int target_height) {
  reduce_rows_keeping_lines(indices, source_width, source_height, rgb, target_width, target_height, 0, target_height);
}

void reduce_rows_keeping_lines(const std::uint8_t* indices, int source_width, int source_height, std::uint8_t* rgb,
                               int target_width, int target_height, int first_row, int row_count) {
  for (int y = first_row; y < first_row + row_count; ++y) {
    int top = 0, bottom = 0;
    source_span(y, target_height, source_height, &top, &bottom);
    for (int x = 0; x < target_width; ++x) {
      int left = 0, right = 0;
      source_span(x, target_width, source_width, &left, &right);
      const int chosen = commonest_colour(indices, source_width, top, bottom, left, right);
      std::uint8_t* out = rgb + (static_cast<long>(y - first_row) * target_width + x) * 3;
      out[0] = kPalette[chosen].red;
      out[1] = kPalette[chosen].green;
      out[2] = kPalette[chosen].blue;
    }
  }
}

void reduce_indices_keeping_lines(const std::uint8_t* indices, int source_width, int source_height,
                                  std::uint8_t* reduced_indices, int target_width, int target_height,
                                  const std::uint8_t* reduced_from) {
  for (int y = 0; y < target_height; ++y) {
    int top = 0, bottom = 0;
    source_span(y, target_height, source_height, &top, &bottom);
    const std::size_t from = static_cast<std::size_t>(top) * source_width;
    const std::size_t length = static_cast<std::size_t>(bottom - top) * source_width;
    if (reduced_from && std::memcmp(indices + from, reduced_from + from, length) == 0) continue;
    std::uint8_t* out = reduced_indices + static_cast<long>(y) * target_width;
    for (int x = 0; x < target_width; ++x) {
      int left = 0, right = 0;
      source_span(x, target_width, source_width, &left, &right);
      out[x] = static_cast<std::uint8_t>(commonest_colour(indices, source_width, top, bottom, left, right));
    }
  }
}

bool start_graphics_renderer(char** environment, TerminalProfile profile) {
  stop_graphics_renderer();
  state.term_info = chafa_term_db_detect(chafa_term_db_get_default(), environment);
  if (!state.term_info) return false;
  state.output = profile.graphics;
  // Symbols in the program's own thread: chafa would start its workers
  // afresh for every row, which costs more than the work they share.
  chafa_set_n_threads(1);
  if (chafa_term_info_have_seq(state.term_info, CHAFA_TERM_SEQ_SET_COLOR_FGBG_DIRECT)) {
    state.canvas_mode = CHAFA_CANVAS_MODE_TRUECOLOR;
  } else if (chafa_term_info_have_seq(state.term_info, CHAFA_TERM_SEQ_SET_COLOR_FGBG_256)) {
    state.canvas_mode = CHAFA_CANVAS_MODE_INDEXED_240;  // the 16 lowest are the user's own colours
  } else {
    state.canvas_mode = CHAFA_CANVAS_MODE_INDEXED_16;
  }
  return true;
}

void stop_graphics_renderer() {
  drop_canvas();
  if (state.term_info) chafa_term_info_unref(state.term_info);
  state.term_info = nullptr;
}

void append_graphics_frame(std::string& out, const std::uint8_t* indices, int height, CellArea area, int cell_width,
                           int cell_height, bool full, const PaletteCodes& palette, GraphicsTextOverlay* texts) {
  if (!state.term_info) return;
  if (pixel_output(state.output)) {
    append_pixel_frame(out, state.output, indices, height, area, cell_width, cell_height, full);
    return;
  }
  const CellArea& made = state.canvas_area;
  const bool same_canvas = state.canvas && area.top == made.top && area.left == made.left && area.rows == made.rows &&
                           area.columns == made.columns && cell_width == state.requested_cell_width &&
                           cell_height == state.requested_cell_height;
  if (!same_canvas && !make_canvas(area, cell_width, cell_height)) return;
  append_symbol_rows(out, indices, height, area, full, palette, texts);
}

const char* graphics_erase_sequence() { return state.output == GraphicsOutput::kitty ? "\x1b_Ga=d,d=A,q=2\x1b\\" : ""; }

}  // namespace platform
