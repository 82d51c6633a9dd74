#include "app/commands/handout_command.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <utility>
#include <vector>

#include "app/commands/answer_key.h"
#include "app/commands/exact_search.h"
#include "app/commands/line_patterns.h"
#include "app/commands/numbered_axes.h"
#include "app/commands/point_rows.h"
#include "app/commands/print_palette.h"
#include "app/commands/view_picture.h"
#include "app/commands/view_table.h"
#include "platform/pc/exit_status.h"
#include "platform/pc/model.h"
#include "platform/pc/settings.h"
#include "platform/pc/utf8.h"
#include "platform/pdf/handout_document.h"
#include "platform/shared/error_reason.h"
#include "platform/shared/module_file.h"
#include "platform/shared/output_file.h"
#include "platform/shared/staged_file.h"

namespace calculo {

namespace {

// The PDF writer links cairo, so it lives in a module of its own, loaded
// only here: no other run maps cairo. The package only recommends these.
constexpr platform::ModuleLibrary kPdfLibraries[] = {
    {"libcairo", "libcairo2"}, {"libfontconfig", "libfontconfig1"}, {"libqrencode", "libqrencode4"}};
constexpr platform::ModuleNeeds kPdfModule = {"pdf",
                                              platform::kHandoutModuleEntry,
                                              "escribir la hoja en PDF",
                                              "PDF",
                                              "el módulo de PDF",
                                              "el módulo de PDF de calculo",
                                              kPdfLibraries};

// What the document points into: the texts of each exercise.
struct ExerciseTexts {
  std::string heading, formula, caption, answer, link;
  std::vector<std::string> key;
  std::vector<platform::HandoutKeyLine> key_lines;
};

// The number of characters a UTF-8 text shows.
std::size_t shown_length(const std::string& text) {
  return static_cast<std::size_t>(platform::utf8_character_count(text));
}

std::string padded(const std::string& text, std::size_t width) {
  const std::size_t length = shown_length(text);
  return text + std::string(length < width ? width - length : 1, ' ');
}

// The key's lines above its table: the derivatives and the intervals.
std::vector<std::string> key_lines_of(const AnswerKey& key) {
  std::vector<std::string> lines = {key.first_derivative, key.second_derivative};
  if (!key.failure.empty()) {
    lines.push_back(key.failure);
    return lines;
  }
  for (const std::string* sentence : {&key.rising, &key.falling, &key.concave_up, &key.concave_down}) {
    if (!sentence->empty()) lines.push_back("f " + *sentence);
  }
  return lines;
}

// The table of points with their exact forms, in columns.
std::string key_table(const AnswerKey& key) {
  if (!key.failure.empty()) return "";
  std::string table;
  for (const KeyGroup* group : {&key.zeros, &key.critical, &key.inflections}) {
    table += group->title + "\n";
    std::size_t x_width = 1, y_width = 4;
    for (const KeyPoint& point : group->points) {
      x_width = std::max(x_width, shown_length(point.x.shown()));
      y_width = std::max(y_width, shown_length(point.y.shown()));
    }
    if (!group->points.empty()) table += "  " + padded("x", x_width + 2) + padded("f(x)", y_width + 2) + "\n";
    for (const KeyPoint& point : group->points) {
      table += "  " + padded(point.x.shown(), x_width + 2) + padded(point.y.shown(), y_width + 2) + point.kind + "\n";
    }
    for (const std::string& remark : group->remarks) table += "  " + remark + "\n";
    table += "\n";
  }
  return table;
}

// The shortest decimal that reads back as the coefficient.
std::string coefficient_text(float value) {
  char text[32];
  for (int digits = 1; digits <= 9; ++digits) {
    std::snprintf(text, sizeof text, "%.*g", digits, static_cast<double>(value));
    if (std::strtof(text, nullptr) == value) break;
  }
  return text;
}

// The page's address that opens the exercise: its coefficients, its view
// and its scale after the #.
std::string exercise_link(const std::string& page, const Exercise& exercise) {
  std::string link = page + "#coeficientes=";
  // The numbers as the teacher wrote them; with a decimal comma among
  // them, separated by ";" as the page reads them.
  std::array<std::string, 6> numbers;
  bool comma = false;
  for (std::size_t at = 0; at < numbers.size(); ++at) {
    numbers[at] = exercise.texts[at].empty() ? coefficient_text(exercise.coefficients[at]) : exercise.texts[at];
    comma = comma || numbers[at].find(',') != std::string::npos;
  }
  for (std::size_t at = 0; at < numbers.size(); ++at) link += (at > 0 ? (comma ? ";" : ",") : "") + numbers[at];
  return link + "&vista=" + view_row(exercise.view).words[0] + "&escala=" + std::to_string(exercise.scale);
}

// What the module's requests for pictures are answered from.
struct PictureSource {
  const CommandLine& line;
  const std::vector<std::vector<Exercise>>* sets;
  std::vector<std::uint8_t> picture;
  // Each exercise's curves, from its students' picture to its key's, by
  // version.
  std::vector<std::vector<DrawnCurves>> curves;
};

// An exercise's picture in the colours and line patterns of a copy-proof
// print: the students' with the marks asked for, the key's with the exact
// ones.
bool draw_picture(void* context, int version, int exercise, bool key, platform::HandoutPicture* picture) {
  auto* source = static_cast<PictureSource*>(context);
  const Exercise& drawn = (*source->sets)[static_cast<std::size_t>(version)][static_cast<std::size_t>(exercise)];
  int height = 0;
  DrawnCurves& curves = source->curves[static_cast<std::size_t>(version)][static_cast<std::size_t>(exercise)];
  const std::uint8_t* indices =
      draw_view_picture(drawn.view, drawn.coefficients, drawn.scale, true, &height,
                        key ? Marks::exact : source->line.sheet_marks, nullptr, &curves, source->line.decimal_comma);
  if (key) DrawnCurves().pixels.swap(curves.pixels);  // no picture of it follows
  if (!indices) return false;
  source->picture.assign(indices, indices + static_cast<std::size_t>(platform::kScreenWidth) * height);
  apply_line_patterns(drawn.view, source->picture.data(), height, last_picture_glyphs());
  *picture = {source->picture.data(), platform::kScreenWidth, height, kCopierPalette};
  return true;
}

// The PDF's creation date: the moment SOURCE_DATE_EPOCH gives, as
// reproducible builds set it, or else always the same (1970-01-01), so
// that the same exercises give the same bytes whenever they are made.
std::string creation_date() {
  constexpr long kLastSecondOf9999 = 253402300799;
  const std::time_t seconds = platform::setting_number("SOURCE_DATE_EPOCH", 0, kLastSecondOf9999,
                                                       "la fecha de la hoja, en segundos desde 1970");
  std::tm utc{};
  gmtime_r(&seconds, &utc);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
  return text;
}

}  // namespace

int make_handout(const CommandLine& line) {
  // The teacher's list is never what the worksheet replaces.
  if (!line.exercises_path.empty()) platform::keep_from_replacing(line.exercises_path, "el archivo de los ejercicios");
  std::string error;
  if (!platform::output_usable(line.handout_path, "un PDF", &error)) {
    platform::complain("--handout %s", error.c_str());
    return platform::kExitBadInput;
  }
  const std::string date = creation_date();
  const auto write = reinterpret_cast<platform::WriteHandout>(platform::load_module(kPdfModule));
  if (!write) return platform::kExitBadInput;
  NumberStyle style;
  style.decimal_comma = line.decimal_comma;
  // Every version's exercises: the sheet's own when it has one version.
  const std::vector<std::vector<Exercise>> sets =
      line.versions.empty() ? std::vector<std::vector<Exercise>>{line.exercises} : line.versions;
  // The texts first, then what points into them (they move no more).
  std::vector<std::vector<ExerciseTexts>> texts(sets.size());
  std::vector<std::string> labels(sets.size());
  for (std::size_t version = 0; version < sets.size(); ++version) {
    if (sets.size() > 1) labels[version] = "Versión " + std::to_string(version + 1);
    for (std::size_t at = 0; at < sets[version].size(); ++at) {
      const Exercise& exercise = sets[version][at];
      ExerciseTexts& text = texts[version].emplace_back();
      text.heading = "Ejercicio " + std::to_string(at + 1);
      text.formula = formula_text(exercise.coefficients, "−");
      text.caption = std::string(view_row(exercise.view).caption) + ", escala " + std::to_string(exercise.scale) +
                     " (píxeles por unidad).";
      if (!line.link.empty()) text.link = exercise_link(line.link, exercise);
    }
  }
  if (line.answers) {
    // Every exercise of every version, in order.
    std::vector<std::pair<const Exercise*, ExerciseTexts*>> keyed;
    std::vector<std::array<ExactDecimal, 6>> polynomials;
    for (std::size_t version = 0; version < sets.size(); ++version) {
      for (std::size_t at = 0; at < sets[version].size(); ++at) {
        keyed.emplace_back(&sets[version][at], &texts[version][at]);
        polynomials.push_back(exact_coefficients(sets[version][at]));
      }
    }
    const bool searched = search_exact_roots(polynomials, [&](std::size_t at, const exact::Roots* roots) {
      const AnswerKey key = answer_key(*keyed[at].first, style, roots);
      keyed[at].second->key = key_lines_of(key);
      keyed[at].second->answer = key_table(key);
    });
    if (!searched) return platform::kExitBadInput;
  }
  std::vector<std::vector<platform::HandoutExercise>> exercises(sets.size());
  std::vector<platform::HandoutVersion> versions;
  for (std::size_t version = 0; version < sets.size(); ++version) {
    for (std::size_t at = 0; at < sets[version].size(); ++at) {
      ExerciseTexts& text = texts[version][at];
      const Exercise& exercise = sets[version][at];
      for (const std::string& key_line : text.key) text.key_lines.push_back({key_line.c_str()});
      exercises[version].push_back({text.heading.c_str(), text.formula.c_str(), text.caption.c_str(),
                                    view_row(exercise.view).task, axes_of(exercise.view, exercise.scale),
                                    text.link.empty() ? nullptr : text.link.c_str(), text.key_lines.data(),
                                    static_cast<int>(text.key_lines.size()), text.answer.c_str()});
    }
    versions.push_back({labels[version].empty() ? nullptr : labels[version].c_str(), exercises[version].data(),
                        static_cast<int>(exercises[version].size())});
  }
  PictureSource source{line, &sets, {}, {}};
  for (const std::vector<Exercise>& set : sets) source.curves.emplace_back(set.size());
  const bool a4 = line.paper == Paper::a4;
  const platform::HandoutDocument document{a4 ? 595.276 : 612.0,
                                           a4 ? 841.890 : 792.0,
                                           line.title.empty() ? "Hoja de trabajo de cálculo" : line.title.c_str(),
                                           line.title.empty() ? nullptr : line.title.c_str(),
                                           versions.data(),
                                           static_cast<int>(versions.size()),
                                           line.per_page,
                                           line.grid,
                                           line.answers ? "Respuestas" : nullptr,
                                           draw_picture,
                                           &source,
                                           date.c_str()};
  // A picture that could not be drawn has been told of already.
  bool picture_failed = false;
  const bool written = platform::write_output(
      line.handout_path,
      [&](std::FILE* out, std::string* reason) {
        char text[200] = "";
        int write_errno = 0;
        if (write(&document, out, &write_errno, text, sizeof text)) return true;
        picture_failed = write_errno == 0 && text[0] == '\0';
        *reason = write_errno != 0 ? platform::error_reason(write_errno) : std::string(text);
        return false;
      },
      &error);
  if (picture_failed) return platform::kExitFailed;
  if (!written) {
    platform::complain("no se pudo escribir %s", error.c_str());
    return platform::kExitBadInput;
  }
  return platform::kExitSuccess;
}

}  // namespace calculo
