#include "app/commands/handout_command.h"

#include <cstdio>
#include <string>
#include <vector>

#include "app/commands/answer_key.h"
#include "app/commands/exact_module.h"
#include "app/commands/picture_command.h"
#include "app/commands/point_rows.h"
#include "app/commands/points_command.h"
#include "app/commands/polynomial_points.h"
#include "app/commands/print_palette.h"
#include "app/commands/view_table.h"
#include "platform/pc/exit_status.h"
#include "platform/pc/model.h"
#include "platform/pdf/handout_document.h"
#include "platform/shared/error_reason.h"
#include "platform/shared/module_file.h"
#include "platform/shared/output_file.h"

namespace calculo {

namespace {

// The PDF writer links cairo, so it lives in a module of its own, loaded
// only here: no other run maps cairo.
constexpr platform::ModuleLibrary kPdfLibraries[] = {{"libcairo", "libcairo2"}};
constexpr platform::ModuleNeeds kPdfModule = {"pdf",
                                              platform::kHandoutModuleEntry,
                                              "escribir la hoja en PDF",
                                              "PDF",
                                              "el módulo de PDF",
                                              "el módulo de PDF de calculo",
                                              kPdfLibraries};

// What the document points into: the texts and pictures of each exercise.
struct ExerciseTexts {
  std::string heading, formula, caption, answer;
  std::vector<std::uint8_t> picture;
  int height = 0;
};

}  // namespace

int make_handout(const CommandLine& line) {
  const auto write = reinterpret_cast<platform::WriteHandout>(platform::load_module(kPdfModule));
  if (!write) return platform::kExitBadInput;
  if (line.answers && !load_exact_roots()) return platform::kExitBadInput;
  // Every version's exercises, one after the other.
  std::vector<Exercise> sheet;
  std::vector<std::string> headings;
  const std::vector<std::vector<Exercise>> versions =
      line.versions.empty() ? std::vector<std::vector<Exercise>>{line.exercises} : line.versions;
  for (std::size_t version = 0; version < versions.size(); ++version) {
    for (std::size_t at = 0; at < versions[version].size(); ++at) {
      sheet.push_back(versions[version][at]);
      headings.push_back((line.versions.empty() ? "" : "Versión " + std::to_string(version + 1) + ", ") + "Ejercicio " +
                         std::to_string(at + 1));
    }
  }
  NumberStyle style;
  style.decimal_comma = line.decimal_comma;
  std::vector<ExerciseTexts> texts(sheet.size());
  for (std::size_t at = 0; at < sheet.size(); ++at) {
    const Exercise& exercise = sheet[at];
    ExerciseTexts& text = texts[at];
    text.heading = headings[at];
    text.formula = formula_text(exercise.coefficients, "−");
    text.caption = std::string(view_row(exercise.view).caption) + ", escala " + std::to_string(exercise.scale) +
                   " (píxeles por unidad).";
    if (line.answers) text.answer = answer_key_text(answer_key(exercise, style));
    const std::uint8_t* picture = draw_view_picture(exercise.view, exercise.coefficients, exercise.scale, true,
                                                    &text.height, line.marks, nullptr, line.decimal_comma);
    if (!picture) return platform::kExitFailed;
    text.picture.assign(picture, picture + static_cast<std::size_t>(platform::kScreenWidth) * text.height);
  }
  std::vector<platform::HandoutExercise> exercises;
  for (std::size_t at = 0; at < texts.size(); ++at) {
    const ExerciseTexts& text = texts[at];
    exercises.push_back({text.heading.c_str(),
                         text.formula.c_str(),
                         text.caption.c_str(),
                         view_row(sheet[at].view).task,
                         {text.picture.data(), platform::kScreenWidth, text.height, kPrintPalette},
                         text.answer.c_str()});
  }
  const bool a4 = line.paper == Paper::a4;
  const platform::HandoutDocument document{a4 ? 595.276 : 612.0,
                                           a4 ? 841.890 : 792.0,
                                           "Hoja de trabajo de cálculo",
                                           exercises.data(),
                                           static_cast<int>(exercises.size()),
                                           line.answers ? "Respuestas" : nullptr};
  std::string error;
  const bool written = platform::write_output(
      line.handout_path,
      [&](std::FILE* out, std::string* reason) {
        char text[200] = "";
        int write_errno = 0;
        if (write(&document, out, &write_errno, text, sizeof text)) return true;
        *reason = write_errno != 0 ? platform::error_reason(write_errno) : std::string(text);
        return false;
      },
      &error);
  if (!written) {
    platform::complain("no se pudo escribir %s", error.c_str());
    return platform::kExitBadInput;
  }
  return platform::kExitSuccess;
}

}  // namespace calculo
