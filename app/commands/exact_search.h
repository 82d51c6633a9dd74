// The exact forms of a worksheet's key, searched by the module
// calculo-exact.so in a child process. FLINT and the libraries under it
// (about 5 MB, which stay mapped once loaded) are so never in the process
// that goes on to draw the sheet with cairo: their memory ends with the
// child.
#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <span>

#include "app/commands/decimal_text.h"
#include "app/exact/exact_roots.h"

namespace calculo {

// How many seconds the search may go without answering for one polynomial
// before it is given up (a polynomial takes milliseconds).
inline constexpr int kExactSearchPatience = 30;

// What is called back for each polynomial, in order: its roots, or nullptr
// where the key keeps to decimals.
using FoundRoots = std::function<void(std::size_t at, const exact::Roots* roots)>;

// Searches the roots of each polynomial (coefficients a to f) and calls
// found for every one. A search that fails (the child ends, is killed,
// answers what is not a record, or answers nothing for patience_seconds) is told
// in one line on standard error, and found gets nullptr for the
// polynomials left. false, with found never called, when the module cannot
// be loaded (its one line said why). load gives the module's entry in the
// child (the tests give their own).
bool search_exact_roots(std::span<const std::array<ExactDecimal, 6>> polynomials, const FoundRoots& found,
                        exact::FindRoots (*load)(), int patience_seconds = kExactSearchPatience);

// The same with the module calculo-exact.so.
bool search_exact_roots(std::span<const std::array<ExactDecimal, 6>> polynomials, const FoundRoots& found);

}  // namespace calculo
