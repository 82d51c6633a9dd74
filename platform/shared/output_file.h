// An output the user names: a file, put in place only once it is whole and
// on the disk (platform/shared/staged_file.h), or "-", standard output, for
// a pipe or a file; never a terminal.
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

// The same for an option's output, as an exit status: kExitSuccess, or
// kExitBadInput after one line "no se pudo escribir PATH: reason" on
// standard error.
int write_output_or_complain(const std::string& path, const WriteOutput& write);

// Whether path may take an output of its kind ("un PNG", "un PDF"), asked
// before the work: "-" is refused where standard output is a terminal
// (which would take the bytes for its commands) or a file the run reads,
// and so is a file the run reads by any name. False with "PATH: reason"
// in *error.
bool output_usable(const std::string& path, const char* kind, std::string* error);

}  // namespace platform
