#include "app/commands/view_picture.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "app/commands/exact_marks.h"
#include "app/commands/picture_display.h"
#include "app/commands/view_table.h"
#include "calculus/program_state.h"
#include "console/coefficients.h"
#include "graphs/view_frame.h"
#include "platform/pc/console.h"
#include "platform/pc/exit_status.h"
#include "platform/pc/graphics.h"
#include "platform/pc/model.h"
#include "platform/pc/picture.h"
#include "platform/pc/pixel_blocks.h"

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

// Where the glyphs of the last view drawn lie: what line patterns leave alone.
std::vector<bool> glyph_pixels;

void keep_glyph_pixels() {
  glyph_pixels.assign(static_cast<std::size_t>(platform::kScreenWidth) * platform::kScreenHeight, false);
  const platform::GraphicsTexts& texts = platform::model().graphics_texts;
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
  start_picture_pc(print);
  const ViewRow& row = view_row(view);
  if (row.plots_polynomial) enter_as_typed(coefficients, scale);
  if (!enter_graphics(state)) {
    platform::complain("Error en modo grafico: %s", pc::grapherrormsg(state.ErrorCode));
    return false;
  }
  row.draw(state);
  *height = platform::render_picture(picture);
  keep_glyph_pixels();
  pc::closegraph();
  return true;
}

// The colours a view draws its curves in: what is kept of its own drawing
// when the marks are the exact ones.
bool is_curve_colour(const ViewRow& row, std::uint8_t colour) {
  return std::find(row.curve_colours.begin(), row.curve_colours.end(), colour) != row.curve_colours.end();
}

// A frame as drawn for one view and scale: its pixels that are not paper
// (at << 4 | colour) and the pixels of its glyphs, a few thousand each.
struct KeptFrame {
  PictureView view;
  std::int16_t scale;
  int height;
  std::vector<std::uint32_t> pixels;
  std::vector<std::uint32_t> glyphs;
};

// A sheet cycles through a few views and scales, each frame wanted twice
// (the student's picture and the key's): every frame drawn is kept, up to
// this many entries in all (1 MB); past it, the frames not kept are drawn
// again.
constexpr std::size_t kMostKeptFrameEntries = 1 << 18;

// The frame and legend alone, as the view draws them for a polynomial off
// the picture: the same for every exercise of one view and scale.
bool draw_frame(PictureView view, std::int16_t scale, std::uint8_t* frame, int* height) {
  static std::vector<KeptFrame> kept;
  static std::size_t kept_entries = 0;
  const auto found = std::find_if(kept.begin(), kept.end(),
                                  [&](const KeptFrame& one) { return one.view == view && one.scale == scale; });
  if (found == kept.end()) {
    if (!draw_once(view, kFrameOnly, scale, true, frame, height)) return false;
    KeptFrame drawn{view, scale, *height, {}, {}};
    for (int at = 0; at < platform::kPictureCapacity; ++at) {
      if (frame[at] != 0) drawn.pixels.push_back(static_cast<std::uint32_t>(at) << 4 | frame[at]);
    }
    for (std::size_t at = 0; at < glyph_pixels.size(); ++at) {
      if (glyph_pixels[at]) drawn.glyphs.push_back(static_cast<std::uint32_t>(at));
    }
    const std::size_t entries = drawn.pixels.size() + drawn.glyphs.size();
    if (kept_entries + entries <= kMostKeptFrameEntries) {
      kept_entries += entries;
      kept.push_back(std::move(drawn));
    }
    return true;
  }
  std::memset(frame, 0, platform::kPictureCapacity);
  for (const std::uint32_t entry : found->pixels) frame[entry >> 4] = static_cast<std::uint8_t>(entry & 15);
  glyph_pixels.assign(static_cast<std::size_t>(platform::kScreenWidth) * platform::kScreenHeight, false);
  for (const std::uint32_t at : found->glyphs) glyph_pixels[at] = true;
  *height = found->height;
  return true;
}

// A rectangle of pixels, its edges included.
struct Box {
  int left, top, right, bottom;
};

