#include "platform/pdf/pdf_picture.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/pc/pixel_blocks.h"
#include "platform/pdf/pdf_text.h"

namespace pdf {

namespace {

using platform::HandoutAxes;
using platform::HandoutPanel;
using platform::HandoutPicture;

constexpr double kTickLength = 3;  // points, outside the frame
constexpr double kAxisTick = 2;    // pixels either side of an axis

// The number of a tick: as many decimals as the step needs, a true minus.
std::string tick_text(double value, double step) {
  const int decimals = std::max(0, static_cast<int>(-std::floor(std::log10(step) + 1e-9)));
  char text[48];
  std::snprintf(text, sizeof text, "%.*f", decimals, value);
  std::string shown = text;
  if (shown.find_first_not_of("-0.") == std::string::npos) return "0";
  if (shown[0] == '-') shown = "\u2212" + shown.substr(1);
  return shown;
}

// The whole multiples of step whose pixel (origin + value * scale, or
// origin - value * scale when down) lies in [low, high].
std::vector<long long> ticks_between(double origin, double scale, double step, double low, double high, bool down) {
  std::vector<long long> ticks;
  const double per = step * scale;
  double first = down ? (origin - high) / per : (low - origin) / per;
  double last = down ? (origin - low) / per : (high - origin) / per;
  for (long long k = static_cast<long long>(std::ceil(first - 1e-9));
       k <= static_cast<long long>(std::floor(last + 1e-9)); ++k) {
    ticks.push_back(k);
  }
  return ticks;
}

double widest_number(cairo_t* cr, double origin, double scale, double step, double low, double high) {
  double widest = 0;
  for (const long long k : ticks_between(origin, scale, step, low, high, false)) {
    widest = std::max(widest, text_width(cr, tick_text(static_cast<double>(k) * step, step)));
  }
  return widest;
}

// The step of the X axis: its numbers also need room for their width.
double x_step(cairo_t* cr, const HandoutAxes& axes, double pixel_size, int width) {
  for (double step = tick_step(axes.scale, pixel_size, 0);;
       step = tick_step(axes.scale, pixel_size, step * axes.scale * pixel_size * 1.01)) {
    const double widest = widest_number(cr, axes.origin_column, axes.scale, step, 0, width - 1);
    if (step * axes.scale * pixel_size >= widest + 4 || step > 1e12) return step;
  }
}

double y_step(double scale, double pixel_size, double font_size) {
  return tick_step(scale, pixel_size, font_size * 1.4);
}

// What tells a mask from every other: its size and two 64-bit hashes of
// its bits (FNV-1a and a multiply-rotate one, a 32-bit word at a time), so
// that two masks share an id only when they are the same.
std::string mask_id(const unsigned char* bytes, int stride, int width, int height) {
  std::uint64_t fnv = 0xcbf29ce484222325u, mixed = 0x9e3779b97f4a7c15u;
  for (int y = 0; y < height; ++y) {
    const unsigned char* row = bytes + static_cast<std::ptrdiff_t>(y) * stride;
    for (int at = 0; at < (width + 31) / 32; ++at) {
      std::uint32_t word;
      std::memcpy(&word, row + at * 4, sizeof word);
      fnv = (fnv ^ word) * 0x100000001b3u;
      mixed = (mixed ^ word) * 0xff51afd7ed558ccdu;
      mixed = mixed << 29 | mixed >> 35;
    }
  }
  char id[80];
  std::snprintf(id, sizeof id, "calculo-mask-%dx%d-%016llx%016llx", width, height, static_cast<unsigned long long>(fnv),
                static_cast<unsigned long long>(mixed));
  return id;
}

// Each colour but the paper as a one-bit mask, painted in its colour:
// cairo writes such a mask as a PDF stencil, a bit a pixel, which costs
// little to compress. The bits are set in one pass over the picture; each
// mask then covers only the rows its colour is in, and the columns from
// the 32 before its first to its last, so that what is compressed is
// mostly what is drawn.
void paint_masks(cairo_t* cr, const HandoutPicture& picture) {
  const int words = (picture.width + 31) / 32;
  struct Mask {
    std::vector<std::uint32_t> bits;  // words a row, the whole picture
    int left = INT_MAX, top = INT_MAX, right = -1, bottom = -1;
  } masks[16];
  for (int y = 0; y < picture.height; ++y) {
    const std::uint8_t* indices = picture.indices + static_cast<std::size_t>(y) * picture.width;
    for (int block = 0; block < picture.width; block += platform::kPixelBlock) {
      const int end = std::min(block + platform::kPixelBlock, picture.width);
      if (end - block == platform::kPixelBlock && platform::blank_block(indices + block)) continue;
      for (int x = block; x < end; ++x) {
        const int colour = indices[x] & 15;
        if (colour == 0) continue;
        Mask& mask = masks[colour];
        if (mask.bits.empty()) mask.bits.assign(static_cast<std::size_t>(words) * picture.height, 0);
#if __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
        mask.bits[static_cast<std::size_t>(y) * words + x / 32] |= 1u << (x % 32);
#else
        mask.bits[static_cast<std::size_t>(y) * words + x / 32] |= 0x80000000u >> (x % 32);
#endif
        mask.left = std::min(mask.left, x), mask.right = std::max(mask.right, x);
        mask.top = std::min(mask.top, y), mask.bottom = y;
      }
    }
  }
  for (int colour = 1; colour < 16; ++colour) {
    const Mask& mask = masks[colour];
    if (mask.bits.empty()) continue;
    const int first_word = mask.left / 32, last_word = mask.right / 32;
    const int width = (last_word - first_word + 1) * 32, height = mask.bottom - mask.top + 1;
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_A1, width, height);
    if (cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS) {
      cairo_surface_flush(surface);
      const int stride = cairo_image_surface_get_stride(surface);
      unsigned char* bytes = cairo_image_surface_get_data(surface);
      for (int y = 0; y < height; ++y) {
        const std::uint32_t* from = &mask.bits[static_cast<std::size_t>(mask.top + y) * words + first_word];
        std::copy(from, from + (last_word - first_word + 1),
                  reinterpret_cast<std::uint32_t*>(bytes + static_cast<std::ptrdiff_t>(y) * stride));
      }
      cairo_surface_mark_dirty(surface);
      // A mask met before (the frame's, in every picture of a view and
      // scale) is written into the PDF once, and drawn again from there.
      std::string* id = new std::string(mask_id(bytes, stride, width, height));
      cairo_surface_set_mime_data(
          surface, CAIRO_MIME_TYPE_UNIQUE_ID, reinterpret_cast<const unsigned char*>(id->data()), id->size(),
          [](void* text) { delete static_cast<std::string*>(text); }, id);
      const platform::Rgb& rgb = picture.palette[colour];
      cairo_set_source_rgb(cr, rgb.red / 255.0, rgb.green / 255.0, rgb.blue / 255.0);
      cairo_save(cr);
      cairo_translate(cr, first_word * 32, mask.top);
      cairo_pattern_t* pattern = cairo_pattern_create_for_surface(surface);
      cairo_pattern_set_filter(pattern, CAIRO_FILTER_NEAREST);
      cairo_mask(cr, pattern);
      cairo_pattern_destroy(pattern);
      cairo_restore(cr);
    }
    cairo_surface_destroy(surface);
  }
}

}  // namespace

