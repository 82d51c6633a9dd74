// Every file the program writes is on the disk before it takes its name,
// and the name is on the disk after: the file is flushed after its last
// write and before it is linked or renamed into place, and its folder is
// flushed after that, once for the files written together (a snapshot's,
// a picture, a handout), after the last of them takes its name. Read from
// the system calls the real program makes, as strace records them.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The calls strace is asked to record. Record::follow sees only these, so a call it is to handle
// must be listed here as well.
constexpr const char* kCalls =
    "openat,open,creat,close,dup,dup2,dup3,fcntl,write,pwrite64,writev,pwritev,pwritev2,"
    "fsync,fdatasync,link,linkat,rename,renameat,renameat2";
// Written bytes are not wanted in the record, only the descriptor.
constexpr const char* kRawCalls = "write,pwrite64,writev,pwritev,pwritev2";

// Runs command with standard input from input (or /dev/null) and the extra
// environment; its exit status, or -1.
int run(const std::vector<std::string>& command, const std::map<std::string, std::string>& environment,
        const std::string& input) {
  const pid_t child = fork();
  if (child == 0) {
    const int in = open(input.empty() ? "/dev/null" : input.c_str(), O_RDONLY);
    const int nowhere = open("/dev/null", O_WRONLY);
    dup2(in, 0);
    dup2(nowhere, 1);
    dup2(nowhere, 2);
    // Inherited settings are cleared before the wanted ones are set, so the caller's shell cannot
    // change the run through them and a value given in environment survives.
    for (const char* name : {"CALCULO_DISPLAY", "CALCULO_SNAPSHOTS", "CALCULO_GRAPHICS", "CALCULO_SPEED"}) {
      unsetenv(name);
    }
    for (const auto& [name, value] : environment) setenv(name.c_str(), value.c_str(), 1);
    std::vector<char*> argv;
    for (const std::string& word : command) argv.push_back(const_cast<char*>(word.c_str()));
    argv.push_back(nullptr);
    execvp(argv[0], argv.data());
    // Reached only when execvp failed. _exit skips the exit handlers and stream buffers copied
    // from the test process, and 127 tells the caller that the program did not start, as when
    // strace is not installed.
    _exit(127);
  }
  int status = 0;
  if (child < 0 || waitpid(child, &status, 0) != child) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// /tmp/x/ becomes /tmp/x, the form parent_path gives, so the two compare equal in Record; a lone /
// is kept.
std::string without_trailing_slash(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

// One system call of the record: its name, its arguments as written, its
// result.
struct Call {
  std::string name;
  std::vector<std::string> arguments;
  long result = -1;
};

// Splits at the commas outside quotes, brackets and braces, and drops the quotes: AT_FDCWD, "a,b",
// O_RDONLY gives three arguments, the second being a,b. A backslash keeps the next character, so
// an escaped quote does not end the string.
std::vector<std::string> split_arguments(const std::string& text) {
  std::vector<std::string> arguments;
  std::string current;
  bool quoted = false;
  int depth = 0;
  for (std::size_t at = 0; at < text.size(); ++at) {
    const char c = text[at];
    if (quoted) {
      if (c == '\\' && at + 1 < text.size()) {
        current += text[++at];
      } else if (c == '"') {
        quoted = false;
      } else {
        current += c;
      }
    } else if (c == '"') {
      quoted = true;
    } else if (c == '[' || c == '{') {
      ++depth;
      current += c;
    } else if (c == ']' || c == '}') {
      --depth;
      current += c;
    } else if (c == ',' && depth == 0) {
      // Pushed even when empty: linkat with AT_EMPTY_PATH has "" as its second argument, and the
      // later ones must keep their places.
      arguments.push_back(current);
      current.clear();
      if (at + 1 < text.size() && text[at + 1] == ' ') ++at;
    } else {
      current += c;
    }
  }
  if (!current.empty() || !arguments.empty()) arguments.push_back(current);
  return arguments;
}

// The record's calls in the order they ended; a call that another thread's
// interrupted is joined with its resumption.
std::vector<Call> read_record(const std::string& path) {
  std::ifstream in(path);
  std::map<std::string, std::string> unfinished;  // by thread
  std::vector<Call> calls;
  std::string line;
  while (std::getline(in, line)) {
    const std::size_t space = line.find(' ');
    if (space == std::string::npos) continue;
    const std::string thread = line.substr(0, space);
    std::string text = line.substr(space + 1);
    while (!text.empty() && text.front() == ' ') text.erase(0, 1);
    // A call cut short is kept by thread, since lines of other threads may come before its end:
    // fsync(5 and later ) = 0 are joined into fsync(5) = 0. It takes its place in the order when
    // it ends, because only then is its result known.
    if (const std::size_t cut = text.find(" <unfinished ...>"); cut != std::string::npos) {
      unfinished[thread] = text.substr(0, cut);
      continue;
    }
    if (text.starts_with("<... ")) {
      const std::size_t resumed = text.find("resumed>");
      if (resumed == std::string::npos) continue;
      text = unfinished[thread] + text.substr(resumed + 8);
      unfinished.erase(thread);
    }
    // NAME(ARGUMENTS)   = RESULT, the result aligned with spaces.
    const std::size_t open = text.find('(');
    const std::size_t equals = text.rfind(" = ");
    // Searched backwards from the equals sign, so a parenthesis in the error text after the result
    // is not taken for the closing one. Lines without this shape are skipped.
    const std::size_t close = equals == std::string::npos ? equals : text.rfind(')', equals);
    if (open == std::string::npos || close == std::string::npos || close < open) continue;
    Call call;
    call.name = text.substr(0, open);
    call.arguments = split_arguments(text.substr(open + 1, close - open - 1));
    call.result = std::strtol(text.c_str() + equals + 3, nullptr, 0);
    calls.push_back(call);
  }
  return calls;
}

// Base 0 reads both forms in the record: 0x5 from the raw write calls and 5 from the others are
// the same descriptor. -100 is the value of AT_FDCWD on Linux and matches no open descriptor.
long descriptor(const std::string& argument) {
  if (argument == "AT_FDCWD") return -100;
  return std::strtol(argument.c_str(), nullptr, 0);
}

// What the record says of the files that got the final names.
struct Placement {
  bool flushed_before = false;  // the file, after its last write
  bool folder_flushed_after = false;
  long named_at = 0;  // the call that gave the name, counted from 1
};

class Record {
 public:
  explicit Record(std::set<std::string> final_paths) : final_paths_(std::move(final_paths)) {}

  void follow(const Call& call) {
    const auto& a = call.arguments;
    ++calls_;
    if (call.result < 0) return;
    if ((call.name == "openat" || call.name == "open" || call.name == "creat") && !a.empty()) {
      const std::size_t path_at = call.name == "openat" ? 1 : 0;
      if (a.size() <= path_at) return;
      const std::string path = without_trailing_slash(a[path_at]);
      const std::string flags = call.name == "creat" ? "O_CREAT" : a.size() > path_at + 1 ? a[path_at + 1] : "";
      forget(call.result);
      if (flags.find("O_TMPFILE") != std::string::npos) {
        files_[call.result] = next_file_++;
      } else if (flags.find("O_DIRECTORY") != std::string::npos) {
        folders_[call.result] = path;
      } else if (flags.find("O_CREAT") != std::string::npos) {
        files_[call.result] = names_[path] = next_file_++;
      }
    } else if (call.name == "close" && !a.empty()) {
      forget(descriptor(a[0]));
    } else if (call.name == "dup" || call.name == "dup2" || call.name == "dup3" ||
               (call.name == "fcntl" && a.size() > 1 && a[1].starts_with("F_DUPFD"))) {
      forget(call.result);
      if (const auto file = files_.find(descriptor(a[0])); file != files_.end()) files_[call.result] = file->second;
    } else if (call.name.starts_with("write") || call.name.starts_with("pwrite")) {
      if (const auto file = files_.find(descriptor(a[0])); file != files_.end()) flushed_.erase(file->second);
    } else if (call.name == "fsync" || call.name == "fdatasync") {
      const long number = descriptor(a[0]);
      if (const auto file = files_.find(number); file != files_.end()) flushed_.insert(file->second);
      if (const auto folder = folders_.find(number); folder != folders_.end()) {
        folder_flushes_[folder->second].push_back(calls_);
        for (auto& [path, placement] : placements_) {
          if (fs::path(path).parent_path() == folder->second) placement.folder_flushed_after = true;
        }
      }
    } else if (call.name == "link" || call.name == "rename") {
      if (a.size() >= 2) name(names_.find(a[0]) != names_.end() ? names_[a[0]] : -1, a[1], call.name == "rename", a[0]);
    } else if (call.name == "linkat" && a.size() >= 5) {
      int file = -1;
      if (a[1].starts_with("/proc/self/fd/")) {
        file = file_of(descriptor(a[1].substr(14)));
      } else if (a[1].empty() && a[4].find("AT_EMPTY_PATH") != std::string::npos) {
        file = file_of(descriptor(a[0]));
      } else if (names_.count(a[1])) {
        file = names_[a[1]];
      }
      name(file, a[3], false, a[1]);
    } else if ((call.name == "renameat" || call.name == "renameat2") && a.size() >= 4) {
      name(names_.count(a[1]) ? names_[a[1]] : -1, a[3], true, a[1]);
    }
  }

  const std::map<std::string, Placement>& placements() const { return placements_; }
  // The calls that flushed the folder.
  std::vector<long> folder_flushes(const std::string& folder) const {
    const auto flushes = folder_flushes_.find(folder);
    return flushes == folder_flushes_.end() ? std::vector<long>{} : flushes->second;
  }

 private:
  int file_of(long number) const {
    const auto file = files_.find(number);
    return file == files_.end() ? -1 : file->second;
  }
  void forget(long number) {
    files_.erase(number);
    folders_.erase(number);
  }
  // The file (-1: not one the record saw made) takes the name to.
  void name(int file, const std::string& to, bool moved, const std::string& from) {
    if (moved) names_.erase(from);
    names_[to] = file;
    if (final_paths_.count(to)) placements_[to] = Placement{file >= 0 && flushed_.count(file) > 0, false, calls_};
  }

  std::set<std::string> final_paths_;
  int next_file_ = 0;
  std::map<long, int> files_;            // open descriptor -> file
  std::map<long, std::string> folders_;  // open descriptor -> folder
  std::map<std::string, int> names_;     // name -> file
  std::set<int> flushed_;                // files on the disk as last written
  std::map<std::string, Placement> placements_;
  long calls_ = 0;
  std::map<std::string, std::vector<long>> folder_flushes_;
};

class DiskFlush : public ::testing::Test {
 protected:
  void SetUp() override {
    // Tracing needs ptrace, which a container or a security policy may refuse.
    if (run({"strace", "-qq", "-o", "/dev/null", "true"}, {}, "") != 0) {
      // The skip leaves folder_ empty, and TearDown, which still runs, must then remove nothing.
      GTEST_SKIP() << "strace cannot trace here (not installed, or ptrace refused)";
    }
    char folder_template[] = "/tmp/calculo-flush-XXXXXX";
    ASSERT_NE(mkdtemp(folder_template), nullptr);
    folder_ = folder_template;
  }
  void TearDown() override {
    std::error_code ignored;
    if (!folder_.empty()) fs::remove_all(folder_, ignored);
  }
  fs::path folder_;
};

TEST_F(DiskFlush, EveryFileIsFlushedBeforeItTakesItsNameAndItsFolderOnceAfterItsSet) {
  const std::string cubic = "0 0 1 0 -3 0";
  const struct {
    std::string kind;
    std::vector<std::string> arguments;
    std::string script;  // for the headless display; empty: none
    // The files written together, set by set, in the order they are written.
    std::vector<std::vector<std::string>> sets;
  } kCases[] = {
      {"picture",
       {"--picture", "p.png", "--view", "function", "--coefficients", cubic, "--scale", "50"},
       "",
       {{"p.png"}}},
      {"snapshot",
       {},
       "x1\n" + cubic + "\n2\n{snap menu}3\n50\n{snap graph}x7\n",
       {{"menu.png", "menu.txt", "menu.attr"}, {"graph.png", "graph.pix"}, {"final.png", "final.txt", "final.attr"}}},
      {"handout", {"--handout", "h.pdf", "--coefficients", cubic}, "", {{"h.pdf"}}},
  };
  for (const auto& [kind, arguments, script, sets] : kCases) {
    SCOPED_TRACE(kind);
    const fs::path work = folder_ / kind;
    fs::create_directory(work);
    const std::string record_path = (folder_ / (kind + ".strace")).string();
    std::vector<std::string> command = {"strace",
                                        "-f",
                                        "-qq",
                                        "-s",
                                        "4096",
                                        "-e",
                                        std::string("trace=") + kCalls,
                                        "-e",
                                        std::string("raw=") + kRawCalls,
                                        "-o",
                                        record_path,
                                        CALCULO_BINARY};
    std::set<std::string> final_paths;
    for (const auto& set : sets) {
      for (const std::string& file : set) final_paths.insert((work / file).string());
    }
    for (std::string argument : arguments) {
      // Names given as full paths, as the record shows them.
      if (final_paths.count((work / argument).string())) argument = (work / argument).string();
      command.push_back(argument);
    }
    std::map<std::string, std::string> environment = {
        // The leak checker traces the program itself, which strace already does.
        {"ASAN_OPTIONS",
         std::string(std::getenv("ASAN_OPTIONS") ? std::getenv("ASAN_OPTIONS") : "") + ":detect_leaks=0"}};
    std::string input;
    if (!script.empty()) {
      environment["CALCULO_DISPLAY"] = "headless";
      environment["CALCULO_SNAPSHOTS"] = work.string();
      input = (folder_ / (kind + ".keys")).string();
      std::ofstream(input) << script;
    }
    ASSERT_EQ(run(command, environment, input), 0);

    Record record(final_paths);
    for (const Call& call : read_record(record_path)) record.follow(call);
    for (const std::string& path : final_paths) {
      SCOPED_TRACE(path);
      ASSERT_TRUE(fs::is_regular_file(path));
      const auto placement = record.placements().find(path);
      ASSERT_NE(placement, record.placements().end()) << "never linked or renamed into place";
      EXPECT_TRUE(placement->second.flushed_before) << "not flushed after its last write before it took its name";
      EXPECT_TRUE(placement->second.folder_flushed_after) << "its folder was not flushed after it took its name";
    }
    // From a set's first name to the next set's, its folder is flushed
    // once, after its last name.
    const std::vector<long> flushes = record.folder_flushes(work.string());
    for (std::size_t n = 0; n < sets.size(); ++n) {
      SCOPED_TRACE(sets[n].front());
      long first = LONG_MAX, last = 0;
      for (const std::string& file : sets[n]) {
        const auto placement = record.placements().find((work / file).string());
        if (placement == record.placements().end()) continue;
        first = std::min(first, placement->second.named_at);
        last = std::max(last, placement->second.named_at);
      }
      long next = LONG_MAX;
      if (n + 1 < sets.size()) {
        for (const std::string& file : sets[n + 1]) {
          const auto placement = record.placements().find((work / file).string());
          if (placement != record.placements().end()) next = std::min(next, placement->second.named_at);
        }
      }
      const auto within = [&](long from, long to) {
        return std::count_if(flushes.begin(), flushes.end(), [&](long at) { return at > from && at < to; });
      };
      EXPECT_EQ(within(first, last), 0) << "the folder was flushed between the names of one set";
      EXPECT_EQ(within(last, next), 1) << "the folder was not flushed once after the set's last name";
    }
  }
}

}  // namespace