// Where the legend that the exact marks add lies: what of the whole view
// lies there is kept with the curves, so that the legend is placed as
// over the whole view.
Box exact_legend_box(const ViewRow& row) {
  Box box{platform::kScreenWidth, platform::kScreenHeight, -1, -1};
  const auto take = [&](int left, int top, int right, int bottom) {
    box = {std::min(box.left, left), std::min(box.top, top), std::max(box.right, right), std::max(box.bottom, bottom)};
  };
  for (const FixedDrawing& item : row.exact_legend) {
    switch (item.kind) {
      case FixedDrawing::kText:
      case FixedDrawing::kScaleText: take(item.x, item.y, platform::kScreenWidth - 1, item.y + 7); break;
      case FixedDrawing::kLine:
        take(std::min(item.x, item.to_x), std::min(item.y, item.to_y), std::max(item.x, item.to_x),
             std::max(item.y, item.to_y));
        break;
      case FixedDrawing::kCircle:
        take(item.x - item.radius, item.y - item.radius, item.x + item.radius, item.y + item.radius);
        break;
    }
  }
  box.right = std::min(box.right, platform::kScreenWidth - 1);
  box.bottom = std::min(box.bottom, platform::kScreenHeight - 1);
  return box;
}

bool in_box(const Box& box, int at) {
  const int y = at / platform::kScreenWidth, x = at % platform::kScreenWidth;
  return y >= box.top && y <= box.bottom && x >= box.left && x <= box.right;
}

// The most pixels kept of a view's curves; a drawing with more is drawn
// again when asked for again.
constexpr std::size_t kMostCurvePixels = 16384;
constexpr std::uint32_t kCurveFlag = 16;

// The whole view drawn over its frame: *picture holds the frame with the
// curves (in their colours), and curves (when given) keeps them. With
// curves already kept, the view is not drawn again.
bool draw_curves(const ViewRow& row, const std::array<float, 6>& coefficients, std::int16_t scale,
                 const std::uint8_t* frame, std::uint8_t* picture, int* height, DrawnCurves* curves,
                 std::vector<bool>* drawn_in_legend) {
  const int count = platform::kScreenWidth * *height;
  if (curves && curves->kept) {
    std::memcpy(picture, frame, count);
    if (drawn_in_legend) drawn_in_legend->assign(count, false);
    for (const std::uint32_t entry : curves->pixels) {
      const int at = static_cast<int>(entry >> 5);
      if (entry & kCurveFlag) picture[at] = static_cast<std::uint8_t>(entry & 15);
      if (drawn_in_legend) (*drawn_in_legend)[at] = true;
    }
    return true;
  }
  const std::vector<bool> frame_glyphs = glyph_pixels;
  if (!draw_once(row.view, coefficients, scale, true, picture, height)) return false;
  glyph_pixels = frame_glyphs;  // the labels of the view's own marks are no part of the curves
  if (curves) curves->pixels.clear();
  if (drawn_in_legend) drawn_in_legend->assign(count, false);
  const Box legend_box = exact_legend_box(row);
  bool curve_colour[16];
  for (int colour = 0; colour < 16; ++colour) curve_colour[colour] = is_curve_colour(row, colour);
  for (int at = 0; at < count; ++at) {
    if (at % platform::kPixelBlock == 0 && at + platform::kPixelBlock <= count &&
        platform::same_block(picture + at, frame + at)) {
      at += platform::kPixelBlock - 1;
      continue;
    }
    const std::uint8_t drawn = picture[at];
    if (drawn == frame[at]) continue;  // nothing but the frame (paper where the legend is)
    const bool curve = curve_colour[drawn & 15];
    const bool legend = drawn != 0 && in_box(legend_box, at);
    if (drawn_in_legend && legend) (*drawn_in_legend)[at] = true;
    if (curves && (curve || legend)) {
      curves->pixels.push_back(static_cast<std::uint32_t>(at) << 5 | (curve ? kCurveFlag : 0) | drawn);
    }
    if (!curve) picture[at] = frame[at];
  }
  if (curves) {
    curves->kept = curves->pixels.size() <= kMostCurvePixels;
    if (!curves->kept) DrawnCurves().pixels.swap(curves->pixels);
  }
  return true;
}

