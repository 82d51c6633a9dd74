// The window's keys as PC key codes.
#include <SDL_keyboard.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/pc/keyboard.h"
#include "platform/window/sdl_keys.h"

namespace {

using platform::PcKey;
using Kind = PcKey::Kind;

struct KeyCase {
  SDL_Keycode key;
  bool num_lock;
  Kind kind;
  int value;
};

TEST(WindowKeys, KeysWithoutCharactersGiveThePcCodes) {
  // clang-format off
  const KeyCase cases[] = {
      {SDLK_RETURN, false, Kind::code, 13},     {SDLK_KP_ENTER, true, Kind::code, 13},
      {SDLK_ESCAPE, false, Kind::code, 27},     {SDLK_BACKSPACE, false, Kind::code, 8},
      {SDLK_TAB, false, Kind::code, 9},         {SDLK_F1, false, Kind::extended, 59},
      {SDLK_F5, true, Kind::extended, 63},      {SDLK_F10, false, Kind::extended, 68},
      {SDLK_HOME, false, Kind::extended, 71},   {SDLK_UP, false, Kind::extended, 72},
      {SDLK_PAGEUP, false, Kind::extended, 73}, {SDLK_LEFT, false, Kind::extended, 75},
      {SDLK_RIGHT, false, Kind::extended, 77},  {SDLK_END, false, Kind::extended, 79},
      {SDLK_DOWN, true, Kind::extended, 80},    {SDLK_PAGEDOWN, false, Kind::extended, 81},
      {SDLK_INSERT, false, Kind::extended, 82}, {SDLK_DELETE, false, Kind::extended, 83},
      // The keypad moves the cursor while Num Lock is off...
      {SDLK_KP_7, false, Kind::extended, 71},   {SDLK_KP_8, false, Kind::extended, 72},
      {SDLK_KP_9, false, Kind::extended, 73},   {SDLK_KP_4, false, Kind::extended, 75},
      {SDLK_KP_6, false, Kind::extended, 77},   {SDLK_KP_1, false, Kind::extended, 79},
      {SDLK_KP_2, false, Kind::extended, 80},   {SDLK_KP_3, false, Kind::extended, 81},
      {SDLK_KP_0, false, Kind::extended, 82},   {SDLK_KP_PERIOD, false, Kind::extended, 83},
      {SDLK_KP_5, false, Kind::none, 0},
      // ...and types digits, through the text, while it is on.
      {SDLK_KP_8, true, Kind::none, 0},         {SDLK_KP_PERIOD, true, Kind::none, 0},
      // Characters come from the text; keys the PC never saw give nothing.
      {SDLK_a, false, Kind::none, 0},           {SDLK_SPACE, false, Kind::none, 0},
      {SDLK_F11, false, Kind::none, 0},         {SDLK_LSHIFT, false, Kind::none, 0},
      {SDLK_PRINTSCREEN, false, Kind::none, 0},
  };
  // clang-format on
  for (const KeyCase& c : cases) {
    const PcKey key = platform::pc_key_for(c.key, c.num_lock);
    EXPECT_EQ(key.kind, c.kind) << SDL_GetKeyName(c.key) << " num lock " << c.num_lock;
    if (c.kind != Kind::none) {
      EXPECT_EQ(key.value, c.value) << SDL_GetKeyName(c.key);
    }
  }
}

std::vector<int> codes_for(const std::string& text, std::size_t capacity = 32) {
  std::uint8_t out[32];
  const std::size_t count = platform::pc_codes_for_text(text.c_str(), out, capacity);
  return std::vector<int>(out, out + count);
}

TEST(WindowKeys, TypedTextBecomesCp437Codes) {
  struct TextCase {
    std::string text;
    std::vector<int> codes;
  };
  // clang-format off
  const TextCase cases[] = {
      {"a7-.", {'a', '7', '-', '.'}},
      {"ñÑéá", {0xA4, 0xA5, 0x82, 0xA0}},  // dead keys and compose arrive composed
      {"¿ü²", {0xA8, 0x81, 0xFD}},
      {"€x", {'x'}},                      // CP437 has no euro sign
      {"日本", {}},
      {"\x01\x1B\x7F", {}},               // control characters are not text
      {"☺◘⌂", {}},                        // CP437 symbols whose codes are control codes
      {"a\xC3", {'a'}},                   // a cut sequence
      {"\xFF" "b", {'b'}},                // a malformed byte
  };
  // clang-format on
  for (const TextCase& c : cases) EXPECT_EQ(codes_for(c.text), c.codes) << c.text;
}

TEST(WindowKeys, TypedTextStopsAtTheCapacity) { EXPECT_EQ(codes_for("ñandú", 3), (std::vector<int>{0xA4, 'a', 'n'})); }

}  // namespace
