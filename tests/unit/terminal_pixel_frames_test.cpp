// The graphics screen as terminal pixels (kitty, iTerm2, sixels): frames
// that send only the parts that changed leave the terminal showing what the
// whole picture shows. A small terminal of the test's own reads the
// bytes (kitty's images and deletions, iTerm2's files, sixel bands, the
// cursor moves) and composes what it would show, over a real drawing of the
// combined view.
#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "bench/framed_drawing.h"
#include "platform/terminal/graphics.h"
#include "platform/terminal/pixel_frames.h"
#include "tests/terminal/escape_sequences.h"

namespace {

using benchmarks::FramedDrawing;
using benchmarks::PixelTerminal;
using platform::CellArea;
using platform::GraphicsOutput;

// The top byte is set, which no 0xRRGGBB colour has, so a pixel left unpainted differs from a
// black one.
constexpr std::uint32_t kNeverPainted = 0xFF000000u;
// Frames closer together than the display's, for more of them.
constexpr long kReadoutsAFrame = 500;

// Gathers six bits a character and gives out a byte whenever eight are there. "TW" is 19 and 22,
// twelve bits, of which the upper eight are 77, 'M', and four wait for the next character.
std::string base64_decoded(const std::string& text) {
  std::string bytes;
  unsigned bits = 0;
  int count = 0;
  for (const char character : text) {
    const char* digits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    // strchr finds the terminator when asked for a zero character, which would then count as digit
    // 64, so zero is ruled out first.
    const char* found = character ? std::strchr(digits, character) : nullptr;
    if (!found) continue;  // padding
    bits = bits << 6 | static_cast<unsigned>(found - digits);
    count += 6;
    if (count >= 8) {
      count -= 8;
      bytes += static_cast<char>((bits >> count) & 0xFF);
    }
  }
  return bytes;
}

struct Image {
  int width = 0, height = 0;
  std::vector<std::uint32_t> pixels;  // 0xRRGGBB
};

// A picture that cannot be read is recorded as a failure and comes back empty.
Image png_decoded(const std::string& png) {
  png_image image{};
  // libpng refuses the image unless the version is set before reading begins.
  image.version = PNG_IMAGE_VERSION;
  Image decoded;
  if (!png_image_begin_read_from_memory(&image, png.data(), png.size())) {
    ADD_FAILURE() << "not a PNG";
    return decoded;
  }
  // Set after the header is read and before the buffer is sized, because PNG_IMAGE_SIZE depends on
  // it: three bytes a pixel, whatever form the file stores.
  image.format = PNG_FORMAT_RGB;
  std::vector<std::uint8_t> rgb(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) {
    ADD_FAILURE() << "a broken PNG";
    return decoded;
  }
  decoded.width = static_cast<int>(image.width);
  decoded.height = static_cast<int>(image.height);
  for (std::size_t at = 0; at + 2 < rgb.size(); at += 3) {
    decoded.pixels.push_back(static_cast<std::uint32_t>(rgb[at] << 16 | rgb[at + 1] << 8 | rgb[at + 2]));
  }
  return decoded;
}

// Splits text such as a=T,i=1 into keys and values. A field without '=' is left out, and a key
// given twice keeps its last value.
std::map<std::string, std::string> fields(const std::string& text, char separator) {
  std::map<std::string, std::string> values;
  std::size_t start = 0;
  while (start <= text.size()) {
    std::size_t end = text.find(separator, start);
    if (end == std::string::npos) end = text.size();
    const std::string field = text.substr(start, end - start);
    const std::size_t equals = field.find('=');
    if (equals != std::string::npos) values[field.substr(0, equals)] = field.substr(equals + 1);
    start = end + 1;
  }
  return values;
}

// What a terminal with pixel graphics shows, pixel by pixel, after the bytes
// it was sent: images stretched over the cells they are placed on must have
// whole pixels per cell, all the same, so that nothing is resampled.
class ShownPixels {
 public:
  // cell_width and cell_height: the pixels of one cell for sixels; 0 for
  // the stretched images, whose first image tells.
  ShownPixels(int rows, int columns, int cell_width, int cell_height)
      : rows_(rows), columns_(columns), cell_width_(cell_width), cell_height_(cell_height) {}

