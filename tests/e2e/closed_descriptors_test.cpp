// A program started with standard input, output or error closed (`2>&-`):
// what it writes is what it writes with all three open, no file it makes
// takes a closed descriptor's number (where a library's warning would land
// in it), and no library's English line reaches standard error.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

std::string read_file(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

struct Outcome {
  int status = -1;  // or -1 when ended by a signal
  int signal = 0;
  std::string output, errors;
  std::map<std::string, std::string> files;  // what the run left in its folder, by name
};

// One way of running the program, with what it needs around it.
struct Command {
  const char* name;
  std::vector<std::string> arguments;  // none: the headless display with the script
  bool writes_standard_output;
};

const std::string kScript = "x1\n0 0 1 0 -3 0\n2\n3\n50\n{snap function}x7\n";

// A run's folder (its current folder, and the snapshots') and, beside
// it, its script and what it wrote on standard output and error.
struct Started {
  pid_t child = -1;
  std::filesystem::path folder, work;
};

// Starts the command in a new folder with the descriptors in closed
// closed, the others on files; LC_CTYPE=UTF-8 is a locale fontconfig warns
// about.
Started start_with_closed(const Command& command, const std::vector<int>& closed, const std::string& script = kScript) {
  char folder_template[] = "/tmp/calculo-closed-XXXXXX";
  Started started;
  if (!mkdtemp(folder_template)) return started;
  const std::filesystem::path folder = started.folder = folder_template;
  const std::filesystem::path work = started.work = folder.string() + ".work";
  std::filesystem::create_directory(work);
  std::ofstream(work / "script.keys") << script;
  const pid_t child = started.child = fork();
  if (child == 0) {
    const int input = open((work / "script.keys").c_str(), O_RDONLY);
    const int output = open((work / "stdout").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int errors = open((work / "stderr").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(input, 0);
    dup2(output, 1);
    dup2(errors, 2);
    for (const int descriptor : {input, output, errors}) close(descriptor);
    for (const int descriptor : closed) close(descriptor);
    if (chdir(folder.c_str()) != 0) _exit(127);
    setenv("LC_CTYPE", "UTF-8", 1);
    unsetenv("LC_ALL");
    unsetenv("CALCULO_SPEED");
    unsetenv("CALCULO_GRAPHICS");
    if (command.arguments.empty()) {
      setenv("CALCULO_DISPLAY", "headless", 1);
      setenv("CALCULO_SNAPSHOTS", folder.c_str(), 1);
    } else {
      unsetenv("CALCULO_DISPLAY");
      unsetenv("CALCULO_SNAPSHOTS");
    }
    std::vector<char*> argv = {const_cast<char*>("calculo")};
    for (const std::string& argument : command.arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    execv(CALCULO_BINARY, argv.data());
    _exit(127);
  }
  return started;
}

Outcome finish(const Started& started) {
  Outcome outcome;
  if (started.child < 0) return outcome;
  const pid_t child = started.child;
  const std::filesystem::path& folder = started.folder;
  const std::filesystem::path& work = started.work;
  // Generous: only a hang may end it.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(5);
  int status = 0;
  while (waitpid(child, &status, WNOHANG) != child) {
    if (std::chrono::steady_clock::now() > deadline) {
      kill(child, SIGKILL);
      waitpid(child, &status, 0);
      outcome.errors = "timed out";
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  if (WIFEXITED(status)) outcome.status = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) outcome.signal = WTERMSIG(status);
  outcome.output = read_file(work / "stdout");
  if (outcome.errors.empty()) outcome.errors = read_file(work / "stderr");
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    outcome.files[entry.path().filename()] = read_file(entry.path());
  }
  std::filesystem::remove_all(folder);
  std::filesystem::remove_all(work);
  return outcome;
}

Outcome run_with_closed(const Command& command, const std::vector<int>& closed) {
  return finish(start_with_closed(command, closed));
}

// Whether the child has not ended, without reaping it.
bool still_running(pid_t child) {
  siginfo_t info{};
  return waitid(P_PID, static_cast<id_t>(child), &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid == 0;
}

bool is_whole_pdf(const std::string& pdf) {
  return pdf.rfind("%PDF-", 0) == 0 && pdf.size() > 6 && pdf.compare(pdf.size() - 6, 6, "%%EOF\n") == 0;
}

TEST(ClosedDescriptors, EachCommandWritesWhatItWritesWithAllThreeOpen) {
  const std::string cubic = "0 0 1 0 -3 0";
  const Command commands[] = {
      {"--handout", {"--handout", "hoja.pdf", "--coefficients", cubic}, false},
      {"--picture", {"--picture", "f.png", "--view", "funcion", "--coefficients", cubic, "--scale", "50"}, false},
      {"--points", {"--points", "--coefficients", cubic}, true},
      {"headless", {}, false},
  };
  const std::vector<std::vector<int>> closed_sets = {{0}, {1}, {2}, {0, 1, 2}};
  for (const Command& command : commands) {
    const Outcome open = run_with_closed(command, {});
    ASSERT_EQ(open.status, 0) << command.name << ": " << open.errors;
    EXPECT_EQ(open.errors, "") << command.name << ": no library may speak, in English or at all";
    for (const std::vector<int>& closed : closed_sets) {
      std::string label = std::string(command.name) + " with";
      for (const int descriptor : closed) label += " " + std::to_string(descriptor);
      label += " closed";
      const auto is_closed = [&](int descriptor) {
        return std::find(closed.begin(), closed.end(), descriptor) != closed.end();
      };
      const bool input_closed = is_closed(0), output_closed = is_closed(1), errors_closed = is_closed(2);
      const Outcome run = run_with_closed(command, closed);
      // The script comes on standard input; the table on standard output.
      const bool fails =
          (command.arguments.empty() && input_closed) || (command.writes_standard_output && output_closed);
      EXPECT_EQ(run.status, fails ? 2 : 0) << label << ": " << run.errors;
      if (!errors_closed) {
        EXPECT_EQ(run.errors.empty(), !fails) << label << ": " << run.errors;
        EXPECT_EQ(run.errors.find("onfig"), std::string::npos) << label << ": " << run.errors;
      }
      if (!output_closed) {
        EXPECT_EQ(run.output, fails ? "" : open.output) << label;
      }
      if (fails) {
        EXPECT_TRUE(run.files.empty()) << label;
        continue;
      }
      ASSERT_EQ(run.files.size(), open.files.size()) << label;
      for (const auto& [name, contents] : open.files) {
        ASSERT_TRUE(run.files.count(name)) << label << ": no " << name;
        if (name.ends_with(".pdf")) {
          // Its date may differ; it must be a PDF from its first byte to its last.
          EXPECT_TRUE(is_whole_pdf(run.files.at(name))) << label << ": " << run.files.at(name).substr(0, 80);
        } else {
          EXPECT_TRUE(run.files.at(name) == contents) << label << ": " << name << " differs";
        }
      }
    }
  }
}

// Not only at the start: while the program runs (here a drawing over and
// over, long after its first snapshot was written and its files closed
// again), a descriptor it was started without stays /dev/null's.
TEST(ClosedDescriptors, StayHeldByDevNullWhileTheProgramRuns) {
  std::string script = "x1\n0 0 0 0 0 0\n2\n5\n1\n{snap drawing}x";
  for (int again = 0; again < 20000; ++again) script += "5\n1\nx";
  script += "7\n";
  const Command headless = {"headless", {}, false};
  for (const std::vector<int>& closed : std::vector<std::vector<int>>{{1}, {2}, {1, 2}}) {
    const Started started = start_with_closed(headless, closed, script);
    ASSERT_GT(started.child, 0);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(5);
    while (!std::filesystem::exists(started.folder / "drawing.pix") && std::chrono::steady_clock::now() < deadline &&
           still_running(started.child)) {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    for (const int descriptor : closed) {
      const std::string link = "/proc/" + std::to_string(started.child) + "/fd/" + std::to_string(descriptor);
      std::error_code error;
      EXPECT_EQ(std::filesystem::read_symlink(link, error).string(), "/dev/null")
          << descriptor << " of " << closed.size() << " closed: " << error.message();
    }
    kill(started.child, SIGTERM);
    const Outcome run = finish(started);
    EXPECT_EQ(run.signal, SIGTERM) << run.errors;
    EXPECT_TRUE(run.files.count("final.png")) << "the final snapshot, on the way out";
  }
}

}  // namespace
