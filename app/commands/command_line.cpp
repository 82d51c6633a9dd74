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

// The longest title and link a sheet takes.
constexpr std::size_t kLongestTitle = 120;
constexpr std::size_t kLongestLink = 400;

// Whole UTF-8 characters, none of them a control character.
bool sheet_text_ok(const std::string& text, std::size_t longest) {
  std::size_t characters = 0;
  for (std::size_t at = 0; at < text.size(); ++characters) {
    const auto lead = static_cast<unsigned char>(text[at]);
    const int length = lead < 0x80 ? 1 : (lead >> 5) == 6 ? 2 : (lead >> 4) == 14 ? 3 : (lead >> 3) == 30 ? 4 : 0;
    if (length == 0 || at + length > text.size()) return false;
    for (int next = 1; next < length; ++next) {
      if ((static_cast<unsigned char>(text[at + next]) & 0xC0) != 0x80) return false;
    }
    if (lead < 0x20 || lead == 0x7F) return false;
    if (lead == 0xC2 && static_cast<unsigned char>(text[at + 1]) < 0xA0) return false;  // C1 controls
    at += length;
  }
  return characters > 0 && characters <= longest;
}

// A page's address, to which the exercise's part (#coeficientes=…) is
// added: printable ASCII without blanks or its own #.
bool link_ok(const std::string& link) {
  if (link.empty() || link.size() > kLongestLink) return false;
  for (const char c : link) {
    if (c <= ' ' || c > '~' || c == '#') return false;
  }
  return true;
}

struct Option {
  const char* name;
  bool takes_value;
};

constexpr Option kOptions[] = {
    {"--help", false},
    {"--version", false},
    {"--picture", true},
    {"--view", true},
    {"--scale", true},
    {"--coefficients", true},
    {"--print", false},
    {"--zoom", true},
    {"--points", false},
    {"--csv", false},
    {"--handout", true},
    {"--exercises", true},
    {"--no-answers", false},
    {"--paper", true},
    {"--marks", true},
    // The sheet's own options.
    {"--sheet-marks", true},
    {"--grid", false},
    {"--axes", false},
    {"--patterns", false},
    {"--link", true},
    {"--title", true},
    {"--per-page", true},
};
constexpr int kOptionCount = sizeof kOptions / sizeof kOptions[0];

int option_index(std::string_view name) {
  if (name == "-h") name = "--help";
  for (int index = 0; index < kOptionCount; ++index) {
    if (name == kOptions[index].name) return index;
  }
  return -1;
}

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

std::optional<PictureView> view_named(std::string_view name) {
  // In Spanish, with or without accents, and in English.
  static constexpr Named<PictureView> kNames[] = {
      {"funcion", PictureView::function},
      {"función", PictureView::function},
      {"function", PictureView::function},
      {"derivada", PictureView::derivative},
      {"derivative", PictureView::derivative},
      {"ambas", PictureView::both},
      {"both", PictureView::both},
      {"informacion", PictureView::information},
      {"información", PictureView::information},
      {"information", PictureView::information},
  };
  return named(name, kNames);
}

// What was given, by option index; every --coefficients in order.
struct Given {
  bool present[kOptionCount] = {};
  std::string value[kOptionCount];
  std::vector<std::string> coefficient_lists;
  bool has(const char* name) const { return present[option_index(name)]; }
  const std::string& of(const char* name) const { return value[option_index(name)]; }
};

bool fail(std::string* error, std::string message) {
  *error = std::move(message);
  return false;
}