  // Called once for each frame in turn: cursor, images and drawn pixels carry over from one call
  // to the next, as they do on a terminal. Every byte has to belong to an escape sequence.
  void read(const std::string& bytes) {
    std::size_t at = 0;
    while (at < bytes.size()) {
      ASSERT_EQ(bytes[at], '\x1b') << "a character outside a sequence at " << at;
      const terminal_bytes::EscapeSequence sequence = terminal_bytes::escape_sequence_at(bytes, at);
      ASSERT_NE(sequence.introducer, 0) << sequence.fault << " at " << at;
      const std::string body(sequence.body);
      if (sequence.introducer == '[') {
        if (body.back() == 'H') {
          // A bare H has no numbers to scan and leaves these at 1, the top left cell.
          int row = 1, column = 1;
          std::sscanf(body.c_str(), "%d;%d", &row, &column);
          row_ = row - 1;
          column_ = column - 1;
        }
      } else if (sequence.introducer == '_') {
        kitty(body);
      } else if (sequence.introducer == 'P') {
        sixels(body);
      } else if (sequence.introducer == ']') {
        ASSERT_EQ(bytes[sequence.end - 1], '\a') << "iTerm2's file ends with BEL";
        iterm2(body);
      } else {
        FAIL() << "an unknown sequence at " << at;
      }
      at = sequence.end;
    }
  }

  // The screen, kitty's images over the rest, the higher layer on top and,
  // within one, the later.
  std::vector<std::uint32_t> composed() const {
    // A copy, so that looking at the screen does not paint kitty's images into what lies under
    // them.
    std::vector<std::uint32_t> screen = drawn_;
    std::vector<const Placement*> order;
    for (const auto& [id, placement] : placements_) order.push_back(&placement);
    // The serial breaks ties between images of one layer, so the order does not depend on their
    // ids, by which the map is sorted.
    std::sort(order.begin(), order.end(), [](const Placement* one, const Placement* other) {
      return one->z != other->z ? one->z < other->z : one->serial < other->serial;
    });
    for (const Placement* placement : order)
      paint(screen, images_.at(placement->id), placement->row, placement->column);
    return screen;
  }
  std::size_t kitty_images() const { return images_.size(); }

 private:
  // Where an image lies, in cells. There is one for each image id, and serial grows with each
  // arrival.
  struct Placement {
    unsigned id;
    int row, column, z;
    long serial;
  };

  // Pixels across the whole screen; 0 until the size of a cell is known.
  std::size_t width() const { return static_cast<std::size_t>(columns_) * cell_width_; }

  // Must come after the cell size is known, as the buffer is sized from it. Later calls find the
  // buffer filled and leave it alone.
  void ensure_screen() {
    if (drawn_.empty()) drawn_.assign(width() * rows_ * cell_height_, kNeverPainted);
  }

  // Images stretched over cells: whole pixels a cell, the same for all.
  bool fits(const Image& image, int columns, int rows) {
    // An image of 900x720 on 100 columns and 40 rows gives cells of 9x18. One of 905 pixels across
    // would need resampling and is refused.
    if (columns <= 0 || rows <= 0 || image.width % columns != 0 || image.height % rows != 0) return false;
    // The first stretched image settles the cell size, and later ones are held to it.
    if (cell_width_ == 0) {
      cell_width_ = image.width / columns;
      cell_height_ = image.height / rows;
    }
    return image.width == columns * cell_width_ && image.height == rows * cell_height_;
  }

