// Why a file could not be read or written, in plain Spanish: the C
// library's own text is English, and the people who read these lines are
// teachers and students.
#pragma once

#include <string>

namespace platform {

// "no existe la carpeta o el archivo", "no hay permiso", "el disco está
// lleno"...; an uncommon cause is named by its number.
std::string error_reason(int error_number);

}  // namespace platform
