/*
 * Learns which terminal palette entries hold exactly a PC colour, and uses them to shorten the
 * colour codes in a frame. append_questions queues an entry for each question it writes,
 * take_answer pairs replies with that queue, and learn stores the colour and has choose_codes
 * rebuild the foreground and background tables. shorten then finds the escape sequences ending in
 * m and passes their parameters to rewrite_parameters, which reads those tables. Until a stored
 * entry equals a PC colour, the tables hold 24-bit codes and shorten leaves the frame alone.
 */
#include "platform/terminal/palette_codes.h"

#include <cstdio>
#include <iterator>
#include <vector>

#include "platform/pc/model.h"
#include "platform/terminal/rendition_fields.h"

namespace platform {

namespace {

// Answers a terminal that never answers the attributes still owes, at most:
// past that the oldest are given up.
constexpr std::size_t kMostAwaited = 4 * std::size(PaletteCodes::kAskedEntries);

// Packed like TerminalKey::colour, so a palette colour and an answer compare as plain integers.
std::uint32_t rgb_of(const Rgb& colour) {
  return static_cast<std::uint32_t>(colour.red) << 16 | static_cast<std::uint32_t>(colour.green) << 8 | colour.blue;
}

// Foreground entry 1 gives "31", background entry 9 gives "101", and foreground entry 231 gives
// "38;5;231".
std::string entry_code(bool foreground, int entry) {
  char code[48];
  if (entry < 8) {
    std::snprintf(code, sizeof code, "%d", (foreground ? 30 : 40) + entry);
  } else if (entry < 16) {
    std::snprintf(code, sizeof code, "%d", (foreground ? 90 : 100) + entry - 8);
  } else {
    std::snprintf(code, sizeof code, "%d;5;%d", foreground ? 38 : 48, entry);
  }
  return code;
}

// rewrite_parameters recognises a colour without a shorter code by this "38;2;" or "48;2;" start.
std::string direct_code(bool foreground, const Rgb& colour) {
  char code[48];
  std::snprintf(code, sizeof code, "%d;2;%d;%d;%d", foreground ? 38 : 48, colour.red, colour.green, colour.blue);
  return code;
}

// A parameter of at most three digits, as the 24-bit codes have them; -1
// otherwise.
int small_number(std::string_view field) {
  if (field.empty() || field.size() > 3) return -1;
  int value = 0;
  for (char digit : field) {
    if (digit < '0' || digit > '9') return -1;
    value = value * 10 + (digit - '0');
  }
  return value;
}

}  // namespace

PaletteCodes::PaletteCodes() {
  for (std::int32_t& entry : entries_) entry = -1;
  choose_codes();
}

void PaletteCodes::append_questions(std::string& out) {
  // Only the colours are forgotten. awaiting_ keeps its older entries, because answers to earlier
  // questions may still arrive ahead of the new ones.
  for (std::int32_t& entry : entries_) entry = -1;
  choose_codes();
  unnamed_ = -1;
  unnamed_twice_ = false;
  char question[48];
  for (int entry : kAskedEntries) {
    const int length = std::snprintf(question, sizeof question, "\x1b]4;%d;?\x1b\\\x1b[c", entry);
    out.append(question, static_cast<std::size_t>(length));
    awaiting_.push_back(entry);
  }
  while (awaiting_.size() > kMostAwaited) awaiting_.pop_front();
}

void PaletteCodes::take_answer(const TerminalKey& answer) {
  if (answer.kind == TerminalKey::Kind::palette_colour) {
    if (answer.code >= 0) {
      // Colours of entries not asked for are ignored, which also keeps the index inside entries_.
      for (int entry : kAskedEntries) {
        if (entry == answer.code) learn(entry, answer.colour);
      }
    } else if (unnamed_ >= 0) {
      unnamed_twice_ = true;  // two before one attributes answer: whose is which is not known
    } else {
      unnamed_ = static_cast<std::int32_t>(answer.colour);
    }
  } else if (answer.kind == TerminalKey::Kind::device_attributes && !awaiting_.empty()) {
    // Attributes answers come in the order of the questions, so this one closes the oldest. It is
    // popped even when no colour came, or the later answers would be paired with the wrong
    // entries.
    const int entry = awaiting_.front();
    awaiting_.pop_front();
    if (unnamed_ >= 0 && !unnamed_twice_) learn(entry, static_cast<std::uint32_t>(unnamed_));
    unnamed_ = -1;
    unnamed_twice_ = false;
  }
}

void PaletteCodes::learn(int entry, std::uint32_t colour) {
  // The mask keeps a stored colour from ever being negative, so it can't be mistaken for the -1 of
  // an unknown entry.
  entries_[entry] = static_cast<std::int32_t>(colour & 0xFFFFFF);
  choose_codes();
}

void PaletteCodes::choose_codes() {
  any_shorter_ = false;
  for (int pc = 0; pc < 16; ++pc) {
    foreground_[pc] = direct_code(true, kPalette[pc]);
    background_[pc] = direct_code(false, kPalette[pc]);
    const auto colour = static_cast<std::int32_t>(rgb_of(kPalette[pc]));
    for (int entry : kAskedEntries) {
      if (entries_[entry] != colour) continue;
      std::string code = entry_code(true, entry);
      // On equal length the earlier entry stays. If entries 0 and 16 are both black, "30" is kept
      // over "38;5;16".
      if (code.size() < foreground_[pc].size()) foreground_[pc] = std::move(code);
      code = entry_code(false, entry);
      if (code.size() < background_[pc].size()) background_[pc] = std::move(code);
      // No length check is needed: the longest entry code, "38;5;231", has 8 characters and the
      // shortest 24-bit code, "38;2;0;0;0", has 10.
      any_shorter_ = true;
    }
  }
}

// Appends the parameters with their 24-bit PC colours shortened; false,
// leaving out as it may be, when none is.
bool PaletteCodes::rewrite_parameters(std::string_view parameters, std::string& out) const {
  const std::vector<std::string_view> fields = rendition_fields(parameters);
  bool shortened = false;
  for (std::size_t at = 0; at < fields.size(); ++at) {
    if (at > 0) out += ';';
    const bool colour = fields[at] == "38" || fields[at] == "48";
    // A colour cut short of its three components fails this test and is copied as it stands.
    if (colour && at + 4 < fields.size() && fields[at + 1] == "2") {
      const int red = small_number(fields[at + 2]);
      const int green = small_number(fields[at + 3]);
      const int blue = small_number(fields[at + 4]);
      int pc = 0;
      while (pc < 16 && !(kPalette[pc].red == red && kPalette[pc].green == green && kPalette[pc].blue == blue)) ++pc;
      if (pc < 16) {
        const std::string& code = fields[at] == "38" ? foreground_[pc] : background_[pc];
        if (code.compare(0, 5, fields[at] == "38" ? "38;2;" : "48;2;") != 0) {
          out += code;
          // Skips the 2 and the three components; the loop's own step passes the 38 or 48.
          at += 4;
          shortened = true;
          continue;
        }
      }
    }
    out.append(fields[at]);
    // An indexed colour's number is no code of its own.
    if (colour && at + 2 < fields.size() && fields[at + 1] == "5") {
      // Copied here so that in 38;5;48;2;0;0;0 the index 48 isn't read as the start of a
      // background colour.
      for (int part = 1; part <= 2; ++part) {
        out += ';';
        out.append(fields[at + part]);
      }
      at += 2;
    }
  }
  return shortened;
}

void PaletteCodes::shorten(std::string& frame) {
  if (!any_shorter_) return;
  scratch_.clear();
  std::string rewritten;
  std::size_t copied = 0;  // frame[0, copied) is in scratch_
  bool changed = false;
  for (std::size_t at = frame.find("\x1b["); at != std::string::npos; at = frame.find("\x1b[", at)) {
    // Finds the byte that ends the parameters. If the frame stops before one, the rest is copied
    // unchanged.
    const std::size_t end = frame.find_first_not_of("0123456789;", at + 2);
    if (end == std::string::npos) break;
    if (frame[end] == 'm') {
      rewritten.clear();
      if (rewrite_parameters(std::string_view(frame).substr(at + 2, end - at - 2), rewritten)) {
        // Copies up to and including the "\x1b[". Setting copied to end leaves the m for the next
        // copy, so "\x1b[38;2;170;0;0m" can become "\x1b[31m".
        scratch_.append(frame, copied, at + 2 - copied);
        scratch_ += rewritten;
        copied = end;
        changed = true;
      }
    }
    at = end;
  }
  if (!changed) return;
  scratch_.append(frame, copied, std::string::npos);
  // Swapping leaves the old frame's buffer in scratch_ for reuse by the next call.
  frame.swap(scratch_);
}

}  // namespace platform
