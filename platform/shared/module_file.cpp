/*
 * Finds a module's file, loads it with dlopen and looks up its entry. When loading fails, the
 * loader's error text decides which message the user gets: a package to install, a module that
 * will not load, or one that is missing.
 */
#include "platform/shared/module_file.h"

#include <dlfcn.h>

#include <cstring>
#include <string>
#include <string_view>
#include <system_error>

#include "platform/pc/exit_status.h"

namespace platform {

namespace {

const char* package_for(const ModuleNeeds& module, const char* failure) {
  // A library that is there but could not be mapped (a limit on memory)
  // is no missing package.
  if (std::strstr(failure, "failed to map") || std::strstr(failure, "Cannot allocate memory")) return nullptr;
  // The first library named in the text wins: "libSDL2-2.0.so.0: cannot open..." contains
  // "libSDL2", so the answer is "libsdl2-2.0-0".
  for (const ModuleLibrary& needs : module.libraries) {
    if (std::strstr(failure, needs.library)) return needs.package;
  }
  return nullptr;
}

}  // namespace

std::filesystem::path module_file(const char* name) {
  const std::string file = std::string("calculo-") + name + ".so";
  std::error_code error;
  const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
  // Without the program's path only the bare name is left, which dlopen looks for in its own
  // search path.
  if (error) return file;
  const std::filesystem::path folder = program.parent_path();
  const std::filesystem::path installed = folder / CALCULO_MODULE_DIR / file;
  if (std::filesystem::exists(installed, error)) return installed;
  return folder / file;
}

void* load_module(const ModuleNeeds& module) {
  const std::filesystem::path path = module_file(module.name);
  // RTLD_NOW resolves functions here, so a missing symbol fails at this point and not in the
  // middle of a run.
  void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle) {
    // dlerror clears its message once read, so it is called once and the text kept.
    const char* failure = dlerror();
    const std::string reason = failure ? loader_reason(failure) : path.string();
    std::error_code no_file;
    if (const char* package = package_for(module, failure ? failure : "")) {
      complain("para %s hace falta instalar el paquete de Debian %s (%s)", module.purpose, package, reason.c_str());
    } else if (std::filesystem::exists(path, no_file)) {
      // There but not loadable: the loader's own words say why (a failed
      // map under a memory limit, a damaged file).
      complain("no se puede cargar %s: %s", module.unloadable, reason.c_str());
    } else {
      complain("falta el módulo de %s (%s): vuelva a instalar el paquete de Debian calculo", module.missing,
               reason.c_str());
    }
    return nullptr;
  }
  void* entry = dlsym(handle, module.entry);
  if (!entry) complain("%s no es %s", path.c_str(), module.kind);
  return entry;
}

// "libchafa.so.0: cannot open shared object file: No such file or directory" becomes "no se
// encuentra libchafa.so.0"; a null failure gives an empty string.
std::string loader_reason(const char* failure) {
  constexpr std::string_view kNotThere = ": cannot open shared object file: No such file or directory";
  const std::string_view text = failure ? failure : "";
  if (text.ends_with(kNotThere))
    return "no se encuentra " + std::string(text.substr(0, text.size() - kNotThere.size()));
  return std::string(text);
}

}  // namespace platform
