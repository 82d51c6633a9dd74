#include "platform/shared/staged_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/shared/error_reason.h"

namespace platform {

namespace {

std::string folder_of(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string name_of(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string failure(const std::string& path, int error_number) { return path + ": " + error_reason(error_number); }

}  // namespace

StagedFile::~StagedFile() { discard(); }

void StagedFile::discard() {
  if (file_) std::fclose(file_);
  file_ = nullptr;
  if (!temporary_path_.empty()) unlink(temporary_path_.c_str());
  temporary_path_.clear();
}

bool StagedFile::open(const std::string& final_path, std::string* error) {
  discard();
  final_path_ = final_path;
  // A hidden name of our own; O_EXCL makes sure it is a new file and not
  // something planted under that name.
  static unsigned attempt = 0;
  for (int tries = 0; tries < 100; ++tries) {
    const std::string candidate = folder_of(final_path) + "." + name_of(final_path) + ".part-" +
                                  std::to_string(getpid()) + "-" + std::to_string(attempt++);
    const int descriptor = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
    if (descriptor < 0) {
      if (errno == EEXIST) continue;
      *error = failure(final_path, errno);
      return false;
    }
    file_ = fdopen(descriptor, "wb");
    if (!file_) {
      *error = failure(final_path, errno);
      ::close(descriptor);
      unlink(candidate.c_str());
      return false;
    }
    temporary_path_ = candidate;
    return true;
  }
  *error = final_path + ": no hay un nombre libre para el archivo temporal";
  return false;
}

bool StagedFile::close(std::string* error) {
  if (!file_) {
    *error = final_path_ + ": no está abierto";
    return false;
  }
  const bool written = !std::ferror(file_);
  const int saved_errno = errno;
  const bool closed = std::fclose(file_) == 0;
  file_ = nullptr;
  if (!written || !closed) {
    *error = failure(final_path_, !closed ? errno : (saved_errno ? saved_errno : EIO));
    discard();
    return false;
  }
  return true;
}

bool StagedFile::replace_final(std::string* error) {
  if (file_ || temporary_path_.empty()) {
    *error = final_path_ + ": no se escribió";
    return false;
  }
  if (std::rename(temporary_path_.c_str(), final_path_.c_str()) != 0) {
    *error = failure(final_path_, errno);
    discard();
    return false;
  }
  temporary_path_.clear();
  return true;
}

bool StagedFile::place_if_absent(const std::string& final_path, bool* taken, std::string* error) {
  *taken = false;
  if (file_ || temporary_path_.empty()) {
    *error = final_path + ": no se escribió";
    return false;
  }
  // RENAME_NOREPLACE decides in one step; a file system without it gets a
  // hard link, which cannot replace either.
  if (renameat2(AT_FDCWD, temporary_path_.c_str(), AT_FDCWD, final_path.c_str(), RENAME_NOREPLACE) == 0) {
    temporary_path_.clear();
    return true;
  }
  int reason = errno;
  if (reason == EINVAL || reason == ENOSYS || reason == ENOTSUP) {
    if (link(temporary_path_.c_str(), final_path.c_str()) == 0) {
      unlink(temporary_path_.c_str());
      temporary_path_.clear();
      return true;
    }
    reason = errno;
  }
  if (reason == EEXIST) {
    *taken = true;
    return false;  // the temporary file stays for the next name
  }
  *error = failure(final_path, reason);
  return false;
}

bool write_whole_file(const std::string& path, const std::string& text, std::string* error) {
  StagedFile file;
  if (!file.open(path, error)) return false;
  std::fwrite(text.data(), 1, text.size(), file.stream());
  return file.close(error) && file.replace_final(error);
}

}  // namespace platform
