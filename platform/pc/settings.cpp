/*
 * Reads environment variables as a word's index or a bounded decimal number; both parsers go
 * through setting_value, so unset and empty take the same default path, and neither reaches die.
 */
#include "platform/pc/settings.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/pc/exit_status.h"

namespace platform {

const char* setting_value(const char* variable) {
  const char* value = std::getenv(variable);
  return value && *value ? value : nullptr;
}

int setting_word(const char* variable, std::span<const char* const> words) {
  const char* value = setting_value(variable);
  if (!value) return -1;
  int index = 0;
  std::string choices;
  for (const char* word : words) {
    if (std::strcmp(value, word) == 0) return index;
    // Builds the list for the message while searching, so it is complete only when no word
    // matches: three words read "a, b o c".
    choices += index == 0 ? "" : index + 1 == static_cast<int>(words.size()) ? " o " : ", ";
    choices += word;
    ++index;
  }
  die(kExitBadInput, "%s debe ser %s, no \"%s\"", variable, choices.c_str(), shown_value(value).c_str());
}

long setting_number(const char* variable, long fallback, long largest, const char* meaning) {
  const char* value = setting_value(variable);
  if (!value) return fallback;
  long number = 0;
  bool valid = true;
  for (const char* digit = value; *digit && valid; ++digit) {
    // The bound is tested before each new digit, which stops a long run of digits early: with
    // largest 100, "1234" fails at the 4, as 123 is already over.
    valid = *digit >= '0' && *digit <= '9' && number <= largest;
    number = number * 10 + (*digit - '0');
  }
  // The loop never tests the number after its last digit, so "123" against 100 is caught only
  // here.
  if (!valid || number > largest) {
    die(kExitBadInput, "%s (%s) debe ser un número entero de 0 a %ld, escrito solo con cifras, no \"%s\"", variable,
        meaning, largest, shown_value(value).c_str());
  }
  return number;
}

}  // namespace platform
