/*
 * Builds the path a module is loaded from, starting at the running program's own location, and
 * shortens the loader's message when loading fails.
 */
#include "platform/shared/module_file.h"

#include <string>
#include <string_view>
#include <system_error>

namespace platform {

std::filesystem::path module_file(const char* name) {
  const std::string file = std::string("calculo-") + name + ".so";
  std::error_code error;
  const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
  // Without the program's path only the bare file name is left, which dlopen looks for in its own
  // search path.
  if (error) return file;
  const std::filesystem::path folder = program.parent_path();
  const std::filesystem::path installed = folder / CALCULO_MODULE_DIR / file;
  if (std::filesystem::exists(installed, error)) return installed;
  return folder / file;
}

std::string loader_reason(const char* failure) {
  constexpr std::string_view kNotThere = ": cannot open shared object file: No such file or directory";
  const std::string_view text = failure ? failure : "";
  // So "libchafa.so.0" followed by this ending becomes "no se encuentra libchafa.so.0".
  if (text.ends_with(kNotThere))
    return "no se encuentra " + std::string(text.substr(0, text.size() - kNotThere.size()));
  return std::string(text);
}

}  // namespace platform
