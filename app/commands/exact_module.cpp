#include "app/commands/exact_module.h"

#include "platform/shared/module_file.h"

namespace calculo {

namespace {

// Past this many digits a coefficient was not typed by a teacher, and its
// exact forms would be too long to read: the key keeps to decimals.
constexpr std::size_t kMostDigits = 40;

// FLINT and the libraries under it, in a module loaded only for a key; the
// package only recommends them.
constexpr platform::ModuleLibrary kExactLibraries[] = {{"libflint", "libflint17"}, {"libgmp", "libgmp10"}};
constexpr platform::ModuleNeeds kExactModule = {"exact",
                                                exact::kEntry,
                                                "las formas exactas de las respuestas",
                                                "formas exactas",
                                                "el módulo de formas exactas",
                                                "el módulo de formas exactas de calculo",
                                                kExactLibraries};

}  // namespace

exact::FindRoots load_exact_roots() {
  static const auto find = reinterpret_cast<exact::FindRoots>(platform::load_module(kExactModule));
  return find;
}

bool find_exact_roots(exact::FindRoots find, const std::array<ExactDecimal, 6>& coefficients, exact::Roots* roots) {
  exact::Decimal decimals[6];
  for (int at = 0; at < 6; ++at) {
    const ExactDecimal& coefficient = coefficients[at];
    if (coefficient.digits.size() > kMostDigits) return false;
    decimals[at] = exact::Decimal{coefficient.digits.c_str(), coefficient.exponent, coefficient.negative ? 1 : 0};
  }
  return find(decimals, roots) == 1;
}

}  // namespace calculo
