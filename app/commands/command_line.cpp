/*
 * Turns the arguments of a run into one CommandLine, or into one line of error text.
 * parse_command_line first gathers which options were given, and their raw text, in a Given; the
 * belonging checks then refuse combinations that make no sense, and only after that does the
 * reader for the chosen command convert the values. The readers rely on that order, since they do
 * not test again for what the checks have refused. Every step returns false as soon as it has set
 * *error, so the first problem found is the one reported, and *line may by then be partly filled.
 * Reading can do real work too: a worksheet's exercises are read from their file or generated
 * here.
 */
#include "app/commands/command_line.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/commands/auto_scale.h"
#include "app/commands/class_set.h"
#include "app/commands/coefficient_word.h"
#include "app/commands/exercises_file.h"
#include "app/commands/view_table.h"
#include "platform/pc/console.h"
#include "platform/pc/cp437.h"
#include "platform/pc/exit_status.h"
#include "platform/shared/error_reason.h"
#include "platform/shared/rows_in_id_order.h"

namespace calculo {

namespace {

// Plain comparisons hold for every char value, the negative ones that a UTF-8 byte can have
// included, and do not depend on the locale.
bool is_digit(char c) { return c >= '0' && c <= '9'; }
bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

// A whole number from low to high, written as decimal digits with an
// optional sign, as "%d" reads one.
std::optional<long> whole_number(std::string_view text, long low, long high) {
  // Nothing but the sign and digits is accepted, so "", "+", " 5" and "5x" all give nullopt. Every
  // caller passes a low of 1 or more, so a number with a minus sign is read and then refused by
  // the range test.
  std::size_t at = 0;
  const bool negative = !text.empty() && text[0] == '-';
  if (!text.empty() && (text[0] == '+' || text[0] == '-')) ++at;
  if (at == text.size()) return std::nullopt;
  long value = 0;
  for (; at < text.size(); ++at) {
    if (!is_digit(text[at])) return std::nullopt;
    value = value * 10 + (text[at] - '0');
    // With high = 32767, "99999" reaches 99999 at its fifth digit and is held at 32768; any
    // further digit gives 327680 and something, and is held again. The loop still runs to the end
    // so that a later non-digit is noticed. It needs (high + 1) * 10 + 9 to fit in a long.
    if (value > high + 1) value = high + 1;  // already out of range; no overflow
  }
  if (negative) value = -value;
  if (value < low || value > high) return std::nullopt;
  return value;
}

// The longest title and link a sheet takes.
constexpr std::size_t kLongestTitle = 120;
// Counted in bytes, unlike the title's limit, which counts characters; for the ASCII that link_ok
// demands the two are equal.
constexpr std::size_t kLongestLink = 400;

// Whole UTF-8 characters, none of them a control character.
bool sheet_text_ok(const std::string& text, std::size_t longest) {
  // Counts characters and not bytes, so "raíces" counts as 6 although it takes 7 bytes. An empty
  // text leaves the count at 0 and is refused by the last line.
  std::size_t characters = 0;
  for (std::size_t at = 0; at < text.size(); ++characters) {
    char32_t character;
    const int length = platform::decode_utf8(text.data() + at, text.size() - at, &character);
    // A length of 0 means that no character could be decoded; stopping here also matters because
    // the loop would otherwise never advance.
    if (length == 0) return false;
    if (character < 0x20 || (character >= 0x7F && character < 0xA0)) return false;  // C0, DEL and C1 controls
    at += length;
  }
  return characters > 0 && characters <= longest;
}

// A page's address, to which the exercise's part (#coeficientes=…) is
// added: printable ASCII without blanks or its own #.
bool link_ok(const std::string& link) {
  if (link.empty() || link.size() > kLongestLink) return false;
  for (const char c : link) {
    // Bytes of 0x80 and above are refused whether char is signed or not: as negative values they
    // fall below the blank, as positive ones they lie above '~'.
    if (c <= ' ' || c > '~' || c == '#') return false;
  }
  return true;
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
  // What the worksheet holds and how its numbers are written.
  generate,
  seed,
  degree,
  nice,
  versions,
  decimal_comma,
  // The sheet's own options.
  sheet_marks,
  grid,
  axes,
  patterns,
  link,
  title,
  per_page,
};

// takes_value decides how the parser treats the word after the option: with true it is consumed as
// the value, with false it is read as the next option.
struct Option {
  OptionId id;
  const char* name;
  bool takes_value;
};

// The order must be that of OptionId, because name_of and Given use the id as an index without
// searching. A new option therefore goes at the same place in both lists, and the assertion below
// stops the build if the rows are out of step.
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
    {OptionId::generate, "--generate", true},
    {OptionId::seed, "--seed", true},
    {OptionId::degree, "--degree", true},
    {OptionId::nice, "--nice", true},
    {OptionId::versions, "--versions", true},
    {OptionId::decimal_comma, "--decimal-comma", false},
    {OptionId::sheet_marks, "--sheet-marks", true},
    {OptionId::grid, "--grid", false},
    {OptionId::axes, "--axes", false},
    {OptionId::patterns, "--patterns", false},
    {OptionId::link, "--link", true},
    {OptionId::title, "--title", true},
    {OptionId::per_page, "--per-page", true},
};
// Also the size of the arrays in Given, so an id without a row of its own would index past their
// end.
constexpr int kOptionCount = sizeof kOptions / sizeof kOptions[0];

static_assert(platform::rows_in_id_order(kOptions, &Option::id), "an option's row stands at its id");

const Option* option_named(std::string_view name) {
  // -h has no row of its own; it becomes --help here, so giving both counts as giving --help
  // twice.
  if (name == "-h") name = "--help";
  for (const Option& option : kOptions) {
    if (name == option.name) return &option;
  }
  return nullptr;
}

std::string name_of(OptionId id) { return kOptions[static_cast<int>(id)].name; }

// The options whose value is a file's name.
bool names_a_file(OptionId id) {
  return id == OptionId::picture || id == OptionId::handout || id == OptionId::exercises;
}

// A word of an option's value and what it stands for.
template <typename Value>
struct Named {
  const char* name;
  Value value;
};

// The match is exact, case and accents included, so each accepted spelling needs its own entry:
// "a4" and "A4" are two rows with the same value. The array's size is deduced, and a table can
// grow without touching the calls.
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
  // Empty both when the option was not given and when it was given an empty value; has() tells the
  // two apart. For --coefficients, the one option that may repeat, this holds the last list only.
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
    // Reached when the blanks run to the end of the text, so trailing blanks add no empty word,
    // and an empty or all-blank text gives an empty list.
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

// A value given, as a message quotes it.

bool fail(std::string* error, std::string message) {
  *error = std::move(message);
  // The constant false lets a caller report and leave in one statement, return fail(...).
  return false;
}

// The options of what a worksheet holds (--generate and its choices,
// --versions) and of how numbers are written.
bool check_contents_belonging(const Given& given, std::string* error) {
  using enum OptionId;
  // --handout is not refused here: together with --generate it makes a sheet of the generated
  // exercises. --view and --scale are allowed as well, because they apply to every exercise
  // generated.
  if (given.has(generate)) {
    if (given.has(picture) || given.has(points)) return fail(error, "--generate va con --handout o sola");
    if (given.has(coefficients))
      return fail(error, "--generate no va con --coefficients: los ejercicios los hace --generate");
    if (given.has(exercises)) return fail(error, "--generate y --exercises no van juntas");
  }
  for (const OptionId option : {degree, nice}) {
    if (given.has(option) && !given.has(generate)) return fail(error, name_of(option) + " solo va con --generate");
  }
  if (given.has(versions) && !given.has(handout) && !given.has(generate)) {
    return fail(error, "--versions solo va con --handout o --generate");
  }
  // The seed has two uses, drawing the exercises and drawing the orders of the versions, so either
  // option justifies it. That is why it is not in the loop above with --degree and --nice.
  if (given.has(seed) && !given.has(generate) && !given.has(versions)) {
    return fail(error, "--seed solo va con --generate o --versions");
  }
  if (given.has(decimal_comma) && !given.has(points) && !given.has(picture) && !given.has(handout) &&
      !given.has(generate)) {
    return fail(error, "--decimal-comma solo va con --points, --picture, --handout o --generate");
  }
  return true;
}

// Options that only mean something with --picture, --points or --handout.
bool check_belonging(const Given& given, std::string* error) {
  using enum OptionId;
  // Where an option has a better explanation for a sheet, the --handout case is tested first;
  // otherwise the general message would hide it.
  for (const OptionId option : {print, zoom}) {
    if (given.has(option) && !given.has(picture)) {
      if (given.has(handout)) return fail(error, name_of(option) + " no va con --handout: la hoja ya es para imprimir");
      return fail(error, name_of(option) + " solo va con --picture");
    }
  }
  for (const OptionId option : {view, scale}) {
    if (given.has(option) && !given.has(picture) && !given.has(handout) && !given.has(generate)) {
      return fail(error, name_of(option) + " solo va con --picture, --handout o --generate");
    }
  }
  if (given.has(marks) && !given.has(picture) && !given.has(handout)) {
    return fail(error, "--marks solo va con --picture o --handout");
  }
  for (const OptionId option : {exercises, no_answers, paper}) {
    if (given.has(option) && !given.has(handout)) return fail(error, name_of(option) + " solo va con --handout");
  }
  if (given.has(csv) && !given.has(points)) return fail(error, "--csv solo va con --points");
  for (const OptionId option : {sheet_marks, link, title, per_page}) {
    if (given.has(option) && !given.has(handout)) return fail(error, name_of(option) + " solo va con --handout");
  }
  if (given.has(grid) && !given.has(picture) && !given.has(handout)) {
    return fail(error, "--grid solo va con --picture o --handout");
  }
  if (given.has(axes) && !given.has(picture)) {
    if (given.has(handout)) return fail(error, "--axes no va con --handout: la hoja ya numera sus ejes");
    return fail(error, "--axes solo va con --picture");
  }
  // Tied to --print and not to --picture directly. An accepted --print already implies --picture,
  // because the loop at the top has refused it otherwise.
  if (given.has(patterns) && !given.has(print)) {
    if (given.has(handout)) return fail(error, "--patterns no va con --handout: la hoja ya usa trazos");
    return fail(error, "--patterns solo va con --picture y --print");
  }
  if (given.has(coefficients) && !given.has(picture) && !given.has(points) && !given.has(handout)) {
    return fail(error, "--coefficients solo va con --picture, --points o --handout");
  }
  // Adds the three flags as 0 or 1. --generate is left out of the sum because it may go with
  // --handout; its clashes with the other two are refused in check_contents_belonging.
  const int commands = given.has(picture) + given.has(points) + given.has(handout);
  if (commands > 1) return fail(error, "--picture, --points y --handout no van juntas: una por vez");
  // Only a sheet holds several exercises. Past this check, --picture and --points can take
  // given.of(coefficients) as the one list there is.
  if (given.coefficient_lists.size() > 1 && !given.has(handout)) return fail(error, "--coefficients se dio dos veces");
  return check_contents_belonging(given, error);
}

bool read_marks(const Given& given, CommandLine* line, std::string* error) {
  // Without the option, line->marks keeps the default that CommandLine{} gave it.
  if (!given.has(OptionId::marks)) return true;
  static constexpr Named<Marks> kNames[] = {
      {"exactas", Marks::exact}, {"exact", Marks::exact}, {"programa", Marks::program}, {"program", Marks::program},
      {"ninguna", Marks::none},  {"none", Marks::none},   {"en-blanco", Marks::blank},  {"blank", Marks::blank}};
  const std::string& word = given.of(OptionId::marks);
  const std::optional<Marks> marks = named(word, kNames);
  if (!marks) {
    return fail(error, "--marks debe ser exactas, programa, ninguna o en-blanco (exact, program, none o blank), no " +
                           platform::quoted_value(word));
  }
  line->marks = *marks;
  return true;
}

// The sheet's own options: what a worksheet looks like.
bool read_sheet_options(const Given& given, CommandLine* line, std::string* error) {
  using enum OptionId;
  // --grid brings the axes with it, so code that looks at line->axes covers both options;
  // read_picture uses this to refuse either one with a single test.
  line->axes = given.has(axes) || given.has(grid);
  line->grid = given.has(grid);
  line->patterns = given.has(patterns);
  if (given.has(sheet_marks)) {
    if (given.has(marks)) return fail(error, "--marks y --sheet-marks no van juntas: una de las dos");
    static constexpr Named<Marks> kNames[] = {{"ninguna", Marks::none},     {"none", Marks::none},
                                              {"en-blanco", Marks::blank},  {"blank", Marks::blank},
                                              {"programa", Marks::program}, {"program", Marks::program}};
    const std::string& word = given.of(sheet_marks);
    const std::optional<Marks> named_marks = named(word, kNames);
    if (!named_marks) {
      return fail(error, "--sheet-marks debe ser ninguna, en-blanco o programa (none, blank o program), no " +
                             platform::quoted_value(word));
    }
    line->sheet_marks = *named_marks;
  } else if (given.has(marks)) {
    // --marks serves for the sheet too when --sheet-marks is absent, so read_marks must have run
    // before this function. This is also the one way for sheet_marks to become exact, a word that
    // --sheet-marks itself does not take.
    line->sheet_marks = line->marks;
  }
  if (given.has(per_page)) {
    const std::optional<long> count = whole_number(given.of(per_page), 1, 4);
    // 3 lies inside the range that whole_number checks and has to be excluded separately. count is
    // tested first, since it may be empty.
    if (!count || *count == 3)
      return fail(error, "--per-page debe ser 1, 2 o 4, no " + platform::quoted_value(given.of(per_page)));
    line->per_page = static_cast<int>(*count);
  }
  if (given.has(title)) {
    line->title = given.of(title);
    if (!sheet_text_ok(line->title, kLongestTitle)) {
      return fail(
          error, "--title lleva un texto de 1 a " + std::to_string(kLongestTitle) + " caracteres, sin saltos de línea");
    }
  }
  if (given.has(link)) {
    line->link = given.of(link);
    if (!link_ok(line->link)) {
      return fail(error, "--link lleva la dirección de la página (de 1 a " + std::to_string(kLongestLink) +
                             " caracteres, sin espacios ni #), no " + platform::quoted_value(line->link));
    }
  }
  return true;
}

// --scale, when given, into *scale; *automatic for --scale auto, whose
// scale depends on each polynomial.
bool read_scale(const Given& given, std::int16_t* scale, bool* automatic, std::string* error) {
  *automatic = false;
  if (!given.has(OptionId::scale)) return true;
  const std::string& text = given.of(OptionId::scale);
  if (text == "auto") {
    *automatic = true;
    return true;
  }
  const std::optional<std::int16_t> value = scale_value(text);
  if (!value)
    return fail(error, "--scale debe ser un número entero de 1 a 32767 o auto, no " + platform::quoted_value(text));
  *scale = *value;
  return true;
}

bool read_picture(const Given& given, CommandLine* line, std::string* error) {
  using enum OptionId;
  line->command = Command::picture;
  line->picture_path = given.of(picture);
  // An empty name is possible: --picture= counts as given, with nothing after the sign.
  if (line->picture_path.empty()) return fail(error, "--picture necesita el nombre del archivo PNG");
  if (!given.has(view)) return fail(error, "--picture necesita --view (" + view_word_list(false) + ")");
  const std::string& word = given.of(view);
  const std::optional<PictureView> named_view = view_named(word);
  if (!named_view)
    return fail(error, "--view debe ser " + view_word_list(false) + ", no " + platform::quoted_value(word));
  line->view = *named_view;
  // Decides the rest of the function: a view that plots no polynomial takes neither axes, marks,
  // coefficients nor a scale, while one that does must be given both coefficients and a scale.
  const bool plots = view_row(line->view).plots_polynomial;
  line->print = given.has(print);
  if (!read_marks(given, line, error) || !read_sheet_options(given, line, error)) return false;
  if (line->axes && !plots)
    return fail(error, "--axes y --grid no van con --view " + word + ": ese dibujo no tiene ejes");
  // Tests the value and not whether the option was given, so --marks programa is accepted with
  // such a view, while exactas, ninguna and en-blanco are refused.
  if (line->marks != Marks::program && !plots) {
    return fail(error, "--marks no va con --view " + word + ": ese dibujo no tiene marcas");
  }
  if (given.has(zoom)) {
    const std::optional<long> factor = whole_number(given.of(zoom), 1, 4);
    if (!factor)
      return fail(error, "--zoom debe ser un número entero de 1 a 4, no " + platform::quoted_value(given.of(zoom)));
    line->zoom = static_cast<int>(*factor);
  }
  if (!plots) {
    if (given.has(coefficients)) return fail(error, "--view " + word + " no usa --coefficients");
    if (given.has(scale)) return fail(error, "--view " + word + " no usa --scale");
    return true;
  }
  if (!given.has(coefficients)) return fail(error, "--view " + word + " necesita --coefficients");
  if (!given.has(scale)) return fail(error, "--view " + word + " necesita --scale");
  bool automatic = false;
  if (!read_scale(given, &line->scale, &automatic, error)) return false;
  if (!parse_coefficients(given.of(coefficients), &line->coefficients, error)) return false;
  // Has to come last: the scale is worked out from the view and the coefficients, and both are
  // known only now. Until here line->scale holds its default.
  if (automatic) line->scale = auto_scale(line->view, line->coefficients);
  return true;
}

// --view for the exercises of a sheet, when given.
bool read_sheet_view(const Given& given, PictureView* view, std::string* error) {
  // Leaves *view as the caller set it, so the default is that of the Exercise or ClassSetRequest
  // it belongs to.
  if (!given.has(OptionId::view)) return true;
  const std::string& word = given.of(OptionId::view);
  const std::optional<PictureView> named_view = view_named(word);
  if (!named_view)
    return fail(error, "--view debe ser " + view_word_list(true) + ", no " + platform::quoted_value(word));
  if (!view_row(*named_view).plots_polynomial)
    return fail(error, "una hoja no lleva --view " + platform::shown_value(word));
  *view = *named_view;
  return true;
}

// A whole number from low to high, for an option's value.
bool read_count(const Given& given, OptionId id, int low, int high, int* count, std::string* error) {
  // For options known to be present: an absent one would read as an empty text and fail as if it
  // were a bad number. Callers with an optional count test has() first.
  const std::optional<long> value = whole_number(given.of(id), low, high);
  if (!value) {
    return fail(error, name_of(id) + " debe ser un número entero de " + std::to_string(low) + " a " +
                           std::to_string(high) + ", no " + platform::quoted_value(given.of(id)));
  }
  *count = static_cast<int>(*value);
  return true;
}

// --seed: any whole number that 64 bits hold; 1 when not given.
bool read_seed(const Given& given, std::uint64_t* seed, std::string* error) {
  *seed = 1;
  if (!given.has(OptionId::seed)) return true;
  const std::string& text = given.of(OptionId::seed);
  std::uint64_t value = 0;
  // 20 is the number of digits of UINT64_MAX, 18446744073709551615. Leading zeros count towards
  // it, and a sign is not accepted, unlike in whole_number.
  bool whole = !text.empty() && text.size() <= 20;
  for (const char c : text) {
    const std::uint64_t digit = static_cast<std::uint64_t>(c - '0');
    // The comparison is made before multiplying, so value * 10 + digit cannot wrap. With value =
    // 1844674407370955161, a digit of 5 gives a limit of 1844674407370955161 and passes; a digit
    // of 6 lowers the limit to 1844674407370955160 and fails. Once whole is false it stays false,
    // and for a character that is not a digit is_digit has already settled it.
    whole = whole && is_digit(c) && value <= (UINT64_MAX - digit) / 10;
    if (whole) value = value * 10 + digit;
  }
  if (!whole) {
    return fail(error, "--seed debe ser un número entero de 0 a " + std::to_string(UINT64_MAX) + ", no " +
                           platform::quoted_value(text));
  }
  *seed = value;
  return true;
}

// --versions with the teacher's own exercises: the same in other orders.
bool read_versions_of_own(const Given& given, CommandLine* line, std::string* error) {
  // Without --versions, line->versions stays empty and the sheet is just line->exercises. That
  // list must be complete before this call, as the orders are made from it.
  if (!given.has(OptionId::versions)) return true;
  int versions = 0;
  std::uint64_t seed = 1;
  if (!read_count(given, OptionId::versions, 1, kMostVersions, &versions, error)) return false;
  if (!read_seed(given, &seed, error)) return false;
  line->versions = versions_in_other_orders(line->exercises, versions, seed);
  return true;
}

// --generate and its choices: the exercises (and versions) of a class set.
bool read_class_set(const Given& given, CommandLine* line, std::string* error) {
  using enum OptionId;
  ClassSetRequest request;
  if (!read_count(given, generate, 1, kMostExercises, &request.count, error)) return false;
  if (!read_seed(given, &request.seed, error)) return false;
  if (given.has(versions) && !read_count(given, versions, 1, kMostVersions, &request.versions, error)) return false;
  if (given.has(degree)) {
    const std::optional<long> value = whole_number(given.of(degree), 3, 5);
    if (!value) return fail(error, "--degree debe ser 3, 4 o 5, no " + platform::quoted_value(given.of(degree)));
    request.degree = static_cast<int>(*value);
  }
  if (given.has(nice)) {
    static constexpr Named<Nice> kNames[] = {{"raices", Nice::roots},      {"raíces", Nice::roots},
                                             {"roots", Nice::roots},       {"criticos", Nice::critical},
                                             {"críticos", Nice::critical}, {"critical", Nice::critical}};
    const std::optional<Nice> kind = named(given.of(nice), kNames);
    if (!kind) {
      return fail(error,
                  "--nice debe ser raices o criticos (roots o critical), no " + platform::quoted_value(given.of(nice)));
    }
    // Says that the kind was chosen. Without it the value in nice would be taken for a choice,
    // when each exercise should keep its own kind.
    request.nice_given = true;
    request.nice = *kind;
  }
  if (!read_sheet_view(given, &request.view, error)) return false;
  std::int16_t fixed_scale = 50;
  bool automatic = false;
  if (!read_scale(given, &fixed_scale, &automatic, error)) return false;
  // 0 can stand for auto because scale_value accepts nothing below 1, so no typed scale is
  // confused with it.
  request.scale = automatic ? 0 : fixed_scale;
  if (!generate_class_set(request, &line->versions, error)) return false;
  // There is at least one version, as request.versions is 1 unless read_count put another number
  // from 1 up in it. The first version doubles as the plain list of exercises.
  line->exercises = line->versions.front();
  // An empty list means that no versions were asked for. --versions 1 is not the same: its single
  // version stays in the list.
  if (!given.has(versions)) line->versions.clear();
  // The command that makes them again, with the seed always said.
  line->generated_by = "calculo --generate " + given.of(generate) + " --seed " + std::to_string(request.seed);
  // Adds the options that shape the exercises, and only those given, in their typed form. For
  // --nice raices --generate 5 the result is "calculo --generate 5 --seed 1 --nice raices". By now
  // each value has passed its reader. An option added later that changes the exercises belongs in
  // this list too, or the command would no longer make the same ones.
  for (const OptionId option : {degree, nice, versions, view, scale}) {
    if (given.has(option)) line->generated_by += " " + name_of(option) + " " + given.of(option);
  }
  return true;
}

bool read_handout(const Given& given, CommandLine* line, std::string* error) {
  using enum OptionId;
  line->command = Command::handout;
  line->handout_path = given.of(handout);
  if (line->handout_path.empty()) return fail(error, "--handout necesita el nombre del archivo PDF");
  line->answers = !given.has(no_answers);
  if (!read_marks(given, line, error) || !read_sheet_options(given, line, error)) return false;
  if (given.has(paper)) {
    static constexpr Named<Paper> kNames[] = {
        {"a4", Paper::a4}, {"A4", Paper::a4}, {"carta", Paper::letter}, {"letter", Paper::letter}};
    const std::optional<Paper> named_paper = named(given.of(paper), kNames);
    if (!named_paper) {
      return fail(error, "--paper debe ser a4 o carta (letter), no " + platform::quoted_value(given.of(paper)));
    }
    line->paper = *named_paper;
  }
  // Comes before the other two sources of exercises; check_contents_belonging has already refused
  // --generate with --exercises or --coefficients, so nothing given is ignored here.
  if (given.has(generate)) return read_class_set(given, line, error);
  if (given.has(exercises)) {
    if (given.has(coefficients)) return fail(error, "--exercises y --coefficients no van juntas");
    if (given.has(view) || given.has(scale)) {
      return fail(error, "con --exercises, la vista y la escala van en cada línea del archivo");
    }
    if (given.of(exercises).empty()) return fail(error, "--exercises necesita el nombre del archivo (o -)");
    line->exercises_path = given.of(exercises);
    if (!read_exercises_file(given.of(exercises), &line->exercises, error)) return false;
    return read_versions_of_own(given, line, error);
  }
  if (given.coefficient_lists.empty())
    return fail(error, "--handout necesita --coefficients, --exercises o --generate");
  // Counted before parsing, so too many lists are reported as such even when one of them also
  // holds a bad number.
  if (static_cast<int>(given.coefficient_lists.size()) > kMostExercises) {
    return fail(error, "--handout lleva a lo sumo " + std::to_string(kMostExercises) + " ejercicios");
  }
  // The view and scale are read once and copied into each exercise. With --scale auto the copied
  // scale is just a placeholder, replaced in the loop by one worked out from that exercise's own
  // coefficients, so two exercises on a sheet may differ in scale.
  Exercise common;
  if (!read_sheet_view(given, &common.view, error)) return false;
  bool automatic = false;
  if (!read_scale(given, &common.scale, &automatic, error)) return false;
  for (const std::string& list : given.coefficient_lists) {
    Exercise exercise = common;
    if (!parse_coefficients(list, &exercise.coefficients, error, &exercise.texts)) return false;
    if (automatic) exercise.scale = auto_scale(exercise.view, exercise.coefficients);
    line->exercises.push_back(exercise);
  }
  return read_versions_of_own(given, line, error);
}

// --generate without --handout: the exercises as lines of an exercises file.
bool read_generate(const Given& given, CommandLine* line, std::string* error) {
  // The command is what sets this apart from read_handout, which calls read_class_set with
  // Command::handout already in place.
  line->command = Command::generate;
  return read_class_set(given, line, error);
}

bool read_points(const Given& given, CommandLine* line, std::string* error) {
  line->command = Command::points;
  line->csv = given.has(OptionId::csv);
  if (!given.has(OptionId::coefficients)) return fail(error, "--points necesita --coefficients");
  return parse_coefficients(given.of(OptionId::coefficients), &line->coefficients, error);
}

}  // namespace

