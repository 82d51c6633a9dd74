#include "platform/shared/staged_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <set>
#include <vector>

#include "platform/pc/exit_status.h"
#include "platform/shared/error_reason.h"

namespace platform {

namespace {

constexpr const char* kTemporaryPrefix = ".calculo-";
constexpr const char* kTemporarySuffix = ".part";

std::string folder_of(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string failure(const std::string& path, int error_number) {
  return shown_value(path) + ": " + error_reason(error_number);
}

// The files the run reads, which no staged file may replace.
struct Input {
  dev_t device;
  ino_t inode;
  std::string what;
};

std::vector<Input>& inputs() {
  static auto* kept = new std::vector<Input>;  // never destroyed: the last snapshot is written on the way out
  return *kept;
}

void keep_input(const struct stat& status, const std::string& what) {
  if (S_ISREG(status.st_mode)) inputs().push_back({status.st_dev, status.st_ino, what});
}

// What names the file of status among the inputs, or nullptr.
const std::string* kept_input(const struct stat& status) {
  for (const Input& input : inputs()) {
    if (input.device == status.st_dev && input.inode == status.st_ino) return &input.what;
  }
  return nullptr;
}

// What may be replaced at path: nothing, or a regular file its owner lets
// be written (whose permissions *mode then takes) that the run does not
// read. A symbolic link is refused, dangling or not: it is never followed,
// and not replaced either.
bool replaceable(const std::string& path, mode_t* mode, bool* existing, std::string* error) {
  struct stat status;
  *existing = false;
  if (lstat(path.c_str(), &status) != 0) {
    if (errno == ENOENT) return true;
    *error = failure(path, errno);
    return false;
  }
  if (S_ISDIR(status.st_mode)) {
    *error = failure(path, EISDIR);
    return false;
  }
  if (!S_ISREG(status.st_mode)) {
    *error = shown_value(path) + ": no es un archivo común; se deja como está";
    return false;
  }
  if (const std::string* input = kept_input(status)) {
    *error = shown_value(path) + ": es " + *input + "; se deja como está";
    return false;
  }
  // The administrator may write anything; a file nobody may write is still
  // not meant to be overwritten.
  if ((status.st_mode & 0222) == 0 || faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0) {
    *error = failure(path, EACCES);
    return false;
  }
  *mode = status.st_mode & 07777;
  *existing = true;
  return true;
}

// The replaced file's extended attributes (access lists, labels, a user's
// own) on the new one, each where the file system takes it.
void keep_attributes(const std::string& path, int descriptor) {
  const ssize_t size = llistxattr(path.c_str(), nullptr, 0);
  if (size <= 0) return;
  std::string names(static_cast<std::size_t>(size), '\0');
  const ssize_t listed = llistxattr(path.c_str(), names.data(), names.size());
  if (listed <= 0) return;
  names.resize(static_cast<std::size_t>(listed));
  for (std::size_t at = 0; at < names.size(); at += std::strlen(names.c_str() + at) + 1) {
    const char* name = names.c_str() + at;
    const ssize_t value_size = lgetxattr(path.c_str(), name, nullptr, 0);
    if (value_size < 0) continue;
    std::string value(static_cast<std::size_t>(value_size), '\0');
    const ssize_t got = lgetxattr(path.c_str(), name, value.data(), value.size());
    if (got >= 0) fsetxattr(descriptor, name, value.data(), static_cast<std::size_t>(got), 0);
  }
}

// What the file at path had besides its contents, on the new file: its
// owner and group (the administrator replacing a user's file leaves it the
// user's, who could not write it again otherwise), its permissions, which
// the umask does not take from, and its extended attributes. What the
// system refuses (another owner, for anyone but the administrator) stays as
// a new file has it.
void keep_what_the_file_had(const std::string& path, int descriptor, mode_t mode) {
  struct stat before, now;
  if (lstat(path.c_str(), &before) == 0 && S_ISREG(before.st_mode) && fstat(descriptor, &now) == 0 &&
      (before.st_uid != now.st_uid || before.st_gid != now.st_gid)) {
    // Before the permissions: a new owner clears the set-user and set-group bits.
    [[maybe_unused]] const int ignored = fchown(descriptor, before.st_uid, before.st_gid);
  }
  fchmod(descriptor, mode);
  keep_attributes(path, descriptor);
}

std::string temporary_name(const std::string& folder) {
  static unsigned count = 0;
  return folder + kTemporaryPrefix + std::to_string(getpid()) + "-" + std::to_string(count++) + kTemporarySuffix;
}

// The temporary files that runs which ended without tidying up (killed,
// or a power cut) left in the folder: looked for once a folder in a run.
void remove_stale_temporaries(const std::string& folder) {
  // Never destroyed: the last snapshot is written on the way out.
  static auto* tidied = new std::set<std::string>;
  if (!tidied->insert(folder).second) return;
  DIR* listing = opendir(folder.empty() ? "." : folder.c_str());
  if (!listing) return;
  const std::size_t prefix = std::strlen(kTemporaryPrefix);
  while (const dirent* entry = readdir(listing)) {
    const std::string_view name = entry->d_name;
    if (!name.starts_with(kTemporaryPrefix) || !name.ends_with(kTemporarySuffix)) continue;
    char* end = nullptr;
    const long process = std::strtol(entry->d_name + prefix, &end, 10);
    if (end == entry->d_name + prefix || *end != '-' || process <= 0 || process == getpid()) continue;
    if (kill(static_cast<pid_t>(process), 0) == 0 || errno != ESRCH) continue;
    unlinkat(dirfd(listing), entry->d_name, 0);
  }
  closedir(listing);
}

// The folder's entries on the disk too: a rename is only lasting then.
bool flush_folder(const std::string& folder, const std::string& path, std::string* error) {
  const int descriptor = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (descriptor < 0) return true;  // a folder we may not read: nothing more we can do
  const bool flushed = fsync(descriptor) == 0 || errno == EINVAL || errno == EROFS;
  const int reason = errno;
  ::close(descriptor);
  if (!flushed) *error = failure(path, reason);
  return flushed;
}

// Whether a failure to link or rename says that the file system cannot do
// it, rather than that the name is taken or the folder refused.
bool unsupported(int reason) {
  return reason == EINVAL || reason == ENOSYS || reason == ENOTSUP || reason == EOPNOTSUPP || reason == EPERM ||
         reason == EMLINK;
}

}  // namespace

StagedFile::~StagedFile() { discard(); }

void StagedFile::discard() {
  if (file_) std::fclose(file_);
  file_ = nullptr;
  if (descriptor_ >= 0) ::close(descriptor_);
  descriptor_ = -1;
  if (!temporary_path_.empty()) unlink(temporary_path_.c_str());
  temporary_path_.clear();
}

bool StagedFile::open(const std::string& final_path, std::string* error) {
  discard();
  mode_ = 0666;
  bool existing = false;
  if (!replaceable(final_path, &mode_, &existing, error)) return false;
  return create(final_path, existing, error);
}

bool StagedFile::open_for_a_new_name(const std::string& near_path, std::string* error) {
  discard();
  mode_ = 0666;
  return create(near_path, false, error);
}

bool StagedFile::create(const std::string& final_path, bool existing, std::string* error) {
  final_path_ = final_path;
  const std::string folder = folder_of(final_path);
  remove_stale_temporaries(folder);
  // An unnamed file vanishes by itself however the run ends.
  descriptor_ = ::open(folder.empty() ? "." : folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, mode_);
  if (descriptor_ < 0 && (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL)) {
    // O_EXCL makes sure the name is a new file and not something planted.
    for (int tries = 0; tries < 100 && descriptor_ < 0; ++tries) {
      const std::string candidate = temporary_name(folder);
      descriptor_ = ::open(candidate.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, mode_);
      if (descriptor_ >= 0) temporary_path_ = candidate;
      if (descriptor_ < 0 && errno != EEXIST) break;
    }
  }
  if (descriptor_ < 0) {
    *error = failure(final_path, errno);
    return false;
  }
  if (existing) keep_what_the_file_had(final_path, descriptor_, mode_);
  const int stream_descriptor = dup(descriptor_);
  file_ = stream_descriptor >= 0 ? fdopen(stream_descriptor, "wb") : nullptr;
  if (!file_) {
    *error = failure(final_path, errno);
    if (stream_descriptor >= 0) ::close(stream_descriptor);
    discard();
    return false;
  }
  return true;
}

bool StagedFile::close(std::string* error) {
  if (!file_) {
    *error = shown_value(final_path_) + ": no está abierto";
    return false;
  }
  errno = 0;
  const bool flushed = std::fflush(file_) == 0 && !std::ferror(file_);
  int reason = errno;
  const bool closed = std::fclose(file_) == 0;
  file_ = nullptr;
  if (flushed && !closed) reason = errno;
  const bool synced = flushed && closed && fsync(descriptor_) == 0;
  if (flushed && closed && !synced) reason = errno;
  if (!synced) {
    *error = failure(final_path_, reason ? reason : EIO);
    discard();
    return false;
  }
  return true;
}

// A name in the folder for an unnamed file, so that rename can put it in
// place over what is there.
bool StagedFile::give_name(std::string* error) {
  if (!temporary_path_.empty()) return true;
  const std::string folder = folder_of(final_path_);
  const std::string self = "/proc/self/fd/" + std::to_string(descriptor_);
  for (int tries = 0; tries < 100; ++tries) {
    const std::string candidate = temporary_name(folder);
    int linked = linkat(AT_FDCWD, self.c_str(), AT_FDCWD, candidate.c_str(), AT_SYMLINK_FOLLOW);
    if (linked != 0 && errno == ENOENT) linked = linkat(descriptor_, "", AT_FDCWD, candidate.c_str(), AT_EMPTY_PATH);
    if (linked == 0) {
      temporary_path_ = candidate;
      return true;
    }
    if (errno != EEXIST) break;
  }
  *error = failure(final_path_, errno);
  return false;
}

bool StagedFile::replace_final(std::string* error) {
  return rename_over_final(error) && flush_folder(folder_of(final_path_), final_path_, error);
}

bool StagedFile::rename_over_final(std::string* error) {
  if (file_ || descriptor_ < 0) {
    *error = shown_value(final_path_) + ": no se escribió";
    return false;
  }
  // Looked at again: something else may have taken the name meanwhile.
  mode_t mode = mode_;
  bool existing = false;
  if (!replaceable(final_path_, &mode, &existing, error) || !give_name(error)) {
    discard();
    return false;
  }
  if (std::rename(temporary_path_.c_str(), final_path_.c_str()) != 0) {
    *error = failure(final_path_, errno);
    discard();
    return false;
  }
  temporary_path_.clear();
  discard();
  return true;
}

bool replace_together(std::initializer_list<StagedFile*> files, std::string* error) {
  bool placed = true;
  std::vector<const StagedFile*> named;
  for (StagedFile* file : files) {
    placed = file->rename_over_final(error);
    if (!placed) break;
    named.push_back(file);
  }
  std::set<std::string> flushed;
  std::string flush_error;
  for (const StagedFile* file : named) {
    const std::string folder = folder_of(file->final_path_);
    if (flushed.insert(folder).second && !flush_folder(folder, file->final_path_, &flush_error) && placed) {
      *error = flush_error;
      placed = false;
    }
  }
  return placed;
}

bool StagedFile::place_if_absent(const std::string& final_path, bool* taken, std::string* error) {
  *taken = false;
  if (file_ || descriptor_ < 0) {
    *error = shown_value(final_path) + ": no se escribió";
    return false;
  }
  int reason = 0;
  if (temporary_path_.empty()) {
    // A link fails, and replaces nothing, when the name is in use.
    const std::string self = "/proc/self/fd/" + std::to_string(descriptor_);
    int linked = linkat(AT_FDCWD, self.c_str(), AT_FDCWD, final_path.c_str(), AT_SYMLINK_FOLLOW);
    if (linked != 0 && errno == ENOENT) linked = linkat(descriptor_, "", AT_FDCWD, final_path.c_str(), AT_EMPTY_PATH);
    reason = linked == 0 ? 0 : errno;
  } else {
    // RENAME_NOREPLACE decides in one step; a file system without it gets a
    // hard link, which cannot replace either.
    reason =
        renameat2(AT_FDCWD, temporary_path_.c_str(), AT_FDCWD, final_path.c_str(), RENAME_NOREPLACE) == 0 ? 0 : errno;
    if (reason == 0) temporary_path_.clear();
    if (unsupported(reason)) reason = link(temporary_path_.c_str(), final_path.c_str()) == 0 ? 0 : errno;
  }
  // Neither: a copy into a file made only if the name is free.
  if (unsupported(reason)) return copy_to_new_file(final_path, taken, error);
  if (reason == EEXIST) {
    *taken = true;
    return false;  // the file stays for the next name
  }
  if (reason != 0) {
    *error = failure(final_path, reason);
    return false;
  }
  discard();
  return flush_folder(folder_of(final_path), final_path, error);
}

bool StagedFile::copy_to_new_file(const std::string& final_path, bool* taken, std::string* error) {
  const int copy = ::open(final_path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, mode_);
  if (copy < 0) {
    *taken = errno == EEXIST;
    if (!*taken) *error = failure(final_path, errno);
    return false;
  }
  char buffer[1 << 16];
  off_t offset = 0;
  int reason = 0;
  for (;;) {
    const ssize_t count = pread(descriptor_, buffer, sizeof buffer, offset);
    if (count < 0 && errno == EINTR) continue;
    if (count <= 0) {
      if (count < 0) reason = errno;
      break;
    }
    offset += count;
    for (ssize_t done = 0; done < count && reason == 0;) {
      const ssize_t written = write(copy, buffer + done, static_cast<std::size_t>(count - done));
      if (written > 0) {
        done += written;
      } else if (!(written < 0 && errno == EINTR)) {
        reason = written < 0 ? errno : EIO;
      }
    }
    if (reason != 0) break;
  }
  if (reason == 0 && fsync(copy) != 0) reason = errno;
  if (::close(copy) != 0 && reason == 0) reason = errno;
  if (reason != 0) {
    unlink(final_path.c_str());  // never a half-written picture
    *error = failure(final_path, reason);
    return false;
  }
  discard();
  return flush_folder(folder_of(final_path), final_path, error);
}

void keep_from_replacing(int descriptor, const std::string& what) {
  struct stat status;
  if (fstat(descriptor, &status) == 0) keep_input(status, what);
}

void keep_from_replacing(const std::string& path, const std::string& what) {
  struct stat status;
  if (stat(path.c_str(), &status) == 0) keep_input(status, what);
}

std::string kept_input_on(int descriptor) {
  struct stat status;
  const std::string* input = fstat(descriptor, &status) == 0 ? kept_input(status) : nullptr;
  return input ? *input : std::string();
}

std::string kept_input_at(const std::string& path) {
  struct stat status;
  const std::string* input = stat(path.c_str(), &status) == 0 ? kept_input(status) : nullptr;
  return input ? *input : std::string();
}

bool write_whole_file(const std::string& path, const std::string& text, std::string* error) {
  StagedFile file;
  if (!file.open(path, error)) return false;
  std::fwrite(text.data(), 1, text.size(), file.stream());
  return file.close(error) && file.replace_final(error);
}

}  // namespace platform
