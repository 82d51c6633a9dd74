// A worksheet as the PDF module lays it out: for each version of the sheet
// its exercises, each with a formula, a picture and room to write, and a
// key at the end with every version's answers. Plain pointers and numbers
// only: the module carries its own C++ runtime, so nothing of the
// program's library crosses into it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <initializer_list>

#include "platform/pc/model.h"

namespace platform {

// Colour indices, row by row, and the 16 colours they stand for; index 0
// is the paper, which is left unprinted.
struct HandoutPicture {
  const std::uint8_t* indices;
  int width, height;
  const Rgb* palette;
};

// Where a picture's axes are, in its pixels, for the numbers on them: one
// panel, or two (the function over its derivative), each with its own
// origin row; one scale for both axes.
struct HandoutPanel {
  int origin_row;
  int top, bottom;                // the panel's rows
  int x_axis_left, x_axis_right;  // where its X axis is drawn
};
struct HandoutAxes {
  double scale;  // pixels per unit
  int origin_column;
  int panel_count;  // 0: no axes (nothing is numbered)
  HandoutPanel panels[2];
};

// The step between two numbers on an axis: the smallest of 1, 2 or 5
// times a power of ten whose ticks stand at least 24 of the picture's
// pixels apart and at least gap apart on paper (pixel_size a pixel). The
// PDF module and the program's own numbered pictures share it.
inline double axis_tick_step(double scale, double pixel_size, double gap) {
  double power = 1e-8;
  for (int exponent = -8; exponent <= 12; ++exponent, power *= 10) {
    for (const double mantissa : {1.0, 2.0, 5.0}) {
      const double step = mantissa * power;
      if (step * scale >= 24 && step * scale * pixel_size >= gap) return step;
    }
  }
  return 1e13;
}

// One line of a key: "f′(x) = 3X² − 3", "Crece en (−∞, −1) y (1, +∞)".
struct HandoutKeyLine {
  const char* text;
};

struct HandoutExercise {
  const char* heading;  // "Ejercicio 1"
  const char* formula;  // "Y = X³ − 3X"
  const char* caption;  // what the picture shows
  const char* task;     // what to do, one paragraph
  HandoutAxes axes;
  const char* link;  // the page that opens the exercise, or nullptr
  // The key: lines above the table of points, then the table's lines.
  const HandoutKeyLine* key_lines;
  int key_line_count;
  const char* answer;
};

struct HandoutVersion {
  const char* label;  // "Versión 7", or nullptr for a sheet of one version
  const HandoutExercise* exercises;
  int exercise_count;
};

// Draws one exercise's picture: the students' (key false) or the key's.
// The picture stays valid until the next call. False when it could not be
// drawn (the program has said why).
using DrawHandoutPicture = bool (*)(void* context, int version, int exercise, bool key, HandoutPicture* picture);

struct HandoutDocument {
  double page_width, page_height;  // in points (1/72 inch)
  const char* pdf_title;           // the PDF's title
  const char* title;               // printed atop every students' page, or nullptr
  const HandoutVersion* versions;
  int version_count;
  int per_page;                 // exercises on a students' page: 1, 2 or 4
  bool grid;                    // a light grid at the numbers of the axes
  const char* answers_heading;  // nullptr: no answers
  DrawHandoutPicture draw_picture;
  void* context;
  // The PDF's creation date, as ISO 8601 ("2027-01-05T04:00:00Z"): given,
  // never the clock's, so that the same sheet gives the same bytes.
  const char* creation_date;
};

// Writes the document as PDF into out (which stays open). Returns false
// when it could not: *write_errno is the errno of a failed write, or 0 with
// the reason in error (a line of Spanish; empty when a picture could not be
// drawn, which the program has already said).
using WriteHandout = bool (*)(const HandoutDocument* document, std::FILE* out, int* write_errno, char* error,
                              std::size_t error_size);

// The function the module calculo-pdf.so exports.
inline constexpr const char* kHandoutModuleEntry = "calculo_write_handout";

}  // namespace platform
