// The command line: with no arguments the program runs as it always has;
// the options ask for help, the version, a picture of one view, or the
// table of the polynomial's points.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace calculo {

enum class Command { run_program, help, version, picture, points };
enum class PictureView { function, derivative, both, information };

struct CommandLine {
  Command command = Command::run_program;
  // --picture
  std::string picture_path;
  PictureView view = PictureView::function;
  std::int16_t scale = 0;
  bool print = false;
  int zoom = 1;
  // --picture and --points: a to f, as coefficient entry stores them.
  std::array<float, 6> coefficients{};
  // --points
  bool csv = false;
};

// Reads the arguments after the program's name. Returns false, with one
// line that says what is wrong in *error, for an unknown option, a missing
// or bad value, an option given twice, or options that do not go together.
bool parse_command_line(int argc, const char* const* argv, CommandLine* line, std::string* error);

// Six numbers separated by blanks, each read as coefficient entry reads
// "%f" (an optional sign, digits with an optional point, an optional
// exponent; to the nearest float), each finite and with a finite
// derivative coefficient.
bool parse_coefficients(const std::string& text, std::array<float, 6>* coefficients, std::string* error);

}  // namespace calculo
