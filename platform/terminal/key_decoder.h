// Turns the bytes a terminal sends into what they are: key presses as PC key
// codes (UTF-8 characters as CP437, the cursor and function keys' escape
// sequences as an extended key's scan code), or the terminal's answers to
// the display's questions (its palette colours, its device attributes, its
// cell size), which never become keys. The terminal's control strings (OSC,
// DCS, APC, PM and SOS) are consumed whole and are never keys either. Fed
// one byte at a time, so a key or an answer split across reads decodes the
// same as one read whole.
#pragma once

#include <cstdint>
#include <variant>

namespace platform {

// A key that types a character: its CP437 code, never 0.
struct TypedCharacter {
  int code;
};
// A key that reaches getch as 0 and its scan code.
struct ExtendedKey {
  int scan_code;
};
// Ctrl+C.
struct Interrupt {};
// The answer to OSC 4 ; entry ; ?, with a colour that 8 bits a component
// give exactly; entry -1 when the answer names none (tmux's).
struct PaletteColour {
  int entry;
  std::uint32_t colour;  // 0xRRGGBB
};
// The answer to CSI c, whatever attributes it lists.
struct DeviceAttributes {};
// The answer to CSI 16 t: CSI 6 ; height ; width t, in pixels.
struct CellSize {
  int width, height;
};

using TerminalInput = std::variant<TypedCharacter, ExtendedKey, Interrupt, PaletteColour, DeviceAttributes, CellSize>;

// A lone Esc is only known for what it is when nothing follows it for this long.
inline constexpr int kLoneEscapeMilliseconds = 40;

// The most inputs one byte can finish: an Esc that turned out to stand alone
// and the key that the byte itself completes.
inline constexpr int kKeysPerByte = 2;

// Of a control string, only this many bytes are kept (the longest answer
// read is shorter): a longer one is still consumed to its terminator, and
// is no answer.
inline constexpr int kKeptStringBytes = 32;

struct KeyDecoder {
  enum class State { ground, utf8, escape, csi, ss3, linux_function, control_string, string_escape };
  State state = State::ground;
  std::uint8_t bytes[16] = {};  // the UTF-8 sequence or the parameters so far
  int length = 0;
  int expected = 0;       // bytes of the UTF-8 sequence being read
  bool overlong = false;  // parameters beyond what bytes holds, or a string beyond text
  // A control string (ESC ] for OSC, P, _, ^ or X, its text, ST or BEL):
  // its introducer and what is kept of its text.
  char introducer = 0;
  char text[kKeptStringBytes] = {};
  int text_length = 0;
};

// Feeds one byte; writes the inputs it completes to out (room for
// kKeysPerByte) and returns how many.
int decode_key_byte(KeyDecoder& decoder, std::uint8_t byte, TerminalInput* out);

// True while the bytes so far could still be the start of a longer key.
bool key_decoder_waiting(const KeyDecoder& decoder);

// Input paused for kLoneEscapeMilliseconds: what is pending is taken as
// typed. A lone Esc gives 27; Esc and '[', 'O', or a string's introducer
// with nothing after it, give those two keys; a sequence, an answer or a
// string cut short is dropped. Returns the inputs written (room for
// kKeysPerByte).
int flush_key_decoder(KeyDecoder& decoder, TerminalInput* out);

}  // namespace platform
