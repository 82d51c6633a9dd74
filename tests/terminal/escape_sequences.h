// The escape sequences the terminal display writes, split as a terminal's
// parser splits them, for the tests that read its bytes: control sequences
// (ESC [ parameters, intermediates, a final byte) and control strings (ESC
// P, _, ], ^ or X, up to ESC \, or BEL for an OSC). Anything else after an
// ESC, a sequence cut short and a string terminator with no string to end
// are faults: some terminals report them, and others show garbage.
#pragma once

#include <cstddef>
#include <cstring>
#include <string>
#include <string_view>

namespace terminal_bytes {

struct EscapeSequence {
  char introducer = 0;    // '[' or a string's letter; 0 when malformed
  std::string_view body;  // a control sequence's bytes after ESC [; a string's contents
  std::size_t end = 0;    // just past the sequence
  std::string fault;      // why it is malformed
};

// The sequence that starts with the ESC at bytes[at].
inline EscapeSequence escape_sequence_at(std::string_view bytes, std::size_t at) {
  EscapeSequence sequence;
  if (at + 1 >= bytes.size()) {
    sequence.fault = "an ESC at the end";
    return sequence;
  }
  const char kind = bytes[at + 1];
  if (kind == '[') {
    std::size_t end = at + 2;
    while (end < bytes.size() && bytes[end] >= 0x20 && bytes[end] <= 0x3F) ++end;
    if (end == bytes.size() || bytes[end] < 0x40 || bytes[end] > 0x7E) {
      sequence.fault = "a control sequence without its final byte";
      return sequence;
    }
    sequence.introducer = kind;
    sequence.body = bytes.substr(at + 2, end + 1 - (at + 2));
    sequence.end = end + 1;
    return sequence;
  }
  if (kind == '\\') {
    sequence.fault = "a string terminator with no string to end";
    return sequence;
  }
  if (kind == '\0' || !std::strchr("P_]^X", kind)) {
    sequence.fault = "an unknown character after ESC: " + std::to_string(static_cast<unsigned char>(kind));
    return sequence;
  }
  for (std::size_t end = at + 2; end < bytes.size(); ++end) {
    const bool bell = kind == ']' && bytes[end] == '\a';
    if (!bell && bytes[end] != '\x1b') continue;
    if (!bell && (end + 1 == bytes.size() || bytes[end + 1] != '\\')) {
      sequence.fault = "an ESC inside a control string";
      return sequence;
    }
    sequence.introducer = kind;
    sequence.body = bytes.substr(at + 2, end - (at + 2));
    sequence.end = end + (bell ? 1 : 2);
    return sequence;
  }
  sequence.fault = "a control string without its terminator";
  return sequence;
}

// The first fault among the sequences in bytes, with its place and the
// bytes before it; empty when every sequence is whole. Text between them is
// left alone.
inline std::string first_malformed_escape(std::string_view bytes) {
  for (std::size_t at = bytes.find('\x1b'); at != std::string_view::npos; at = bytes.find('\x1b', at)) {
    const EscapeSequence sequence = escape_sequence_at(bytes, at);
    if (sequence.introducer == 0) {
      const std::size_t from = at > 40 ? at - 40 : 0;
      return sequence.fault + " at byte " + std::to_string(at) + ", after \"" +
             std::string(bytes.substr(from, at - from)) + "\"";
    }
    at = sequence.end;
  }
  return {};
}

}  // namespace terminal_bytes
