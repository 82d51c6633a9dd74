#include "app/commands/command_line.h"

#include <sys/stat.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string_view>
#include <vector>

#include "app/commands/view_table.h"
#include "platform/pc/console.h"
#include "platform/shared/error_reason.h"

namespace calculo {

namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }
bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

// Whether the whole text is a number as "%f" reads one: the same grammar
// as the console's reading, with nothing before or after it.
bool is_scanf_real(std::string_view text) {
  const std::size_t length = platform::scanf_real_length(text);
  return length > 0 && length == text.size();
}

// A whole number from low to high, written as decimal digits with an
// optional sign, as "%d" reads one.
std::optional<long> whole_number(std::string_view text, long low, long high) {
  std::size_t at = 0;
  const bool negative = !text.empty() && text[0] == '-';
  if (!text.empty() && (text[0] == '+' || text[0] == '-')) ++at;
  if (at == text.size()) return std::nullopt;
  long value = 0;
  for (; at < text.size(); ++at) {
    if (!is_digit(text[at])) return std::nullopt;
    value = value * 10 + (text[at] - '0');
    if (value > high + 1) value = high + 1;  // already out of range; no overflow
  }
  if (negative) value = -value;
  if (value < low || value > high) return std::nullopt;
  return value;
}

// Every option, by what it is: a name mistyped in the code does not compile.
enum class OptionId {
  help,
  version,
  picture,
  view,
  scale,
  coefficients,
  print,
  zoom,
  points,
  csv,
  handout,
  exercises,
  no_answers,
  paper,
  marks,
};

struct Option {
  OptionId id;
  const char* name;
  bool takes_value;
};

constexpr Option kOptions[] = {
    {OptionId::help, "--help", false},
    {OptionId::version, "--version", false},
    {OptionId::picture, "--picture", true},
    {OptionId::view, "--view", true},
    {OptionId::scale, "--scale", true},
    {OptionId::coefficients, "--coefficients", true},
    {OptionId::print, "--print", false},
    {OptionId::zoom, "--zoom", true},
    {OptionId::points, "--points", false},
    {OptionId::csv, "--csv", false},
    {OptionId::handout, "--handout", true},
    {OptionId::exercises, "--exercises", true},
    {OptionId::no_answers, "--no-answers", false},
    {OptionId::paper, "--paper", true},
    {OptionId::marks, "--marks", true},
};
constexpr int kOptionCount = sizeof kOptions / sizeof kOptions[0];

constexpr bool options_in_id_order() {
  for (int index = 0; index < kOptionCount; ++index) {
    if (static_cast<int>(kOptions[index].id) != index) return false;
  }
  return true;
}
static_assert(options_in_id_order(), "an option's row stands at its id");

const Option* option_named(std::string_view name) {
  if (name == "-h") name = "--help";
  for (const Option& option : kOptions) {
    if (name == option.name) return &option;
  }
  return nullptr;
}

std::string name_of(OptionId id) { return kOptions[static_cast<int>(id)].name; }

// A word of an option's value and what it stands for.
template <typename Value>
struct Named {
  const char* name;
  Value value;
};

template <typename Value, std::size_t count>
std::optional<Value> named(std::string_view name, const Named<Value> (&names)[count]) {
  for (const Named<Value>& entry : names) {
    if (name == entry.name) return entry.value;
  }
  return std::nullopt;
}

// What was given, by option; every --coefficients in order.
struct Given {
  bool present[kOptionCount] = {};
  std::string value[kOptionCount];
  std::vector<std::string> coefficient_lists;
  bool has(OptionId id) const { return present[static_cast<int>(id)]; }
  const std::string& of(OptionId id) const { return value[static_cast<int>(id)]; }
};

// The blank-separated words of a text.
std::vector<std::string> words_of(const std::string& text) {
  std::vector<std::string> words;
  for (std::size_t at = 0;;) {
    while (at < text.size() && is_blank(text[at])) ++at;
    if (at == text.size()) return words;
    std::size_t end = at;
    while (end < text.size() && !is_blank(text[end])) ++end;
    words.push_back(text.substr(at, end - at));
    at = end;
  }
}

// A scale as the scale prompt takes one, 1 to 32767.
std::optional<std::int16_t> scale_value(std::string_view text) {
  const std::optional<long> scale = whole_number(text, 1, 32767);
  if (!scale) return std::nullopt;
  return static_cast<std::int16_t>(*scale);
}

bool fail(std::string* error, std::string message) {
  *error = std::move(message);
  return false;
}

