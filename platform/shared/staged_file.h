// Files that appear complete or not at all. A staged file is written as an
// unnamed file in the folder of its final name (or, where the file system
// cannot make one, under a short temporary name) and only then put in
// place, flushed to the disk before and after, so that a full disk, a size
// limit, a failed write or a power cut leaves whatever was there before.
// Only a regular file or nothing is replaced: a symbolic link, a device, a
// FIFO, a socket or a folder at the final name is refused, and so is a file
// its owner made read-only, or one the run reads (keep_from_replacing). A
// replaced file keeps its permissions, its
// owner and group where the system lets them be kept, and its extended
// attributes where the file system has them.
#pragma once

#include <sys/types.h>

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

  // Creates the temporary file beside final_path (which is not touched),
  // to replace it; refused at once when what is there may not be replaced.
  bool open(const std::string& final_path, std::string* error);
  // Creates the temporary file in the folder of near_path, for
  // place_if_absent, which replaces nothing whatever has that name.
  bool open_for_a_new_name(const std::string& near_path, std::string* error);
  std::FILE* stream() { return file_; }
  // Writes out, flushes to the disk and closes the stream; false when any
  // of it failed.
  bool close(std::string* error);

  // Puts the closed file at its final name, replacing what is there.
  bool replace_final(std::string* error);
  // Puts the closed file at final_path only if nothing (not even a dangling
  // link) has that name; *taken says the name was in use.
  bool place_if_absent(const std::string& final_path, bool* taken, std::string* error);

 private:
  bool create(const std::string& final_path, bool existing, std::string* error);
  void discard();
  bool give_name(std::string* error);
  bool copy_to_new_file(const std::string& final_path, bool* taken, std::string* error);

  std::string final_path_;
  std::string temporary_path_;  // empty while the file has no name
  std::FILE* file_ = nullptr;
  int descriptor_ = -1;  // kept after the stream is closed, to name the file
  mode_t mode_ = 0666;
};

// A file the run reads (the key script, an exercises file), open on
// descriptor: no staged file replaces it afterwards, whatever name or link
// it is reached by; what names it in the refusal ("el archivo de las
// teclas"). Anything but a regular file is no concern.
void keep_from_replacing(int descriptor, const std::string& what);
// The same for the file that path names, through any link.
void keep_from_replacing(const std::string& path, const std::string& what);

// What names the file on descriptor, or the one path names through any
// link, when the run reads it (keep_from_replacing); "" when it does not.
std::string kept_input_on(int descriptor);
std::string kept_input_at(const std::string& path);

// Writes text to path through a staged file, replacing what was there.
bool write_whole_file(const std::string& path, const std::string& text, std::string* error);

}  // namespace platform
