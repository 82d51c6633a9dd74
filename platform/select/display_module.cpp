#include "platform/select/display_module.h"

#include <dlfcn.h>

#include <cstring>
#include <filesystem>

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

}  // namespace

const Display* load_display_module(const char* name) {
  const std::filesystem::path path = module_file(name);
  void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!module) {
    const char* failure = dlerror();
    std::error_code no_file;
    if (const char* package = package_for(name, failure ? failure : "")) {
      complain("the %s display needs the Debian package %s (%s)", name, package, failure);
    } else if (std::filesystem::exists(path, no_file)) {
      // There but not loadable: the loader's own words say why (a failed
      // map under a memory limit, a damaged file).
      complain("the %s display cannot be loaded: %s", name, failure ? failure : path.c_str());
    } else {
      complain("the %s display is missing (%s); it comes with the Debian package calculo", name,
               failure ? failure : path.c_str());
    }
    return nullptr;
  }
  using Entry = const Display* (*)();
  const auto entry = reinterpret_cast<Entry>(dlsym(module, kDisplayModuleEntry));
  if (!entry) {
    complain("%s is not a display module of calculo", path.c_str());
    return nullptr;
  }
  return entry();
}

}  // namespace platform
