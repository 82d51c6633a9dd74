// An output the user names: a file, put in place only once it is whole and
// on the disk (platform/shared/staged_file.h), or "-", standard output, for
// a pipe.
#pragma once

#include <cstdio>
#include <functional>
#include <string>

namespace platform {

// Writes the whole output into the open stream; false with the reason, in
// Spanish, in *reason.
using WriteOutput = std::function<bool(std::FILE* out, std::string* reason)>;

// Writes path through write: "-" is standard output, written and flushed;
// any other path a staged file that replaces what was there. False, with
// "PATH: reason" in *error, when any of it failed; a file then leaves
// nothing behind.
bool write_output(const std::string& path, const WriteOutput& write, std::string* error);

}  // namespace platform
