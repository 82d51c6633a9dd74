// A worksheet as the PDF module lays it out: its exercises, each with a
// formula, a picture and room to write, and a last part with the answers.
// Plain pointers and numbers only: the module carries its own C++ runtime,
// so nothing of the program's library crosses into it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "platform/pc/model.h"

namespace platform {

// Colour indices, row by row, and the 16 colours they stand for.
struct HandoutPicture {
  const std::uint8_t* indices;
  int width, height;
  const Rgb* palette;
};

struct HandoutExercise {
  const char* heading;  // "Ejercicio 1"
  const char* formula;  // "Y = X³ − 3X"
  const char* caption;  // what the picture shows
  const char* task;     // what to do, one paragraph
  HandoutPicture picture;
  const char* answer;  // lines of the table of points, for the answers
};

struct HandoutDocument {
  double page_width, page_height;  // in points (1/72 inch)
  const char* title;               // the PDF's title
  const HandoutExercise* exercises;
  int exercise_count;
  const char* answers_heading;  // nullptr: no answers
};

// Writes the document as PDF into out (which stays open). Returns false
// when it could not: *write_errno is the errno of a failed write, or 0 with
// the reason in error (a line of Spanish).
using WriteHandout = bool (*)(const HandoutDocument* document, std::FILE* out, int* write_errno, char* error,
                              std::size_t error_size);

// The function the module calculo-pdf.so exports.
inline constexpr const char* kHandoutModuleEntry = "calculo_write_handout";

}  // namespace platform
