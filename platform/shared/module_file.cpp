#include "platform/shared/module_file.h"

#include <string>
#include <system_error>

namespace platform {

std::filesystem::path module_file(const char* name) {
  const std::string file = std::string("calculo-") + name + ".so";
  std::error_code error;
  const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) return file;
  const std::filesystem::path folder = program.parent_path();
  const std::filesystem::path installed = folder / CALCULO_MODULE_DIR / file;
  if (std::filesystem::exists(installed, error)) return installed;
  return folder / file;
}

}  // namespace platform
