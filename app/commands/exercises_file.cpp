/*
 * Turns the text of an exercises file into Exercise records, giving up at the first line it cannot
 * accept. read_exercises_file loads the bytes, from a regular file or standard input, and passes
 * them to read_exercises_text, which cuts them into lines and each line into words with their
 * columns; read_line then judges the words of one line and fills one Exercise. The words are views
 * into the loaded text, so that text must stay unchanged while a line is read. Exercises accepted
 * before a bad line stay in the caller's vector, so the returned bool has to be looked at first.
 */
#include "app/commands/exercises_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <optional>

#include "app/commands/auto_scale.h"
#include "app/commands/coefficient_word.h"
#include "app/commands/view_table.h"
#include "platform/pc/cp437.h"
#include "platform/pc/exit_status.h"
#include "platform/shared/error_reason.h"

namespace calculo {

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// '\r' counts as a blank, which is how a Windows line end disappears; '\n' is not here because the
// lines are already cut at it.
bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; }

// The length of the UTF-8 character at the start of text; a byte that
// begins none is one.
std::size_t character_size(std::string_view text) {
  char32_t character = 0;
  const int size = platform::decode_utf8(text.data(), text.size(), &character);
  // Never 0, so the loops that advance by this size always end.
  return size > 0 ? static_cast<std::size_t>(size) : 1;
}

struct Word {
  std::string_view text;
  std::size_t column;  // in characters, from 1
};

const char kExpected[] = "se esperan 6 coeficientes y, si se quiere, la vista y la escala";

// One line's exercise; *reason and *column say what is wrong where.
bool read_line(const std::vector<Word>& words, std::size_t end_column, Exercise* exercise, std::string* reason,
               std::size_t* column) {
  // Counts the leading words that are numbers. One out of range counts too, so that the loop below
  // can name its coefficient.
  std::size_t numbers = 0;
  float value = 0;
  while (numbers < words.size() && read_coefficient(words[numbers].text, 0, &value) != CoefficientWord::not_a_number)
    ++numbers;
  const auto fail = [&](std::size_t at, std::string message) {
    *column = at < words.size() ? words[at].column : end_column;
    *reason = std::move(message);
    return false;
  };
  // "1 2 3" is refused here, at the column just past the 3, and a seventh number at its own
  // column. "1 2 x" passes, and the loop below stops at x as coefficient c, before it could run
  // past the last word.
  if (numbers != 6 && (numbers > 6 || numbers == words.size())) {
    return fail(std::min<std::size_t>(numbers, 6), "hay " + std::to_string(numbers) + " números; " + kExpected);
  }
  static constexpr char kNames[] = "abcdef";
  for (std::size_t at = 0; at < 6; ++at) {
    const std::string_view text = words[at].text;
    switch (read_coefficient(text, static_cast<int>(at), &exercise->coefficients[at])) {
      // The spelling is kept beside the float: the worksheet's link repeats the number as it was
      // written.
      case CoefficientWord::number: exercise->texts[at] = std::string(text); break;
      case CoefficientWord::not_a_number:
        return fail(at, std::string("se esperaba el coeficiente ") + kNames[at] + " (un número como -3 o 2,5), no " +
                            platform::quoted_value(text));
      case CoefficientWord::out_of_range:
        return fail(at, std::string(1, kNames[at]) + " = " + platform::shown_value(text) + " está fuera del rango");
    }
  }
  bool auto_scale_wanted = false;
  if (words.size() > 6) {
    const std::optional<PictureView> view = view_named(words[6].text);
    if (!view || !view_row(*view).plots_polynomial) {
      return fail(6,
                  "se esperaba la vista (" + view_word_list(true) + "), no " + platform::quoted_value(words[6].text));
    }
    exercise->view = *view;
  }
  if (words.size() > 7) {
    const std::string_view text = words[7].text;
    long scale = 0;
    bool whole = !text.empty() && text.size() <= 5;
    for (char c : text) {
      whole = whole && c >= '0' && c <= '9';
      scale = scale * 10 + (c - '0');
    }
    auto_scale_wanted = text == "auto";
    if (!auto_scale_wanted && (!whole || scale < 1 || scale > 32767)) {
      return fail(7,
                  "se esperaba la escala (un número entero de 1 a 32767, o auto), no " + platform::quoted_value(text));
    }
    // The range check above makes this cast lossless. A line without view or scale leaves the
    // Exercise's initial values.
    if (!auto_scale_wanted) exercise->scale = static_cast<std::int16_t>(scale);
  }
  if (words.size() > 8)
    return fail(8, "sobra " + platform::quoted_value(words[8].text) + ": van 6 coeficientes, la vista y la escala");
  // Left to the end because it needs the final view and coefficients, and a line with surplus
  // words is refused before it.
  if (auto_scale_wanted) exercise->scale = auto_scale(exercise->view, exercise->coefficients);
  return true;
}

}  // namespace