// Options that only mean something with --picture, --points or --handout.
bool check_belonging(const Given& given, std::string* error) {
  using enum OptionId;
  for (const OptionId option : {print, zoom}) {
    if (given.has(option) && !given.has(picture)) {
      if (given.has(handout)) return fail(error, name_of(option) + " no va con --handout: la hoja ya es para imprimir");
      return fail(error, name_of(option) + " solo va con --picture");
    }
  }
  for (const OptionId option : {view, scale, marks}) {
    if (given.has(option) && !given.has(picture) && !given.has(handout)) {
      return fail(error, name_of(option) + " solo va con --picture o --handout");
    }
  }
  for (const OptionId option : {exercises, no_answers, paper}) {
    if (given.has(option) && !given.has(handout)) return fail(error, name_of(option) + " solo va con --handout");
  }
  if (given.has(csv) && !given.has(points)) return fail(error, "--csv solo va con --points");
  if (given.has(coefficients) && !given.has(picture) && !given.has(points) && !given.has(handout)) {
    return fail(error, "--coefficients solo va con --picture, --points o --handout");
  }
  const int commands = given.has(picture) + given.has(points) + given.has(handout);
  if (commands > 1) return fail(error, "--picture, --points y --handout no van juntas: una por vez");
  if (given.coefficient_lists.size() > 1 && !given.has(handout)) return fail(error, "--coefficients se dio dos veces");
  return true;
}

bool read_marks(const Given& given, CommandLine* line, std::string* error) {
  if (!given.has(OptionId::marks)) return true;
  static constexpr Named<Marks> kNames[] = {
      {"exactas", Marks::exact}, {"exact", Marks::exact}, {"programa", Marks::program}, {"program", Marks::program}};
  const std::string& word = given.of(OptionId::marks);
  const std::optional<Marks> marks = named(word, kNames);
  if (!marks) return fail(error, "--marks debe ser exactas o programa (exact o program), no \"" + word + "\"");
  line->marks = *marks;
  return true;
}

// --scale, when given, into *scale.
bool read_scale(const Given& given, std::int16_t* scale, std::string* error) {
  if (!given.has(OptionId::scale)) return true;
  const std::string& text = given.of(OptionId::scale);
  const std::optional<std::int16_t> value = scale_value(text);
  if (!value) return fail(error, "--scale debe ser un número entero de 1 a 32767, no \"" + text + "\"");
  *scale = *value;
  return true;
}

bool read_picture(const Given& given, CommandLine* line, std::string* error) {
  using enum OptionId;
  line->command = Command::picture;
  line->picture_path = given.of(picture);
  if (line->picture_path.empty()) return fail(error, "--picture necesita el nombre del archivo PNG");
  if (!given.has(view)) return fail(error, "--picture necesita --view (" + view_word_list(false) + ")");
  const std::string& word = given.of(view);
  const std::optional<PictureView> named_view = view_named(word);
  if (!named_view) return fail(error, "--view debe ser " + view_word_list(false) + ", no \"" + word + "\"");
  line->view = *named_view;
  const bool plots = view_row(line->view).plots_polynomial;
  line->print = given.has(print);
  if (!read_marks(given, line, error)) return false;
  if (line->marks == Marks::exact && !plots) {
    return fail(error, "--marks no va con --view " + word + ": ese dibujo no tiene marcas");
  }
  if (given.has(zoom)) {
    const std::optional<long> factor = whole_number(given.of(zoom), 1, 4);
    if (!factor) return fail(error, "--zoom debe ser un número entero de 1 a 4, no \"" + given.of(zoom) + "\"");
    line->zoom = static_cast<int>(*factor);
  }
  if (!plots) {
    if (given.has(coefficients)) return fail(error, "--view " + word + " no usa --coefficients");
    if (given.has(scale)) return fail(error, "--view " + word + " no usa --scale");
    return true;
  }
  if (!given.has(coefficients)) return fail(error, "--view " + word + " necesita --coefficients");
  if (!given.has(scale)) return fail(error, "--view " + word + " necesita --scale");
  if (!read_scale(given, &line->scale, error)) return false;
  return parse_coefficients(given.of(coefficients), &line->coefficients, error);
}

