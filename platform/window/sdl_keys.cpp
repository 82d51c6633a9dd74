/*
 * Turns SDL input into PC keyboard codes along two paths: pc_key_for maps key presses by table,
 * and pc_codes_for_text maps typed text. The two are kept apart: keys that type characters give
 * Kind::none in the first, and control codes are dropped in the second.
 */
#include "platform/window/sdl_keys.h"

#include <cstring>

#include "platform/pc/cp437.h"
#include "platform/pc/keyboard.h"

namespace platform {

namespace {

constexpr PcKey code(int value) { return PcKey{PcKey::Kind::code, value}; }
constexpr PcKey extended(int scan_code) { return PcKey{PcKey::Kind::extended, scan_code}; }
constexpr PcKey nothing() { return PcKey{PcKey::Kind::none, 0}; }

// The keypad's digits and point move the cursor while Num Lock is off.
PcKey keypad_key(SDL_Keycode key) {
  switch (key) {
    case SDLK_KP_7: return extended(kScanHome);
    case SDLK_KP_8: return extended(kScanUp);
    case SDLK_KP_9: return extended(kScanPageUp);
    case SDLK_KP_4: return extended(kScanLeft);
    case SDLK_KP_6: return extended(kScanRight);
    case SDLK_KP_1: return extended(kScanEnd);
    case SDLK_KP_2: return extended(kScanDown);
    case SDLK_KP_3: return extended(kScanPageDown);
    case SDLK_KP_0: return extended(kScanInsert);
    case SDLK_KP_PERIOD: return extended(kScanDelete);
    default: return nothing();
  }
}

}  // namespace

PcKey pc_key_for(SDL_Keycode key, bool num_lock) {
  // Relies on both the SDL codes and the scan codes of F1 to F10 being consecutive: F3 gives
  // kScanF1 + 2. F11 and F12 end as Kind::none.
  if (key >= SDLK_F1 && key <= SDLK_F10) return extended(kScanF1 + static_cast<int>(key - SDLK_F1));
  switch (key) {
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return code(kKeyEnter);
    case SDLK_ESCAPE: return code(kKeyEscape);
    case SDLK_BACKSPACE: return code(kKeyBackspace);
    case SDLK_TAB: return code(kKeyTab);
    case SDLK_HOME: return extended(kScanHome);
    case SDLK_UP: return extended(kScanUp);
    case SDLK_PAGEUP: return extended(kScanPageUp);
    case SDLK_LEFT: return extended(kScanLeft);
    case SDLK_RIGHT: return extended(kScanRight);
    case SDLK_END: return extended(kScanEnd);
    case SDLK_DOWN: return extended(kScanDown);
    case SDLK_PAGEDOWN: return extended(kScanPageDown);
    case SDLK_INSERT: return extended(kScanInsert);
    case SDLK_DELETE: return extended(kScanDelete);
    default: break;
  }
  // While Num Lock is on, the keypad's digits and point are left to the typed text.
  return num_lock ? nothing() : keypad_key(key);
}

std::size_t pc_codes_for_text(const char* text, std::uint8_t* out, std::size_t capacity) {
  const std::size_t length = std::strlen(text);
  std::size_t at = 0;
  std::size_t written = 0;
  // Text beyond capacity is dropped without a sign, and out gets no closing zero, so callers must
  // use the returned count.
  while (at < length && written < capacity) {
    char32_t character = 0;
    const int taken = decode_utf8(text + at, length - at, &character);
    if (taken == 0) {  // a malformed byte: skip it alone
      ++at;
      continue;
    }
    at += static_cast<std::size_t>(taken);
    // Codes below 32 and 127 are keys on the PC (Enter, Esc, ...), not
    // characters, even where CP437 gives them a symbol.
    const int pc_code = unicode_to_cp437(character);
    // For example, é is written as 130, while a tab is dropped.
    if (pc_code >= 32 && pc_code != 127) out[written++] = static_cast<std::uint8_t>(pc_code);
  }
  return written;
}

}  // namespace platform
