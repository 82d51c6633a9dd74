/*
 * Cuts a value after kMostShownCharacters decoded characters, never inside one, and has
 * printable_line escape the kept part.
 */
#include "app/commands/shown_value.h"

#include "platform/pc/cp437.h"
#include "platform/pc/exit_status.h"

namespace calculo {

std::string shown_value(std::string_view value) {
  std::size_t at = 0;
  for (std::size_t count = 0; at < value.size() && count < kMostShownCharacters; ++count) {
    char32_t character = 0;
    const int size = platform::decode_utf8(value.data() + at, value.size() - at, &character);
    // A byte that does not decode counts as one character, so the loop still moves on.
    at += size > 0 ? static_cast<std::size_t>(size) : 1;
  }
  return platform::printable_line(value.substr(0, at)) + (at < value.size() ? "…" : "");
}

std::string quoted_value(std::string_view value) { return "\"" + shown_value(value) + "\""; }

}  // namespace calculo