  void paint(std::vector<std::uint32_t>& screen, const Image& image, int row, int column) const {
    for (int y = 0; y < image.height; ++y) {
      for (int x = 0; x < image.width; ++x) {
        // Places are in cells: with cells 9 pixels wide, column 10 starts at pixel 90. What
        // reaches past the screen is cut off.
        const std::size_t px = static_cast<std::size_t>(column) * cell_width_ + x;
        const std::size_t py = static_cast<std::size_t>(row) * cell_height_ + y;
        if (px < width() && py < static_cast<std::size_t>(rows_) * cell_height_) {
          screen[py * width() + px] = image.pixels[static_cast<std::size_t>(y) * image.width + x];
        }
      }
    }
  }

  // Takes one graphics command, possibly sent in several chunks, and carries it out when the last
  // has come. Images are kept by id and not painted, since they can be replaced or deleted later.
  void kitty(const std::string& body) {
    ASSERT_EQ(body[0], 'G');
    const std::size_t semicolon = body.find(';');
    const std::string control = body.substr(1, semicolon == std::string::npos ? std::string::npos : semicolon - 1);
    const std::string payload = semicolon == std::string::npos ? "" : body.substr(semicolon + 1);
    std::map<std::string, std::string> keys = fields(control, ',');
    // No payload gathered yet means that this is a command's first chunk, whose keys hold for the
    // whole of it.
    if (chunks_.empty()) {
      command_ = keys;
    } else {
      ASSERT_EQ(keys.size(), 1u) << "a later chunk with more than m: " << control;
    }
    chunks_ += payload;
    // More chunks follow. A command without m counts as complete.
    if (keys["m"] == "1") return;
    const std::map<std::string, std::string> command = command_;
    const std::string data = base64_decoded(chunks_);
    // Cleared before the command is carried out, so the next one starts afresh whichever way this
    // function returns.
    chunks_.clear();
    // A missing key reads as empty text and so as the number 0; an image sent without z lies on
    // layer 0.
    const auto value = [&](const char* key) { return command.count(key) ? command.at(key) : std::string(); };
    ASSERT_EQ(value("q"), "2") << "the terminal would answer, into the keys";
    const unsigned id = static_cast<unsigned>(std::atol(value("i").c_str()));
    if (value("a") == "d") {
      if (value("d") == "A") {
        images_.clear();
        placements_.clear();
      } else {
        ASSERT_EQ(value("d"), "I");
        images_.erase(id);
        placements_.erase(id);
      }
      return;
    }
    // T sends and shows the image in one command, and format 100 is PNG.
    ASSERT_EQ(value("a"), "T");
    ASSERT_EQ(value("f"), "100");
    ASSERT_EQ(value("C"), "1") << "the cursor would move";
    // An image without an id could not be replaced or deleted afterwards.
    ASSERT_NE(id, 0u);
    const Image image = png_decoded(data);
    // Checked before the screen is made, because the first image may be what tells the cell size.
    ASSERT_TRUE(fits(image, std::atoi(value("c").c_str()), std::atoi(value("r").c_str())))
        << image.width << "x" << image.height << " on " << value("c") << "x" << value("r");
    ensure_screen();
    images_[id] = image;  // the same id replaces the image and its placement
    placements_[id] = Placement{id, row_, column_, std::atoi(value("z").c_str()), serial_++};
  }

  // These images have neither ids nor layers: they are painted at once over what was there and
  // stay until painted over.
  void iterm2(const std::string& body) {
    ASSERT_EQ(body.rfind("1337;File=", 0), 0u);
    const std::size_t colon = body.find(':');
    ASSERT_NE(colon, std::string::npos);
    // Ten characters, 1337;File=, come before the keys.
    std::map<std::string, std::string> keys = fields(body.substr(10, colon - 10), ';');
    EXPECT_EQ(keys["inline"], "1");
    EXPECT_EQ(keys["preserveAspectRatio"], "0");
    const std::string data = base64_decoded(body.substr(colon + 1));
    // The size is that of the file itself, not of its longer base64 text.
    EXPECT_EQ(keys["size"], std::to_string(data.size()));
    const Image image = png_decoded(data);
    ASSERT_TRUE(fits(image, std::atoi(keys["width"].c_str()), std::atoi(keys["height"].c_str())));
    ensure_screen();
    paint(drawn_, image, row_, column_);
  }

