// The worksheet drawn with cairo's PDF surface: text as text (so that it
// can be searched and copied), pictures as images scaled without smoothing,
// so that every pixel stays a crisp square on paper.
#include <cairo-pdf.h>
#include <cairo.h>
#include <fcntl.h>
#include <fontconfig/fontconfig.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/pdf/handout_document.h"

namespace {

using platform::HandoutDocument;
using platform::HandoutExercise;
using platform::HandoutPicture;

constexpr double kMargin = 50;
constexpr const char* kSans = "DejaVu Sans";
constexpr const char* kMono = "DejaVu Sans Mono";

// The file, and the errno of its first failed write.
struct Output {
  std::FILE* file;
  int failure;
};

// A failed write is kept here and never told to cairo: cairo 1.16 leaks
// the patterns of a page whose stream fails while the page is written
// out. The rest of the document goes nowhere, and no further page is drawn.
cairo_status_t write_to_file(void* closure, const unsigned char* data, unsigned int length) {
  auto* output = static_cast<Output*>(closure);
  if (output->failure != 0) return CAIRO_STATUS_SUCCESS;
  errno = 0;
  if (std::fwrite(data, 1, length, output->file) != length) output->failure = errno != 0 ? errno : EIO;
  return CAIRO_STATUS_SUCCESS;
}

void set_font(cairo_t* cr, const char* family, double size, bool bold = false) {
  cairo_select_font_face(cr, family, CAIRO_FONT_SLANT_NORMAL, bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_font_size(cr, size);
}

void text_at(cairo_t* cr, double x, double y, const std::string& text) {
  cairo_move_to(cr, x, y);
  cairo_show_text(cr, text.c_str());
}

// The paragraph broken at blanks into lines no wider than width; returns
// the baseline after the last line.
double paragraph(cairo_t* cr, double x, double y, double width, double leading, const char* text) {
  std::string line;
  std::string word;
  auto fits = [&](const std::string& candidate) {
    cairo_text_extents_t extents;
    cairo_text_extents(cr, candidate.c_str(), &extents);
    return extents.x_advance <= width;
  };
  auto flush_word = [&]() {
    if (word.empty()) return;
    const std::string candidate = line.empty() ? word : line + " " + word;
    if (line.empty() || fits(candidate)) {
      line = candidate;
    } else {
      text_at(cr, x, y, line);
      y += leading;
      line = word;
    }
    word.clear();
  };
  for (const char* at = text; *at; ++at) {
    if (*at == ' ' || *at == '\n') {
      flush_word();
    } else {
      word += *at;
    }
  }
  flush_word();
  if (!line.empty()) {
    text_at(cr, x, y, line);
    y += leading;
  }
  return y;
}

// The picture as an RGB image, each pixel its palette colour.
cairo_surface_t* image_of(const HandoutPicture& picture) {
  cairo_surface_t* image = cairo_image_surface_create(CAIRO_FORMAT_RGB24, picture.width, picture.height);
  if (cairo_surface_status(image) != CAIRO_STATUS_SUCCESS) return image;
  cairo_surface_flush(image);
  unsigned char* data = cairo_image_surface_get_data(image);
  const int stride = cairo_image_surface_get_stride(image);
  for (int y = 0; y < picture.height; ++y) {
    auto* row = reinterpret_cast<std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
    for (int x = 0; x < picture.width; ++x) {
      const platform::Rgb& colour = picture.palette[picture.indices[y * picture.width + x] & 15];
      row[x] = (std::uint32_t{colour.red} << 16) | (std::uint32_t{colour.green} << 8) | colour.blue;
    }
  }
  cairo_surface_mark_dirty(image);
  return image;
}

void exercise_page(cairo_t* cr, const HandoutDocument& document, const HandoutExercise& exercise) {
  const double width = document.page_width - 2 * kMargin;
  double y = kMargin + 16;
  cairo_set_source_rgb(cr, 0, 0, 0);
  set_font(cr, kSans, 16, true);
  text_at(cr, kMargin, y, exercise.heading);
  y += 26;
  set_font(cr, kSans, 14);
  text_at(cr, kMargin, y, exercise.formula);
  y += 18;
  set_font(cr, kSans, 9);
  cairo_set_source_rgb(cr, 0.3, 0.3, 0.3);
  y = paragraph(cr, kMargin, y, width, 12, exercise.caption);
  y += 2;

  const HandoutPicture& picture = exercise.picture;
  const double scale = width / picture.width;
  cairo_surface_t* image = image_of(picture);
  cairo_save(cr);
  cairo_translate(cr, kMargin, y);
  cairo_scale(cr, scale, scale);
  cairo_set_source_surface(cr, image, 0, 0);
  cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
  cairo_rectangle(cr, 0, 0, picture.width, picture.height);
  cairo_fill(cr);
  cairo_restore(cr);
  cairo_surface_destroy(image);
  // A thin frame, so that the white of the picture has an edge on paper.
  cairo_set_source_rgb(cr, 0.6, 0.6, 0.6);
  cairo_set_line_width(cr, 0.5);
  cairo_rectangle(cr, kMargin, y, width, picture.height * scale);
  cairo_stroke(cr);
  y += picture.height * scale + 22;

  cairo_set_source_rgb(cr, 0, 0, 0);
  set_font(cr, kSans, 11);
  y = paragraph(cr, kMargin, y, width, 15, exercise.task);
  // Room to write: ruled lines down to the bottom margin.
  cairo_set_source_rgb(cr, 0.75, 0.75, 0.75);
  cairo_set_line_width(cr, 0.5);
  for (y += 12; y <= document.page_height - kMargin; y += 24) {
    cairo_move_to(cr, kMargin, y);
    cairo_line_to(cr, kMargin + width, y);
  }
  cairo_stroke(cr);
  cairo_show_page(cr);
}

std::vector<std::string> lines_of(const char* text) {
  std::vector<std::string> lines;
  std::string line;
  for (const char* at = text; *at; ++at) {
    if (*at == '\n') {
      lines.push_back(line);
      line.clear();
    } else {
      line += *at;
    }
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
}

// Every exercise's table, one after the other, a new page when the next
// table does not fit.
void answer_pages(cairo_t* cr, const HandoutDocument& document) {
  constexpr double kLeading = 11;
  const double bottom = document.page_height - kMargin;
  double y = kMargin + 16;
  cairo_set_source_rgb(cr, 0, 0, 0);
  set_font(cr, kSans, 16, true);
  text_at(cr, kMargin, y, document.answers_heading);
  y += 28;
  for (int at = 0; at < document.exercise_count; ++at) {
    const HandoutExercise& exercise = document.exercises[at];
    const std::vector<std::string> lines = lines_of(exercise.answer);
    const double needed = 16 + kLeading * static_cast<double>(lines.size());
    if (y + needed > bottom && y > kMargin + 60) {
      cairo_show_page(cr);
      y = kMargin + 16;
    }
    set_font(cr, kSans, 11, true);
    text_at(cr, kMargin, y, exercise.heading);
    y += 16;
    set_font(cr, kMono, 8.5);
    for (const std::string& line : lines) {
      if (y > bottom) {
        cairo_show_page(cr);
        y = kMargin + 16;
      }
      text_at(cr, kMargin, y, line);
      y += kLeading;
    }
    y += 14;
  }
  cairo_show_page(cr);
}

void say(char* error, std::size_t size, const char* text) { std::snprintf(error, size, "%s", text); }

// fontconfig writes its warnings straight to standard error, in English (a
// locale it cannot read, a setting of its own it does not know): while the
// document is made, standard error is /dev/null. The program says in
// Spanish what failed, once it is back.
class QuietStandardError {
 public:
  QuietStandardError() : saved_(fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 3)) {
    const int nowhere = open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (saved_ >= 0 && nowhere >= 0) dup2(nowhere, STDERR_FILENO);
    if (nowhere >= 0) close(nowhere);
  }
  QuietStandardError(const QuietStandardError&) = delete;
  QuietStandardError& operator=(const QuietStandardError&) = delete;
  ~QuietStandardError() {
    if (saved_ < 0) return;
    dup2(saved_, STDERR_FILENO);
    close(saved_);
  }

 private:
  int saved_;
};

}  // namespace

extern "C" __attribute__((visibility("default"))) bool calculo_write_handout(const HandoutDocument* document,
                                                                             std::FILE* out, int* write_errno,
                                                                             char* error, std::size_t error_size) {
  const QuietStandardError quiet;
  Output output{out, 0};
  *write_errno = 0;
  cairo_surface_t* surface =
      cairo_pdf_surface_create_for_stream(write_to_file, &output, document->page_width, document->page_height);
  if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
    say(error, error_size, "no se pudo empezar el PDF");
    cairo_surface_destroy(surface);
    return false;
  }
  cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_TITLE, document->title);
  cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_CREATOR, "calculo");
  cairo_t* cr = cairo_create(surface);
  for (int at = 0; at < document->exercise_count && output.failure == 0; ++at) {
    exercise_page(cr, *document, document->exercises[at]);
  }
  if (document->answers_heading && output.failure == 0) answer_pages(cr, *document);
  const cairo_status_t drawn = cairo_status(cr);
  cairo_destroy(cr);
  cairo_surface_finish(surface);
  const cairo_status_t finished = cairo_surface_status(surface);
  cairo_surface_destroy(surface);
  // A worksheet is written once a run: the font caches go with it, so
  // that a leak check sees nothing left behind.
  cairo_debug_reset_static_data();
  FcFini();
  if (output.failure != 0 || drawn == CAIRO_STATUS_WRITE_ERROR || finished == CAIRO_STATUS_WRITE_ERROR) {
    *write_errno = output.failure != 0 ? output.failure : EIO;
    return false;
  }
  if (drawn != CAIRO_STATUS_SUCCESS || finished != CAIRO_STATUS_SUCCESS) {
    say(error, error_size,
        drawn == CAIRO_STATUS_NO_MEMORY || finished == CAIRO_STATUS_NO_MEMORY ? "no alcanza la memoria para el PDF"
                                                                              : "no se pudo armar el PDF");
    return false;
  }
  return true;
}
