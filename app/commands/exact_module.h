// The module calculo-exact.so, which finds the exact forms of the
// worksheet's key with FLINT: loaded only when a key is made.
#pragma once

#include <array>

#include "app/commands/decimal_text.h"
#include "app/exact/exact_roots.h"

namespace calculo {

// The module's entry, loaded the first time; nullptr, after one line on
// standard error, when the module or its libraries are missing.
exact::FindRoots load_exact_roots();

// The roots of the polynomial with these coefficients (a to f) and of its
// derivatives; false when the module does not take them (coefficients of
// more digits than anybody writes by hand).
bool find_exact_roots(exact::FindRoots find, const std::array<ExactDecimal, 6>& coefficients, exact::Roots* roots);

}  // namespace calculo
