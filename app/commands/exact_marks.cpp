#include "app/commands/exact_marks.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "app/commands/point_rows.h"
#include "app/commands/polynomial_points.h"
#include "app/commands/view_table.h"
#include "platform/pc/graphics.h"
#include "platform/pc/model.h"
#include "platform/pc/pixel_blocks.h"

namespace calculo {

// 500x² + 1000000x + 1000000000 is lowest at x = -1000, where it is still 500000000, so it has no
// zero and its curve lies far above the picture. The derivative is zero at that same x, which at
// scale 1 is column -680, and further left at larger scales.
const std::array<float, 6> kFrameOnly = {0, 0, 0, 500, 1e6f, 1e9f};

namespace {

using platform::kScreenHeight;
using platform::kScreenWidth;

// The labels' colour; the marks' own are in the view table.
constexpr int kBackground = 0, kLabel = 2;
constexpr int kGlyph = 8;

struct Mark {
  long double x;
  int x_pixel;
  int anchor_y;  // the row the label is placed near
  bool prefer_above;
  bool inside;  // its marker is in the picture
  std::string text;
};

// The value with that many decimals; beyond six significant digits, or
// for a value that is not 0 but would show as 0, six significant digits in
// scientific notation (1e+30 rather than 31 digits and two decimals).
std::string number(long double value, int decimals) {
  char text[400];
  std::snprintf(text, sizeof text, "%.*Lf", decimals, value);
  std::string shown = text;
  const std::size_t first = shown.find_first_not_of("-0.");
  if (first == std::string::npos) {
    if (value != 0) return readable_number(value);
    if (shown[0] == '-') shown.erase(0, 1);
    return shown;
  }
  const std::size_t digits = static_cast<std::size_t>(
      std::count_if(shown.begin() + static_cast<long>(first), shown.end(), [](char c) { return c != '.'; }));
  return digits > 6 ? readable_number(value) : shown;
}

// Two decimals, or as many (up to six) as tell every two different values
// apart.
int decimals_for(const std::vector<long double>& values) {
  // The printed texts are compared, not the numbers: 1.001 and 1.004 are both "1.00" with two
  // decimals and differ with three, so 3 is returned. Equal values are skipped, as no precision
  // could separate them.
  for (int decimals = 2; decimals < 6; ++decimals) {
    bool apart = true;
    for (std::size_t one = 0; one < values.size() && apart; ++one) {
      for (std::size_t other = one + 1; other < values.size() && apart; ++other) {
        apart = values[one] == values[other] || number(values[one], decimals) != number(values[other], decimals);
      }
    }
    if (apart) return decimals;
  }
  return 6;
}

long double derivative_at(const std::array<float, 6>& c, long double x) {
  // Horner's scheme on 5a, 4b, 3c, 2d and e, in long double so that the float coefficients add no
  // further rounding of their own size.
  return (((5.0L * c[0] * x + 4.0L * c[1]) * x + 3.0L * c[2]) * x + 2.0L * c[3]) * x + c[4];
}

long long pixel_of(long double value) {
  // Converting an infinite, NaN or too large value to an integer is undefined, so these become
  // far-off pixels and finite values are clamped first. floor matters at the edge: -0.5 becomes
  // -1, outside the picture, where a plain cast would give 0.
  if (!std::isfinite(value)) return value < 0 ? -(1LL << 40) : (1LL << 40);
  return static_cast<long long>(std::floor(std::clamp(value, -1e12L, 1e12L)));
}

struct Box {
  int left, top, right, bottom;
  bool meets(const Box& other) const {
    // The + 1 demands at least one free pixel between boxes: with a right edge at 10, a box
    // starting at 11 still meets it and one at 12 does not. Blanking a label clears a border of
    // one pixel, which then cannot touch its neighbour.
    return left <= other.right + 1 && other.left <= right + 1 && top <= other.bottom + 1 && other.top <= bottom + 1;
  }
};

// What of the frame a label may not cover: its texts and legend, not the
// long runs of its axes. Asked only of the pixels around the labels tried.
class Blocked {
 public:
  explicit Blocked(const std::uint8_t* frame) : frame_(frame) {}
  bool at(int x, int y) const {
    const std::uint8_t colour = frame_[y * kScreenWidth + x];
    return colour != kBackground && run(x, y, 1, 0, colour) < kAxisRun && run(x, y, 0, 1, colour) < kAxisRun;
  }

 private:
  static constexpr int kAxisRun = 64;
  // The length of the run of colour through (x, y) along (dx, dy), counted
  // up to kAxisRun.
  int run(int x, int y, int dx, int dy, std::uint8_t colour) const {
    int length = 1;
    for (const int way : {-1, 1}) {
      for (int step = 1; length < kAxisRun; ++step) {
        const int along_x = x + way * step * dx, along_y = y + way * step * dy;
        if (along_x < 0 || along_x >= kScreenWidth || along_y < 0 || along_y >= kScreenHeight) break;
        if (frame_[along_y * kScreenWidth + along_x] != colour) break;
        ++length;
      }
    }
    return length;
  }

