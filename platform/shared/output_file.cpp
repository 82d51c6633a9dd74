#include "platform/shared/output_file.h"

#include <cerrno>

#include "platform/shared/error_reason.h"
#include "platform/shared/staged_file.h"

namespace platform {

bool write_output(const std::string& path, const WriteOutput& write, std::string* error) {
  std::string reason;
  if (path == "-") {
    bool written = write(stdout, &reason);
    // A full disk or a closed pipe shows only once the stream is flushed.
    if (written && (std::fflush(stdout) != 0 || std::ferror(stdout))) {
      written = false;
      reason = error_reason(errno);
    }
    if (!written) *error = "-: " + reason;
    return written;
  }
  StagedFile file;
  if (!file.open(path, error)) return false;
  if (!write(file.stream(), &reason)) {
    *error = path + ": " + reason;
    return false;
  }
  return file.close(error) && file.replace_final(error);
}

}  // namespace platform