// The exercises file: one exercise a line, at most kMostExercises of them.
bool read_exercises_file(const std::string& path, std::vector<Exercise>* exercises, std::string* error) {
  std::FILE* file = std::fopen(path.c_str(), "r");
  if (!file) return fail(error, "no se pudo leer " + path + ": " + platform::error_reason(errno));
  struct stat about {};
  if (fstat(fileno(file), &about) == 0 && S_ISDIR(about.st_mode)) {
    std::fclose(file);
    return fail(error, "no se pudo leer " + path + ": " + platform::error_reason(EISDIR));
  }
  constexpr std::size_t kLongestLine = 1000;
  std::string text;
  int number = 0;
  bool ok = true;
  for (int c = 0; ok;) {
    text.clear();
    while ((c = std::fgetc(file)) != EOF && c != '\n') {
      if (text.size() == kLongestLine) {
        ok = fail(error, path + ", línea " + std::to_string(number + 1) + ": es demasiado larga");
        break;
      }
      text += static_cast<char>(c);
    }
    if (!ok || (c == EOF && text.empty())) break;
    ++number;
    Exercise exercise;
    bool is_exercise = false;
    std::string reason;
    if (!parse_exercise_line(text, &exercise, &is_exercise, &reason)) {
      ok = fail(error, path + ", línea " + std::to_string(number) + ": " + reason);
    } else if (is_exercise && static_cast<int>(exercises->size()) == kMostExercises) {
      ok = fail(error, path + ": más de " + std::to_string(kMostExercises) + " ejercicios");
    } else if (is_exercise) {
      exercises->push_back(exercise);
    }
    if (c == EOF) break;
  }
  if (ok && std::ferror(file)) ok = fail(error, "no se pudo leer " + path + ": " + platform::error_reason(errno));
  std::fclose(file);
  if (ok && exercises->empty()) ok = fail(error, path + " no tiene ningún ejercicio");
  return ok;
}

bool read_handout(const Given& given, CommandLine* line, std::string* error) {
  using enum OptionId;
  line->command = Command::handout;
  line->handout_path = given.of(handout);
  if (line->handout_path.empty()) return fail(error, "--handout necesita el nombre del archivo PDF");
  line->answers = !given.has(no_answers);
  if (!read_marks(given, line, error)) return false;
  if (given.has(paper)) {
    static constexpr Named<Paper> kNames[] = {
        {"a4", Paper::a4}, {"A4", Paper::a4}, {"carta", Paper::letter}, {"letter", Paper::letter}};
    const std::optional<Paper> named_paper = named(given.of(paper), kNames);
    if (!named_paper) return fail(error, "--paper debe ser a4 o carta (letter), no \"" + given.of(paper) + "\"");
    line->paper = *named_paper;
  }
  if (given.has(exercises)) {
    if (given.has(coefficients)) return fail(error, "--exercises y --coefficients no van juntas");
    if (given.has(view) || given.has(scale)) {
      return fail(error, "con --exercises, la vista y la escala van en cada línea del archivo");
    }
    if (given.of(exercises).empty()) return fail(error, "--exercises necesita el nombre del archivo");
    return read_exercises_file(given.of(exercises), &line->exercises, error);
  }
  if (given.coefficient_lists.empty()) return fail(error, "--handout necesita --coefficients o --exercises");
  if (static_cast<int>(given.coefficient_lists.size()) > kMostExercises) {
    return fail(error, "--handout lleva a lo sumo " + std::to_string(kMostExercises) + " ejercicios");
  }
  Exercise common;
  if (given.has(view)) {
    const std::string& word = given.of(view);
    const std::optional<PictureView> named_view = view_named(word);
    if (!named_view) return fail(error, "--view debe ser " + view_word_list(true) + ", no \"" + word + "\"");
    if (!view_row(*named_view).plots_polynomial) return fail(error, "una hoja no lleva --view " + word);
    common.view = *named_view;
  }
  if (!read_scale(given, &common.scale, error)) return false;
  for (const std::string& list : given.coefficient_lists) {
    Exercise exercise = common;
    if (!parse_coefficients(list, &exercise.coefficients, error)) return false;
    line->exercises.push_back(exercise);
  }
  return true;
}

bool read_points(const Given& given, CommandLine* line, std::string* error) {
  line->command = Command::points;
  line->csv = given.has(OptionId::csv);
  if (!given.has(OptionId::coefficients)) return fail(error, "--points necesita --coefficients");
  return parse_coefficients(given.of(OptionId::coefficients), &line->coefficients, error);
}

}  // namespace

