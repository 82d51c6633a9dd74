#include "app/commands/picture_command.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "app/commands/exact_marks.h"
#include "app/commands/line_patterns.h"
#include "app/commands/print_palette.h"
#include "app/commands/readout_eraser.h"
#include "calculus/program_state.h"
#include "console/coefficients.h"
#include "graphs/view_frame.h"
#include "graphs/views.h"
#include "platform/pc/attach.h"
#include "platform/pc/console.h"
#include "platform/pc/exit_status.h"
#include "platform/pc/graphics.h"
#include "platform/pc/model.h"
#include "platform/pc/picture.h"
#include "platform/pc/reset.h"
#include "platform/shared/error_reason.h"
#include "platform/shared/png_writer.h"

namespace calculo {

namespace {

ProgramState state;

// Shows nothing and delivers no key, as the headless display with an empty
// script: every key test finds nothing, so a sweep takes runs of them at
// once, and the abscissa readouts wait until the model is next used.
bool opened() { return true; }
void nothing() {}
long all_quiet(long most) { return most; }
[[noreturn]] void no_key() { platform::die(platform::kExitFailed, "a view waited for a key while drawing a picture"); }
const platform::Display picture_display = {"picture", opened, nothing, all_quiet, no_key, nothing, nothing, false};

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

void draw(PictureView view) {
  switch (view) {
    case PictureView::function: draw_function_graph(state); break;
    case PictureView::derivative: draw_derivative_graph(state); break;
    case PictureView::both: draw_combined_graph(state); break;
    case PictureView::information: draw_information_graphics(state); break;
  }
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

}  // namespace

namespace {

// Where the glyphs of the last view drawn lie: what line patterns leave alone.
std::vector<bool> glyph_pixels;

void keep_glyph_pixels() {
  glyph_pixels.assign(static_cast<std::size_t>(platform::kScreenWidth) * platform::kScreenHeight, false);
  const platform::GraphicsTexts& texts = platform::text_model().graphics_texts;
  for (const auto& row : texts.glyphs) {
    for (const platform::WrittenGlyph& glyph : row) {
      if (glyph.order == 0) continue;
      for (int y = std::max<int>(glyph.top, 0); y < std::min(glyph.top + 8, platform::kScreenHeight); ++y) {
        for (int x = std::max<int>(glyph.left, 0); x < std::min(glyph.left + 8, platform::kScreenWidth); ++x) {
          glyph_pixels[static_cast<std::size_t>(y) * platform::kScreenWidth + x] = true;
        }
      }
    }
  }
}

// The view drawn once, from a fresh PC, into picture; false after one line
// on standard error when graphics mode cannot be entered.
bool draw_once(PictureView view, const std::array<float, 6>& coefficients, std::int16_t scale, bool print,
               std::uint8_t* picture, int* height) {
  platform::reset_pc();
  platform::attach_display(print ? readout_eraser : picture_display);
  if (view != PictureView::information) enter_as_typed(coefficients, scale);
  if (!enter_graphics(state)) {
    platform::complain("Error en modo grafico: %s", pc::grapherrormsg(state.ErrorCode));
    return false;
  }
  draw(view);
  *height = platform::render_picture(picture);
  keep_glyph_pixels();
  pc::closegraph();
  return true;
}

// The colours a view draws its curves in: what is kept of its own drawing
// when the marks are the exact ones.
bool is_curve_colour(PictureView view, std::uint8_t colour) {
  if (colour == kWhite) return true;
  return view == PictureView::both && (colour == kYellow || colour == kLightCyan || colour == kLightRed);
}

// The function view's legend gets the inflections' circle.
void add_inflection_legend(PictureView view) {
  if (view != PictureView::function) return;
  pc::setcolor(kMagenta);
  pc::circle(630, 452, 3);
  pc::setcolor(kDarkGrey);
  pc::outtextxy(505, 448, "Inflexiones");
}

// The corner of the frame where a view's legend names its marks and the
// colours of its curves: what a picture without marks leaves out.
struct Corner {
  int left, top;
};
Corner legend_corner(PictureView view) {
  switch (view) {
    case PictureView::function: return {424, 459};
    case PictureView::derivative: return {505, 470};
    case PictureView::both: return {480, 415};
    case PictureView::information: break;
  }
  return {platform::kScreenWidth, platform::kScreenHeight};
}

// The frame without its legend of marks, and for none the curves on it,
// each in the one colour of a curve: in option 5 the colours of rising and
// falling would answer where the function grows.
bool draw_unmarked(PictureView view, const std::array<float, 6>& coefficients, std::int16_t scale, bool curves,
                   std::uint8_t* picture, int* height) {
  static std::uint8_t frame[platform::kPictureCapacity];
  if (!draw_once(view, kFrameOnly, scale, true, frame, height)) return false;
  const Corner corner = legend_corner(view);
  for (int y = corner.top; y < *height; ++y) {
    std::memset(frame + y * platform::kScreenWidth + corner.left, 0, platform::kScreenWidth - corner.left);
  }
  if (!curves) {
    std::memcpy(picture, frame, static_cast<std::size_t>(platform::kScreenWidth) * *height);
    return true;
  }
  if (!draw_once(view, coefficients, scale, true, picture, height)) return false;
  for (int at = 0; at < platform::kScreenWidth * *height; ++at) {
    const std::uint8_t drawn = picture[at];
    picture[at] = drawn != frame[at] && is_curve_colour(view, drawn) ? kWhite : frame[at];
  }
  return true;
}

}  // namespace

const std::vector<bool>& last_picture_glyphs() { return glyph_pixels; }

const std::uint8_t* draw_view_picture(PictureView view, const std::array<float, 6>& coefficients, std::int16_t scale,
                                      bool print, int* height, Marks marks, ExactMarks* exact) {
  static std::uint8_t picture[platform::kPictureCapacity];
  if (marks == Marks::program || view == PictureView::information) {
    return draw_once(view, coefficients, scale, print, picture, height) ? picture : nullptr;
  }
  if (marks == Marks::none || marks == Marks::blank) {
    return draw_unmarked(view, coefficients, scale, marks == Marks::none, picture, height) ? picture : nullptr;
  }
  // The view's frame alone, then the whole view; of the whole view only
  // its curves are kept, over the frame, and the exact marks drawn on them.
  // The readout is always left out: it is no part of a handout.
  static std::uint8_t frame[platform::kPictureCapacity];
  if (!draw_once(view, kFrameOnly, scale, true, frame, height)) return nullptr;
  if (!draw_once(view, coefficients, scale, true, picture, height)) return nullptr;
  platform::reset_pc();
  platform::attach_display(readout_eraser);
  state.GraphDriver = pc::DETECT;
  pc::initgraph(&state.GraphDriver, &state.GraphMode, "");
  platform::DisplayModel& m = platform::model();
  for (int y = 0; y < platform::kScreenHeight; ++y) {
    for (int x = 0; x < platform::kScreenWidth; ++x) {
      const std::uint8_t drawn = picture[y * platform::kScreenWidth + x];
      const std::uint8_t framed = frame[y * platform::kScreenWidth + x];
      m.pixels[y][x] = drawn != framed && is_curve_colour(view, drawn) ? drawn : framed;
    }
  }
  platform::mark_pixels_changed(0, 0, platform::kScreenWidth - 1, platform::kScreenHeight - 1);
  add_inflection_legend(view);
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
  ExactMarks drawn_marks = draw_exact_marks(view, coefficients, scale, frame, base);
  if (exact) *exact = std::move(drawn_marks);
  *height = platform::render_picture(picture);
  pc::closegraph();
  return picture;
}

int make_picture(const CommandLine& line) {
  int height = 0;
  const std::uint8_t* picture =
      draw_view_picture(line.view, line.coefficients, line.scale, line.print, &height, line.marks);
  if (!picture) return platform::kExitFailed;
  std::vector<std::uint8_t> patterned;
  if (line.patterns) {
    patterned.assign(picture, picture + static_cast<std::size_t>(platform::kScreenWidth) * height);
    apply_line_patterns(line.view, patterned.data(), height, last_picture_glyphs());
    picture = patterned.data();
  }
  std::vector<std::uint8_t> large;
  const std::uint8_t* indices = picture;
  if (line.zoom > 1) {
    large = zoomed(picture, platform::kScreenWidth, height, line.zoom);
    indices = large.data();
  }
  std::string error;
  const platform::Rgb(&palette)[16] = line.patterns ? kCopierPalette : line.print ? kPrintPalette : platform::kPalette;
  const int width = platform::kScreenWidth * line.zoom;
  // "-" is standard output, for a pipe; a file is put in place only once
  // it is whole.
  bool written = false;
  if (line.picture_path == "-") {
    written = platform::write_png(stdout, indices, width, height * line.zoom, &error, palette);
    if (written && (std::fflush(stdout) != 0 || std::ferror(stdout))) {
      written = false;
      error = platform::error_reason(errno);
    }
    if (!written) error = "-: " + error;
  } else {
    written = platform::write_png(line.picture_path.c_str(), indices, width, height * line.zoom, &error, palette);
  }
  if (!written) {
    platform::complain("no se pudo escribir %s", error.c_str());
    return platform::kExitBadInput;
  }
  return platform::kExitSuccess;
}

}  // namespace calculo
