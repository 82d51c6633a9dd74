// What the program's files may replace: a regular file or nothing.
// Anything else (a link too) at the name is left alone with one line and status 2; a
// replaced file keeps its permissions (and, replaced by the administrator,
// its owner, group and attributes); any name the file system takes works;
// a file-size limit is a failure like a full disk; and temporary
// files of runs that were killed do not pile up.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <pty.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/e2e/calculo_runner.h"

namespace {

namespace fs = std::filesystem;

std::string contents(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

std::set<std::string> names_in(const fs::path& folder) {
  std::set<std::string> names;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename());
  return names;
}

long lines_in(const std::string& text) { return std::count(text.begin(), text.end(), '\n'); }

std::vector<std::string> information_picture(const std::string& path) {
  return {"--picture", path, "--view", "information"};
}

class FileTargets : public ::testing::Test {
 protected:
  void SetUp() override {
    char folder_template[] = "/tmp/calculo-targets-XXXXXX";
    ASSERT_NE(mkdtemp(folder_template), nullptr);
    folder_ = folder_template;
  }
  void TearDown() override {
    std::error_code ignored;
    fs::remove_all(folder_, ignored);
  }
  fs::path folder_;
};

// Makes something that is not a regular file at path; false (and why) when
// this machine does not let the test make it.
bool make_target(const std::string& kind, const fs::path& path, std::string* why) {
  if (kind == "fifo") return mkfifo(path.c_str(), 0644) == 0;
  if (kind == "device") {
    if (mknod(path.c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0) return true;
    *why = "making a device node needs root";
    return false;
  }
  if (kind == "socket") {
    const int listener = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (path.string().size() >= sizeof address.sun_path) return false;
    std::strcpy(address.sun_path, path.c_str());
    const bool bound = bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    close(listener);  // the socket file stays
    return bound;
  }
  if (kind == "folder") return fs::create_directory(path);
  if (kind == "link") {
    std::ofstream(path.string() + ".kept") << "kept";
    fs::create_symlink(path.filename().string() + ".kept", path);
    return true;
  }
  if (kind == "dangling link") {
    fs::create_symlink("nowhere", path);
    return true;
  }
  if (kind == "read-only file") {
    std::ofstream(path) << "read only";
    return chmod(path.c_str(), 0444) == 0;
  }
  return false;
}

TEST_F(FileTargets, OnlyARegularFileOrNothingIsReplaced) {
  for (const std::string kind : {"fifo", "device", "socket", "folder", "read-only file", "link", "dangling link"}) {
    SCOPED_TRACE(kind);
    const fs::path target = folder_ / "picture.png";
    std::string why;
    if (!make_target(kind, target, &why)) {
      std::printf("[  SKIPPED ] a %s: %s\n", kind.c_str(), why.c_str());
      continue;
    }
    const fs::file_type type = fs::symlink_status(target).type();
    const std::set<std::string> before = names_in(folder_);

    // --picture, then a snapshot that would take the name.
    const e2e::Run picture = e2e::run_command(information_picture(target.string()));
    EXPECT_EQ(picture.status, 2) << picture.errors;
    EXPECT_EQ(lines_in(picture.errors), 1) << picture.errors;
    EXPECT_NE(picture.errors.find(target.string()), std::string::npos) << picture.errors;
    e2e::Launch launch;
    launch.script = "{snap picture}x7\n";
    launch.folder = folder_.string();
    const e2e::Run snapshot = e2e::launch_calculo(launch);
    EXPECT_EQ(snapshot.status, 2) << snapshot.errors;
    EXPECT_EQ(lines_in(snapshot.errors), 1) << snapshot.errors;

    EXPECT_EQ(fs::symlink_status(target).type(), type);
    EXPECT_EQ(names_in(folder_), before) << "a file was left beside it";
    if (kind == "read-only file") {
      EXPECT_EQ(contents(target), "read only");
    }
    if (kind == "link") {
      EXPECT_EQ(contents(target.string() + ".kept"), "kept") << "written through the link";
    }
    if (kind == "dangling link") {
      EXPECT_FALSE(fs::exists(folder_ / "nowhere")) << "written through the link";
    }
    fs::remove_all(target);
    fs::remove_all(target.string() + ".kept");
  }
}

TEST_F(FileTargets, AReplacedFileKeepsItsModeAndAnyLegalNameWorks) {
  const std::string long_name = std::string(251, 'n') + ".png";  // 255 bytes, the most a name may have
  const struct {
    std::string name;
    int mode;  // of the file there before; 0: none
  } kCases[] = {{"private.png", 0600}, {"shared.png", 0664}, {long_name, 0}};
  for (const auto& [name, mode] : kCases) {
    SCOPED_TRACE(name.size());
    const fs::path target = folder_ / name;
    if (mode != 0) {
      std::ofstream(target) << "old";
      ASSERT_EQ(chmod(target.c_str(), mode), 0);
    }
    const e2e::Run run = e2e::run_command(information_picture(target.string()));
    ASSERT_EQ(run.status, 0) << run.errors;
    EXPECT_EQ(contents(target).substr(1, 3), "PNG");
    struct stat status;
    ASSERT_EQ(stat(target.c_str(), &status), 0);
    if (mode != 0) {
      EXPECT_EQ(status.st_mode & 07777, static_cast<unsigned>(mode));
    }
  }
  EXPECT_EQ(names_in(folder_).size(), 3u) << "a temporary file was left";
}

// The administrator replacing a user's files (a worksheet, a picture, a
// snapshot's pair) leaves them the user's: owner, group, permissions with
// their set-group bit, and extended attributes where the file system has
// them. Otherwise the user's next run is refused the file it made.
TEST_F(FileTargets, TheAdministratorReplacingAUsersFileLeavesItTheUsers) {
  if (geteuid() != 0) {
    GTEST_SKIP() << "not run as root: the administrator's replacement of a user's file was not tried";
  }
  constexpr uid_t kUser = 65534;  // nobody and nogroup
  constexpr gid_t kGroup = 65534;
  constexpr mode_t kMode = 02750;  // a new owner would clear the set-group bit
  const std::string cubic = "0 0 1 0 -3 0";
  const struct {
    const char* what;
    std::vector<std::string> arguments;  // none: a headless run with its script
    std::vector<std::string> files;
  } kCases[] = {
      {"--picture", information_picture((folder_ / "dibujo.png").string()), {"dibujo.png"}},
      {"--handout", {"--handout", (folder_ / "hoja.pdf").string(), "--coefficients", cubic}, {"hoja.pdf"}},
      {"a snapshot", {}, {"graph.png", "graph.pix"}},
  };
  bool attributes_tried = true;
  for (const auto& [what, arguments, files] : kCases) {
    for (const std::string& name : files) {
      const fs::path file = folder_ / name;
      std::ofstream(file) << "the user's";
      ASSERT_EQ(chown(file.c_str(), kUser, kGroup), 0);
      ASSERT_EQ(chmod(file.c_str(), kMode), 0);
      if (setxattr(file.c_str(), "user.calculo", "de la docente", 13, 0) != 0) attributes_tried = false;
    }
    e2e::Run run;
    if (arguments.empty()) {
      e2e::Launch launch;
      launch.script = "x1\n" + cubic + "\n2\n3\n50\n{snap graph}x7\n";
      launch.folder = folder_.string();
      run = e2e::launch_calculo(launch);
    } else {
      run = e2e::run_command(arguments);
    }
    ASSERT_EQ(run.status, 0) << what << ": " << run.errors;
    for (const std::string& name : files) {
      const fs::path file = folder_ / name;
      EXPECT_NE(contents(file), "the user's") << name;
      struct stat status;
      ASSERT_EQ(stat(file.c_str(), &status), 0);
      EXPECT_EQ(status.st_uid, kUser) << name;
      EXPECT_EQ(status.st_gid, kGroup) << name;
      EXPECT_EQ(status.st_mode & 07777, kMode) << name;
      char value[64] = "";
      const ssize_t size = getxattr(file.c_str(), "user.calculo", value, sizeof value);
      if (attributes_tried) {
        EXPECT_EQ(std::string(value, size > 0 ? size : 0), "de la docente") << name;
      }
    }
  }
  if (!attributes_tried) {
    std::printf("note: %s takes no user attributes; only owner, group and mode were checked\n", folder_.c_str());
  }
}

// A file the run reads is never what it writes, whatever name reaches it:
// the same name, a hard link, a symbolic link (the key script of a
// snapshot, the exercises of a worksheet, standard output appended to the
// exercises). The input stays as it was, with one line and status 2.
TEST_F(FileTargets, AFileTheRunReadsIsNeverReplaced) {
  const std::string script = "x7\n";
  const std::string list = "0 0 1 0 -3 0\n";
  const struct {
    const char* how;
    const char* kept;                    // the file read and never replaced, in the folder
    const char* other;                   // a hard link (=name) or a symbolic link (>name) to it, made beside it
    const char* read;                    // the name the run reads it by
    std::vector<std::string> arguments;  // none: a headless run, the script on standard input
    const char* said;
  } kCases[] = {
      {"a snapshot named as its script", "final.txt", "", "final.txt", {}, "es el archivo de las teclas"},
      {"a snapshot hard-linked to its script",
       "final.txt",
       "=teclas.txt",
       "teclas.txt",
       {},
       "es el archivo de las teclas"},
      {"a script through a symbolic link", "final.txt", ">teclas.txt", "teclas.txt", {}, "es el archivo de las teclas"},
      {"a worksheet named as its list",
       "lista.txt",
       "",
       "",
       {"--handout", "lista.txt", "--exercises", "lista.txt"},
       "es el archivo de los ejercicios"},
      {"a worksheet hard-linked to its list",
       "lista.txt",
       "=hoja.pdf",
       "",
       {"--handout", "hoja.pdf", "--exercises", "lista.txt"},
       "es el archivo de los ejercicios"},
      {"a list through a symbolic link",
       "lista.txt",
       ">enlace.txt",
       "",
       {"--handout", "lista.txt", "--exercises", "enlace.txt"},
       "es el archivo de los ejercicios"},
      {"a worksheet on standard output appended to its list",
       "lista.txt",
       "",
       "",
       {"--handout", "-", "--exercises", "lista.txt"},
       "la salida estándar es el archivo de los ejercicios"},
  };
  for (const auto& [how, kept, other, read, arguments, said] : kCases) {
    SCOPED_TRACE(how);
    const fs::path original = folder_ / kept;
    const std::string text = arguments.empty() ? script : list;
    std::ofstream(original) << text;
    const std::string beside = other;
    if (beside.starts_with("=")) fs::create_hard_link(original, folder_ / beside.substr(1));
    if (beside.starts_with(">")) fs::create_symlink(kept, folder_ / beside.substr(1));
    e2e::Run run;
    if (arguments.empty()) {
      e2e::Launch launch;
      launch.script = script;
      launch.input = (folder_ / read).string();
      launch.folder = folder_.string();
      run = e2e::launch_calculo(launch);
    } else {
      std::string command = "cd '" + folder_.string() + "' && '" CALCULO_BINARY "'";
      for (const std::string& argument : arguments) command += " '" + argument + "'";
      command += " 2>errors.out";
      if (arguments[1] == "-") command += " >>" + std::string(kept);
      run.status = WEXITSTATUS(std::system(command.c_str()));
      run.errors = contents(folder_ / "errors.out");
      fs::remove(folder_ / "errors.out");
    }
    EXPECT_EQ(run.status, 2) << run.errors;
    EXPECT_EQ(lines_in(run.errors), 1) << run.errors;
    EXPECT_NE(run.errors.find(said), std::string::npos) << run.errors;
    EXPECT_EQ(contents(original), text);
    std::set<std::string> expected = {kept};
    if (!beside.empty()) expected.insert(beside.substr(1));
    EXPECT_EQ(names_in(folder_), expected) << "another file was put in place";
    for (const std::string& name : expected) fs::remove(folder_ / name);
  }
}

TEST_F(FileTargets, ADashWritesThePictureToStandardOutput) {
  const e2e::Run run = e2e::run_command(information_picture("-"));
  ASSERT_EQ(run.status, 0) << run.errors;
  EXPECT_EQ(run.output.substr(1, 3), "PNG");
  EXPECT_FALSE(fs::exists(fs::path(run.folder) / "-"));
}

// What a run shows on a terminal of its own (a pseudo-terminal, standard
// input, output and error all on it), and how it ended.
struct TerminalRun {
  int status = -1;
  std::string shown;
};

TerminalRun run_on_a_terminal(const std::vector<std::string>& arguments, const fs::path& folder) {
  TerminalRun run;
  int terminal = -1;
  const pid_t child = forkpty(&terminal, nullptr, nullptr, nullptr);
  if (child == 0) {
    if (chdir(folder.c_str()) != 0) _exit(127);
    std::vector<char*> argv = {const_cast<char*>("calculo")};
    for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    execv(CALCULO_BINARY, argv.data());
    _exit(127);
  }
  if (child < 0) return run;
  char buffer[4096];
  for (ssize_t count; (count = read(terminal, buffer, sizeof buffer)) > 0 || (count < 0 && errno == EINTR);) {
    if (count > 0) run.shown.append(buffer, static_cast<std::size_t>(count));
  }
  close(terminal);
  int status = 0;
  waitpid(child, &status, 0);
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

// A picture or a worksheet sent to "-" where standard output is a terminal
// would reach the terminal as commands (a PDF holds bytes such as ESC c, a
// reset): refused with one line and status 2. Text is for terminals.
TEST_F(FileTargets, ADashOnATerminalIsRefusedForPicturesAndWorksheets) {
  const struct {
    std::vector<std::string> arguments;
    int status;
    const char* shown;
  } kCases[] = {
      {information_picture("-"), 2, "calculo: --picture -: la salida estándar es una terminal"},
      {{"--handout", "-", "--coefficients", "0 0 1 0 -3 0"},
       2,
       "calculo: --handout -: la salida estándar es una terminal"},
      {{"--points", "--coefficients", "0 0 1 0 -3 0"}, 0, "Y = X³ - 3X"},
  };
  for (const auto& [arguments, status, shown] : kCases) {
    const TerminalRun run = run_on_a_terminal(arguments, folder_);
    EXPECT_EQ(run.status, status) << arguments[0] << ": " << run.shown;
    EXPECT_NE(run.shown.find(shown), std::string::npos) << arguments[0] << ": " << run.shown;
    if (status == 2) {
      EXPECT_EQ(lines_in(run.shown), 1) << arguments[0] << ": " << run.shown;
      EXPECT_EQ(run.shown.find('\x1b'), std::string::npos) << arguments[0] << ": bytes for the terminal";
    }
  }
  EXPECT_TRUE(names_in(folder_).empty());
}

// A limit on the size of files, as `ulimit -f` sets for the shell's
// children; put back when the case ends.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &saved_);
    rlimit limit = saved_;
    limit.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~FileSizeLimit() { setrlimit(RLIMIT_FSIZE, &saved_); }

 private:
  rlimit saved_{};
};

TEST_F(FileTargets, AFileSizeLimitIsACleanFailure) {
  const fs::path target = folder_ / "big.png";
  std::ofstream(target) << "old";
  e2e::Run picture, snapshot;
  {
    // A zoomed picture is about 20 KB, a graph's snapshot 300 KB.
    const FileSizeLimit limit(8192);
    std::vector<std::string> arguments = information_picture(target.string());
    arguments.insert(arguments.end(), {"--zoom", "4"});
    picture = e2e::run_command(arguments);
    e2e::Launch launch;
    launch.script = "x1\n0 0 1 0 -3 0\n2\n3\n50\n{snap graph}x7\n";
    launch.folder = folder_.string();
    snapshot = e2e::launch_calculo(launch);
  }
  EXPECT_EQ(picture.status, 2) << picture.errors;
  EXPECT_EQ(lines_in(picture.errors), 1) << picture.errors;
  EXPECT_NE(picture.errors.find("el archivo es demasiado grande"), std::string::npos) << picture.errors;
  EXPECT_EQ(snapshot.status, 2) << snapshot.errors;
  EXPECT_NE(snapshot.errors.find("no se pudo guardar la imagen de la pantalla graph"), std::string::npos)
      << snapshot.errors;
  EXPECT_EQ(contents(target), "old");
  EXPECT_EQ(names_in(folder_), std::set<std::string>{"big.png"}) << "a partial file was left";
}

TEST_F(FileTargets, TemporariesOfEndedRunsAreRemovedOthersKept) {
  // A process number that has just ended, and one that runs (this test's).
  const pid_t ended = fork();
  if (ended == 0) _exit(0);
  ASSERT_GT(ended, 0);
  waitpid(ended, nullptr, 0);
  const std::string stale = ".calculo-" + std::to_string(ended) + "-0.part";
  const std::string running = ".calculo-" + std::to_string(getpid()) + "-0.part";
  for (const std::string& name : {stale, running, std::string(".calculo-notes.part")}) {
    std::ofstream(folder_ / name) << "partial";
  }
  const e2e::Run run = e2e::run_command(information_picture((folder_ / "new.png").string()));
  ASSERT_EQ(run.status, 0) << run.errors;
  EXPECT_EQ(names_in(folder_), (std::set<std::string>{running, ".calculo-notes.part", "new.png"}));
}

TEST_F(FileTargets, RunsKilledWhileWritingLeaveNothingThatStays) {
  const fs::path target = folder_ / "killed.png";
  const std::string path = target.string();
  for (int run = 0; run < 30; ++run) {
    const pid_t child = fork();
    if (child == 0) {
      const int nowhere = open("/dev/null", O_WRONLY);
      dup2(nowhere, 1);
      dup2(nowhere, 2);
      execl(CALCULO_BINARY, "calculo", "--picture", path.c_str(), "--view", "both", "--coefficients", "1 0 -5 0 4 0",
            "--scale", "50", "--zoom", "4", static_cast<char*>(nullptr));
      _exit(127);
    }
    // Killed at some moment of its run, a different one each time.
    std::this_thread::sleep_for(std::chrono::microseconds(500 * run));
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
  }
  // Whatever the killed runs left is gone once a run has written there.
  const e2e::Run run = e2e::run_command(information_picture(path));
  ASSERT_EQ(run.status, 0) << run.errors;
  EXPECT_EQ(names_in(folder_), std::set<std::string>{"killed.png"});
}

}  // namespace
