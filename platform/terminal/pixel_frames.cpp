#include "platform/terminal/pixel_frames.h"

#include <algorithm>
#include <cstring>
#include <numeric>
#include <vector>

#include "platform/pc/model.h"
#include "platform/terminal/pixel_images.h"
#include "platform/terminal/screen.h"

namespace platform {

namespace {

// The picture as the terminal was last sent it, and how it lies on the cells.
struct PixelFramesState {
  GraphicsOutput output = GraphicsOutput::kitty;
  CellArea area = {0, 0, 0, 0};
  int cell_width = 0;  // pixels of one cell in the picture sent
  int cell_height = 0;
  bool tiles = false;  // false: every frame is whole
  int tile_rows = kTileRows;
  int sixel_rows = 1;               // the fewest cell rows whose pixels are whole bands of six
  std::vector<std::uint8_t> shown;  // empty: nothing known
  std::vector<std::uint8_t> picture;
  // What picture was reduced from, so that a frame reduces only the rows
  // that changed; empty when picture is not a reduction of anything yet.
  std::vector<std::uint8_t> reduced_from;
  std::vector<int> changed;  // this frame's tiles to send
  std::string png;
};

PixelFramesState state;

bool same_area(CellArea one, CellArea other) {
  return one.top == other.top && one.left == other.left && one.rows == other.rows && one.columns == other.columns;
}

int tiles_across() { return (state.area.columns + kTileColumns - 1) / kTileColumns; }
int tiles_down() { return (state.area.rows + state.tile_rows - 1) / state.tile_rows; }

// The cells of tile number tile: first row and column, rows and columns.
CellArea tile_cells(int tile) {
  const int row = tile / tiles_across() * state.tile_rows;
  const int column = tile % tiles_across() * kTileColumns;
  return CellArea{row, column, std::min(state.tile_rows, state.area.rows - row),
                  std::min(kTileColumns, state.area.columns - column)};
}

IndexBlock block_of(const std::vector<std::uint8_t>& picture, CellArea cells) {
  const int stride = state.area.columns * state.cell_width;
  return IndexBlock{picture.data() + static_cast<std::size_t>(cells.top) * state.cell_height * stride +
                        static_cast<std::size_t>(cells.left) * state.cell_width,
                    cells.columns * state.cell_width, cells.rows * state.cell_height, stride};
}

bool tile_changed(int tile) {
  const IndexBlock now = block_of(state.picture, tile_cells(tile));
  const IndexBlock before = block_of(state.shown, tile_cells(tile));
  for (int row = 0; row < now.height; ++row) {
    const std::size_t at = static_cast<std::size_t>(row) * now.stride;
    if (std::memcmp(now.pixels + at, before.pixels + at, static_cast<std::size_t>(now.width)) != 0) return true;
  }
  return false;
}

// Sixels come in bands of six pixel rows, and a terminal may count a last
// band that reaches past the cells as one more row, and scroll. So a block
// whose pixels are not whole bands goes as its whole bands from the top and
// then as many cell rows up from its bottom as make whole bands, sent again
// where they overlap.
void append_sixel_block(std::string& out, CellArea cells) {
  const int bottom = cells.top + cells.rows;
  if (cells.rows * state.cell_height % 6 != 0) {
    const int banded_rows = cells.rows / state.sixel_rows * state.sixel_rows;
    if (banded_rows > 0) append_sixel_block(out, CellArea{cells.top, cells.left, banded_rows, cells.columns});
    cells.top = std::max(0, bottom - state.sixel_rows);
    cells.rows = bottom - cells.top;
  }
  append_move(out, state.area.top + cells.top, state.area.left + cells.left);
  append_sixels(out, block_of(state.picture, cells));
}

// One block of the picture over its cells; false if it could not be made.
bool append_block(std::string& out, CellArea cells, unsigned kitty_id, int kitty_layer) {
  if (state.output == GraphicsOutput::sixels) {
    append_sixel_block(out, cells);
    return true;
  }
  if (!encode_png(block_of(state.picture, cells), state.png)) return false;
  append_move(out, state.area.top + cells.top, state.area.left + cells.left);
  if (state.output == GraphicsOutput::kitty) {
    append_kitty_image(out, state.png, kitty_id, kitty_layer, cells.columns, cells.rows);
  } else {
    append_iterm2_image(out, state.png, cells.columns, cells.rows);
  }
  return true;
}

}  // namespace

void append_pixel_frame(std::string& out, GraphicsOutput output, const std::uint8_t* indices, int height, CellArea area,
                        int cell_width, int cell_height, bool full) {
  const bool cells_known = cell_width > 0 && cell_height > 0;
  int picture_cell_width = cells_known ? cell_width : 8;  // the cell a frame takes when the terminal does not say
  int picture_cell_height = cells_known ? cell_height : 16;
  if (output != GraphicsOutput::sixels) {
    // These terminals stretch a picture over the cells it is placed on:
    // send it at about its own size, whatever the cells measure.
    picture_cell_width = (kScreenWidth + area.columns - 1) / area.columns;
    picture_cell_height = (kScreenHeight + area.rows - 1) / area.rows;
  }
  if (output != state.output || !same_area(area, state.area) || picture_cell_width != state.cell_width ||
      picture_cell_height != state.cell_height) {
    state.shown.clear();
    state.reduced_from.clear();
  }
  state.output = output;
  state.area = area;
  state.cell_width = picture_cell_width;
  state.cell_height = picture_cell_height;
  state.tiles = output != GraphicsOutput::sixels || cells_known;
  state.sixel_rows = 6 / std::gcd(picture_cell_height, 6);
  // Sixel tiles of whole bands: 3 or 6 rows where 4 are not.
  state.tile_rows = output == GraphicsOutput::sixels && state.sixel_rows > 2 ? state.sixel_rows : kTileRows;

  const int width = area.columns * picture_cell_width;
  const int rows = area.rows * picture_cell_height;
  const std::size_t source_size = static_cast<std::size_t>(kScreenWidth) * height;
  state.picture.resize(static_cast<std::size_t>(width) * rows);
  const bool reduced_before = !full && state.reduced_from.size() == source_size;
  reduce_indices_keeping_lines(indices, kScreenWidth, height, state.picture.data(), width, rows,
                               reduced_before ? state.reduced_from.data() : nullptr);
  state.reduced_from.assign(indices, indices + source_size);

  bool whole = full || !state.tiles || state.shown.size() != state.picture.size();
  state.changed.clear();
  if (!whole) {
    const int tiles = tiles_across() * tiles_down();
    for (int tile = 0; tile < tiles; ++tile) {
      if (tile_changed(tile)) state.changed.push_back(tile);
    }
    // Most of the picture: one image costs less than its tiles.
    whole = 2 * static_cast<int>(state.changed.size()) > tiles;
  }
  bool sent = true;
  if (whole) {
    out += graphics_erase_sequence();  // kitty's tiles with it
    sent = append_block(out, CellArea{0, 0, area.rows, area.columns}, kWholePictureImage, 0);
  } else {
    for (const int tile : state.changed) {
      if (output == GraphicsOutput::kitty) append_kitty_delete(out, kFirstTileImage + static_cast<unsigned>(tile));
      sent = append_block(out, tile_cells(tile), kFirstTileImage + static_cast<unsigned>(tile), 1) && sent;
    }
  }
  if (sent) {
    state.shown = state.picture;
  } else {
    state.shown.clear();  // out of memory for a picture: the next frame tries it whole
  }
}

void forget_pixel_frames() {
  state.shown.clear();
  state.reduced_from.clear();
}

}  // namespace platform