  const std::uint8_t* frame_;
};

// Places labels: the first row near the anchor where the box stays in the
// picture, clear of every placed box and of the frame's texts and legend;
// close by, also clear of the curves and mark lines; further off, over them.
class Placer {
 public:
  explicit Placer(const Blocked& blocked) : blocked_(blocked) {}
  void reserve(const Box& box) { placed_.push_back(box); }

  bool place(const Mark& mark, Box* found) {
    const int width = static_cast<int>(mark.text.size()) * kGlyph;
    const int left = mark.x_pixel - width / 2;
    // The label stays centred on its column and is not shifted sideways, so one too near the left
    // or right edge finds no place.
    if (left < 0 || left + width > kScreenWidth) return false;
    // Close to the point clear of everything, else anywhere clear of the
    // frame and the other labels, the closest first.
    for (int pass = 0; pass < 2; ++pass) {
      for (int step = 0; step < (pass == 0 ? 4 : 24); ++step) {
        // Steps go in pairs, one per side, the preferred side first: distances 3, 3, 13, 13 and so
        // on up to 113. For anchor row 250 and distance 3, the rows are 240 to 247 above or 253 to
        // 260 below.
        const int away = 3 + 10 * (step / 2);
        const bool above = (step % 2 == 0) == mark.prefer_above;
        const int top = above ? mark.anchor_y - away - kGlyph + 1 : mark.anchor_y + away;
        const Box box{left, top, left + width - 1, top + kGlyph - 1};
        if (box.top < 0 || box.bottom >= kScreenHeight) continue;
        if (clear(box, pass == 0)) {
          placed_.push_back(box);
          *found = box;
          return true;
        }
      }
    }
    return false;
  }

 private:
  bool clear(const Box& box, bool of_everything) const {
    for (const Box& other : placed_) {
      if (box.meets(other)) return false;
    }
    const platform::DisplayModel& m = platform::model();
    for (int y = std::max(box.top - 1, 0); y <= std::min(box.bottom + 1, kScreenHeight - 1); ++y) {
      for (int x = std::max(box.left - 1, 0); x <= std::min(box.right + 1, kScreenWidth - 1); ++x) {
        if (blocked_.at(x, y)) return false;
        if (of_everything && m.pixels[y][x] != kBackground) return false;
      }
    }
    return true;
  }

