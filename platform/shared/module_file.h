// The program's modules (the window and terminal displays, the PDF writer):
// where they are, and loading one. Installed, they are in
// CALCULO_MODULE_DIR relative to the program's folder; in the build tree,
// beside the program.
#pragma once

#include <filesystem>
#include <span>
#include <string>

namespace platform {

// A library a module links, and the Debian package that brings it.
struct ModuleLibrary {
  const char* library;  // the start of the shared library's file name
  const char* package;
};

// A module, and how the messages about it name it.
struct ModuleNeeds {
  const char* name;   // the file calculo-NAME.so
  const char* entry;  // the function it exports
  // "para usar la ventana hace falta instalar el paquete de Debian ..."
  const char* purpose;
  // "falta el módulo de la ventana (...): vuelva a instalar ..."
  const char* missing;
  // "no se puede cargar la ventana: ..."
  const char* unloadable;
  // "PATH no es un módulo de pantalla de calculo"
  const char* kind;
  std::span<const ModuleLibrary> libraries;
};

// The file of the module called name: calculo-NAME.so.
std::filesystem::path module_file(const char* name);

// Loads the module and returns the address of its entry. nullptr, after
// one line on standard error, when it cannot: the Debian package to install
// when a library it links is missing, the package calculo when the module
// itself is, the loader's own words otherwise.
void* load_module(const ModuleNeeds& module);

// The loader's reason for refusing a module (dlerror's text) as a teacher
// can read it: a file that is not there is "no se encuentra FILE"; any
// other reason is the loader's own words, which name the real cause.
std::string loader_reason(const char* failure);

}  // namespace platform
