#include "platform/select/display_module.h"

#include <dlfcn.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "platform/pc/exit_status.h"
#include "platform/shared/module_file.h"

namespace platform {

namespace {

struct ModuleNeeds {
  const char* display;
  const char* library;  // the start of the shared library's file name
  const char* package;  // the Debian package that brings it
};

// The libraries a module links, and where they come from on Debian.
constexpr ModuleNeeds kNeeds[] = {
    {"window", "libSDL2", "libsdl2-2.0-0"},
    {"terminal", "libchafa", "libchafa0"},
    {"terminal", "libglib", "libglib2.0-0"},
};

const char* package_for(const char* display, const char* failure) {
  // A library that is there but could not be mapped (a limit on memory)
  // is no missing package.
  if (std::strstr(failure, "failed to map") || std::strstr(failure, "Cannot allocate memory")) return nullptr;
  for (const ModuleNeeds& needs : kNeeds) {
    if (std::strcmp(needs.display, display) == 0 && std::strstr(failure, needs.library)) return needs.package;
  }
  return nullptr;
}

// The display as the people who read the message call it.
const char* spoken_name(const char* display) {
  return std::strcmp(display, "window") == 0 ? "la ventana" : "la terminal";
}

}  // namespace

const Display* load_display_module(const char* name) {
  const std::filesystem::path path = module_file(name);
  void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!module) {
    const char* failure = dlerror();
    const std::string reason = failure ? loader_reason(failure) : path.string();
    std::error_code no_file;
    if (const char* package = package_for(name, failure ? failure : "")) {
      complain("para usar %s hace falta instalar el paquete de Debian %s (%s)", spoken_name(name), package,
               reason.c_str());
    } else if (std::filesystem::exists(path, no_file)) {
      // There but not loadable: the loader's own words say why (a failed
      // map under a memory limit, a damaged file).
      complain("no se puede cargar %s: %s", spoken_name(name), reason.c_str());
    } else {
      complain("falta el módulo de %s (%s): vuelva a instalar el paquete de Debian calculo", spoken_name(name),
               reason.c_str());
    }
    return nullptr;
  }
  using Entry = const Display* (*)();
  const auto entry = reinterpret_cast<Entry>(dlsym(module, kDisplayModuleEntry));
  if (!entry) {
    complain("%s no es un módulo de pantalla de calculo", path.c_str());
    return nullptr;
  }
  return entry();
}

}  // namespace platform
