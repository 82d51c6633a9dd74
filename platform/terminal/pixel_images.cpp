/*
 * Turns blocks of palette indices into the escape strings of three picture protocols, each
 * function adding to the end of a string the caller owns. For kitty and iTerm2 a block goes
 * through encode_png first, and the PNG bytes then travel as base64 inside the control string.
 * Sixels skip the PNG: append_sixels reads the indices directly and writes the picture band by
 * band, one pass a colour. No state is kept between calls, so ids, layers and the picture sent
 * before are the caller's to track.
 */
#include "platform/terminal/pixel_images.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "platform/pc/model.h"
#include "platform/shared/png_writer.h"

namespace platform {

namespace {

// Kitty takes a payload in pieces of at most this many base64 bytes.
constexpr std::size_t kKittyChunk = 4096;

void append_base64(std::string& out, const std::string& data) {
  static constexpr char kDigits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  // Through unsigned char, since a plain char may be signed and a byte from 128 up would then
  // spill ones over the whole triple.
  const auto byte = [&](std::size_t at) { return static_cast<unsigned>(static_cast<unsigned char>(data[at])); };
  std::size_t at = 0;
  for (; at + 3 <= data.size(); at += 3) {
    const unsigned triple = byte(at) << 16 | byte(at + 1) << 8 | byte(at + 2);
    for (int shift = 18; shift >= 0; shift -= 6) out += kDigits[(triple >> shift) & 63];
  }
  // One or two bytes left over are padded to a full group of four digits: the single byte 0x4D
  // gives digits 19 and 16, so "TQ==".
  if (at + 1 == data.size()) {
    const unsigned triple = byte(at) << 16;
    out += kDigits[triple >> 18];
    out += kDigits[(triple >> 12) & 63];
    out += "==";
  } else if (at + 2 == data.size()) {
    const unsigned triple = byte(at) << 16 | byte(at + 1) << 8;
    out += kDigits[triple >> 18];
    out += kDigits[(triple >> 12) & 63];
    out += kDigits[(triple >> 6) & 63];
    out += '=';
  }
}

void append_number(std::string& out, long number) {
  char digits[24];
  const int length = std::snprintf(digits, sizeof digits, "%ld", number);
  out.append(digits, static_cast<std::size_t>(length));
}

// ",key=value" and the like: separator, key and number.
void append_key(std::string& out, const char* key, long value) {
  out += key;
  append_number(out, value);
}

// A sixel colour component: percent of full.
int percent(std::uint8_t value) { return (value * 100 + 127) / 255; }

// count sixels of character, the shortest way.
void append_sixel_run(std::string& out, char character, int count) {
  if (count > 3) {
    out += '!';
    append_number(out, count);
    out += character;
  } else {
    out.append(static_cast<std::size_t>(count), character);
  }
}

}  // namespace

bool encode_png(IndexBlock block, std::string& png) {
  std::vector<std::uint8_t> packed;
  const std::uint8_t* pixels = block.pixels;
  // The PNG writer is given no stride, so rows with a gap between them are first copied close
  // together; a block without gaps is used in place.
  if (block.stride != block.width) {
    packed.resize(static_cast<std::size_t>(block.width) * block.height);
    for (int row = 0; row < block.height; ++row) {
      const std::uint8_t* from = block.pixels + static_cast<std::size_t>(row) * block.stride;
      std::copy(from, from + block.width, packed.begin() + static_cast<std::ptrdiff_t>(row) * block.width);
    }
    pixels = packed.data();
  }
  char* buffer = nullptr;
  std::size_t size = 0;
  std::FILE* memory = open_memstream(&buffer, &size);
  if (!memory) return false;
  std::string error;
  const bool written = write_png(memory, pixels, block.width, block.height, &error);
  // The stream sets buffer and size for good only when it is flushed or closed, so the close comes
  // before they are read. The buffer is ours to free even after a failure, and png then keeps what
  // it held.
  const bool closed = std::fclose(memory) == 0;
  if (written && closed) png.assign(buffer, size);
  std::free(buffer);
  return written && closed;
}

void append_kitty_image(std::string& out, const std::string& png, unsigned id, int z, int columns, int rows) {
  std::string payload;
  append_base64(payload, png);
  // q=2 matters for input too: a reply from the terminal would arrive among the keys.
  append_key(out, "\x1b_Ga=T,f=100,q=2,C=1,i=", id);
  append_key(out, ",z=", z);
  append_key(out, ",c=", columns);
  append_key(out, ",r=", rows);
  // Only the first piece carries the keys, the later ones just m, which is 1 while more follows. A
  // payload of 5000 bytes goes as 4096 with ",m=1;" and 904 with "m=0;"; one that fits in a single
  // piece has no m at all. The piece size is a multiple of four, so no base64 group is split.
  for (std::size_t at = 0;; at += kKittyChunk) {
    const bool last = payload.size() - at <= kKittyChunk;
    if (at > 0) out += "\x1b_G";
    out += last ? (at > 0 ? "m=0;" : ";") : (at > 0 ? "m=1;" : ",m=1;");
    out.append(payload, at, kKittyChunk);
    out += "\x1b\\";
    if (last) break;
  }
}

void append_kitty_delete(std::string& out, unsigned id) {
  append_key(out, "\x1b_Ga=d,d=I,q=2,i=", id);
  out += "\x1b\\";
}

void append_iterm2_image(std::string& out, const std::string& png, int columns, int rows) {
  // The size is that of the PNG itself, not of its longer base64 form.
  append_key(out, "\x1b]1337;File=inline=1;size=", static_cast<long>(png.size()));
  append_key(out, ";width=", columns);
  append_key(out, ";height=", rows);
  out += ";preserveAspectRatio=0:";
  append_base64(out, png);
  out += '\a';
}

void append_sixels(std::string& out, IndexBlock block, const IndexBlock* before) {
  // P2 = 1: a sixel bit left at 0 leaves its pixel as it was.
  append_key(out, "\x1bP0;1;0q\"1;1;", block.width);
  append_key(out, ";", block.height);
  // The colour of each pixel sent, -1 for one left as it is.
  const auto sent = [&](int x, int y) {
    const std::uint8_t colour = block.pixels[static_cast<std::size_t>(y) * block.stride + x] & 15;
    // Both sides are compared by their low four bits, the colour that is drawn. before is read at
    // the same x and y with its own stride, so it must cover at least the block's width and
    // height.
    if (before && (before->pixels[static_cast<std::size_t>(y) * before->stride + x] & 15) == colour) return -1;
    return static_cast<int>(colour);
  };
  bool used[16] = {};
  for (int row = 0; row < block.height; ++row) {
    for (int x = 0; x < block.width; ++x) {
      const int colour = sent(x, row);
      if (colour >= 0) used[colour] = true;
    }
  }
  // Only colours that will be drawn are defined, in percent: a component of 170 becomes (17000 +
  // 127) / 255 = 67.
  for (int colour = 0; colour < 16; ++colour) {
    if (!used[colour]) continue;
    append_key(out, "#", colour);
    append_key(out, ";2;", percent(kPalette[colour].red));
    append_key(out, ";", percent(kPalette[colour].green));
    append_key(out, ";", percent(kPalette[colour].blue));
  }
  // The six bits of each column of a band, one array a colour.
  std::vector<std::uint8_t> bits(static_cast<std::size_t>(16) * block.width);
  // A height of 200 makes 33 full bands and a last one at 198 with only bits 0 and 1 in use.
  for (int top = 0; top < block.height; top += 6) {
    std::fill(bits.begin(), bits.end(), 0);
    bool in_band[16] = {};
    for (int bit = 0; bit < 6 && top + bit < block.height; ++bit) {
      for (int x = 0; x < block.width; ++x) {
        const int colour = sent(x, top + bit);
        if (colour < 0) continue;
        // Bit 0 is the top pixel of the band.
        bits[static_cast<std::size_t>(colour) * block.width + x] |= static_cast<std::uint8_t>(1 << bit);
        in_band[colour] = true;
      }
    }
    bool first = true;
    for (int colour = 0; colour < 16; ++colour) {
      if (!in_band[colour]) continue;
      if (!first) out += '$';  // back to the band's start for the next colour
      first = false;
      append_key(out, "#", colour);
      const std::uint8_t* column_bits = bits.data() + static_cast<std::size_t>(colour) * block.width;
      int end = block.width;
      while (end > 0 && column_bits[end - 1] == 0) --end;  // nothing to the right
      for (int x = 0; x < end;) {
        int run = 1;
        while (x + run < end && column_bits[x + run] == column_bits[x]) ++run;
        // Six bits give 0 to 63, sent as '?' to '~': a column with its first and third pixels set
        // is 5, so 'D'. An empty column inside the run is '?', which only moves on.
        append_sixel_run(out, static_cast<char>('?' + column_bits[x]), run);
        x += run;
      }
    }
    // Sent even for a band with nothing to draw, or the bands below would land six pixels too
    // high.
    out += '-';
  }
  out += "\x1b\\";
}

}  // namespace platform
