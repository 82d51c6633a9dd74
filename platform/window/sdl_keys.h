// What the window's keys mean to the program: SDL keys and typed text
// turned into the PC keyboard codes.
#pragma once

#include <SDL_keycode.h>

#include <cstddef>
#include <cstdint>

namespace platform {

struct PcKey {
  enum class Kind { none, code, extended };
  Kind kind;
  int value;  // the code itself, or the scan code after a 0
};

// A key press that has no character of its own: Enter, Esc, Backspace, Tab
// as their codes, function and cursor keys (the keypad's too, while Num Lock
// is off) as 0 and their scan code. Keys that type characters, and keys the
// PC program never sees, give Kind::none: characters come from the text.
PcKey pc_key_for(SDL_Keycode key, bool num_lock);

// Typed text (UTF-8) as CP437 codes; characters CP437 lacks, characters
// whose code is a control code, and malformed bytes are skipped. Returns how
// many codes it wrote.
std::size_t pc_codes_for_text(const char* text, std::uint8_t* out, std::size_t capacity);

}  // namespace platform
