#include "app/commands/exact_module.h"

#include <dlfcn.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

#include "platform/pc/exit_status.h"
#include "platform/shared/module_file.h"

namespace calculo {

namespace {

// Past this many digits a coefficient was not typed by a teacher, and its
// exact forms would be too long to read: the key keeps to decimals.
constexpr std::size_t kMostDigits = 40;

exact::FindRoots open_module() {
  const std::string path = platform::module_file("exact").string();
  void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!module) {
    const char* failure = dlerror();
    const std::string reason = failure ? platform::loader_reason(failure) : path;
    std::error_code no_file;
    if (!std::filesystem::exists(path, no_file)) {
      platform::complain("falta el módulo de formas exactas (%s): vuelva a instalar el paquete de Debian calculo",
                         reason.c_str());
    } else if (failure && std::strstr(failure, "libflint")) {
      platform::complain(
          "para las formas exactas de las respuestas hace falta instalar el paquete de Debian "
          "libflint17 (%s)",
          reason.c_str());
    } else {
      platform::complain("no se puede cargar el módulo de formas exactas: %s", reason.c_str());
    }
    return nullptr;
  }
  const auto find = reinterpret_cast<exact::FindRoots>(dlsym(module, exact::kEntry));
  if (!find) platform::complain("%s no es el módulo de formas exactas de calculo", path.c_str());
  return find;
}

}  // namespace

exact::FindRoots load_exact_roots() {
  static const exact::FindRoots find = open_module();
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
