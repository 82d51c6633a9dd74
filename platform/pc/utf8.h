// The bytes of UTF-8, the encoding of the program's source texts, of key
// scripts and of terminals: which byte starts a character and how long its
// sequence is. Decoding and encoding whole characters is in cp437.h.
#pragma once

#include <cstddef>
#include <string_view>

namespace platform {

// A byte inside a character's sequence, after its first.
constexpr bool is_utf8_continuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// The bytes of the sequence a lead byte starts, 1 to 4; 0 for a byte that
// starts none (a continuation byte, or one UTF-8 never uses).
constexpr int utf8_sequence_length(unsigned char lead) {
  if (lead < 0x80) return 1;
  if ((lead & 0xE0) == 0xC0) return 2;
  if ((lead & 0xF0) == 0xE0) return 3;
  if ((lead & 0xF8) == 0xF0) return 4;
  return 0;
}

// The characters of a text: its bytes but the continuation bytes.
constexpr int utf8_character_count(std::string_view text) {
  int count = 0;
  for (const char byte : text) count += !is_utf8_continuation(static_cast<unsigned char>(byte));
  return count;
}

// Where the character that starts at text[at] ends: past its continuation
// bytes, so a stray one travels with the character before it.
constexpr std::size_t utf8_character_end(std::string_view text, std::size_t at) {
  ++at;
  while (at < text.size() && is_utf8_continuation(static_cast<unsigned char>(text[at]))) ++at;
  return at;
}

// The largest cut at or below at that splits no character of text.
constexpr std::size_t utf8_cut_at_or_below(std::string_view text, std::size_t at) {
  while (at > 0 && at < text.size() && is_utf8_continuation(static_cast<unsigned char>(text[at]))) --at;
  return at;
}

}  // namespace platform
