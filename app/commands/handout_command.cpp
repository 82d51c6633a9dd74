/*
 * Builds the whole worksheet in memory and only then writes it. The PDF module is loaded first, so
 * without a writer nothing is drawn. The first loop fills one ExerciseTexts per exercise with its
 * own strings and a copy of its picture; the second makes the writer's records, which only point
 * into those. That storage must stay alive and unchanged until the writer returns. The bytes go to
 * standard output or to a staged file, and both routes report failure through the same error text
 * at the end.
 */
#include "app/commands/handout_command.h"

#include <dlfcn.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "app/commands/picture_command.h"
#include "app/commands/point_rows.h"
#include "app/commands/points_command.h"
#include "app/commands/polynomial_points.h"
#include "app/commands/print_palette.h"
#include "platform/pc/exit_status.h"
#include "platform/pc/model.h"
#include "platform/pdf/handout_document.h"
#include "platform/shared/error_reason.h"
#include "platform/shared/module_file.h"
#include "platform/shared/staged_file.h"

namespace calculo {

namespace {

// The PDF writer links cairo, so it lives in a module of its own, loaded
// only here: no other run maps cairo.
platform::WriteHandout load_writer() {
  const std::string path = platform::module_file("pdf").string();
  // RTLD_NOW resolves every symbol here, so a library that cannot be satisfied fails now, where it
  // can be explained, and not at the first call. The handle is not closed, because the function
  // returned lives in the module.
  void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!module) {
    // dlerror clears its message once read, so it is taken once, before any other loader call. It
    // may be null, and the path then stands in for the reason.
    const char* failure = dlerror();
    const std::string reason = failure ? platform::loader_reason(failure) : path;
    std::error_code no_file;
    // Looked at only after loading failed, to choose the message. The error_code overload returns
    // false where the other would throw.
    if (!std::filesystem::exists(path, no_file)) {
      platform::complain("falta el módulo de PDF (%s): vuelva a instalar el paquete de Debian calculo", reason.c_str());
    } else if (failure && std::strstr(failure, "libcairo")) {
      // The loader's own text names the library it could not load, which tells a missing
      // dependency from a damaged module.
      platform::complain("para escribir la hoja en PDF hace falta instalar el paquete de Debian libcairo2 (%s)",
                         reason.c_str());
    } else {
      platform::complain("no se puede cargar el módulo de PDF: %s", reason.c_str());
    }
    // The reason has already been printed, so make_handout only turns null into an exit status.
    return nullptr;
  }
  const auto writer = reinterpret_cast<platform::WriteHandout>(dlsym(module, platform::kHandoutModuleEntry));
  if (!writer) platform::complain("%s no es el módulo de PDF de calculo", path.c_str());
  return writer;
}

const char* caption_of(PictureView view) {
  switch (view) {
    case PictureView::function: return "Gráfica de la función";
    case PictureView::derivative: return "Gráfica de la derivada";
    case PictureView::both: return "Gráfica de la función y de su derivada";
    case PictureView::information: break;
  }
  return "";
}

// The pointer goes into the document without a copy, so each result must be a string literal or
// otherwise outlive the write.
const char* task_of(PictureView view) {
  switch (view) {
    case PictureView::function:
      return "Halle los cortes de la función con el eje X, sus máximos y mínimos y sus puntos de inflexión. "
             "Compare lo que halló con las marcas del gráfico.";
    case PictureView::derivative:
      return "Escriba la derivada y halle dónde vale cero. ¿Dónde crece la función y dónde decrece? "
             "¿Cuáles de esos puntos son máximos o mínimos?";
    case PictureView::both:
      return "Con la derivada, decida dónde crece y dónde decrece la función. Halle sus máximos, mínimos y "
             "puntos de inflexión, y compárelos con las marcas del gráfico.";
    case PictureView::information: break;
  }
  return "";
}

// What the document points into: the texts and pictures of each exercise.
struct ExerciseTexts {
  std::string heading, formula, caption, answer;
  std::vector<std::uint8_t> picture;
  int height = 0;
};

}  // namespace

