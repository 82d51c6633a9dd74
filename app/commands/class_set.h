// Class sets (--generate): exercises with answers that come out nice, a
// different set for every version of a sheet, the same for the same seed.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "app/commands/command_line.h"

namespace calculo {

// roots: every root of f an integer or a half-integer; critical: every
// root of f' an integer, each a maximum or a minimum.
enum class Nice { roots, critical };

// What each exercise is: the same in every version.
struct ExerciseKind {
  int degree = 3;  // 3 to 5
  Nice nice = Nice::roots;
  PictureView view = PictureView::function;
  std::int16_t scale = 50;
};

struct ClassSetRequest {
  int count = 1;     // exercises in each version, 1 to kMostExercises
  int versions = 1;  // 1 to kMostVersions
  std::uint64_t seed = 1;
  int degree = 0;           // 3 to 5; 0: each exercise's own, from 3 to 5
  bool nice_given = false;  // otherwise each exercise's own kind
  Nice nice = Nice::roots;
  PictureView view = PictureView::function;
  int scale = 50;  // 0: --scale auto
};

inline constexpr int kMostVersions = 50;

// versions × count exercises, all different, each with every exact point
// inside its picture at its scale (with auto, the largest scale at which
// that exercise's points fit in every version). False, with one line in
// *error, when that many different ones do not fit at the scale asked.
bool generate_class_set(const ClassSetRequest& request, std::vector<std::vector<Exercise>>* versions,
                        std::string* error);

// --versions with the teacher's own exercises: the first version in their
// order, each other one in an order of its own drawn from the seed, so
// that neighbours are not on the same exercise at once.
std::vector<std::vector<Exercise>> versions_in_other_orders(const std::vector<Exercise>& exercises, int versions,
                                                            std::uint64_t seed);

// The exercises as the lines of an exercises file, a comment line first
// with the command that makes them again, and one ("# Versión 2") before
// each version when there are several.
std::string exercises_file_lines(const std::vector<std::vector<Exercise>>& versions, const std::string& command,
                                 bool decimal_comma);

}  // namespace calculo
