// What a shell command prints on standard output, for tests that read the
// program's files back with other tools (poppler, zbar).
#pragma once

#include <cstdio>
#include <string>

namespace e2e {

inline std::string output_of(const std::string& command) {
  std::string text;
  if (std::FILE* pipe = popen(command.c_str(), "r")) {
    char buffer[4096];
    for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) text.append(buffer, got);
    pclose(pipe);
  }
  return text;
}

}  // namespace e2e