int make_handout(const CommandLine& line) {
  const platform::WriteHandout write = load_writer();
  if (!write) return platform::kExitBadInput;
  // Sized once and never grown: moving the elements could leave the document's pointers into their
  // strings dangling.
  std::vector<ExerciseTexts> texts(line.exercises.size());
  for (std::size_t at = 0; at < line.exercises.size(); ++at) {
    const Exercise& exercise = line.exercises[at];
    ExerciseTexts& text = texts[at];
    text.heading = "Ejercicio " + std::to_string(at + 1);
    text.formula = formula_text(exercise.coefficients, "−");
    text.caption = std::string(caption_of(exercise.view)) + ", escala " + std::to_string(exercise.scale) +
                   " (píxeles por unidad).";
    const PolynomialPoints points = polynomial_points(exercise.coefficients);
    // A polynomial whose roots were not found still gets its page, with a sentence in place of the
    // points; --points exits with a failure in the same case.
    text.answer = points.solved ? points_text(exercise.coefficients, points)
                                : text.formula + "\n\nEl cálculo de las raíces no convergió.\n";
    const std::uint8_t* picture =
        draw_view_picture(exercise.view, exercise.coefficients, exercise.scale, true, &text.height, line.marks);
    if (!picture) return platform::kExitFailed;
    // draw_view_picture returns a static buffer that the next exercise overwrites, so the pixels
    // are copied before the loop goes on.
    text.picture.assign(picture, picture + static_cast<std::size_t>(platform::kScreenWidth) * text.height);
  }
  std::vector<platform::HandoutExercise> exercises;
  for (std::size_t at = 0; at < texts.size(); ++at) {
    const ExerciseTexts& text = texts[at];
    exercises.push_back({text.heading.c_str(),
                         text.formula.c_str(),
                         text.caption.c_str(),
                         task_of(line.exercises[at].view),
                         {text.picture.data(), platform::kScreenWidth, text.height, kPrintPalette},
                         text.answer.c_str()});
  }
  const bool a4 = line.paper == Paper::a4;
  // Sizes are in points, 72 to the inch: A4 is 210 mm / 25.4 × 72 = 595.276 wide, and the other
  // paper is 8.5 × 11 inches, 612 × 792. The answers' title is null when they were not asked for,
  // though each exercise's answer text is filled in either way.
  const platform::HandoutDocument document{a4 ? 595.276 : 612.0,
                                           a4 ? 841.890 : 792.0,
                                           "Hoja de trabajo de cálculo",
                                           exercises.data(),
                                           static_cast<int>(exercises.size()),
                                           line.answers ? "Respuestas" : nullptr};
  std::string error;
  char reason[200] = "";
  int write_errno = 0;
  // A system error number wins over the writer's own words. It returns false so that it can end an
  // || or be assigned to written directly.
  const auto write_failed = [&] {
    error = line.handout_path + ": " + (write_errno != 0 ? platform::error_reason(write_errno) : std::string(reason));
    return false;
  };
  bool written = false;
  if (line.handout_path == "-") {
    // Standard output, for a pipe, as with --picture -.
    written = write(&document, stdout, &write_errno, reason, sizeof reason) || write_failed();
    // The writer may have succeeded only into stdio's buffer; flushing here brings out a full disk
    // or a closed pipe while the exit status can still tell of it.
    if (written && (std::fflush(stdout) != 0 || std::ferror(stdout))) {
      write_errno = errno;
      written = write_failed();
    }
  } else {
    // Staged: the PDF is put in place only once it is whole and on the disk.
    platform::StagedFile file;
    // open, close and replace_final put their own text in error, so write_failed serves the
    // writer's failures alone.
    written = file.open(line.handout_path, &error);
    if (written && !write(&document, file.stream(), &write_errno, reason, sizeof reason)) written = write_failed();
    // The order matters: the file is closed before it takes the final name, and a failure at any
    // earlier step keeps replace_final from running.
    written = written && file.close(&error) && file.replace_final(&error);
  }
  if (!written) {
    platform::complain("no se pudo escribir %s", error.c_str());
    return platform::kExitBadInput;
  }
  return platform::kExitSuccess;
}

}  // namespace calculo
