/*
 * Translates between the bytes the PC screen stores and Unicode, one character at a time or a
 * whole text at once. Going from code to character is a table lookup, and the way back searches
 * the same tables, so the two directions agree by construction. Whole texts pass through
 * utf8_to_cp437, which decodes each non-ASCII sequence and then looks its character up, putting a
 * question mark where either step fails. Nothing here keeps state between calls.
 */
#include "platform/pc/cp437.h"

#include "platform/pc/utf8.h"

namespace platform {

namespace {

// What codes 0x00-0x1F show on the PC screen.
// clang-format off
constexpr char32_t kLowSymbols[32] = {
    0x0000, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022,
    0x25D8, 0x25CB, 0x25D9, 0x2642, 0x2640, 0x266A, 0x266B, 0x263C,
    0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC, 0x21A8,
    0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC,
};
// clang-format on

constexpr char32_t kHouse = 0x2302;  // code 0x7F

// Codes 0x80-0xFF.
// clang-format off
constexpr char32_t kHighHalf[128] = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192,
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,
    0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,
};
// clang-format on

// Other spellings of the same letters that keyboards and fonts produce.
struct Alias {
  // Used only on the way to CP437: U+03B2 becomes 0xE1, but 0xE1 turns back into U+00DF.
  char32_t character;
  std::uint8_t code;
};
// clang-format off
constexpr Alias kAliases[] = {
    {0x03B2, 0xE1},  // Greek beta for the sharp s
    {0x03BC, 0xE6},  // Greek mu for the micro sign
    {0x2126, 0xEA},  // ohm sign
};
// clang-format on

}  // namespace

char32_t cp437_to_unicode(std::uint8_t code) {
  if (code < 0x20) return kLowSymbols[code];
  if (code == 0x7F) return kHouse;
  if (code >= 0x80) return kHighHalf[code - 0x80];
  return code;
}

// ASCII returns first, so U+0001 and the symbol U+263A both give code 1.
int unicode_to_cp437(char32_t character) {
  if (character < 0x80) return static_cast<int>(character);
  if (character == kHouse) return 0x7F;
  for (int index = 0; index < 128; ++index) {
    if (kHighHalf[index] == character) return 0x80 + index;
  }
  // Starts at 1 because entry 0 is U+0000, which the ASCII test has already answered.
  for (int code = 1; code < 32; ++code) {
    if (kLowSymbols[code] == character) return code;
  }
  for (const Alias& alias : kAliases) {
    if (alias.character == character) return alias.code;
  }
  return -1;
}

int decode_utf8(const char* text, std::size_t length, char32_t* character) {
  if (length == 0) return 0;
  const auto* bytes = reinterpret_cast<const unsigned char*>(text);
  const unsigned lead = bytes[0];
  const int size = utf8_sequence_length(lead);
  if (size == 1) {
    *character = lead;
    return 1;
  }
  // The lead's own bits, and the smallest character its length may hold.
  constexpr unsigned kLeadBits[] = {0, 0, 0x1F, 0x0F, 0x07};
  constexpr char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
  // Checked before the loop, so a sequence cut off by the end of the text is refused without
  // reading past it.
  if (size == 0 || length < static_cast<std::size_t>(size)) return 0;
  // Each following byte adds six bits: C3 A9 starts as 3, then (3 << 6) | 0x29 gives 0xE9.
  char32_t value = lead & kLeadBits[size];
  const char32_t smallest = kSmallest[size];
  for (int index = 1; index < size; ++index) {
    if (!is_utf8_continuation(bytes[index])) return 0;
    value = (value << 6) | (bytes[index] & 0x3F);
  }
  // Refuses characters spelled with more bytes than they need, such as E0 80 80 for 0, as well as
  // surrogates and values beyond Unicode's last character.
  if (value < smallest || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return 0;
  *character = value;
  return size;
}

// Writes the character as given, without the range and surrogate checks of decode_utf8. For
// example, U+2588 becomes E2 96 88.
void append_utf8(std::string& out, char32_t character) {
  if (character < 0x80) {
    out += static_cast<char>(character);
  } else if (character < 0x800) {
    out += static_cast<char>(0xC0 | (character >> 6));
    out += static_cast<char>(0x80 | (character & 0x3F));
  } else if (character < 0x10000) {
    out += static_cast<char>(0xE0 | (character >> 12));
    out += static_cast<char>(0x80 | ((character >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (character & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (character >> 18));
    out += static_cast<char>(0x80 | ((character >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((character >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (character & 0x3F));
  }
}

// Every step takes at least one byte and writes exactly one, so a capacity equal to length holds
// any result. No terminating zero is added, and text beyond the capacity is dropped.
std::size_t utf8_to_cp437(const char* text, std::size_t length, std::uint8_t* out, std::size_t capacity) {
  std::size_t written = 0;
  std::size_t at = 0;
  while (at < length && written < capacity) {
    const auto lead = static_cast<unsigned char>(text[at]);
    if (lead < 0x80) {
      out[written++] = lead;
      ++at;
      continue;
    }
    char32_t character;
    const int size = decode_utf8(text + at, length - at, &character);
    if (size == 0) {
      out[written++] = '?';
      // Moves on by a single byte so that decoding can resume at the next valid character. A
      // cut-off E2 82 therefore gives two question marks, while a complete character that CP437
      // lacks gives one.
      ++at;
      continue;
    }
    const int code = unicode_to_cp437(character);
    out[written++] = code < 0 ? '?' : static_cast<std::uint8_t>(code);
    at += size;
  }
  return written;
}

}  // namespace platform
