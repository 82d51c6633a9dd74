#include "platform/terminal/key_decoder.h"

#include <string_view>

#include "platform/pc/cp437.h"
#include "platform/pc/keyboard.h"
#include "platform/pc/utf8.h"

namespace platform {

namespace {

constexpr std::uint8_t kEscape = 0x1B;
constexpr std::uint8_t kControlC = 0x03;
constexpr std::uint8_t kBell = 0x07;

// The bytes after ESC that open a control string: OSC, DCS, APC, PM, SOS.
bool opens_control_string(std::uint8_t byte) {
  return byte == ']' || byte == 'P' || byte == '_' || byte == '^' || byte == 'X';
}

void start_over(KeyDecoder& decoder) {
  decoder.state = KeyDecoder::State::ground;
  decoder.length = 0;
  decoder.expected = 0;
  decoder.overlong = false;
  decoder.introducer = 0;
  decoder.text_length = 0;
}

void keep_byte(KeyDecoder& decoder, std::uint8_t byte) {
  if (decoder.length < static_cast<int>(sizeof decoder.bytes)) {
    decoder.bytes[decoder.length++] = byte;
  } else {
    decoder.overlong = true;
  }
}

// The scan code of a cursor or function key named by the final letter of
// its sequence (the same in the CSI and SS3 forms), or 0.
int scan_code_of_letter(std::uint8_t letter) {
  switch (letter) {
    case 'A': return kScanUp;
    case 'B': return kScanDown;
    case 'C': return kScanRight;
    case 'D': return kScanLeft;
    case 'H': return kScanHome;
    case 'F': return kScanEnd;
    case 'P': return kScanF1;
    case 'Q': return kScanF1 + 1;
    case 'R': return kScanF1 + 2;
    case 'S': return kScanF1 + 3;
    default: return 0;
  }
}

// The scan code of the vt220 form ESC [ number ~, or 0.
int scan_code_of_number(int number) {
  switch (number) {
    case 1:
    case 7: return kScanHome;
    case 2: return kScanInsert;
    case 3: return kScanDelete;
    case 4:
    case 8: return kScanEnd;
    case 5: return kScanPageUp;
    case 6: return kScanPageDown;
    case 11:
    case 12:
    case 13:
    case 14:
    case 15: return kScanF1 + (number - 11);
    case 17:
    case 18:
    case 19:
    case 20:
    case 21: return kScanF1 + 5 + (number - 17);
    default: return 0;
  }
}

// The parameters of a finished sequence: only digits and ';' belong to the
// keys decoded here (private forms such as mouse reports start otherwise).
bool plain_parameters(const KeyDecoder& decoder) {
  if (decoder.overlong) return false;
  for (int index = 0; index < decoder.length; ++index) {
    const std::uint8_t byte = decoder.bytes[index];
    if (!(byte >= '0' && byte <= '9') && byte != ';') return false;
  }
  return true;
}

int first_number(const KeyDecoder& decoder) {
  int number = 0;
  for (int index = 0; index < decoder.length && decoder.bytes[index] != ';'; ++index) {
    number = number * 10 + (decoder.bytes[index] - '0');
  }
  return number;
}

// The device attributes answer, ESC [ ? ... c, whatever attributes it lists.
bool device_attributes(const KeyDecoder& decoder, std::uint8_t final_byte) {
  return final_byte == 'c' && decoder.length > 0 && decoder.bytes[0] == '?';
}

// The cell size answer, ESC [ 6 ; height ; width t, with both at least 1
// and at most 4 digits; false for anything else ending in t.
bool cell_size_answer(const KeyDecoder& decoder, std::uint8_t final_byte, TerminalInput& answer) {
  if (final_byte != 't' || !plain_parameters(decoder)) return false;
  int numbers[3] = {0, 0, 0};
  int digits[3] = {0, 0, 0};
  int field = 0;
  for (int index = 0; index < decoder.length; ++index) {
    const std::uint8_t byte = decoder.bytes[index];
    if (byte == ';') {
      if (++field > 2) return false;
    } else if (++digits[field] <= 4) {
      numbers[field] = numbers[field] * 10 + (byte - '0');
    } else {
      return false;
    }
  }
  if (field != 2 || numbers[0] != 6 || digits[0] != 1 || numbers[1] == 0 || numbers[2] == 0) return false;
  answer = CellSize{numbers[2], numbers[1]};
  return true;
}

int hex_digit(char digit) {
  if (digit >= '0' && digit <= '9') return digit - '0';
  if (digit >= 'a' && digit <= 'f') return digit - 'a' + 10;
  if (digit >= 'A' && digit <= 'F') return digit - 'A' + 10;
  return -1;
}

// One component of an X11 colour, 1 to 4 hex digits for a fraction of the
// largest such number; -1 unless it is exactly an 8-bit value.
int exact_component(std::string_view digits) {
  if (digits.empty() || digits.size() > 4) return -1;
  long value = 0;
  for (char digit : digits) {
    const int nibble = hex_digit(digit);
    if (nibble < 0) return -1;
    value = value * 16 + nibble;
  }
  const long largest = (1L << (4 * digits.size())) - 1;
  if (value * 255 % largest != 0) return -1;
  return static_cast<int>(value * 255 / largest);
}

// "4;N;rgb:R/G/B", or "4;rgb:R/G/B" as tmux answers, naming no entry.
bool palette_answer(std::string_view text, TerminalInput& answer) {
  if (text.substr(0, 2) != "4;") return false;
  text.remove_prefix(2);
  int entry = -1;
  const std::size_t digits = text.find_first_not_of("0123456789");
  if (digits != std::string_view::npos && digits > 0 && text[digits] == ';') {
    if (digits > 3) return false;
    entry = 0;
    for (std::size_t at = 0; at < digits; ++at) entry = entry * 10 + (text[at] - '0');
    if (entry > 255) return false;
    text.remove_prefix(digits + 1);
  }
  if (text.substr(0, 4) != "rgb:") return false;
  text.remove_prefix(4);
  std::uint32_t colour = 0;
  for (int part = 0; part < 3; ++part) {
    const std::size_t end = part < 2 ? text.find('/') : text.size();
    if (end == std::string_view::npos) return false;
    const int component = exact_component(text.substr(0, end));
    if (component < 0) return false;
    colour = colour << 8 | static_cast<std::uint32_t>(component);
    text.remove_prefix(part < 2 ? end + 1 : end);
  }
  answer = PaletteColour{entry, colour};
  return true;
}

// A control string has ended: a palette answer is passed on, anything else
// (another answer, one garbled, a string of another kind) is dropped.
int finish_string(KeyDecoder& decoder, TerminalInput* out) {
  const bool answer = decoder.introducer == ']' && !decoder.overlong;
  const std::string_view text(decoder.text, static_cast<std::size_t>(decoder.text_length));
  start_over(decoder);
  return answer && palette_answer(text, out[0]) ? 1 : 0;
}

// A modifier (";5" for Ctrl and the like) does not change the key.
int finish_csi(const KeyDecoder& decoder, std::uint8_t final_byte) {
  if (!plain_parameters(decoder)) return 0;
  if (final_byte == '~') return decoder.length == 0 ? 0 : scan_code_of_number(first_number(decoder));
  return scan_code_of_letter(final_byte);
}

int extended_key(int scan_code, TerminalInput* out) {
  if (scan_code == 0) return 0;
  out[0] = ExtendedKey{scan_code};
  return 1;
}

int decode_in_ground(KeyDecoder& decoder, std::uint8_t byte, TerminalInput* out) {
  if (byte == kEscape) {
    decoder.state = KeyDecoder::State::escape;
    return 0;
  }
  if (byte == kControlC) {
    out[0] = Interrupt{};
    return 1;
  }
  if (byte == 0) return 0;  // would read as the first half of an extended key
  if (byte < 0x80) {
    const bool enter = byte == '\r' || byte == '\n';
    const bool backspace = byte == 0x7F || byte == '\b';
    out[0] = TypedCharacter{enter ? kKeyEnter : backspace ? kKeyBackspace : byte};
    return 1;
  }
  const int expected = utf8_sequence_length(byte);
  if (expected == 0) return 0;  // a stray continuation byte or no UTF-8 at all
  decoder.state = KeyDecoder::State::utf8;
  decoder.expected = expected;
  decoder.bytes[0] = byte;
  decoder.length = 1;
  return 0;
}

int decode_utf8_byte(KeyDecoder& decoder, std::uint8_t byte, TerminalInput* out) {
  if (!is_utf8_continuation(byte)) {  // the character was cut short: drop it
    start_over(decoder);
    return decode_in_ground(decoder, byte, out);
  }
  decoder.bytes[decoder.length++] = byte;
  if (decoder.length < decoder.expected) return 0;
  char32_t unicode = 0;
  const int size =
      decode_utf8(reinterpret_cast<const char*>(decoder.bytes), static_cast<std::size_t>(decoder.length), &unicode);
  start_over(decoder);
  const int code = size > 0 ? unicode_to_cp437(unicode) : -1;
  if (code <= 0) return 0;  // CP437 has no such character
  out[0] = TypedCharacter{code};
  return 1;
}

int decode_after_escape(KeyDecoder& decoder, std::uint8_t byte, TerminalInput* out) {
  if (byte == '[') {
    decoder.state = KeyDecoder::State::csi;
    return 0;
  }
  if (byte == 'O') {
    decoder.state = KeyDecoder::State::ss3;
    return 0;
  }
  if (opens_control_string(byte)) {
    decoder.state = KeyDecoder::State::control_string;
    decoder.introducer = static_cast<char>(byte);
    return 0;
  }
  out[0] = TypedCharacter{kKeyEscape};
  if (byte == kEscape) return 1;  // the second Esc waits in its turn
  start_over(decoder);
  return 1 + decode_in_ground(decoder, byte, out + 1);
}

int decode_csi_byte(KeyDecoder& decoder, std::uint8_t byte, TerminalInput* out) {
  if (byte == '[' && decoder.length == 0) {  // the Linux console's F1-F5
    decoder.state = KeyDecoder::State::linux_function;
    return 0;
  }
  if (byte >= 0x20 && byte <= 0x3F) {
    keep_byte(decoder, byte);
    return 0;
  }
  if (byte < 0x40 || byte > 0x7E) {
    start_over(decoder);  // not a sequence after all: drop what came so far
    return decode_in_ground(decoder, byte, out);
  }
  int count = 0;
  if (device_attributes(decoder, byte)) {
    out[0] = DeviceAttributes{};
    count = 1;
  } else if (cell_size_answer(decoder, byte, out[0])) {
    count = 1;
  } else {
    count = extended_key(finish_csi(decoder, byte), out);
  }
  start_over(decoder);
  return count;
}

int decode_ss3_byte(KeyDecoder& decoder, std::uint8_t byte, TerminalInput* out) {
  if ((byte >= '0' && byte <= '9') || byte == ';') {
    keep_byte(decoder, byte);
    return 0;
  }
  const bool final_byte = byte >= 0x40 && byte <= 0x7E;
  const int scan_code = final_byte && !decoder.overlong ? scan_code_of_letter(byte) : 0;
  start_over(decoder);
  return final_byte ? extended_key(scan_code, out) : decode_in_ground(decoder, byte, out);
}

int decode_linux_function(KeyDecoder& decoder, std::uint8_t byte, TerminalInput* out) {
  start_over(decoder);
  if (byte >= 'A' && byte <= 'E') return extended_key(kScanF1 + (byte - 'A'), out);
  if (byte >= 0x40 && byte <= 0x7E) return 0;
  return decode_in_ground(decoder, byte, out);
}

// A control string's text: printable bytes and UTF-8, up to ST (ESC \) or
// BEL, kept only as far as text holds.
int decode_string_byte(KeyDecoder& decoder, std::uint8_t byte, TerminalInput* out) {
  if (byte == kBell) return finish_string(decoder, out);
  if (byte == kEscape) {
    decoder.state = KeyDecoder::State::string_escape;
    return 0;
  }
  if (byte < 0x20 || byte == 0x7F) {
    start_over(decoder);  // cut short by a key: the key counts, the rest is dropped
    return decode_in_ground(decoder, byte, out);
  }
  if (decoder.text_length < kKeptStringBytes) {
    decoder.text[decoder.text_length++] = static_cast<char>(byte);
  } else {
    decoder.overlong = true;
  }
  return 0;
}

int decode_string_escape(KeyDecoder& decoder, std::uint8_t byte, TerminalInput* out) {
  if (byte == '\\') return finish_string(decoder, out);
  start_over(decoder);  // cut short by another sequence, which starts here
  decoder.state = KeyDecoder::State::escape;
  return decode_after_escape(decoder, byte, out);
}

}  // namespace

int decode_key_byte(KeyDecoder& decoder, std::uint8_t byte, TerminalInput* out) {
  switch (decoder.state) {
    case KeyDecoder::State::ground: return decode_in_ground(decoder, byte, out);
    case KeyDecoder::State::utf8: return decode_utf8_byte(decoder, byte, out);
    case KeyDecoder::State::escape: return decode_after_escape(decoder, byte, out);
    case KeyDecoder::State::csi: return decode_csi_byte(decoder, byte, out);
    case KeyDecoder::State::ss3: return decode_ss3_byte(decoder, byte, out);
    case KeyDecoder::State::linux_function: return decode_linux_function(decoder, byte, out);
    case KeyDecoder::State::control_string: return decode_string_byte(decoder, byte, out);
    case KeyDecoder::State::string_escape: return decode_string_escape(decoder, byte, out);
  }
  return 0;
}

bool key_decoder_waiting(const KeyDecoder& decoder) { return decoder.state != KeyDecoder::State::ground; }

int flush_key_decoder(KeyDecoder& decoder, TerminalInput* out) {
  int count = 0;
  const bool bare = decoder.length == 0 && decoder.text_length == 0 && !decoder.overlong;
  char second = 0;  // the key typed after Esc, if the pending bytes are Esc and one more
  switch (decoder.state) {
    case KeyDecoder::State::escape: out[count++] = TypedCharacter{kKeyEscape}; break;
    case KeyDecoder::State::csi: second = '['; break;
    case KeyDecoder::State::ss3: second = 'O'; break;
    case KeyDecoder::State::control_string: second = decoder.introducer; break;
    case KeyDecoder::State::string_escape:
    case KeyDecoder::State::ground:
    case KeyDecoder::State::utf8:
    case KeyDecoder::State::linux_function: break;
  }
  if (second != 0 && bare) {
    out[count++] = TypedCharacter{kKeyEscape};
    out[count++] = TypedCharacter{second};
  }
  start_over(decoder);
  return count;
}

}  // namespace platform
