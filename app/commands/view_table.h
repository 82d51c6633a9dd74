// The views as the command-line options know them, one row each: how the
// menu reaches it, its --view words, the program's draw function, what a
// worksheet says of it, the colours of its curves and where the exact
// marks go. --picture, --handout and the exact marks read the rows; the
// menu loop keeps its own plain tests of the option, as the program's
// procedure does, and a test checks that its keys show each row's view.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "app/commands/command_line.h"
#include "calculus/program_state.h"
#include "graphs/view_frame.h"

namespace calculo {

// The curve a panel plots.
enum class Curve { function, derivative };

// The column of x = 0 in every view.
constexpr int kOriginColumn = 320;

// A panel of a view: its curve, with x = 0 at kOriginColumn and y = 0 at
// origin_row; its rows, and where its X axis is drawn (what the numbers
// of a worksheet's axes stand along).
struct ViewPanel {
  Curve curve;
  int origin_row;
  int top, bottom;
  int x_axis_left, x_axis_right;
};

// Which of the exact points a rule marks (--points lists them).
enum class PointSet {
  zeros,         // of f
  critical,      // every zero of f'
  extrema,       // the maxima and minima among them
  second_zeros,  // every zero of f''
  inflections,   // the changes of concavity among them
};
// What is drawn at each point, in the rule's colour.
enum class MarkShape {
  label_only,
  tangent,       // the tangent of f there, across the picture
  level_line,    // a line across the picture at the point's height
  upright_line,  // a line from top to bottom at the point's x
  circle,        // of the rule's radius, at the point's height
};
// Where the point stands: on its panel's axis (labelled with its x), or
// on the panel's curve (labelled with x and the curve's value there).
enum class Height { axis, curve };
// Which side of the point its label prefers.
enum class LabelSide { below, above, above_unless_minimum, above_unless_negative };

struct MarkRule {
  PointSet points;
  int panel;  // index into the view's panels
  MarkShape shape;
  int colour;
  int radius;  // circles only
  Height height;
  LabelSide side;
};

// How a copy-proof print draws the lines of one colour, so that a 1-bit
// copy still tells the legend's entries apart.
struct LinePattern {
  // Along the line, one character a pixel, repeated: '#' ink, '.' paper;
  // nullptr for a solid line.
  const char* dashes;
  bool thick;  // three pixels wide
};
struct PatternedColour {
  std::uint8_t colour;
  LinePattern pattern;
};

struct ViewRow {
  PictureView view;
  // What is typed at the menu to see it: its option, and for the
  // illustration G on the page of theory.
  const char* menu_keys;
  // The words of --view and of an exercises file: Spanish without and
  // with accents, then English; the first is the one messages name.
  std::array<const char*, 3> words;
  void (*draw)(ProgramState& state);
  // Whether it draws the polynomial at a scale (only the illustration does
  // not): it then takes --coefficients and --scale, and goes on a sheet.
  bool plots_polynomial;
  const char* caption;  // under its picture on a worksheet
  const char* task;     // what the student is asked, one paragraph
  // The colours of its curves: what is kept of its own drawing under the
  // exact marks.
  std::span<const std::uint8_t> curve_colours;
  std::span<const ViewPanel> panels;
  std::span<const MarkRule> exact_marks;
  // Added to its legend when the marks are the exact ones.
  std::span<const FixedDrawing> exact_legend;
  // Where its own legend (the names of its marks and of its curves'
  // colours) starts, to the right edge and the bottom: what a picture
  // without marks leaves out.
  int legend_left, legend_top;
  // The lines of a copy-proof print that are not solid.
  std::span<const PatternedColour> line_patterns;
};

std::span<const ViewRow> every_view();
const ViewRow& view_row(PictureView view);
// The view one of its words names.
std::optional<PictureView> view_named(std::string_view word);
// "funcion, derivada, ambas o informacion": the first words of the views,
// of those that plot the polynomial when only_plots.
std::string view_word_list(bool only_plots);

}  // namespace calculo
