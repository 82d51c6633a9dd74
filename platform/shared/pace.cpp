#include "platform/shared/pace.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>

namespace platform {

long readout_pace_per_second() {
  const char* setting = std::getenv("CALCULO_SPEED");
  if (!setting || !*setting) return 4000;
  char* end = nullptr;
  errno = 0;
  const long value = std::strtol(setting, &end, 10);
  if (errno != 0 || *end != '\0' || value < 0 || value > 100000000) {
    std::fprintf(stderr, "calculo: CALCULO_SPEED must be a whole number of readouts a second (0 for unpaced)\n");
    std::exit(2);
  }
  return value;
}

}  // namespace platform
