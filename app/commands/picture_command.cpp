/*
 * Makes the PNG in a chain of stages, of which only the drawing and the writing always take part:
 * the view is drawn, its lines patterned, numbered axes put round it and its pixels enlarged. Each
 * stage that runs hands the next a pointer into its own buffer, so those vectors must live until
 * the PNG is written.
 */
#include "app/commands/picture_command.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "app/commands/line_patterns.h"
#include "app/commands/numbered_axes.h"
#include "app/commands/print_palette.h"
#include "app/commands/view_picture.h"
#include "graphs/view_frame.h"
#include "platform/pc/console.h"
#include "platform/pc/exit_status.h"
#include "platform/pc/model.h"
#include "platform/shared/output_file.h"
#include "platform/shared/png_writer.h"

namespace calculo {

namespace {

// Every pixel as a zoom x zoom square.
std::vector<std::uint8_t> zoomed(const std::uint8_t* indices, int width, int height, int zoom) {
  std::vector<std::uint8_t> out(static_cast<std::size_t>(width) * zoom * height * zoom);
  std::uint8_t* at = out.data();
  for (int row = 0; row < height; ++row) {
    std::uint8_t* const line = at;
    for (int column = 0; column < width; ++column) {
      std::memset(at, indices[row * width + column], zoom);
      at += zoom;
    }
    // A row is built once and then copied zoom - 1 times: at zoom 3 the pixels 5 9 become 555999
    // on three lines.
    for (int copy = 1; copy < zoom; ++copy, at += width * zoom) std::memcpy(at, line, width * zoom);
  }
  return out;
}

}  // namespace

int make_picture(const CommandLine& line) {
  std::string error;
  // An unusable path is refused before anything is drawn.
  if (!platform::output_usable(line.picture_path, "un PNG", &error)) {
    platform::complain("--picture %s", error.c_str());
    return platform::kExitBadInput;
  }
  int height = 0;
  const std::uint8_t* picture = draw_view_picture(line.view, line.coefficients, line.scale, line.print, &height,
                                                  line.marks, nullptr, nullptr, line.decimal_comma);
  if (!picture) return platform::kExitFailed;
  std::vector<std::uint8_t> patterned;
  // Patterns come before the frame, because apply_line_patterns expects rows of kScreenWidth and
  // the glyph mask matches the bare picture. They are drawn on a copy, as the picture itself is
  // const.
  if (line.patterns) {
    patterned.assign(picture, picture + static_cast<std::size_t>(platform::kScreenWidth) * height);
    apply_line_patterns(line.view, patterned.data(), height, last_picture_glyphs());
    picture = patterned.data();
  }
  int width = platform::kScreenWidth;
  FramedPicture framed;
  if (line.axes) {
    const std::uint8_t grid = line.grid ? (line.print ? std::uint8_t{7} : std::uint8_t{kDarkGrey}) : 0;
    framed = with_numbered_axes(axes_of(line.view, line.scale), picture, height, grid);
    picture = framed.indices.data();
    width = framed.width;
    height = framed.height;
  }
  std::vector<std::uint8_t> large;
  const std::uint8_t* indices = picture;
  if (line.zoom > 1) {
    large = zoomed(picture, width, height, line.zoom);
    indices = large.data();
  }
  // Patterns take precedence: with print set as well, the copier colours are used.
  const platform::Rgb(&palette)[16] = line.patterns ? kCopierPalette : line.print ? kPrintPalette : platform::kPalette;
  width *= line.zoom;
  return platform::write_output_or_complain(line.picture_path, [&](std::FILE* out, std::string* reason) {
    return platform::write_png(out, indices, width, height * line.zoom, reason, palette);
  });
}

}  // namespace calculo
