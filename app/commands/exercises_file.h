// The exercises file of --exercises, as teachers write it: one exercise a
// line, six coefficients and, if wanted, the view and the scale
// ("0 0 1 0 -3 0 ambas 40", "0 1 0 -5 0 4 funcion auto"); a UTF-8
// byte-order mark at its start skipped (Windows Notepad writes one), "#"
// and what follows it on a line a comment, blank lines and Windows line
// ends taken as they come.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "app/commands/command_line.h"

namespace calculo {

// The largest exercises file read, far beyond 100 exercises with their
// comments.
inline constexpr std::size_t kLargestExercisesFile = 1 << 20;
// The longest line, in characters.
inline constexpr std::size_t kLongestExerciseLine = 1000;

// Reads the file at path ("-": standard input). Refuses, with one line in
// *error that names the file, the line and the column and says what was
// expected there: a file that is not a regular file (a folder, a pipe, a
// device: it might never end, or never begin), a line that is no
// exercise, more than kMostExercises exercises, or none.
bool read_exercises_file(const std::string& path, std::vector<Exercise>* exercises, std::string* error);

// The same for the text of such a file, name being what the messages call
// it.
bool read_exercises_text(std::string_view text, const std::string& name, std::vector<Exercise>* exercises,
                         std::string* error);

}  // namespace calculo
