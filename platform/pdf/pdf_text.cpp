/*
 * Measures text with cairo and breaks it into lines that fit a width. Measurements use the font
 * set on the context at that moment, so set_font has to come before wrapping, and the same font
 * must still be set when the lines are drawn. paragraph draws what wrapped returns; fitted_line
 * first settles a size, then leaves the drawing to paragraph.
 */
#include "platform/pdf/pdf_text.h"

#include <algorithm>

#include "platform/pc/utf8.h"

namespace pdf {

void set_font(cairo_t* cr, const char* family, double size, bool bold) {
  cairo_select_font_face(cr, family, CAIRO_FONT_SLANT_NORMAL, bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_font_size(cr, size);
}

// The advance, not the inked width, so blanks at the end count too.
double text_width(cairo_t* cr, const std::string& text) {
  cairo_text_extents_t extents;
  cairo_text_extents(cr, text.c_str(), &extents);
  return extents.x_advance;
}

void text_at(cairo_t* cr, double x, double y, const std::string& text) {
  cairo_move_to(cr, x, y);
  cairo_show_text(cr, text.c_str());
}

namespace {

// A word wider than width, in pieces that each fit (at least a character).
void break_word(cairo_t* cr, const std::string& word, double width, std::vector<std::string>* lines) {
  std::string piece;
  for (std::size_t at = 0; at < word.size();) {
    const std::size_t length = platform::utf8_character_end(word, at) - at;
    const std::string longer = piece + word.substr(at, length);
    if (!piece.empty() && text_width(cr, longer) > width) {
      lines->push_back(piece);
      piece = word.substr(at, length);
    } else {
      piece = longer;
    }
    at += length;
  }
  if (!piece.empty()) lines->push_back(piece);
}

}  // namespace

std::vector<std::string> wrapped(cairo_t* cr, const std::string& text, double width) {
  std::vector<std::string> lines;
  std::string line;
  const auto add_word = [&](const std::string& word) {
    // Blanks in a row give empty words; skipping them shrinks the run to one blank.
    if (word.empty()) return;
    const std::string candidate = line.empty() ? word : line + " " + word;
    if (text_width(cr, candidate) <= width) {
      line = candidate;
      return;
    }
    if (!line.empty()) lines.push_back(line);
    line.clear();
    if (text_width(cr, word) <= width) {
      line = word;
      return;
    }
    break_word(cr, word, width, &lines);
    // The last piece becomes the open line again, so that the next word can follow it. word is not
    // empty here, so there is a piece to take back.
    line = lines.back();
    lines.pop_back();
  };
  std::string word;
  for (const char c : text) {
    if (c == ' ' || c == '\n') {
      add_word(word);
      word.clear();
      if (c == '\n') {
        // A newline closes even an empty line: "a\n\nb" gives "a", "" and "b".
        lines.push_back(line);
        line.clear();
      }
    } else {
      word += c;
    }
  }
  add_word(word);
  if (!line.empty()) lines.push_back(line);
  return lines;
}

std::vector<std::string> wrapped_row(cairo_t* cr, const std::string& row, double width) {
  if (text_width(cr, row) <= width) return {row};
  std::size_t cut = std::string::npos;
  for (std::size_t at = row.find_first_not_of(' '); at < row.size(); ++at) {
    // Only the first blank of a run is a candidate, so the kept part ends in a character. With "x
    // 12   34", if "x   12" fits but the row does not, cut is 6 and "34" goes below.
    if (row[at] == ' ' && row[at - 1] != ' ' && text_width(cr, row.substr(0, at)) <= width) cut = at;
  }
  if (cut == std::string::npos) return wrapped(cr, row, width);
  const std::string indent(std::min(row.find_first_not_of(' '), row.size()) + 4, ' ');
  std::vector<std::string> lines = {row.substr(0, cut)};
  for (const std::string& rest :
       wrapped(cr, row.substr(row.find_first_not_of(' ', cut)), std::max(width - text_width(cr, indent), width / 2))) {
    lines.push_back(indent + rest);
  }
  return lines;
}

double paragraph(cairo_t* cr, double x, double y, double width, double leading, const std::string& text) {
  for (const std::string& line : wrapped(cr, text, width)) {
    text_at(cr, x, y, line);
    y += leading;
  }
  return y;
}

double fitted_line(cairo_t* cr, const LineFont& font, double x, double y, double width, const std::string& text) {
  set_font(cr, font.family, font.size, font.bold);
  const double natural = text_width(cr, text);
  double size = font.size;
  // With size 12, width 300 and natural 400 this gives 8.991; the 0.999 leaves a little room for
  // rounding. If smallest is 10, the size stays 10 and paragraph breaks the line.
  if (natural > width) size = std::max(font.smallest, font.size * width / natural * 0.999);
  set_font(cr, font.family, size, font.bold);
  return paragraph(cr, x, y, width, size * 1.25, text);
}

}  // namespace pdf
