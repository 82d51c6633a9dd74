// The program's settings in the environment, all read by one rule: unset or
// empty means the default; otherwise the value is exactly one of the words
// listed for it (lowercase), or a whole number in plain digits (no sign, no
// blanks). Anything else is one line on standard error naming the variable
// and exit status 2.
#pragma once

#include <initializer_list>
#include <span>

namespace platform {

// The value as written, or nullptr when it is unset or empty.
const char* setting_value(const char* variable);

// Which of words the value is (from 0), or -1 when unset or empty.
int setting_word(const char* variable, std::span<const char* const> words);
inline int setting_word(const char* variable, std::initializer_list<const char*> words) {
  return setting_word(variable, std::span<const char* const>(words.begin(), words.size()));
}

// The value as a number from 0 to largest, or fallback when unset or empty;
// meaning says what the number is, for the message.
long setting_number(const char* variable, long fallback, long largest, const char* meaning);

}  // namespace platform
