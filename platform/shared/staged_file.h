// Files that appear complete or not at all. A staged file is written under
// a temporary name in the folder of its final name and only then put in
// place, so that a full disk or a failed write leaves whatever was there
// before, and a symbolic link at the final name is replaced, never followed.
#pragma once

#include <cstdio>
#include <string>

namespace platform {

class StagedFile {
 public:
  StagedFile() = default;
  StagedFile(const StagedFile&) = delete;
  StagedFile& operator=(const StagedFile&) = delete;
  // Removes the temporary file unless it was put in place.
  ~StagedFile();

  // Creates the temporary file beside final_path (which is not touched).
  bool open(const std::string& final_path, std::string* error);
  std::FILE* stream() { return file_; }
  // Writes out and closes the temporary file; false when any of it failed.
  bool close(std::string* error);

  // Renames the closed file to its final name, replacing what is there.
  bool replace_final(std::string* error);
  // Puts the closed file at final_path only if nothing (not even a dangling
  // link) has that name; *taken says the name was in use.
  bool place_if_absent(const std::string& final_path, bool* taken, std::string* error);

 private:
  void discard();

  std::string final_path_;
  std::string temporary_path_;
  std::FILE* file_ = nullptr;
};

// Writes text to path through a staged file, replacing what was there.
bool write_whole_file(const std::string& path, const std::string& text, std::string* error);

}  // namespace platform
