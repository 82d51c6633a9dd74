// What a shell command prints on standard output, for tests that read the
// program's files back with other tools (poppler, zbar); and what a run
// of the program left in its folder.
#pragma once

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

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

// The files in the folder of a run (run_command's), but for the standard
// output and error it captured there.
inline std::vector<std::string> leftovers(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    const std::string name = entry.path().filename();
    if (name != ".stdout" && name != ".stderr") names.push_back(name);
  }
  return names;
}

}  // namespace e2e