bool parse_coefficients(const std::string& text, std::array<float, 6>* coefficients, std::string* error) {
  // The factors of differentiation: the derivative's coefficient must be a
  // finite float too, as coefficient entry demands.
  constexpr float kFactors[6] = {5.0f, 4.0f, 3.0f, 2.0f, 1.0f, 1.0f};
  constexpr char kNames[6] = {'a', 'b', 'c', 'd', 'e', 'f'};
  int count = 0;
  for (const std::string& typed : words_of(text)) {
    // A decimal comma, as teachers write numbers in Spanish, is a point.
    std::string word = typed;
    if (const std::size_t comma = word.find(','); comma != std::string::npos && word.find('.') == std::string::npos) {
      word[comma] = '.';
    }
    if (count == 6) return fail(error, "--coefficients lleva seis números (a b c d e f), no más");
    if (!is_scanf_real(word)) return fail(error, "--coefficients: \"" + typed + "\" no es un número");
    const float value = std::strtof(word.c_str(), nullptr);
    if (!std::isfinite(value) || !std::isfinite(kFactors[count] * value)) {
      return fail(error, std::string("--coefficients: ") + kNames[count] + " = " + typed + " está fuera del rango");
    }
    (*coefficients)[count++] = value;
  }
  if (count < 6) {
    return fail(error,
                "--coefficients lleva seis números (a b c d e f) entre comillas, se dieron " + std::to_string(count));
  }
  return true;
}

bool parse_exercise_line(const std::string& text, Exercise* exercise, bool* is_exercise, std::string* error) {
  const std::vector<std::string> words = words_of(text);
  *is_exercise = !words.empty() && words[0][0] != '#';
  if (!*is_exercise) return true;
  *exercise = Exercise{};
  if (words.size() < 6)
    return fail(error, "lleva seis coeficientes (a b c d e f), se dieron " + std::to_string(words.size()));
  std::string six;
  for (int at = 0; at < 6; ++at) six += words[at] + " ";
  if (!parse_coefficients(six, &exercise->coefficients, error)) return false;
  if (words.size() > 6) {
    const std::optional<PictureView> view = view_named(words[6]);
    if (!view || !view_row(*view).plots_polynomial) {
      return fail(error, "la vista debe ser " + view_word_list(true) + ", no \"" + words[6] + "\"");
    }
    exercise->view = *view;
  }
  if (words.size() > 7) {
    const std::optional<std::int16_t> scale = scale_value(words[7]);
    if (!scale) return fail(error, "la escala debe ser un número entero de 1 a 32767, no \"" + words[7] + "\"");
    exercise->scale = *scale;
  }
  if (words.size() > 8) return fail(error, "sobra \"" + words[8] + "\" (van seis coeficientes, la vista y la escala)");
  return true;
}

bool parse_command_line(int argc, const char* const* argv, CommandLine* line, std::string* error) {
  *line = CommandLine{};
  Given given;
  for (int at = 1; at < argc; ++at) {
    const std::string_view argument = argv[at];
    const std::size_t equals = argument.find('=');
    const std::string_view name = argument.substr(0, equals);
    const Option* option = argument.starts_with("-") ? option_named(name) : nullptr;
    if (!option) {
      if (!argument.starts_with("-")) return fail(error, "argumento inesperado: \"" + std::string(argument) + "\"");
      return fail(error, "opción desconocida: " + std::string(name) + " (calculo --help las muestra)");
    }
    const int index = static_cast<int>(option->id);
    const bool repeatable = option->id == OptionId::coefficients;
    if (given.present[index] && !repeatable) return fail(error, std::string(option->name) + " se dio dos veces");
    given.present[index] = true;
    if (!option->takes_value) {
      if (equals != std::string_view::npos) return fail(error, std::string(option->name) + " no lleva valor");
      continue;
    }
    if (equals != std::string_view::npos) {
      given.value[index] = argument.substr(equals + 1);
    } else if (at + 1 < argc) {
      given.value[index] = argv[++at];
    } else {
      return fail(error, std::string(option->name) + " necesita un valor");
    }
    if (repeatable) given.coefficient_lists.push_back(given.value[index]);
  }
  if (given.has(OptionId::help)) {
    line->command = Command::help;
    return true;
  }
  if (given.has(OptionId::version)) {
    line->command = Command::version;
    return true;
  }
  if (!check_belonging(given, error)) return false;
  if (given.has(OptionId::picture)) return read_picture(given, line, error);
  if (given.has(OptionId::points)) return read_points(given, line, error);
  if (given.has(OptionId::handout)) return read_handout(given, line, error);
  return true;
}

}  // namespace calculo