double tick_step(double scale, double pixel_size, double gap) {
  return platform::axis_tick_step(scale, pixel_size, gap);
}

double numbers_width(cairo_t* cr, const HandoutAxes& axes, double picture_width, const PictureStyle& style) {
  if (axes.panel_count == 0) return 0;
  set_font(cr, kSans, style.font_size);
  const double pixel_size = picture_width / 640.0;
  const double step = y_step(axes.scale, pixel_size, style.font_size);
  double widest = 0;
  for (int at = 0; at < axes.panel_count; ++at) {
    const HandoutPanel& panel = axes.panels[at];
    for (const long long k : ticks_between(panel.origin_row, axes.scale, step, panel.top, panel.bottom, true)) {
      widest = std::max(widest, text_width(cr, tick_text(static_cast<double>(k) * step, step)));
    }
  }
  return widest + kTickLength + 2;
}

double picture_with_axes(cairo_t* cr, const HandoutPicture& picture, const HandoutAxes& axes, double x, double y,
                         double width, const PictureStyle& style) {
  const double pixel_size = width / picture.width;
  const double height = picture.height * pixel_size;
  const auto column_x = [&](double column) { return x + (column + 0.5) * pixel_size; };
  const auto row_y = [&](double row) { return y + (row + 0.5) * pixel_size; };
  cairo_save(cr);
  set_font(cr, kSans, style.font_size);
  const double xs = axes.panel_count ? x_step(cr, axes, pixel_size, picture.width) : 0;
  const double ys = axes.panel_count ? y_step(axes.scale, pixel_size, style.font_size) : 0;
  const auto x_ticks = [&] { return ticks_between(axes.origin_column, axes.scale, xs, 0, picture.width - 1, false); };
  const auto y_ticks = [&](const HandoutPanel& panel) {
    return ticks_between(panel.origin_row, axes.scale, ys, panel.top, panel.bottom, true);
  };

  // The grid first, under the picture's ink.
  if (style.grid && axes.panel_count) {
    cairo_set_source_rgb(cr, 0.82, 0.82, 0.82);
    cairo_set_line_width(cr, 0.3);
    for (int at = 0; at < axes.panel_count; ++at) {
      const HandoutPanel& panel = axes.panels[at];
      for (const long long k : x_ticks()) {
        const double column = axes.origin_column + static_cast<double>(k) * xs * axes.scale;
        cairo_move_to(cr, column_x(column), y + panel.top * pixel_size);
        cairo_line_to(cr, column_x(column), y + (panel.bottom + 1) * pixel_size);
      }
      for (const long long k : y_ticks(panel)) {
        const double row = panel.origin_row - static_cast<double>(k) * ys * axes.scale;
        cairo_move_to(cr, x, row_y(row));
        cairo_line_to(cr, x + width, row_y(row));
      }
    }
    cairo_stroke(cr);
  }

  cairo_save(cr);
  cairo_translate(cr, x, y);
  cairo_scale(cr, pixel_size, pixel_size);
  paint_masks(cr, picture);
  cairo_restore(cr);
  // A thin frame, so that the white of the picture has an edge on paper.
  cairo_set_source_rgb(cr, 0.45, 0.45, 0.45);
  cairo_set_line_width(cr, 0.5);
  cairo_rectangle(cr, x, y, width, height);
  cairo_stroke(cr);
  if (axes.panel_count == 0) {
    cairo_restore(cr);
    return height;
  }

  // Ticks outside the frame and across the axes, then the numbers.
  cairo_set_source_rgb(cr, 0, 0, 0);
  cairo_set_line_width(cr, 0.5);
  cairo_font_extents_t font;
  cairo_font_extents(cr, &font);
  const auto x_tick_column = [&](long long k) { return axes.origin_column + static_cast<double>(k) * xs * axes.scale; };
  const auto y_tick_row = [&](const HandoutPanel& panel, long long k) {
    return panel.origin_row - static_cast<double>(k) * ys * axes.scale;
  };
  for (const long long k : x_ticks()) {
    const double column = x_tick_column(k);
    cairo_move_to(cr, column_x(column), y + height);
    cairo_line_to(cr, column_x(column), y + height + kTickLength);
    for (int at = 0; at < axes.panel_count; ++at) {
      const HandoutPanel& panel = axes.panels[at];
      if (column < panel.x_axis_left || column > panel.x_axis_right) continue;
      cairo_move_to(cr, column_x(column), row_y(panel.origin_row - kAxisTick));
      cairo_line_to(cr, column_x(column), row_y(panel.origin_row + kAxisTick));
    }
  }
  for (int at = 0; at < axes.panel_count; ++at) {
    for (const long long k : y_ticks(axes.panels[at])) {
      const double row = y_tick_row(axes.panels[at], k);
      cairo_move_to(cr, x - kTickLength, row_y(row));
      cairo_line_to(cr, x, row_y(row));
      cairo_move_to(cr, column_x(axes.origin_column - kAxisTick), row_y(row));
      cairo_line_to(cr, column_x(axes.origin_column + kAxisTick), row_y(row));
    }
  }
  cairo_stroke(cr);
  for (const long long k : x_ticks()) {
    const std::string text = tick_text(static_cast<double>(k) * xs, xs);
    text_at(cr, column_x(x_tick_column(k)) - text_width(cr, text) / 2, y + height + kTickLength + font.ascent + 1,
            text);
  }
  for (int at = 0; at < axes.panel_count; ++at) {
    for (const long long k : y_ticks(axes.panels[at])) {
      const std::string text = tick_text(static_cast<double>(k) * ys, ys);
      text_at(cr, x - kTickLength - 2 - text_width(cr, text),
              row_y(y_tick_row(axes.panels[at], k)) + font.ascent * 0.36, text);
    }
  }
  cairo_restore(cr);
  return height + kTickLength + font.ascent + font.descent + 1;
}

}  // namespace pdf
