#include "platform/select/display_module.h"

#include <dlfcn.h>

#include <cstring>
#include <filesystem>
#include <system_error>

#include "platform/pc/exit_status.h"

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
  for (const ModuleNeeds& needs : kNeeds) {
    if (std::strcmp(needs.display, display) == 0 && std::strstr(failure, needs.library)) return needs.package;
  }
  return nullptr;
}

// Installed, the modules sit in CALCULO_MODULE_DIR relative to the
// program's folder; in the build tree, beside the program.
std::filesystem::path module_path(const char* name) {
  const std::string file = std::string("calculo-") + name + ".so";
  std::error_code error;
  const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) return file;
  const std::filesystem::path folder = program.parent_path();
  const std::filesystem::path installed = folder / CALCULO_MODULE_DIR / file;
  if (std::filesystem::exists(installed, error)) return installed;
  return folder / file;
}

}  // namespace

const Display* load_display_module(const char* name) {
  const std::filesystem::path path = module_path(name);
  void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!module) {
    const char* failure = dlerror();
    if (const char* package = package_for(name, failure ? failure : "")) {
      complain("the %s display needs the Debian package %s (%s)", name, package, failure);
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
