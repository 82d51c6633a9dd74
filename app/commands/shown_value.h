// A value the user gave, as a message quotes it: at most 60 characters of
// it, then "…", so that a huge argument gives a short line; control
// characters escaped ("\x00"), so that none cuts the message off or moves
// the terminal.
#pragma once

#include <string>
#include <string_view>

namespace calculo {

inline constexpr std::size_t kMostShownCharacters = 60;

std::string shown_value(std::string_view value);
// The same between double quotes.
std::string quoted_value(std::string_view value);

}  // namespace calculo