  // Reads sixels straight into the drawn pixels. A picture is sent in bands six pixels high, and
  // one band may be passed over several times, once for each colour.
  void sixels(const std::string& body) {
    ASSERT_EQ(body.rfind("0;1;0q", 0), 0u) << "pixels left at 0 must stay as they are";
    ensure_screen();
    // Fresh for each picture, so a picture has to define the colours it uses and cannot lean on an
    // earlier one's.
    std::uint32_t registers[256] = {};
    int colour = 0;
    int x = 0, band = 0;
    // The picture starts at the top left pixel of the cursor's cell.
    const int left = column_ * cell_width_;
    const int top = row_ * cell_height_;
    // Past the six characters checked above.
    std::size_t at = 6;
    const auto number = [&]() {
      int value = 0;
      while (at < body.size() && body[at] >= '0' && body[at] <= '9') value = value * 10 + (body[at++] - '0');
      return value;
    };
    // The lowest bit is the top pixel of the six. Clear bits leave their pixels alone, yet x moves
    // on, so blank columns serve as gaps.
    const auto paint_sixel = [&](int bits, int count) {
      for (int step = 0; step < count; ++step, ++x) {
        for (int bit = 0; bit < 6; ++bit) {
          if (!(bits & (1 << bit))) continue;
          const int px = left + x;
          const int py = top + band * 6 + bit;
          ASSERT_TRUE(px < static_cast<int>(width()) && py < rows_ * cell_height_) << "off the screen";
          drawn_[static_cast<std::size_t>(py) * width() + px] = registers[colour];
        }
      }
    };
    while (at < body.size()) {
      const char character = body[at++];
      if (character == '"') {
        // Two numbers for the pixels' aspect, then the width and the height.
        int size[4];
        for (int& part : size) {
          part = number();
          if (at < body.size() && body[at] == ';') ++at;
        }
        // A last band past the picture's cells could scroll the terminal.
        EXPECT_EQ(size[3] % 6, 0) << "a sixel picture of " << size[3] << " rows";
      } else if (character == '#') {
        colour = number();
        // #3;2;100;0;0 defines register 3 and also selects it; #3 alone selects it.
        if (at < body.size() && body[at] == ';') {
          ++at;
          ASSERT_EQ(number(), 2) << "colours in RGB";
          int parts[3];
          for (int& part : parts) {
            ASSERT_EQ(body[at++], ';');
            part = number();
          }
          // Sixel channels run from 0 to 100 and are packed without scaling, so full red is
          // 0x640000. Such pixels can be compared with other sixels but not with colours from a
          // PNG.
          registers[colour] = static_cast<std::uint32_t>(parts[0] << 16 | parts[1] << 8 | parts[2]);
        }
      } else if (character == '!') {
        // A repeat count and then one sixel: !12~ paints twelve columns with all six pixels set,
        // as '~' - '?' is 63.
        const int count = number();
        paint_sixel(body[at++] - '?', count);
      } else if (character == '$') {
        // Back to the left edge in the same band, for the next colour; '-' goes down to the next
        // six rows as well.
        x = 0;
      } else if (character == '-') {
        x = 0;
        ++band;
      } else if (character >= '?' && character <= '~') {
        paint_sixel(character - '?', 1);
      } else {
        FAIL() << "an unknown sixel character " << static_cast<int>(character);
      }
    }
  }

