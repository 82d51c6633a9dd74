#include "app/commands/picture_command.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "app/commands/exact_marks.h"
#include "app/commands/picture_display.h"
#include "app/commands/print_palette.h"
#include "app/commands/view_table.h"
#include "calculus/program_state.h"
#include "console/coefficients.h"
#include "graphs/view_frame.h"
#include "platform/pc/console.h"
#include "platform/pc/exit_status.h"
#include "platform/pc/graphics.h"
#include "platform/pc/model.h"
#include "platform/pc/picture.h"
#include "platform/shared/output_file.h"
#include "platform/shared/png_writer.h"

namespace calculo {

namespace {

ProgramState state;

// What options 1 and 2 and the scale prompt leave in the state.
void enter_as_typed(const std::array<float, 6>& coefficients, std::int16_t scale) {
  state.a = coefficients[0];
  state.b = coefficients[1];
  state.c = coefficients[2];
  state.d = coefficients[3];
  state.e = coefficients[4];
  state.f = coefficients[5];
  state.ingresado = 1;
  state.derivado = 0;
  differentiate(state);
  state.esc = scale;
  pc::itoa(state.esc, state.escala, 10);
}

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
    for (int copy = 1; copy < zoom; ++copy, at += width * zoom) std::memcpy(at, line, width * zoom);
  }
  return out;
}

// The view drawn once, from a fresh PC, into picture; false after one line
// on standard error when graphics mode cannot be entered.
bool draw_once(PictureView view, const std::array<float, 6>& coefficients, std::int16_t scale, bool print,
               std::uint8_t* picture, int* height) {
  start_picture_pc(print);
  const ViewRow& row = view_row(view);
  if (row.plots_polynomial) enter_as_typed(coefficients, scale);
  if (!enter_graphics(state)) {
    platform::complain("Error en modo grafico: %s", pc::grapherrormsg(state.ErrorCode));
    return false;
  }
  row.draw(state);
  *height = platform::render_picture(picture);
  pc::closegraph();
  return true;
}

// The colours a view draws its curves in: what is kept of its own drawing
// when the marks are the exact ones.
bool is_curve_colour(const ViewRow& row, std::uint8_t colour) {
  return std::find(row.curve_colours.begin(), row.curve_colours.end(), colour) != row.curve_colours.end();
}

}  // namespace

const std::uint8_t* draw_view_picture(PictureView view, const std::array<float, 6>& coefficients, std::int16_t scale,
                                      bool print, int* height, Marks marks, ExactMarks* exact, bool decimal_comma) {
  static std::uint8_t picture[platform::kPictureCapacity];
  const ViewRow& row = view_row(view);
  if (marks == Marks::program || !row.plots_polynomial) {
    return draw_once(view, coefficients, scale, print, picture, height) ? picture : nullptr;
  }
  // The view's frame alone, then the whole view; of the whole view only
  // its curves are kept, over the frame, and the exact marks drawn on them.
  // The readout is always left out: it is no part of a handout.
  static std::uint8_t frame[platform::kPictureCapacity];
  if (!draw_once(view, kFrameOnly, scale, true, frame, height)) return nullptr;
  if (!draw_once(view, coefficients, scale, true, picture, height)) return nullptr;
  start_picture_pc(true);
  state.GraphDriver = pc::DETECT;
  pc::initgraph(&state.GraphDriver, &state.GraphMode, "");
  platform::DisplayModel& m = platform::model();
  for (int y = 0; y < platform::kScreenHeight; ++y) {
    for (int x = 0; x < platform::kScreenWidth; ++x) {
      const std::uint8_t drawn = picture[y * platform::kScreenWidth + x];
      const std::uint8_t framed = frame[y * platform::kScreenWidth + x];
      m.pixels[y][x] = drawn != framed && is_curve_colour(row, drawn) ? drawn : framed;
    }
  }
  platform::mark_pixels_changed(0, 0, platform::kScreenWidth - 1, platform::kScreenHeight - 1);
  draw_fixed(state, row.exact_legend);
  // The legend just added is frame too: no label may cover it.
  for (int y = 0; y < platform::kScreenHeight; ++y) {
    for (int x = 0; x < platform::kScreenWidth; ++x) {
      if (frame[y * platform::kScreenWidth + x] == 0 && m.pixels[y][x] != 0 &&
          picture[y * platform::kScreenWidth + x] == 0) {
        frame[y * platform::kScreenWidth + x] = m.pixels[y][x];
      }
    }
  }
  static std::uint8_t base[platform::kPictureCapacity];
  std::memcpy(base, platform::model().pixels, sizeof base);
  ExactMarks drawn_marks = draw_exact_marks(view, coefficients, scale, frame, base, decimal_comma);
  if (exact) *exact = std::move(drawn_marks);
  *height = platform::render_picture(picture);
  pc::closegraph();
  return picture;
}

int make_picture(const CommandLine& line) {
  int height = 0;
  const std::uint8_t* picture = draw_view_picture(line.view, line.coefficients, line.scale, line.print, &height,
                                                  line.marks, nullptr, line.decimal_comma);
  if (!picture) return platform::kExitFailed;
  std::vector<std::uint8_t> large;
  const std::uint8_t* indices = picture;
  if (line.zoom > 1) {
    large = zoomed(picture, platform::kScreenWidth, height, line.zoom);
    indices = large.data();
  }
  const platform::Rgb(&palette)[16] = line.print ? kPrintPalette : platform::kPalette;
  const int width = platform::kScreenWidth * line.zoom;
  std::string error;
  const bool written = platform::write_output(
      line.picture_path,
      [&](std::FILE* out, std::string* reason) {
        return platform::write_png(out, indices, width, height * line.zoom, reason, palette);
      },
      &error);
  if (!written) {
    platform::complain("no se pudo escribir %s", error.c_str());
    return platform::kExitBadInput;
  }
  return platform::kExitSuccess;
}

}  // namespace calculo