// Fills the arrays word by word, with count serving both as the number read so far and as the
// index of the next one. On failure the entries before the bad word have already been overwritten,
// so the caller must not use them. texts may be null; otherwise it receives each number as typed,
// so "1,5" keeps its comma.
bool parse_coefficients(const std::string& text, std::array<float, 6>* coefficients, std::string* error,
                        std::array<std::string, 6>* texts) {
  constexpr char kNames[6] = {'a', 'b', 'c', 'd', 'e', 'f'};
  int count = 0;
  for (const std::string& typed : words_of(text)) {
    // Must come before read_coefficient, which would otherwise write a seventh number past the end
    // of the array.
    if (count == 6) return fail(error, "--coefficients lleva seis números (a b c d e f), no más");
    // count also picks the factor for the derivative, so the same word can pass in one place and
    // fail in another: 1e38 as a is out of range, since 5 × 1e38 exceeds the largest float, about
    // 3.4e38, but as d it gives 2e38 and is accepted.
    switch (read_coefficient(typed, count, &(*coefficients)[count])) {
      case CoefficientWord::number: break;
      case CoefficientWord::not_a_number:
        return fail(error, "--coefficients: " + platform::quoted_value(typed) + " no es un número");
      case CoefficientWord::out_of_range:
        return fail(error, std::string("--coefficients: ") + kNames[count] + " = " + platform::shown_value(typed) +
                               " está fuera del rango");
    }
    if (texts) (*texts)[count] = typed;
    ++count;
  }
  if (count < 6) {
    return fail(error,
                "--coefficients lleva seis números (a b c d e f) entre comillas, se dieron " + std::to_string(count));
  }
  return true;
}

