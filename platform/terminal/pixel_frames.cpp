#include "platform/terminal/pixel_frames.h"

#include <algorithm>
#include <cstring>
#include <numeric>
#include <vector>

#include "platform/pc/model.h"
#include "platform/terminal/changed_cells.h"
#include "platform/terminal/pixel_images.h"
#include "platform/terminal/screen.h"

namespace platform {

namespace {

// A changed cell costs about this many bytes less than another image of
// its own: rectangles take in that many unchanged cells to be one.
constexpr int kRectangleSlack = 24;
// Past this many runs of changed cells the change is all over the picture.
constexpr std::size_t kMostRuns = 256;

// A kitty image above the whole picture: its id and the cells it covers.
struct KittyImage {
  unsigned id;
  CellArea cells;
};

// The picture as the terminal was last sent it, and how it lies on the cells.
struct PixelFramesState {
  GraphicsOutput output = GraphicsOutput::kitty;
  CellArea area = {0, 0, 0, 0};
  int cell_width = 0;  // pixels of one cell in the picture sent
  int cell_height = 0;
  bool parts = false;               // false: every frame is whole
  int sixel_rows = 1;               // the fewest cell rows whose pixels are whole bands of six
  std::vector<std::uint8_t> shown;  // empty: nothing known
  std::vector<std::uint8_t> picture;
  // What picture was reduced from, so that a frame reduces only the rows
  // that changed; empty when picture is not a reduction of anything yet.
  std::vector<std::uint8_t> reduced_from;
  std::vector<char> changed;  // this frame's changed cells, row after row
  std::vector<KittyImage> kitty_images;
  unsigned next_kitty_image = kWholePictureImage + 1;
  std::string png;
};

PixelFramesState state;

bool same_area(CellArea one, CellArea other) {
  return one.top == other.top && one.left == other.left && one.rows == other.rows && one.columns == other.columns;
}

bool inside(CellArea part, CellArea whole) {
  return part.top >= whole.top && part.left >= whole.left && part.top + part.rows <= whole.top + whole.rows &&
         part.left + part.columns <= whole.left + whole.columns;
}

IndexBlock block_of(const std::vector<std::uint8_t>& picture, CellArea cells) {
  const int stride = state.area.columns * state.cell_width;
  return IndexBlock{picture.data() + static_cast<std::size_t>(cells.top) * state.cell_height * stride +
                        static_cast<std::size_t>(cells.left) * state.cell_width,
                    cells.columns * state.cell_width, cells.rows * state.cell_height, stride};
}

// Marks the cells whose pixels differ from what was sent.
void find_changed_cells() {
  state.changed.assign(static_cast<std::size_t>(state.area.rows) * state.area.columns, 0);
  const std::size_t stride = static_cast<std::size_t>(state.area.columns) * state.cell_width;
  for (int y = 0; y < state.area.rows * state.cell_height; ++y) {
    const std::uint8_t* now = state.picture.data() + y * stride;
    const std::uint8_t* before = state.shown.data() + y * stride;
    if (std::memcmp(now, before, stride) == 0) continue;
    char* row = state.changed.data() + static_cast<std::size_t>(y / state.cell_height) * state.area.columns;
    for (int column = 0; column < state.area.columns; ++column) {
      const std::size_t at = static_cast<std::size_t>(column) * state.cell_width;
      if (!row[column] && std::memcmp(now + at, before + at, static_cast<std::size_t>(state.cell_width)) != 0) {
        row[column] = 1;
      }
    }
  }
}

// Sixels come in bands of six pixel rows, and a terminal may count a last
// band that reaches past the cells as one more row, and scroll. So a block
// whose pixels are not whole bands goes as its whole bands from the top and
// then as many cell rows up from its bottom as make whole bands, sent again
// where they overlap. Once the picture is known, only the pixels that
// changed.
void append_sixel_block(std::string& out, CellArea cells, bool whole) {
  const int bottom = cells.top + cells.rows;
  if (cells.rows * state.cell_height % 6 != 0) {
    const int banded_rows = cells.rows / state.sixel_rows * state.sixel_rows;
    if (banded_rows > 0) append_sixel_block(out, CellArea{cells.top, cells.left, banded_rows, cells.columns}, whole);
    cells.top = std::max(0, bottom - state.sixel_rows);
    cells.rows = bottom - cells.top;
  }
  append_move(out, state.area.top + cells.top, state.area.left + cells.left);
  const IndexBlock before = block_of(state.shown, cells);
  append_sixels(out, block_of(state.picture, cells), whole ? nullptr : &before);
}

// One block of the picture over its cells; false if it could not be made.
bool append_block(std::string& out, CellArea cells, bool whole) {
  if (state.output == GraphicsOutput::sixels) {
    append_sixel_block(out, cells, whole);
    return true;
  }
  if (!encode_png(block_of(state.picture, cells), state.png)) return false;
  append_move(out, state.area.top + cells.top, state.area.left + cells.left);
  if (state.output == GraphicsOutput::iterm2) {
    append_iterm2_image(out, state.png, cells.columns, cells.rows);
    return true;
  }
  if (whole) {
    state.kitty_images.clear();
    state.next_kitty_image = kWholePictureImage + 1;
    append_kitty_image(out, state.png, kWholePictureImage, 0, cells.columns, cells.rows);
    return true;
  }
  // Those the new one covers are no longer seen.
  std::erase_if(state.kitty_images, [&](const KittyImage& image) {
    if (!inside(image.cells, cells)) return false;
    append_kitty_delete(out, image.id);
    return true;
  });
  // Each above those before: the layer is the image's place in the order.
  const unsigned id = state.next_kitty_image++;
  append_kitty_image(out, state.png, id, static_cast<int>(id - kWholePictureImage), cells.columns, cells.rows);
  state.kitty_images.push_back(KittyImage{id, cells});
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
  state.parts = output != GraphicsOutput::sixels || cells_known;
  state.sixel_rows = 6 / std::gcd(picture_cell_height, 6);

  const int width = area.columns * picture_cell_width;
  const int rows = area.rows * picture_cell_height;
  const std::size_t source_size = static_cast<std::size_t>(kScreenWidth) * height;
  state.picture.resize(static_cast<std::size_t>(width) * rows);
  const bool reduced_before = !full && state.reduced_from.size() == source_size;
  reduce_indices_keeping_lines(indices, kScreenWidth, height, state.picture.data(), width, rows,
                               reduced_before ? state.reduced_from.data() : nullptr);
  state.reduced_from.assign(indices, indices + source_size);

  bool whole = full || !state.parts || state.shown.size() != state.picture.size();
  std::vector<CellArea> rectangles;
  if (!whole) {
    find_changed_cells();
    if (std::find(state.changed.begin(), state.changed.end(), 1) == state.changed.end()) return;
    rectangles = changed_rectangles(state.changed, area.rows, area.columns, kRectangleSlack, kMostRuns);
    long cells = 0;
    for (const CellArea& rectangle : rectangles) cells += static_cast<long>(rectangle.rows) * rectangle.columns;
    // Most of the picture: one image costs less than its parts.
    whole = rectangles.empty() || 2 * cells > static_cast<long>(area.rows) * area.columns ||
            (output == GraphicsOutput::kitty &&
             state.kitty_images.size() + rectangles.size() > static_cast<std::size_t>(kMostKittyImages));
  }
  bool sent = true;
  if (whole) {
    out += graphics_erase_sequence();  // kitty's images above it with it
    sent = append_block(out, CellArea{0, 0, area.rows, area.columns}, true);
  } else {
    for (const CellArea& rectangle : rectangles) sent = append_block(out, rectangle, false) && sent;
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
