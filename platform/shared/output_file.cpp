/*
 * Checks where an output may go and writes it through the caller's function. Standard output is
 * written directly, while a named path goes through a StagedFile and takes its final place as the
 * last step.
 */
#include "platform/shared/output_file.h"

#include <unistd.h>

#include <cerrno>

#include "platform/pc/exit_status.h"
#include "platform/shared/error_reason.h"
#include "platform/shared/staged_file.h"

namespace platform {

bool output_usable(const std::string& path, const char* kind, std::string* error) {
  const bool standard_output = path == "-";
  if (standard_output && isatty(STDOUT_FILENO)) {
    *error = std::string("-: la salida estándar es una terminal, que no muestra ") + kind +
             ": mándelo a un archivo o a otro programa (con > o |)";
    return false;
  }
  // An empty answer means the run reads no such file; otherwise the text names the input, and the
  // message quotes it.
  const std::string input = standard_output ? kept_input_on(STDOUT_FILENO) : kept_input_at(path);
  if (input.empty()) return true;
  *error = shown_value(path) + (standard_output ? ": la salida estándar es " : ": es ") + input + "; se deja como está";
  return false;
}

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
  // Returning here skips replace_final, so a half-written output never takes the place of the file
  // at path.
  if (!write(file.stream(), &reason)) {
    *error = shown_value(path) + ": " + reason;
    return false;
  }
  // The order matters: the file is put in place only if close succeeded.
  return file.close(error) && file.replace_final(error);
}

int write_output_or_complain(const std::string& path, const WriteOutput& write) {
  std::string error;
  if (write_output(path, write, &error)) return kExitSuccess;
  complain("no se pudo escribir %s", error.c_str());
  return kExitBadInput;
}

}  // namespace platform
