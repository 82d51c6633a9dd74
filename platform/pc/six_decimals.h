// The text that printf's "%lf" gives for a double, without printf: the
// abscissa readout prints one at every sweep step.
#pragma once

namespace platform {

// Enough for the longest such text, -DBL_MAX with its six decimals.
inline constexpr int kSixDecimalsCapacity = 320;

// Writes value as "%lf" does in the C locale (fixed, six decimals, correctly
// rounded, "inf", "nan" and their signs as glibc prints them) and returns
// its length; out holds kSixDecimalsCapacity characters, and no terminator
// is written.
int format_six_decimals(double value, char* out);

}  // namespace platform
