/*
 * Turns program messages into single lines on standard error and ends the program with a status.
 * The three variadic functions each hand their argument list to complain_with, which formats the
 * text, escapes it and writes it in one call. Callers pass outside values through shown_value or
 * quoted_value first; the second escaping then changes nothing, since a backslash is itself
 * printable.
 */
#include "platform/pc/exit_status.h"

#include <unistd.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/pc/cp437.h"

namespace platform {

std::string printable_line(std::string_view text) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string line;
  line.reserve(text.size());
  for (std::size_t at = 0; at < text.size();) {
    const unsigned char byte = static_cast<unsigned char>(text[at]);
    if (byte >= 0x20 && byte < 0x7F) {
      line += static_cast<char>(byte);
      ++at;
      continue;
    }
    char32_t character = 0;
    const int size = byte >= 0x80 ? decode_utf8(text.data() + at, text.size() - at, &character) : 0;
    // U+0080 to U+009F are valid UTF-8 but control a terminal, so they fall through and are
    // escaped byte by byte: U+0085 becomes \xC2\x85.
    if (size > 0 && character >= 0xA0) {
      line.append(text.data() + at, static_cast<std::size_t>(size));
      at += static_cast<std::size_t>(size);
      continue;
    }
    switch (byte) {
      case '\n': line += "\\n"; break;
      case '\t': line += "\\t"; break;
      case 0x1B: line += "\\e"; break;
      default:
        line += "\\x";
        line += kHex[byte >> 4];
        line += kHex[byte & 15];
    }
    ++at;
  }
  return line;
}

std::string shown_value(std::string_view value) {
  std::size_t at = 0;
  for (std::size_t count = 0; at < value.size() && count < kMostQuotedCharacters; ++count) {
    char32_t character = 0;
    const int size = decode_utf8(value.data() + at, value.size() - at, &character);
    at += size > 0 ? static_cast<std::size_t>(size) : 1;
  }
  // The cut comes before the escaping, so the limit counts characters of the value, not of the
  // result: 60 NULs give 240 characters.
  return printable_line(value.substr(0, at)) + (at < value.size() ? "…" : "");
}

std::string quoted_value(std::string_view value) { return "\"" + shown_value(value) + "\""; }

namespace {

void complain_with(const char* format, va_list arguments) {
  va_list counting;
  // Measuring uses up a va_list, so it runs on a copy and leaves the original for the formatting
  // below.
  va_copy(counting, arguments);
  const int length = std::vsnprintf(nullptr, 0, format, counting);
  va_end(counting);
  std::string line = "calculo: ";
  const std::size_t start = line.size();
  if (length > 0) {
    // One byte extra for the NUL that vsnprintf writes; the second resize drops it.
    line.resize(start + static_cast<std::size_t>(length) + 1);
    std::vsnprintf(line.data() + start, static_cast<std::size_t>(length) + 1, format, arguments);
    line.resize(start + static_cast<std::size_t>(length));
  }
  // The newline is added after the escaping, which would otherwise turn it into \n.
  line = printable_line(line) + '\n';
  std::fwrite(line.data(), 1, line.size(), stderr);
}

}  // namespace

void complain(const char* format, ...) {
  va_list arguments;
  va_start(arguments, format);
  complain_with(format, arguments);
  va_end(arguments);
}

void die(ExitStatus status, const char* format, ...) {
  va_list arguments;
  va_start(arguments, format);
  complain_with(format, arguments);
  va_end(arguments);
  std::exit(status);
}

void die_at_once(ExitStatus status, const char* format, ...) {
  va_list arguments;
  va_start(arguments, format);
  complain_with(format, arguments);
  va_end(arguments);
  // _exit does not flush stdio buffers, so pending output would be lost without this.
  std::fflush(stdout);
  _exit(status);
}

}  // namespace platform