  const Blocked& blocked_;
  std::vector<Box> placed_;
};

void line_through(long long x1, long long y1, long long x2, long long y2, int colour) {
  pc::setcolor(colour);
  pc::line(x1, y1, x2, y2);
}

// The points of the set, in the order --points lists them.
std::vector<const Point*> points_in(const PolynomialPoints& points, PointSet set) {
  const bool of_second = set == PointSet::second_zeros || set == PointSet::inflections;
  const std::vector<Point>& group = set == PointSet::zeros ? points.zeros
                                    : of_second            ? points.second_zeros
                                                           : points.critical;
  std::vector<const Point*> chosen;
  for (const Point& point : group) {
    if (set == PointSet::extrema && point.kind == PointKind::no_extremum) continue;
    if (set == PointSet::inflections && point.kind != PointKind::inflection) continue;
    chosen.push_back(&point);
  }
  return chosen;
}

bool label_above(LabelSide side, const Point& point, long double height) {
  switch (side) {
    case LabelSide::below: return false;
    case LabelSide::above: return true;
    case LabelSide::above_unless_minimum: return point.kind != PointKind::minimum;
    case LabelSide::above_unless_negative: return height >= 0;
  }
  return false;
}

// The mark of one point inside the picture, at its column and row.
void draw_mark(const MarkRule& rule, const ViewPanel& panel, const std::array<float, 6>& coefficients, long double s,
               long double x, long long row) {
  const long long x_pixel = pixel_of(320 + s * x);
  switch (rule.shape) {
    case MarkShape::label_only: break;
    case MarkShape::tangent: {
      const long double slope = derivative_at(coefficients, x);
      const long double at = 320 + s * x;
      line_through(0, pixel_of(panel.origin_row + slope * at), kScreenWidth - 1,
                   pixel_of(panel.origin_row - slope * (kScreenWidth - 1 - at)), rule.colour);
      break;
    }
    case MarkShape::level_line: line_through(0, row, kScreenWidth - 1, row, rule.colour); break;
    case MarkShape::upright_line: line_through(x_pixel, 0, x_pixel, kScreenHeight - 1, rule.colour); break;
    case MarkShape::circle:
      pc::setcolor(rule.colour);
      pc::circle(x_pixel, row, rule.radius);
      break;
  }
}

// The key's lines at the bottom left, above the scale.
Box key_box(int line, const std::string& text) {
  const int top = 458 - 10 * line;
  return {0, top, static_cast<int>(text.size()) * kGlyph - 1, top + kGlyph - 1};
}

}  // namespace

ExactMarks draw_exact_marks(PictureView view, const std::array<float, 6>& coefficients, int scale,
                            const std::uint8_t* frame, const std::uint8_t* base, bool decimal_comma) {
  const PolynomialPoints points = polynomial_points(coefficients);
  const long double s = scale;
  auto column = [&](long double x) { return pixel_of(320 + s * x); };
  std::vector<long double> xs, values;
  for (const auto* group : {&points.zeros, &points.critical, &points.second_zeros}) {
    for (const Point& point : *group) xs.push_back(point.x), values.push_back(point.value);
  }
  const int x_decimals = decimals_for(xs);
  const int value_decimals = decimals_for(values);
  // With a decimal comma, the pair's numbers are apart by a semicolon.
  auto pair = [&](long double x, long double y) {
    return "(" + number(x, x_decimals) + (decimal_comma ? "; " : ", ") + number(y, value_decimals) + ")";
  };

  std::vector<Mark> marks;
  auto add = [&](long double x, long long anchor_y, bool above, bool inside, std::string text) {
    if (decimal_comma) std::replace(text.begin(), text.end(), '.', ',');
    const long long x_pixel = column(x);
    const bool in = inside && x_pixel >= 0 && x_pixel < kScreenWidth;
    marks.push_back(Mark{x, static_cast<int>(std::clamp<long long>(x_pixel, -1, kScreenWidth)),
                         static_cast<int>(std::clamp<long long>(anchor_y, 0, kScreenHeight - 1)), above, in,
                         std::move(text)});
    return in;  // only a point inside the picture gets its mark drawn
  };
  const ViewRow& row = view_row(view);
  for (const MarkRule& rule : row.exact_marks) {
    const ViewPanel& panel = row.panels[rule.panel];
    for (const Point* point : points_in(points, rule.points)) {
      const long double height = panel.curve == Curve::function ? point->value : derivative_at(coefficients, point->x);
      const bool on_axis = rule.height == Height::axis;
      const long long anchor_row = on_axis ? panel.origin_row : pixel_of(panel.origin_row - s * height);
      const bool inside = on_axis || (anchor_row >= 0 && anchor_row < kScreenHeight);
      if (add(point->x, anchor_row, label_above(rule.side, *point, height), inside,
              on_axis ? number(point->x, x_decimals) : pair(point->x, height))) {
        draw_mark(rule, panel, coefficients, s, point->x, anchor_row);
      }
    }
  }

  // As in the program's views, the frame, the legend and the curves lie
  // over the mark lines.
  platform::DisplayModel& m = platform::model();
  for (int y = 0; y < kScreenHeight; ++y) {
    for (int x = 0; x < kScreenWidth; x += platform::kPixelBlock) {
      const std::uint8_t* eight = base + y * kScreenWidth + x;
      if (platform::blank_block(eight)) continue;
      for (int at = 0; at < platform::kPixelBlock; ++at) {
        if (eight[at] != kBackground) m.pixels[y][x + at] = eight[at];
      }
    }
  }

  // The key grows until it holds every point that is not labelled.
  ExactMarks result;
  std::vector<std::string> key;
  const Blocked blocked(frame);
  for (int tries = 0; tries < 8; ++tries) {
    Placer placer(blocked);
    for (std::size_t line = 0; line < key.size(); ++line) placer.reserve(key_box(static_cast<int>(line), key[line]));
    result.labels.clear();
    std::vector<std::string> needed;
    for (const Mark& mark : marks) {
      Box box{};
      if (!mark.inside) {
        needed.push_back("fuera del dibujo: " + mark.text);
      } else if (placer.place(mark, &box)) {
        result.labels.push_back(MarkLabel{mark.x_pixel, box.left, box.top, box.right, box.bottom, mark.text});
      } else {
        needed.push_back("sin rótulo: " + mark.text);
      }
    }
    if (needed == key) break;
    key = needed;
  }
  result.key = key;
  for (const Mark& mark : marks) result.points_inside += mark.inside;
  auto blank = [&](const Box& box) {
    for (int y = std::max(box.top - 1, 0); y <= std::min(box.bottom + 1, kScreenHeight - 1); ++y) {
      for (int x = std::max(box.left - 1, 0); x <= std::min(box.right + 1, kScreenWidth - 1); ++x) {
        m.pixels[y][x] = kBackground;
      }
    }
    platform::mark_changed();
  };
  pc::setcolor(kLabel);
  for (const MarkLabel& label : result.labels) {
    blank({label.left, label.top, label.right, label.bottom});
    pc::outtextxy(label.left, label.top, label.text.c_str());
  }
  for (std::size_t line = 0; line < key.size(); ++line) {
    const Box box = key_box(static_cast<int>(line), key[line]);
    blank(box);
    pc::outtextxy(box.left, box.top, key[line].c_str());
  }
  return result;
}

}  // namespace calculo