// Options that only mean something with --picture, --points or --handout.
bool check_belonging(const Given& given, std::string* error) {
  const char* picture_only[] = {"--print", "--zoom"};
  for (const char* name : picture_only) {
    if (given.has(name) && !given.has("--picture")) {
      if (given.has("--handout"))
        return fail(error, std::string(name) + " no va con --handout: la hoja ya es para imprimir");
      return fail(error, std::string(name) + " solo va con --picture");
    }
  }
  const char* drawing_only[] = {"--view", "--scale", "--marks"};
  for (const char* name : drawing_only) {
    if (given.has(name) && !given.has("--picture") && !given.has("--handout")) {
      return fail(error, std::string(name) + " solo va con --picture o --handout");
    }
  }
  const char* handout_only[] = {"--exercises", "--no-answers", "--paper"};
  for (const char* name : handout_only) {
    if (given.has(name) && !given.has("--handout")) return fail(error, std::string(name) + " solo va con --handout");
  }
  if (given.has("--csv") && !given.has("--points")) return fail(error, "--csv solo va con --points");
  const char* sheet_only[] = {"--sheet-marks", "--link", "--title", "--per-page"};
  for (const char* name : sheet_only) {
    if (given.has(name) && !given.has("--handout")) return fail(error, std::string(name) + " solo va con --handout");
  }
  if (given.has("--grid") && !given.has("--picture") && !given.has("--handout")) {
    return fail(error, "--grid solo va con --picture o --handout");
  }
  if (given.has("--axes") && !given.has("--picture")) {
    if (given.has("--handout")) return fail(error, "--axes no va con --handout: la hoja ya numera sus ejes");
    return fail(error, "--axes solo va con --picture");
  }
  if (given.has("--patterns") && !given.has("--print")) {
    if (given.has("--handout")) return fail(error, "--patterns no va con --handout: la hoja ya usa trazos");
    return fail(error, "--patterns solo va con --picture y --print");
  }
  if (given.has("--coefficients") && !given.has("--picture") && !given.has("--points") && !given.has("--handout")) {
    return fail(error, "--coefficients solo va con --picture, --points o --handout");
  }
  const int commands = given.has("--picture") + given.has("--points") + given.has("--handout");
  if (commands > 1) return fail(error, "--picture, --points y --handout no van juntas: una por vez");
  if (given.coefficient_lists.size() > 1 && !given.has("--handout"))
    return fail(error, "--coefficients se dio dos veces");
  return true;
}

bool read_marks(const Given& given, CommandLine* line, std::string* error) {
  if (!given.has("--marks")) return true;
  static constexpr Named<Marks> kNames[] = {
      {"exactas", Marks::exact}, {"exact", Marks::exact}, {"programa", Marks::program}, {"program", Marks::program},
      {"ninguna", Marks::none},  {"none", Marks::none},   {"en-blanco", Marks::blank},  {"blank", Marks::blank}};
  const std::optional<Marks> marks = named(given.of("--marks"), kNames);
  if (!marks) {
    return fail(error, "--marks debe ser exactas, programa, ninguna o en-blanco (exact, program, none o blank), no \"" +
                           given.of("--marks") + "\"");
  }
  line->marks = *marks;
  return true;
}

// The sheet's own options: what a worksheet looks like.
bool read_sheet_options(const Given& given, CommandLine* line, std::string* error) {
  line->axes = given.has("--axes") || given.has("--grid");
  line->grid = given.has("--grid");
  line->patterns = given.has("--patterns");
  if (given.has("--sheet-marks")) {
    if (given.has("--marks")) return fail(error, "--marks y --sheet-marks no van juntas: una de las dos");
    static constexpr Named<Marks> kNames[] = {{"ninguna", Marks::none},     {"none", Marks::none},
                                              {"en-blanco", Marks::blank},  {"blank", Marks::blank},
                                              {"programa", Marks::program}, {"program", Marks::program}};
    const std::optional<Marks> marks = named(given.of("--sheet-marks"), kNames);
    if (!marks) {
      return fail(error, "--sheet-marks debe ser ninguna, en-blanco o programa (none, blank o program), no \"" +
                             given.of("--sheet-marks") + "\"");
    }
    line->sheet_marks = *marks;
  } else if (given.has("--marks")) {
    line->sheet_marks = line->marks;
  }
  if (given.has("--per-page")) {
    const std::optional<long> count = whole_number(given.of("--per-page"), 1, 4);
    if (!count || *count == 3) {
      return fail(error, "--per-page debe ser 1, 2 o 4, no \"" + given.of("--per-page") + "\"");
    }
    line->per_page = static_cast<int>(*count);
  }
  if (given.has("--title")) {
    line->title = given.of("--title");
    if (!sheet_text_ok(line->title, kLongestTitle)) {
      return fail(
          error, "--title lleva un texto de 1 a " + std::to_string(kLongestTitle) + " caracteres, sin saltos de línea");
    }
  }
  if (given.has("--link")) {
    line->link = given.of("--link");
    if (!link_ok(line->link)) {
      return fail(error, "--link lleva la dirección de la página (de 1 a " + std::to_string(kLongestLink) +
                             " caracteres, sin espacios ni #), no \"" + line->link + "\"");
    }
  }
  return true;
}

