// What calculo --help and calculo --version print.
#pragma once

namespace calculo {

// In Spanish, like the program's screens: every option and setting.
extern const char* const kHelpText;
// "calculo " and the version of the build.
extern const char* const kVersionText;

}  // namespace calculo
