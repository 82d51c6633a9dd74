// The command line: with no arguments the program runs as it always has;
// the options ask for help, the version, a picture of one view, the table
// of the polynomial's points, or a worksheet.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace calculo {

// generate: --generate without --handout, the exercises as the lines of
// an exercises file.
enum class Command { run_program, help, version, picture, points, handout, generate };
enum class PictureView { function, derivative, both, information };
// program: the views' own marks, found by their searches; exact: marks at
// the exact points of --points; none: the curves on the axes and nothing
// that answers a question about them; blank: the axes alone, to draw on.
enum class Marks { program, exact, none, blank };
enum class Paper { a4, letter };

// One exercise of a worksheet: a polynomial and the view that shows it.
struct Exercise {
  std::array<float, 6> coefficients{};
  // The coefficients as they were written ("0.1", "-3", "2,5"), for the
  // key's exact forms and the link; empty where none was kept.
  std::array<std::string, 6> texts;
  PictureView view = PictureView::function;
  std::int16_t scale = 50;
};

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
  // --picture and --handout
  Marks marks = Marks::program;
  // --points
  bool csv = false;
  // --handout: the PDF, its exercises (from --coefficients given once or
  // more, or from --exercises), with or without the answers.
  std::string handout_path;
  std::vector<Exercise> exercises;
  std::string exercises_path;  // the file they were read from; empty for --coefficients
  bool answers = true;
  Paper paper = Paper::a4;
  // --versions N: every version's exercises, the first being exercises;
  // empty without --versions.
  std::vector<std::vector<Exercise>> versions;
  // --decimal-comma: numbers with a decimal comma in --points, the key and
  // the labels (and a CSV's fields separated by ";").
  bool decimal_comma = false;
  // --generate: the command that makes the same exercises again, for the
  // first line of the exercises file.
  std::string generated_by;
  // The sheet's own options. --picture: numbered axes (--axes, or --grid
  // with its grid too), lines in the patterns of a copy-proof print
  // (--patterns). --handout: the marks of the students' pictures (the key's
  // are the exact ones), a grid, a link to each exercise's page, a title,
  // and 1, 2 or 4 exercises a page.
  bool axes = false;
  bool grid = false;
  bool patterns = false;
  Marks sheet_marks = Marks::none;
  std::string link;
  std::string title;
  int per_page = 1;
};

// The most exercises one worksheet takes.
inline constexpr int kMostExercises = 100;

// Reads the arguments after the program's name. Returns false, with one
// line that says what is wrong in *error, for an unknown option, a missing
// or bad value, an option given twice, or options that do not go together.
bool parse_command_line(int argc, const char* const* argv, CommandLine* line, std::string* error);

// Six numbers separated by blanks, each read as coefficient entry reads
// "%f" (an optional sign, digits with an optional point, an optional
// exponent; to the nearest float), each finite and with a finite
// derivative coefficient; *texts (when given) keeps each as it was written.
bool parse_coefficients(const std::string& text, std::array<float, 6>* coefficients, std::string* error,
                        std::array<std::string, 6>* texts = nullptr);

}  // namespace calculo
