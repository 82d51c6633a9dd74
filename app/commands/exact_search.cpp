#include "app/commands/exact_search.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "app/commands/exact_module.h"
#include "platform/pc/exit_status.h"

namespace calculo {

namespace {

// What the child writes first, once the module is loaded.
constexpr char kLoaded = 'E';

// The child's answer for one polynomial, with a checksum of it, so that
// what is not such an answer is told apart.
struct Record {
  std::uint64_t at;
  std::uint64_t found;  // the module took the coefficients
  exact::Roots roots;
  std::uint64_t check;
};

// FNV-1a over everything before the checksum.
std::uint64_t checksum(const Record& record) {
  std::uint64_t hash = 0xcbf29ce484222325;
  const auto* bytes = reinterpret_cast<const unsigned char*>(&record);
  for (std::size_t at = 0; at < offsetof(Record, check); ++at) hash = (hash ^ bytes[at]) * 0x100000001b3;
  return hash;
}

// Roots the key may read: counts within the lists, every form ended.
bool well_formed(const exact::Roots& roots) {
  for (const exact::RootList& list : roots.of) {
    if (list.count < 0 || list.count > exact::kMostRoots) return false;
    for (int at = 0; at < list.count; ++at) {
      const exact::Root& root = list.roots[at];
      if (!std::memchr(root.form, 0, sizeof root.form) || !std::memchr(root.value_form, 0, sizeof root.value_form))
        return false;
    }
  }
  return true;
}

bool write_whole(int out, const void* data, std::size_t size) {
  const auto* bytes = static_cast<const char*>(data);
  for (std::size_t done = 0; done < size;) {
    const ssize_t wrote = write(out, bytes + done, size - done);
    if (wrote < 0 && errno == EINTR) continue;
    if (wrote <= 0) return false;
    done += static_cast<std::size_t>(wrote);
  }
  return true;
}

enum class Reading { whole, ended, late };

// size bytes; ended at the end of the pipe or on an error, late when
// nothing came for patience_ms.
Reading read_whole(int in, void* data, std::size_t size, int patience_ms) {
  auto* bytes = static_cast<char*>(data);
  for (std::size_t done = 0; done < size;) {
    pollfd ready{in, POLLIN, 0};
    const int polled = poll(&ready, 1, patience_ms);
    if (polled < 0 && errno == EINTR) continue;
    if (polled == 0) return Reading::late;
    if (polled < 0) return Reading::ended;
    const ssize_t got = read(in, bytes + done, size - done);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return Reading::ended;
    done += static_cast<std::size_t>(got);
  }
  return Reading::whole;
}

// The child: the module loaded (or its line written and the status that
// says so), then one record for each polynomial.
[[noreturn]] void search_in_child(int out, std::span<const std::array<ExactDecimal, 6>> polynomials,
                                  exact::FindRoots (*load)()) {
  const exact::FindRoots find = load();
  if (!find) _exit(platform::kExitBadInput);
  if (!write_whole(out, &kLoaded, 1)) _exit(platform::kExitFailed);
  for (std::size_t at = 0; at < polynomials.size(); ++at) {
    Record record{};
    record.at = at;
    record.found = find_exact_roots(find, polynomials[at], &record.roots);
    record.check = checksum(record);
    if (!write_whole(out, &record, sizeof record)) _exit(platform::kExitFailed);
  }
  _exit(platform::kExitSuccess);
}

// Where no process can be started: the module in this one.
bool search_here(std::span<const std::array<ExactDecimal, 6>> polynomials, const FoundRoots& found,
                 exact::FindRoots (*load)()) {
  const exact::FindRoots find = load();
  if (!find) return false;
  for (std::size_t at = 0; at < polynomials.size(); ++at) {
    exact::Roots roots{};
    found(at, find_exact_roots(find, polynomials[at], &roots) ? &roots : nullptr);
  }
  return true;
}

std::string ending_of(int status) {
  if (WIFSIGNALED(status)) return "terminó por la señal " + std::to_string(WTERMSIG(status));
  return "terminó con el estado " + std::to_string(WEXITSTATUS(status));
}

}  // namespace

bool search_exact_roots(std::span<const std::array<ExactDecimal, 6>> polynomials, const FoundRoots& found,
                        exact::FindRoots (*load)(), int patience_seconds) {
  const int patience_ms = patience_seconds * 1000;
  if (polynomials.empty()) return true;
  // A child whose end is ignored would be reaped unseen.
  struct sigaction child_ends = {}, before = {};
  child_ends.sa_handler = SIG_DFL;
  sigaction(SIGCHLD, &child_ends, &before);
  int ends[2];
  pid_t child = -1;
  if (pipe2(ends, O_CLOEXEC) == 0) {
    child = fork();
    if (child == 0) {
      close(ends[0]);
      search_in_child(ends[1], polynomials, load);
    }
    close(ends[1]);
    if (child < 0) close(ends[0]);
  }
  if (child < 0) {
    sigaction(SIGCHLD, &before, nullptr);
    return search_here(polynomials, found, load);
  }
  std::string failure;
  bool open = true;  // the child has not closed its end: it is alive
  char loaded = 0;
  Reading reading = read_whole(ends[0], &loaded, 1, patience_ms);
  std::size_t at = 0;
  if (reading == Reading::whole && loaded != kLoaded) failure = "dio datos dañados";
  for (; reading == Reading::whole && failure.empty() && at < polynomials.size(); ++at) {
    Record record;
    reading = read_whole(ends[0], &record, sizeof record, patience_ms);
    if (reading != Reading::whole) break;
    if (record.at != at || record.check != checksum(record) || !well_formed(record.roots)) {
      failure = "dio datos dañados";
      break;
    }
    found(at, record.found ? &record.roots : nullptr);
  }
  if (reading == Reading::late) failure = "no respondió en " + std::to_string(patience_seconds) + " s";
  open = reading != Reading::ended;
  close(ends[0]);
  if (open && at < polynomials.size()) kill(child, SIGKILL);
  int status = 0;
  pid_t waited;
  do {
    waited = waitpid(child, &status, 0);
  } while (waited < 0 && errno == EINTR);
  sigaction(SIGCHLD, &before, nullptr);
  if (at == polynomials.size()) return true;
  if (failure.empty()) {
    // The module could not be loaded: its line said why.
    if (loaded == 0 && waited == child && WIFEXITED(status) && WEXITSTATUS(status) == platform::kExitBadInput)
      return false;
    failure = waited == child ? ending_of(status) : "terminó antes de tiempo";
  }
  platform::complain("no se hallaron las formas exactas de la clave (la búsqueda %s): la clave da solo decimales",
                     failure.c_str());
  for (; at < polynomials.size(); ++at) found(at, nullptr);
  return true;
}

bool search_exact_roots(std::span<const std::array<ExactDecimal, 6>> polynomials, const FoundRoots& found) {
  return search_exact_roots(polynomials, found, load_exact_roots);
}

}  // namespace calculo
