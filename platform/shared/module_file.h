// Where the program's modules (the window and terminal displays, the PDF
// writer) are: installed, in CALCULO_MODULE_DIR relative to the program's
// folder; in the build tree, beside the program.
#pragma once

#include <filesystem>

namespace platform {

// The file of the module called name: calculo-NAME.so.
std::filesystem::path module_file(const char* name);

}  // namespace platform
