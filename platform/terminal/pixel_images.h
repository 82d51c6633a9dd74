// Pictures of PC colour indices as the terminal pixel protocols carry them:
// kitty's images (PNG, with an id and a layer), iTerm2's inline files (PNG)
// and sixels. Each is placed at the cursor; the caller moves it first.
#pragma once

#include <cstdint>
#include <string>

namespace platform {

// A block of colour indices: width x height pixels, each row stride bytes
// after the one before.
struct IndexBlock {
  const std::uint8_t* pixels;
  int width, height, stride;
};

// The block as a palette PNG in the PC colours; false if libpng failed.
bool encode_png(IndexBlock block, std::string& png);

// Kitty: the image id, stretched over columns x rows cells, at layer z
// (higher over lower). The cursor stays where it is and the terminal sends
// no reply.
void append_kitty_image(std::string& out, const std::string& png, unsigned id, int z, int columns, int rows);
// Removes kitty's image id and frees what the terminal kept of it.
void append_kitty_delete(std::string& out, unsigned id);

// iTerm2: the image stretched over columns x rows cells.
void append_iterm2_image(std::string& out, const std::string& png, int columns, int rows);

// Sixels, one terminal pixel each; where the last band of six reaches past
// the block, its pixels are left as they are. Given before, what the
// terminal shows of the block now, only the pixels that differ from it are
// sent, the others left as they are.
void append_sixels(std::string& out, IndexBlock block, const IndexBlock* before = nullptr);

}  // namespace platform
