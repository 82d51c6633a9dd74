// One coefficient as coefficient entry reads it, from the command line or
// an exercises file.
#pragma once

#include <string_view>

namespace calculo {

enum class CoefficientWord { number, not_a_number, out_of_range };

// word in "%f"'s grammar (a decimal comma stands for the point), to the
// nearest float; out of range when that float, or the derivative's
// coefficient made from it, is not finite. index: 0 to 5, a to f.
CoefficientWord read_coefficient(std::string_view word, int index, float* value);

}  // namespace calculo