// Starts from a fresh CommandLine, so nothing remains from an earlier call. argv[0], the program's
// name, is skipped. The loop only collects; no value is converted until all the arguments have
// been seen, which is why the options can come in any order.
bool parse_command_line(int argc, const char* const* argv, CommandLine* line, std::string* error) {
  *line = CommandLine{};
  Given given;
  for (int at = 1; at < argc; ++at) {
    const std::string_view argument = argv[at];
    // Only the first = separates: --title=a=b gives the value "a=b". Without one, equals is npos,
    // and the substr below takes the whole argument as the name.
    const std::size_t equals = argument.find('=');
    const std::string_view name = argument.substr(0, equals);
    const Option* option = argument.starts_with("-") ? option_named(name) : nullptr;
    if (!option) {
      if (!argument.starts_with("-")) return fail(error, "argumento inesperado: " + platform::quoted_value(argument));
      return fail(error, "opción desconocida: " + platform::shown_value(name) + " (calculo --help las muestra)");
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
      // In this form the name is taken as it stands, so --picture=-x.png needs no -- before it.
      given.value[index] = argument.substr(equals + 1);
    } else if (at + 1 < argc) {
      given.value[index] = argv[++at];
      // An option word where a file name belongs is a slip (--picture --print
      // would write a picture named --print): such a name comes after --.
      const std::string& value = given.value[index];
      // value is a reference to the stored text. With --picture -- -x.png it is "--" here, and the
      // branch takes one more argument in its place. A -- with nothing after it falls to the next
      // branch and is refused. Other options skip both tests, since a list of coefficients may
      // well begin with a minus sign.
      if (names_a_file(option->id) && value == "--" && at + 1 < argc) {
        given.value[index] = argv[++at];
      } else if (names_a_file(option->id) && value.starts_with("-") && value != "-") {
        return fail(error, std::string(option->name) + " necesita el nombre de un archivo, no la opción " +
                               platform::shown_value(value) + " (un nombre que empieza con - va después de --: " +
                               option->name + " -- " + platform::shown_value(value) + ")");
      }
    } else {
      return fail(error, std::string(option->name) + " necesita un valor");
    }
    // Done once the value is final, so the lists keep the order in which they were typed, which
    // becomes the order of the exercises on the sheet.
    if (repeatable) given.coefficient_lists.push_back(given.value[index]);
  }
  // Comes before the belonging checks, so --help --csv still shows the help. An unknown or
  // repeated option has already failed in the loop, though, and with both --help and --version the
  // help wins.
  if (given.has(OptionId::help)) {
    line->command = Command::help;
    return true;
  }
  if (given.has(OptionId::version)) {
    line->command = Command::version;
    return true;
  }
  if (!check_belonging(given, error)) return false;
  line->decimal_comma = given.has(OptionId::decimal_comma);
  // At most one of the first three can be present after check_belonging. --handout must be tested
  // before --generate, because the two together mean a sheet, and read_handout takes care of the
  // generating.
  if (given.has(OptionId::picture)) return read_picture(given, line, error);
  if (given.has(OptionId::points)) return read_points(given, line, error);
  if (given.has(OptionId::handout)) return read_handout(given, line, error);
  if (given.has(OptionId::generate)) return read_generate(given, line, error);
  // Reached only when no option was given, since check_belonging refuses each of the others
  // without its command; line->command then keeps its default.
  return true;
}

}  // namespace calculo
