// Code page 437 and Unicode: the screen stores CP437 bytes, source texts and
// terminals speak UTF-8.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace platform {

// The character a CP437 code shows (codes 1-31 and 127 are the PC's symbols;
// code 0 gives U+0000, which callers show as a blank).
char32_t cp437_to_unicode(std::uint8_t code);

// The CP437 code of a Unicode character, or -1 when CP437 has none.
// ASCII maps to itself, control characters included.
int unicode_to_cp437(char32_t character);

// Decodes one UTF-8 sequence from text[0..length). Returns the bytes it
// takes (1-4) and stores the character, or returns 0 for a malformed or
// incomplete sequence.
int decode_utf8(const char* text, std::size_t length, char32_t* character);

void append_utf8(std::string& out, char32_t character);

// UTF-8 text into CP437 bytes; characters CP437 lacks, and malformed bytes,
// become '?'. Writes at most capacity bytes and returns how many it wrote.
std::size_t utf8_to_cp437(const char* text, std::size_t length, std::uint8_t* out, std::size_t capacity);

}  // namespace platform