bool read_exercises_text(std::string_view text, const std::string& name, std::vector<Exercise>* exercises,
                         std::string* error) {
  if (text.starts_with(kByteOrderMark)) text.remove_prefix(kByteOrderMark.size());
  const std::string shown_name = platform::shown_value(name);
  // Blank and comment lines are numbered too, so the number matches what an editor shows.
  for (std::size_t number = 1; !text.empty(); ++number) {
    const std::size_t newline = text.find('\n');
    const std::string_view line = text.substr(0, newline);
    text.remove_prefix(newline == std::string_view::npos ? text.size() : newline + 1);
    const std::string where = shown_name + ", línea " + std::to_string(number) + ", columna ";
    // The words before any "#", each with its column; column ends one
    // past the last character read.
    std::vector<Word> words;
    std::size_t column = 1;
    bool in_word = false;
    // at counts bytes and column counts characters: in "ñ 2" the 2 is at byte 3 but column 3
    // counted from 1. A "#" ends the line even inside a word, so "3#x" reads as 3.
    for (std::size_t at = 0; at < line.size() && line[at] != '#'; ++column) {
      if (column > kLongestExerciseLine) {
        *error = where + std::to_string(column) + ": la línea es demasiado larga (más de " +
                 std::to_string(kLongestExerciseLine) + " caracteres)";
        return false;
      }
      const std::size_t size = character_size(line.substr(at));
      if (is_blank(line[at])) {
        in_word = false;
      } else if (in_word) {
        Word& word = words.back();
        // A word's characters lie side by side in the text, so the view grows in place without
        // copying.
        word.text = std::string_view(word.text.data(), word.text.size() + size);
      } else {
        words.push_back(Word{line.substr(at, size), column});
        in_word = true;
      }
      at += size;
    }
    if (words.empty()) continue;
    // Counted again from the last word, because column has also passed any trailing blanks: for "1
    // 2 3" and two spaces this gives 6, not 8.
    std::size_t end_column = words.back().column;
    for (std::size_t at = 0; at < words.back().text.size(); at += character_size(words.back().text.substr(at))) {
      ++end_column;
    }
    Exercise exercise;
    std::string reason;
    std::size_t wrong_column = 0;
    if (!read_line(words, end_column, &exercise, &reason, &wrong_column)) {
      *error = where + std::to_string(wrong_column) + ": " + reason;
      return false;
    }
    // Tested before adding, so exactly kMostExercises are accepted; exercises already in the
    // vector on entry count as well.
    if (static_cast<int>(exercises->size()) == kMostExercises) {
      *error = where + "1: más de " + std::to_string(kMostExercises) + " ejercicios (una hoja lleva a lo sumo " +
               std::to_string(kMostExercises) + ")";
      return false;
    }
    exercises->push_back(exercise);
  }
  if (exercises->empty()) {
    *error = shown_name + " no tiene ningún ejercicio (una línea lleva los 6 coeficientes: 0 0 1 0 -3 0)";
    return false;
  }
  return true;
}

bool read_exercises_file(const std::string& path, std::vector<Exercise>* exercises, std::string* error) {
  const bool standard_input = path == "-";
  const std::string name = standard_input ? std::string("la entrada estándar") : path;
  const auto refuse = [&](const std::string& why) {
    *error = "no se pudo leer " + platform::shown_value(name) + ": " + why;
    return false;
  };
  // Not blocking in open: a pipe nobody writes to would wait there forever.
  const int descriptor =
      standard_input ? dup(STDIN_FILENO) : open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (descriptor < 0) return refuse(platform::error_reason(errno));
  struct stat about {};
  if (fstat(descriptor, &about) != 0) {
    // Saved first, since close may change errno.
    const int reason = errno;
    close(descriptor);
    return refuse(platform::error_reason(reason));
  }
  // Checked on the open descriptor, so it is the very file that gets read. Standard input is
  // exempt and may be a pipe or a terminal.
  if (!standard_input && !S_ISREG(about.st_mode)) {
    close(descriptor);
    return refuse(S_ISDIR(about.st_mode) ? platform::error_reason(EISDIR)
                                         : std::string("no es un archivo común (- lee la entrada estándar)"));
  }
  std::string text;
  char buffer[65536];
  for (;;) {
    const ssize_t count = read(descriptor, buffer, sizeof buffer);
    // A signal interrupted the read before any byte arrived; it is simply tried again.
    if (count < 0 && errno == EINTR) continue;
    if (count < 0) {
      const int reason = errno;
      close(descriptor);
      return refuse(platform::error_reason(reason));
    }
    if (count == 0) break;
    text.append(buffer, static_cast<std::size_t>(count));
    // Tested after each block, so input that never ends is given up at most one buffer past the
    // limit; a text of exactly the limit is accepted.
    if (text.size() > kLargestExercisesFile) {
      close(descriptor);
      return refuse("es demasiado grande para un archivo de ejercicios (más de 1 MB)");
    }
  }
  // For standard input this closes only the duplicate made by dup, and the process's own
  // descriptor stays open.
  close(descriptor);
  return read_exercises_text(text, name, exercises, error);
}

}  // namespace calculo
