/*
 * Takes a printed row apart into cells that each carry their own colours, then writes back only
 * the cells a frame needs. parse_symbol_row follows the colour sequences and stores the colours in
 * force with each character, so a cell can later be written without its neighbours. Colours stay
 * as parameter text and are compared as text. append_symbol_cells shares the ColoursInForce record
 * across calls, so the caller must clear known when other output may have changed the terminal's
 * colours.
 */
#include "platform/terminal/symbol_cells.h"

#include <cstddef>

#include "platform/terminal/rendition_fields.h"
#include "platform/terminal/screen.h"

namespace platform {

namespace {

// One Select Graphic Rendition's parameters applied to the colours; false
// for anything but colours and the reset.
bool apply_rendition(std::string_view parameters, std::string& foreground, std::string& background) {
  const std::vector<std::string_view> fields = rendition_fields(parameters);
  auto number = [](std::string_view field, int& value) {
    // At most three digits are taken, so value cannot pass 999 or overflow.
    if (field.empty() || field.size() > 3) return false;
    value = 0;
    for (char digit : field) {
      if (digit < '0' || digit > '9') return false;
      value = value * 10 + (digit - '0');
    }
    return true;
  };
  for (std::size_t at = 0; at < fields.size(); ++at) {
    int code = 0;
    // An empty field means a reset only when it stands alone; in "31;" the second field makes the
    // whole rendition fail.
    if (fields[at].empty() && fields.size() == 1)
      code = 0;  // ESC [ m
    else if (!number(fields[at], code))
      return false;
    if (code == 0) {
      foreground.clear();
      background.clear();
    } else if (code == 38 || code == 48) {
      // 38;5;N or 38;2;R;G;B, kept as written.
      int kind = 0;
      if (at + 1 >= fields.size() || !number(fields[at + 1], kind) || (kind != 5 && kind != 2)) return false;
      const std::size_t count = kind == 5 ? 1 : 3;
      // The last colour field is at + 1 + count: "38;2;1;2" has four fields where index 4 is
      // needed, and is refused.
      if (at + 1 + count >= fields.size()) return false;
      std::string colour(fields[at]);
      for (std::size_t part = 1; part <= count + 1; ++part) {
        int value = 0;
        if (!number(fields[at + part], value) || value > 255) return false;
        colour += ';';
        colour += fields[at + part];
      }
      (code == 38 ? foreground : background) = colour;
      // For "38;2;0;0;170", parts 1 to 4 are copied, at becomes 4, and the loop's own step goes on
      // to the next code.
      at += 1 + count;
    } else if ((code >= 30 && code <= 37) || (code >= 90 && code <= 97)) {
      foreground = std::string(fields[at]);
    } else if ((code >= 40 && code <= 47) || (code >= 100 && code <= 107)) {
      background = std::string(fields[at]);
    } else if (code == 39) {
      foreground.clear();
    } else if (code == 49) {
      background.clear();
    } else {
      return false;
    }
  }
  return true;
}

// Judged by the lead byte alone: 0xC3 gives 2, while a continuation byte such as 0x80 gives 0,
// which parse_symbol_row refuses.
std::size_t utf8_length(unsigned char lead) {
  if (lead < 0x80) return 1;
  if ((lead & 0xE0) == 0xC0) return 2;
  if ((lead & 0xF0) == 0xE0) return 3;
  if ((lead & 0xF8) == 0xF0) return 4;
  return 0;
}

void append_colours(std::string& out, const SymbolCell& cell, ColoursInForce& in_force) {
  const bool foreground_differs = !in_force.known || in_force.foreground != cell.foreground;
  const bool background_differs = !in_force.known || in_force.background != cell.background;
  if (!foreground_differs && !background_differs) return;
  out += "\x1b[";
  // The terminal's own colour is only had back by a reset, which takes both.
  const bool reset = !in_force.known || (foreground_differs && cell.foreground.empty()) ||
                     (background_differs && cell.background.empty());
  bool first = true;
  auto add = [&](const std::string& parameters) {
    if (!first) out += ';';
    out += parameters;
    first = false;
  };
  // The reset must come first, as it would wipe out colours set before it. It also drops a colour
  // that did not change, so that one is stated again: from "31" on "44" to the terminal's own on
  // "44" is "0;44".
  if (reset) add("0");
  if (!cell.foreground.empty() && (reset || foreground_differs)) add(cell.foreground);
  if (!cell.background.empty() && (reset || background_differs)) add(cell.background);
  out += 'm';
  in_force = {true, cell.foreground, cell.background};
}

// Unchanged cells up to this many between two changes are written again:
// cheaper than a cursor move.
constexpr int kRewriteGap = 2;

}  // namespace

bool parse_symbol_row(std::string_view printed, int columns, std::vector<SymbolCell>& cells) {
  cells.clear();
  // Both start empty, the terminal's own colours, and carry over from character to character until
  // a rendition changes them.
  std::string foreground, background;
  for (std::size_t at = 0; at < printed.size();) {
    const auto byte = static_cast<unsigned char>(printed[at]);
    if (byte == 0x1b) {
      if (at + 1 >= printed.size() || printed[at + 1] != '[') return false;
      // Only digits and semicolons may stand before the final m, so any other control sequence
      // makes the row fail.
      const std::size_t end = printed.find_first_not_of("0123456789;", at + 2);
      if (end == std::string_view::npos || printed[end] != 'm') return false;
      if (!apply_rendition(printed.substr(at + 2, end - at - 2), foreground, background)) return false;
      at = end + 1;
      continue;
    }
    const std::size_t length = utf8_length(byte);
    // The length is checked before the character is cut out, so one broken off at the end of the
    // row is refused.
    if (byte < 0x20 || byte == 0x7f || length == 0 || at + length > printed.size()) return false;
    cells.push_back({foreground, background, std::string(printed.substr(at, length))});
    at += length;
  }
  // Each character counts as one cell, whatever its length in bytes; colour sequences add none.
  return static_cast<int>(cells.size()) == columns;
}

void append_symbol_cells(std::string& out, int row, int left, const std::vector<SymbolCell>& cells,
                         const std::vector<CellWrite>& writes, ColoursInForce& in_force) {
  const int columns = static_cast<int>(cells.size());
  int column = 0;
  while (column < columns) {
    // writes must have at least as many entries as cells, as it is indexed by the same columns.
    if (writes[static_cast<std::size_t>(column)] != CellWrite::changed) {
      ++column;
      continue;
    }
    // A stretch of cells to write, taking in short gaps of unchanged cells.
    int end = column + 1;
    for (int probe = end; probe < columns && probe - end <= kRewriteGap; ++probe) {
      const CellWrite write = writes[static_cast<std::size_t>(probe)];
      // A stretch may not cross a covered cell, or it would overwrite the text there; changes
      // beyond it get a cursor move of their own.
      if (write == CellWrite::covered) break;
      if (write == CellWrite::changed) end = probe + 1;
    }
    append_move(out, row, left + column);
    for (; column < end; ++column) {
      const SymbolCell& cell = cells[static_cast<std::size_t>(column)];
      // Unchanged cells in a gap pass through here too, so they are written again in their own
      // colours and not their neighbour's.
      append_colours(out, cell, in_force);
      out += cell.glyph;
    }
  }
}

}  // namespace platform
