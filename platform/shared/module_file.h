// Where the program's modules (the window and terminal displays, the PDF
// writer) are: installed, in CALCULO_MODULE_DIR relative to the program's
// folder; in the build tree, beside the program.
#pragma once

#include <filesystem>
#include <string>

namespace platform {

// The file of the module called name: calculo-NAME.so.
std::filesystem::path module_file(const char* name);

// The loader's reason for refusing a module (dlerror's text) as a teacher
// can read it: a file that is not there is "no se encuentra FILE"; any
// other reason is the loader's own words, which name the real cause.
std::string loader_reason(const char* failure);

}  // namespace platform
