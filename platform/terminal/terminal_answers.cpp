#include "platform/terminal/terminal_answers.h"

#include <algorithm>
#include <cstdio>
#include <iterator>

#include "platform/pc/model.h"

namespace platform {

namespace {

// Answers a terminal that never answers the attributes still owes, at most:
// past that the oldest are given up.
constexpr std::size_t kMostOwed = 4 * (std::size(PaletteCodes::kAskedEntries) + 1);

}  // namespace

void TerminalAnswers::owe(int question) {
  owed_.push_back(question);
  while (owed_.size() > kMostOwed) owed_.pop_front();
}

void TerminalAnswers::ask_palette(std::string& out) {
  palette_.forget();
  unnamed_ = -1;
  unnamed_twice_ = false;
  char question[48];
  for (int entry : PaletteCodes::kAskedEntries) {
    const int length = std::snprintf(question, sizeof question, "\x1b]4;%d;?\x1b\\\x1b[c", entry);
    out.append(question, static_cast<std::size_t>(length));
    owe(entry);
  }
}

void TerminalAnswers::ask_cell_size(std::string& out) {
  out += "\x1b[16t\x1b[c";
  owe(kCellSizeQuestion);
}

void TerminalAnswers::take_attributes() {
  if (owed_.empty()) return;
  const int question = owed_.front();
  owed_.pop_front();
  if (question != kCellSizeQuestion && unnamed_ >= 0 && !unnamed_twice_) {
    palette_.learn(question, static_cast<std::uint32_t>(unnamed_));
  }
  unnamed_ = -1;
  unnamed_twice_ = false;
}

bool TerminalAnswers::take(const TerminalInput& input) {
  if (const auto* colour = std::get_if<PaletteColour>(&input)) {
    if (colour->entry >= 0) {
      palette_.learn(colour->entry, colour->colour);
    } else if (unnamed_ >= 0) {
      unnamed_twice_ = true;  // two before one attributes answer: whose is which is not known
    } else {
      unnamed_ = static_cast<std::int32_t>(colour->colour);
    }
    return true;
  }
  if (std::holds_alternative<DeviceAttributes>(input)) {
    take_attributes();
    return true;
  }
  if (const auto* cell = std::get_if<CellSize>(&input)) {
    // No cell is taken as larger than the picture at twice its size.
    cell_width_ = std::min(cell->width, 2 * kScreenWidth);
    cell_height_ = std::min(cell->height, 2 * kScreenHeight);
    return true;
  }
  return false;
}

}  // namespace platform
