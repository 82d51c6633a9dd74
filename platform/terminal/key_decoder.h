// Turns the bytes a terminal sends for key presses into PC key codes: UTF-8
// characters into CP437, escape sequences of the cursor and function keys
// into 0 and a scan code; and takes out the terminal's answers to the
// display's questions (its palette colours, its device attributes, its
// cell size), which never become keys. Fed one byte at a time, so a key or an answer split
// across reads decodes the same as one read whole.
#pragma once

#include <cstdint>

namespace platform {

struct TerminalKey {
  // palette_colour: the answer to OSC 4 ; n ; ? with a colour that 8 bits a
  // component give exactly; device_attributes: the answer to CSI c;
  // cell_size: the answer to CSI 16 t, CSI 6 ; height ; width t.
  enum class Kind { character, extended, interrupt, palette_colour, device_attributes, cell_size };
  Kind kind;
  // The CP437 code, the scan code of an extended key, the palette entry
  // (-1: the answer named none), or a cell's width in pixels.
  int code;
  std::uint32_t colour = 0;  // a palette colour as 0xRRGGBB
  int height = 0;            // a cell's height in pixels
};

// A lone Esc is only known for what it is when nothing follows it for this long.
inline constexpr int kLoneEscapeMilliseconds = 40;

// The most keys one byte can finish: an Esc that turned out to stand alone
// and the key that the byte itself completes.
inline constexpr int kKeysPerByte = 2;

struct KeyDecoder {
  enum class State { ground, utf8, escape, csi, ss3, linux_function, osc, osc_escape };
  State state = State::ground;
  std::uint8_t bytes[16] = {};  // the UTF-8 sequence or the parameters so far
  int length = 0;
  int expected = 0;       // bytes of the UTF-8 sequence being read
  bool overlong = false;  // parameters beyond what bytes holds, or an operating system command beyond osc
  char osc[32] = {};      // an operating system command's text so far (ESC ] text ST)
  int osc_length = 0;
};

// Feeds one byte; writes the keys it completes to out (room for
// kKeysPerByte) and returns how many.
int decode_key_byte(KeyDecoder& decoder, std::uint8_t byte, TerminalKey* out);

// True while the bytes so far could still be the start of a longer key.
bool key_decoder_waiting(const KeyDecoder& decoder);

// Input paused for kLoneEscapeMilliseconds: what is pending is taken as
// typed. A lone Esc gives 27, Esc and '[', 'O' or ']' give those two keys, a
// sequence or an answer cut short is dropped. Returns the keys written (room for
// kKeysPerByte).
int flush_key_decoder(KeyDecoder& decoder, TerminalKey* out);

}  // namespace platform