bool read_picture(const Given& given, CommandLine* line, std::string* error) {
  line->command = Command::picture;
  line->picture_path = given.of("--picture");
  if (line->picture_path.empty()) return fail(error, "--picture necesita el nombre del archivo PNG");
  if (!given.has("--view")) return fail(error, "--picture necesita --view (funcion, derivada, ambas o informacion)");
  const std::optional<PictureView> view = view_named(given.of("--view"));
  if (!view) {
    return fail(error, "--view debe ser funcion, derivada, ambas o informacion, no \"" + given.of("--view") + "\"");
  }
  line->view = *view;
  line->print = given.has("--print");
  if (!read_marks(given, line, error) || !read_sheet_options(given, line, error)) return false;
  if (line->axes && line->view == PictureView::information) {
    return fail(error, "--axes y --grid no van con --view " + given.of("--view") + ": ese dibujo no tiene ejes");
  }
  if (line->marks != Marks::program && line->view == PictureView::information) {
    return fail(error, "--marks no va con --view " + given.of("--view") + ": ese dibujo no tiene marcas");
  }
  if (given.has("--zoom")) {
    const std::optional<long> zoom = whole_number(given.of("--zoom"), 1, 4);
    if (!zoom) return fail(error, "--zoom debe ser un número entero de 1 a 4, no \"" + given.of("--zoom") + "\"");
    line->zoom = static_cast<int>(*zoom);
  }
  if (line->view == PictureView::information) {
    if (given.has("--coefficients")) return fail(error, "--view " + given.of("--view") + " no usa --coefficients");
    if (given.has("--scale")) return fail(error, "--view " + given.of("--view") + " no usa --scale");
    return true;
  }
  if (!given.has("--coefficients")) return fail(error, "--view " + given.of("--view") + " necesita --coefficients");
  if (!given.has("--scale")) return fail(error, "--view " + given.of("--view") + " necesita --scale");
  const std::optional<long> scale = whole_number(given.of("--scale"), 1, 32767);
  if (!scale) return fail(error, "--scale debe ser un número entero de 1 a 32767, no \"" + given.of("--scale") + "\"");
  line->scale = static_cast<std::int16_t>(*scale);
  return parse_coefficients(given.of("--coefficients"), &line->coefficients, error);
}

std::optional<long> scale_value(const std::string& text) { return whole_number(text, 1, 32767); }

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
  line->command = Command::handout;
  line->handout_path = given.of("--handout");
  if (line->handout_path.empty()) return fail(error, "--handout necesita el nombre del archivo PDF");
  line->answers = !given.has("--no-answers");
  if (!read_marks(given, line, error) || !read_sheet_options(given, line, error)) return false;
  if (given.has("--paper")) {
    static constexpr Named<Paper> kNames[] = {
        {"a4", Paper::a4}, {"A4", Paper::a4}, {"carta", Paper::letter}, {"letter", Paper::letter}};
    const std::optional<Paper> paper = named(given.of("--paper"), kNames);
    if (!paper) return fail(error, "--paper debe ser a4 o carta (letter), no \"" + given.of("--paper") + "\"");
    line->paper = *paper;
  }
  if (given.has("--exercises")) {
    if (given.has("--coefficients")) return fail(error, "--exercises y --coefficients no van juntas");
    if (given.has("--view") || given.has("--scale")) {
      return fail(error, "con --exercises, la vista y la escala van en cada línea del archivo");
    }
    if (given.of("--exercises").empty()) return fail(error, "--exercises necesita el nombre del archivo");
    return read_exercises_file(given.of("--exercises"), &line->exercises, error);
  }
  if (given.coefficient_lists.empty()) return fail(error, "--handout necesita --coefficients o --exercises");
  if (static_cast<int>(given.coefficient_lists.size()) > kMostExercises) {
    return fail(error, "--handout lleva a lo sumo " + std::to_string(kMostExercises) + " ejercicios");
  }
  Exercise common;
  if (given.has("--view")) {
    const std::optional<PictureView> view = view_named(given.of("--view"));
    if (!view) return fail(error, "--view debe ser funcion, derivada o ambas, no \"" + given.of("--view") + "\"");
    if (*view == PictureView::information) return fail(error, "una hoja no lleva --view " + given.of("--view"));
    common.view = *view;
  }
  if (given.has("--scale")) {
    const std::optional<long> scale = scale_value(given.of("--scale"));
    if (!scale)
      return fail(error, "--scale debe ser un número entero de 1 a 32767, no \"" + given.of("--scale") + "\"");
    common.scale = static_cast<std::int16_t>(*scale);
  }
  for (const std::string& list : given.coefficient_lists) {
    Exercise exercise = common;
    if (!parse_coefficients(list, &exercise.coefficients, error)) return false;
    line->exercises.push_back(exercise);
  }
  return true;
}