  int rows_, columns_;
  // For stretched images 0 until the first one has been read.
  int cell_width_, cell_height_;
  int row_ = 0, column_ = 0;
  std::vector<std::uint32_t> drawn_;  // all but kitty's images
  std::map<unsigned, Image> images_;
  std::map<unsigned, Placement> placements_;
  std::map<std::string, std::string> command_;
  // The payload so far; empty between commands, which is how kitty() knows a first chunk.
  std::string chunks_;
  long serial_ = 0;
};

struct Case {
  const char* name;
  PixelTerminal terminal;
};

// The numbers are rows, columns, cell width and cell height, with 0 where the terminal does not
// tell its cells. A cell 21 pixels high is no whole number of six-pixel bands.
const Case kCases[] = {
    {"kitty 100x40", {GraphicsOutput::kitty, 40, 100, 0, 0}},
    {"kitty 200x60, cells of 9x18", {GraphicsOutput::kitty, 60, 200, 9, 18}},
    {"iTerm2 100x40", {GraphicsOutput::iterm2, 40, 100, 0, 0}},
    {"iTerm2 200x60", {GraphicsOutput::iterm2, 60, 200, 0, 0}},
    {"sixels 100x40, cells of 8x16", {GraphicsOutput::sixels, 40, 100, 8, 16}},
    {"sixels 200x60, cells of 10x21", {GraphicsOutput::sixels, 60, 200, 10, 21}},
    {"sixels 100x40, cells unknown", {GraphicsOutput::sixels, 40, 100, 0, 0}},
};

// Cells as the pixels of the pictures: for sixels the terminal's (8x16 when
// it does not say), and for the stretched images found in the first.
ShownPixels shown_pixels_for(const PixelTerminal& terminal) {
  // Sixels are not stretched, so their cell size cannot be worked out from a picture and has to be
  // given beforehand.
  const bool sixels = terminal.output == GraphicsOutput::sixels;
  return ShownPixels(terminal.rows, terminal.columns, sixels ? (terminal.cell_width ? terminal.cell_width : 8) : 0,
                     sixels ? (terminal.cell_height ? terminal.cell_height : 16) : 0);
}

TEST(TerminalPixelFrames, ChangedPartsAddUpToTheWholePicture) {
  for (const Case& test : kCases) {
    SCOPED_TRACE(test.name);
    const PixelTerminal& terminal = test.terminal;
    const FramedDrawing drawing = benchmarks::draw_framed_combined_view(terminal, kReadoutsAFrame);
    // With few frames there would be hardly any partial updates to add up.
    ASSERT_GT(drawing.frames.size(), 30u);
    ShownPixels incremental = shown_pixels_for(terminal);
    std::size_t bytes = 0;
    for (const std::string& frame : drawing.frames) {
      incremental.read(frame);
      bytes += frame.size();
      // Kitty keeps the whole picture and a few images above it.
      ASSERT_LE(incremental.kitty_images(), static_cast<std::size_t>(1 + platform::kMostKittyImages));
    }
    ShownPixels whole = shown_pixels_for(terminal);
    whole.read(drawing.whole);
    // A failed assertion inside read() leaves that function alone, so the test has to stop here
    // before it compares half-read screens.
    ASSERT_FALSE(testing::Test::HasFatalFailure());
    EXPECT_TRUE(incremental.composed() == whole.composed());
    // The parts are what makes the frames small: all of them together send
    // less than a few whole pictures.
    if (terminal.cell_width != 0 || terminal.output != GraphicsOutput::sixels) {
      EXPECT_LT(bytes, 4 * drawing.whole.size() + 200'000) << bytes << " against " << drawing.whole.size();
    }
  }
}

// The comparison sees a part that was not sent: the last frame's last part
// left out leaves its cells as they were.
TEST(TerminalPixelFrames, ALeftOutPartIsSeen) {
  // One case for each kind of output: kitty, iTerm2 and sixels.
  for (const Case& test : {kCases[0], kCases[2], kCases[4]}) {
    SCOPED_TRACE(test.name);
    const PixelTerminal& terminal = test.terminal;
    FramedDrawing drawing = benchmarks::draw_framed_combined_view(terminal, kReadoutsAFrame);
    std::size_t last = drawing.frames.size();
    while (last > 0 && drawing.frames[last - 1].empty()) --last;
    // The first frame is a whole picture; the one to be cut must come after it.
    ASSERT_GT(last, 1u);
    std::string& frame = drawing.frames[last - 1];
    // A part begins with its cursor move, so cutting from the last move to the end takes out that
    // move and its image together.
    const std::size_t move = frame.rfind("\x1b[");
    ASSERT_NE(move, std::string::npos);
    ASSERT_EQ(frame.find("d=A"), std::string::npos) << "the last frame is whole";
    frame.erase(move);
    ShownPixels incremental = shown_pixels_for(terminal);
    for (const std::string& sent : drawing.frames) incremental.read(sent);
    ShownPixels whole = shown_pixels_for(terminal);
    whole.read(drawing.whole);
    ASSERT_FALSE(testing::Test::HasFatalFailure());
    EXPECT_FALSE(incremental.composed() == whole.composed());
  }
}

}  // namespace

// The whole picture goes out when the terminal's picture is not known (the
// first frame, a redraw), when the area moves or changes size, and when
// most of the picture changed; a frame where nothing changed sends nothing.
TEST(TerminalPixelFrames, WholePictureWhenPartsWouldNotDo) {
  char term[] = "TERM=xterm-256color";
  char* environment[] = {term, nullptr};
  ASSERT_TRUE(
      platform::start_graphics_renderer(environment, {platform::ColourDepth::truecolor, GraphicsOutput::kitty}));
  platform::reset_pc();
  benchmarks::draw_combined_view();
  static std::uint8_t picture[platform::kPictureCapacity];
  const CellArea small = platform::graphics_area(39, 100, 0, 0, GraphicsOutput::kitty);
  const CellArea large = platform::graphics_area(59, 200, 0, 0, GraphicsOutput::kitty);
  // Renders the picture anew each time, so whatever was drawn since the last call shows up as a
  // change. The area and full are what the calls vary.
  const auto frame = [&](CellArea area, bool full) {
    const int height = platform::render_picture(picture);
    std::string out;
    platform::append_graphics_frame(out, picture, height, area, 0, 0, full, platform::PaletteCodes());
    return out;
  };
  const auto is_whole = [](const std::string& out) {
    // A whole picture starts by erasing the graphics and sends image 1; a part does not begin that
    // way.
    return out.rfind(platform::graphics_erase_sequence(), 0) == 0 && out.find(",i=1,") != std::string::npos;
  };
  const std::string first = frame(small, false);
  EXPECT_TRUE(is_whole(first));
  EXPECT_EQ(frame(small, false), "");
  // A redraw does not depend on what was sent before, so it repeats the first frame byte for byte.
  EXPECT_EQ(frame(small, true), first) << "a redraw";
  EXPECT_TRUE(is_whole(frame(large, false))) << "a resize";
  // The whole picture just sent is now the one remembered, for the new area, so nothing is left to
  // send.
  EXPECT_EQ(frame(large, false), "");
  pc::setcolor(9);
  // Fills 301 lines across the full width, 0 to 300, which is too much to be sent as parts.
  for (int y = 0; y <= 300; ++y) pc::line(0, y, 639, y);
  EXPECT_TRUE(is_whole(frame(large, false))) << "most of the picture";
  // One pixel, well below the filled lines, so a single small part covers the change.
  pc::putpixel(5, 470, 14);
  const std::string one_part = frame(large, false);
  EXPECT_FALSE(is_whole(one_part));
  // Kitty's images open with ESC _, so ESC [ counts the cursor moves; no second one means that a
  // single place was updated.
  EXPECT_EQ(one_part.find("\x1b[", one_part.find("\x1b[") + 1), std::string::npos) << "one part, one move";
  pc::closegraph();
  platform::stop_graphics_renderer();
}
