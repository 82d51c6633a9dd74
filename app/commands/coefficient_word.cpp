#include "app/commands/coefficient_word.h"

#include <cmath>
#include <cstdlib>
#include <string>

#include "platform/pc/console.h"

namespace calculo {

CoefficientWord read_coefficient(std::string_view word, int index, float* value) {
  // The factors of differentiation: the derivative's coefficient must be a
  // finite float too, as coefficient entry demands.
  constexpr float kFactors[6] = {5.0f, 4.0f, 3.0f, 2.0f, 1.0f, 1.0f};
  std::string text(word);
  if (const std::size_t comma = text.find(','); comma != std::string::npos && text.find('.') == std::string::npos) {
    text[comma] = '.';
  }
  if (text.empty() || platform::scanf_real_length(text) != text.size()) return CoefficientWord::not_a_number;
  *value = std::strtof(text.c_str(), nullptr);
  if (!std::isfinite(*value) || !std::isfinite(kFactors[index] * *value)) return CoefficientWord::out_of_range;
  return CoefficientWord::number;
}

}  // namespace calculo
