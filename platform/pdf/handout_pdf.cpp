// The worksheet drawn with cairo's PDF surface: text as text (so that it
// can be searched and copied), pictures as one-bit masks scaled without
// smoothing, so that every pixel stays a crisp square on paper. Students'
// pages first, version after version, then the key.
#include <cairo-pdf.h>
#include <cairo.h>
#include <fcntl.h>
#include <fontconfig/fontconfig.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/pdf/handout_document.h"
#include "platform/pdf/pdf_picture.h"
#include "platform/pdf/pdf_qr.h"
#include "platform/pdf/pdf_text.h"

namespace {

using pdf::kMono;
using pdf::kSans;
using pdf::set_font;
using pdf::text_at;
using platform::HandoutDocument;
using platform::HandoutExercise;
using platform::HandoutPicture;
using platform::HandoutVersion;

constexpr double kMargin = 50;

// The file, and the errno of its first failed write.
struct Output {
  std::FILE* file;
  // 0 while every write has succeeded; once set it is never overwritten.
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

// What every page is drawn with.
struct Sheet {
  const HandoutDocument& document;
  cairo_t* cr;
  const Output* output;
  bool picture_failed = false;
  // Nothing more is drawn once a picture could not be, or a write failed.
  bool stopped() const { return picture_failed || output->failure != 0; }
  double width() const { return document.page_width - 2 * kMargin; }
  double bottom() const { return document.page_height - kMargin; }
};

// A rectangle of a page, in points.
struct Slot {
  double x, y, width, height;
};

bool picture_of(Sheet& sheet, int version, int exercise, bool key, HandoutPicture* picture) {
  if (sheet.picture_failed) return false;
  sheet.picture_failed = !sheet.document.draw_picture(sheet.document.context, version, exercise, key, picture);
  return !sheet.picture_failed;
}

void grey(cairo_t* cr, double level) { cairo_set_source_rgb(cr, level, level, level); }

// Ruled lines from y down to bottom, every spacing points.
void ruled_lines(cairo_t* cr, double x, double y, double width, double bottom, double spacing) {
  grey(cr, 0.75);
  cairo_set_line_width(cr, 0.5);
  for (; y <= bottom; y += spacing) {
    cairo_move_to(cr, x, y);
    cairo_line_to(cr, x + width, y);
  }
  cairo_stroke(cr);
}

// The top of a students' page: the title, the version, and the line for
// the student's name, class and date. Returns where the exercises begin.
double students_header(Sheet& sheet, const HandoutVersion& version) {
  cairo_t* cr = sheet.cr;
  double y = kMargin + 12;
  double title_width = sheet.width();
  cairo_set_source_rgb(cr, 0, 0, 0);
  if (version.label) {
    set_font(cr, kSans, 11, true);
    const double label_width = pdf::text_width(cr, version.label);
    text_at(cr, kMargin + sheet.width() - label_width, y, version.label);
    title_width -= label_width + 12;
  }
  if (sheet.document.title) {
    y = pdf::fitted_line(cr, {kSans, 15, 8, true}, kMargin, y + 2, title_width, sheet.document.title) + 2;
  } else {
    y += 6;
  }
  // Nombre: ______ Curso: ______ Fecha: ______
  set_font(cr, kSans, 10);
  struct Field {
    const char* label;
    double share;  // of the width
  };
  constexpr Field kFields[] = {{"Nombre:", 0.5}, {"Curso:", 0.25}, {"Fecha:", 0.25}};
  double x = kMargin;
  y += 6;
  for (const Field& field : kFields) {
    cairo_set_source_rgb(cr, 0, 0, 0);
    text_at(cr, x, y, field.label);
    const double start = x + pdf::text_width(cr, field.label) + 3;
    const double end = x + field.share * sheet.width() - 10;
    grey(cr, 0.4);
    cairo_set_line_width(cr, 0.5);
    cairo_move_to(cr, start, y + 1.5);
    cairo_line_to(cr, end, y + 1.5);
    cairo_stroke(cr);
    x += field.share * sheet.width();
  }
  return y + 18;
}

// How large an exercise's texts are in a slot: smaller with more a page.
struct Sizes {
  double heading, formula, caption, task, numbers, qr, spacing;
};
Sizes sizes_for(int per_page) {
  if (per_page == 1) return {16, 14, 9, 11, 7, 72, 24};
  if (per_page == 2) return {13, 12, 8, 10, 6.5, 64, 22};
  return {11, 10, 7, 8.5, 5.5, 56, 20};
}

// The heading, the formula, the caption and the link of an exercise, with
// its QR code at the right; returns where what follows begins.
double exercise_top(Sheet& sheet, const HandoutExercise& exercise, const Slot& slot, const Sizes& sizes) {
  cairo_t* cr = sheet.cr;
  const bool linked = exercise.link != nullptr;
  const double text_width = linked ? slot.width - sizes.qr - 8 : slot.width;
  double y = slot.y + sizes.heading;
  cairo_set_source_rgb(cr, 0, 0, 0);
  set_font(cr, kSans, sizes.heading, true);
  text_at(cr, slot.x, y, exercise.heading);
  y += sizes.heading * 0.6 + sizes.formula;
  y = pdf::fitted_line(cr, {kSans, sizes.formula, 6, false}, slot.x, y, text_width, exercise.formula);
  set_font(cr, kSans, sizes.caption);
  grey(cr, 0.3);
  y = pdf::paragraph(cr, slot.x, y, text_width, sizes.caption * 1.3, exercise.caption);
  if (linked) {
    set_font(cr, kMono, sizes.caption * 0.8);
    y = pdf::paragraph(cr, slot.x, y, text_width, sizes.caption * 1.05, exercise.link);
    pdf::draw_qr(cr, exercise.link, slot.x + slot.width - sizes.qr, slot.y, sizes.qr);
    y = std::max(y, slot.y + sizes.qr + sizes.caption);
  }
  return y + 2;
}

// One exercise in its slot of a students' page: its texts, its picture
// with numbered axes, the task and room to write. Wide slots (two a page)
// put the task and the room beside the picture.
void students_exercise(Sheet& sheet, int version, int index, const Slot& slot, const Sizes& sizes) {
  cairo_t* cr = sheet.cr;
  const HandoutExercise& exercise = sheet.document.versions[version].exercises[index];
  double y = exercise_top(sheet, exercise, slot, sizes);
  HandoutPicture picture{};
  if (!picture_of(sheet, version, index, false, &picture)) return;
  const pdf::PictureStyle style{sizes.numbers, sheet.document.grid};
  const bool beside = slot.width > slot.height * 1.2;
  const double room = slot.height * (beside ? 0.15 : 0.28);
  const double numbers = pdf::numbers_width(cr, exercise.axes, slot.width * 0.6, style);
  const double numbers_below = sizes.numbers * 1.6 + 4;
  double picture_width = (beside ? slot.width * 0.58 : slot.width) - numbers;
  const double tallest = slot.y + slot.height - y - room - numbers_below - (beside ? 0 : sizes.task * 4);
  picture_width = std::max(40.0, std::min(picture_width, tallest * picture.width / picture.height));
  const double picture_x = slot.x + numbers;
  const double used = pdf::picture_with_axes(cr, picture, exercise.axes, picture_x, y, picture_width, style);
  const double bottom = slot.y + slot.height;
  cairo_set_source_rgb(cr, 0, 0, 0);
  set_font(cr, kSans, sizes.task);
  if (beside) {
    const double column = picture_x + picture_width + 14;
    const double column_width = slot.x + slot.width - column;
    const double below = pdf::paragraph(cr, column, y + sizes.task, column_width, sizes.task * 1.35, exercise.task);
    ruled_lines(cr, column, below + sizes.spacing * 0.5, column_width, y + used, sizes.spacing);
    ruled_lines(cr, slot.x, y + used + sizes.spacing, slot.width, bottom, sizes.spacing);
  } else {
    y += used + sizes.task * 1.6;
    y = pdf::paragraph(cr, slot.x, y, slot.width, sizes.task * 1.35, exercise.task);
    ruled_lines(cr, slot.x, y + sizes.spacing * 0.5, slot.width, bottom, sizes.spacing);
  }
}

void students_pages(Sheet& sheet, int version) {
  const HandoutVersion& sheet_version = sheet.document.versions[version];
  const int per_page = std::clamp(sheet.document.per_page, 1, 4);
  const Sizes sizes = sizes_for(per_page);
  for (int first = 0; first < sheet_version.exercise_count && !sheet.stopped(); first += per_page) {
    const double top = students_header(sheet, sheet_version);
    const double height = sheet.bottom() - top;
    constexpr double kGap = 18;
    for (int at = first; at < std::min(first + per_page, sheet_version.exercise_count); ++at) {
      const int place = at - first;
      Slot slot{kMargin, top, sheet.width(), height};
      if (per_page == 2) {
        slot.height = (height - kGap) / 2;
        slot.y = top + place * (slot.height + kGap);
      } else if (per_page == 4) {
        slot.width = (sheet.width() - kGap) / 2;
        slot.height = (height - kGap) / 2;
        slot.x = kMargin + (place % 2) * (slot.width + kGap);
        slot.y = top + (place / 2) * (slot.height + kGap);
      }
      students_exercise(sheet, version, at, slot, sizes);
    }
    cairo_show_page(sheet.cr);
  }
}

// The key of one exercise: its formula; at the left, the key's lines and
// the table of points; at the right, the picture with the exact marks.
void key_entry(Sheet& sheet, int version, int index, double* y) {
  cairo_t* cr = sheet.cr;
  const HandoutExercise& exercise = sheet.document.versions[version].exercises[index];
  const double top = kMargin + 16;
  constexpr double kPictureShare = 0.36;
  const double picture_space = sheet.width() * kPictureShare;
  const double column_width = sheet.width() - picture_space - 12;
  constexpr double kLeading = 9;
  // The left column's lines, wrapped, to know the entry's height.
  struct Line {
    std::string text;
    bool mono;
  };
  std::vector<Line> lines;
  set_font(cr, kSans, 9);
  for (int at = 0; at < exercise.key_line_count; ++at) {
    for (std::string& text : pdf::wrapped(cr, exercise.key_lines[at].text, column_width))
      lines.push_back({text, false});
  }
  set_font(cr, kMono, 7.5);
  std::string answer = exercise.answer;
  // The formula heads the entry already.
  if (answer.rfind("Y = ", 0) == 0)
    answer.erase(0, answer.find('\n') == std::string::npos ? answer.size() : answer.find('\n') + 1);
  std::size_t start = 0;
  while (start < answer.size()) {
    std::size_t end = answer.find('\n', start);
    if (end == std::string::npos) end = answer.size();
    const std::string row = answer.substr(start, end - start);
    for (std::string& text : pdf::wrapped_row(cr, row, column_width)) lines.push_back({text, true});
    start = end + 1;
  }
  while (!lines.empty() && lines.front().text.empty()) lines.erase(lines.begin());
  while (!lines.empty() && lines.back().text.empty()) lines.pop_back();
  const pdf::PictureStyle style{5.5, false};
  const double numbers = pdf::numbers_width(cr, exercise.axes, picture_space * 0.9, style);
  const double picture_width = picture_space - numbers;
  const double picture_height = picture_width * 0.75 + 12;
  const double heading_height = 30;
  const double needed = heading_height + std::max(picture_height, kLeading * static_cast<double>(lines.size()));
  if (*y + needed > sheet.bottom() && *y > top + 40) {
    cairo_show_page(cr);
    *y = top;
  }
  cairo_set_source_rgb(cr, 0, 0, 0);
  set_font(cr, kSans, 11, true);
  text_at(cr, kMargin, *y, exercise.heading);
  *y = pdf::fitted_line(cr, {kSans, 10, 6, false}, kMargin, *y + 14, sheet.width(), exercise.formula) + 4;
  HandoutPicture picture{};
  if (!picture_of(sheet, version, index, true, &picture)) return;
  const double picture_top = *y - 8;
  const double picture_x = kMargin + sheet.width() - picture_width;
  const double used = pdf::picture_with_axes(cr, picture, exercise.axes, picture_x, picture_top, picture_width, style);
  double line_y = *y;
  bool next_page = false;
  cairo_set_source_rgb(cr, 0, 0, 0);
  for (const Line& line : lines) {
    if (line_y > sheet.bottom()) {
      cairo_show_page(cr);
      line_y = top;
      next_page = true;
    }
    set_font(cr, line.mono ? kMono : kSans, line.mono ? 7.5 : 9);
    text_at(cr, kMargin, line_y, line.text);
    line_y += kLeading;
  }
  *y = (next_page ? line_y : std::max(line_y, picture_top + used)) + 14;
}

void key_pages(Sheet& sheet) {
  cairo_t* cr = sheet.cr;
  for (int version = 0; version < sheet.document.version_count && !sheet.stopped(); ++version) {
    const HandoutVersion& sheet_version = sheet.document.versions[version];
    double y = kMargin + 16;
    cairo_set_source_rgb(cr, 0, 0, 0);
    set_font(cr, kSans, 16, true);
    std::string heading = sheet.document.answers_heading;
    if (sheet_version.label) heading += std::string(" · ") + sheet_version.label;
    text_at(cr, kMargin, y, heading);
    y += 28;
    for (int at = 0; at < sheet_version.exercise_count && !sheet.stopped(); ++at) key_entry(sheet, version, at, &y);
    cairo_show_page(cr);
  }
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
  if (error_size > 0) error[0] = '\0';
  cairo_surface_t* surface =
      cairo_pdf_surface_create_for_stream(write_to_file, &output, document->page_width, document->page_height);
  if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
    say(error, error_size, "no se pudo empezar el PDF");
    cairo_surface_destroy(surface);
    return false;
  }
  cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_TITLE, document->pdf_title);
  cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_CREATOR, "calculo");
  cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_CREATE_DATE, document->creation_date);
  cairo_t* cr = cairo_create(surface);
  Sheet sheet{*document, cr, &output};
  for (int version = 0; version < document->version_count && !sheet.stopped(); ++version) {
    students_pages(sheet, version);
  }
  if (document->answers_heading && !sheet.stopped()) key_pages(sheet);
  const cairo_status_t drawn = cairo_status(cr);
  cairo_destroy(cr);
  cairo_surface_finish(surface);
  const cairo_status_t finished = cairo_surface_status(surface);
  cairo_surface_destroy(surface);
  // A worksheet is written once a run: the font caches go with it, so
  // that a leak check sees nothing left behind.
  cairo_debug_reset_static_data();
  FcFini();
  if (sheet.picture_failed) return false;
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