bool read_points(const Given& given, CommandLine* line, std::string* error) {
  line->command = Command::points;
  line->csv = given.has("--csv");
  if (!given.has("--coefficients")) return fail(error, "--points necesita --coefficients");
  return parse_coefficients(given.of("--coefficients"), &line->coefficients, error);
}

}  // namespace

bool parse_coefficients(const std::string& text, std::array<float, 6>* coefficients, std::string* error) {
  // The factors of differentiation: the derivative's coefficient must be a
  // finite float too, as coefficient entry demands.
  constexpr float kFactors[6] = {5.0f, 4.0f, 3.0f, 2.0f, 1.0f, 1.0f};
  constexpr char kNames[6] = {'a', 'b', 'c', 'd', 'e', 'f'};
  std::size_t at = 0;
  int count = 0;
  for (;;) {
    while (at < text.size() && is_blank(text[at])) ++at;
    if (at == text.size()) break;
    std::size_t end = at;
    while (end < text.size() && !is_blank(text[end])) ++end;
    // A decimal comma, as teachers write numbers in Spanish, is a point.
    const std::string typed = text.substr(at, end - at);
    std::string word = typed;
    if (const std::size_t comma = word.find(','); comma != std::string::npos && word.find('.') == std::string::npos) {
      word[comma] = '.';
    }
    at = end;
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
  std::vector<std::string> words;
  for (std::size_t at = 0;;) {
    while (at < text.size() && is_blank(text[at])) ++at;
    if (at == text.size()) break;
    std::size_t end = at;
    while (end < text.size() && !is_blank(text[end])) ++end;
    words.push_back(text.substr(at, end - at));
    at = end;
  }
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
    if (!view || *view == PictureView::information) {
      return fail(error, "la vista debe ser funcion, derivada o ambas, no \"" + words[6] + "\"");
    }
    exercise->view = *view;
  }
  if (words.size() > 7) {
    const std::optional<long> scale = scale_value(words[7]);
    if (!scale) return fail(error, "la escala debe ser un número entero de 1 a 32767, no \"" + words[7] + "\"");
    exercise->scale = static_cast<std::int16_t>(*scale);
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
    const int index = argument.starts_with("-") ? option_index(name) : -1;
    if (index < 0) {
      if (!argument.starts_with("-")) return fail(error, "argumento inesperado: \"" + std::string(argument) + "\"");
      return fail(error, "opción desconocida: " + std::string(name) + " (calculo --help las muestra)");
    }
    const Option& option = kOptions[index];
    const bool repeatable = std::string_view(option.name) == "--coefficients";
    if (given.present[index] && !repeatable) return fail(error, std::string(option.name) + " se dio dos veces");
    given.present[index] = true;
    if (!option.takes_value) {
      if (equals != std::string_view::npos) return fail(error, std::string(option.name) + " no lleva valor");
      continue;
    }
    if (equals != std::string_view::npos) {
      given.value[index] = argument.substr(equals + 1);
    } else if (at + 1 < argc) {
      given.value[index] = argv[++at];
    } else {
      return fail(error, std::string(option.name) + " necesita un valor");
    }
    if (repeatable) given.coefficient_lists.push_back(given.value[index]);
  }
  if (given.has("--help")) {
    line->command = Command::help;
    return true;
  }
  if (given.has("--version")) {
    line->command = Command::version;
    return true;
  }
  if (!check_belonging(given, error)) return false;
  if (given.has("--picture")) return read_picture(given, line, error);
  if (given.has("--points")) return read_points(given, line, error);
  if (given.has("--handout")) return read_handout(given, line, error);
  return true;
}

}  // namespace calculo