// The frame without its legend of marks, and for none the curves on it,
// each in the one colour of a curve: in option 5 the colours of rising and
// falling would answer where the function grows.
bool draw_unmarked(PictureView view, const std::array<float, 6>& coefficients, std::int16_t scale, bool with_curves,
                   std::uint8_t* picture, int* height, DrawnCurves* curves) {
  static std::uint8_t frame[platform::kPictureCapacity];
  if (!draw_frame(view, scale, frame, height)) return false;
  if (!with_curves) {
    std::memcpy(picture, frame, static_cast<std::size_t>(platform::kScreenWidth) * *height);
  } else {
    if (!draw_curves(view_row(view), coefficients, scale, frame, picture, height, curves, nullptr)) return false;
    const int count = platform::kScreenWidth * *height;
    for (int block = 0; block < count; block += platform::kPixelBlock) {
      if (platform::same_block(picture + block, frame + block)) continue;
      for (int at = block; at < block + platform::kPixelBlock; ++at) {
        if (picture[at] != frame[at]) picture[at] = kWhite;
      }
    }
  }
  // The legend's words and sample lines (in the curves' colours too).
  const ViewRow& row = view_row(view);
  for (int y = row.legend_top; y < *height; ++y) {
    std::memset(picture + y * platform::kScreenWidth + row.legend_left, 0, platform::kScreenWidth - row.legend_left);
  }
  return true;
}

}  // namespace

const std::vector<bool>& last_picture_glyphs() { return glyph_pixels; }

const std::uint8_t* draw_view_picture(PictureView view, const std::array<float, 6>& coefficients, std::int16_t scale,
                                      bool print, int* height, Marks marks, ExactMarks* exact, DrawnCurves* curves,
                                      bool decimal_comma) {
  static std::uint8_t picture[platform::kPictureCapacity];
  const ViewRow& row = view_row(view);
  if (marks == Marks::program || !row.plots_polynomial) {
    return draw_once(view, coefficients, scale, print, picture, height) ? picture : nullptr;
  }
  if (marks == Marks::none || marks == Marks::blank) {
    return draw_unmarked(view, coefficients, scale, marks == Marks::none, picture, height, curves) ? picture : nullptr;
  }
  // The view's frame alone, then the whole view; of the whole view only
  // its curves are kept, over the frame, and the exact marks drawn on them.
  // The readout is always left out: it is no part of a handout.
  static std::uint8_t frame[platform::kPictureCapacity];
  if (!draw_frame(view, scale, frame, height)) return nullptr;
  static std::vector<bool> drawn_in_legend;
  static std::uint8_t base[platform::kPictureCapacity];
  if (!draw_curves(row, coefficients, scale, frame, base, height, curves, &drawn_in_legend)) return nullptr;
  start_picture_pc(true);
  state.GraphDriver = pc::DETECT;
  pc::initgraph(&state.GraphDriver, &state.GraphMode, "");
  platform::DisplayModel& m = platform::model();
  std::memcpy(m.pixels, base, sizeof base);
  platform::mark_changed();
  draw_fixed(state, row.exact_legend);
  // The legend just added is frame too, where the whole view drew nothing:
  // no label may cover it.
  const Box legend = exact_legend_box(row);
  for (int y = legend.top; y <= legend.bottom; ++y) {
    for (int x = legend.left; x <= legend.right; ++x) {
      const int at = y * platform::kScreenWidth + x;
      if (frame[at] == 0 && m.pixels[y][x] != 0 && !drawn_in_legend[at]) frame[at] = m.pixels[y][x];
    }
  }
  std::memcpy(base, platform::model().pixels, sizeof base);
  ExactMarks drawn_marks = draw_exact_marks(view, coefficients, scale, frame, base, decimal_comma);
  if (exact) *exact = std::move(drawn_marks);
  *height = platform::render_picture(picture);
  pc::closegraph();
  return picture;
}

}  // namespace calculo
