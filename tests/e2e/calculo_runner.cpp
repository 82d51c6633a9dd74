/*
 * Runs the calculo binary in a child process for the end-to-end tests and reads back what it left.
 * launch_calculo feeds it a key script with the headless display, while run_command passes
 * arguments; both make a folder under /tmp, poll the child until a deadline and fill in a Run. The
 * read functions then load a snapshot's files from the run's folder into screens that can be
 * queried by cell or pixel. folders_made collects the temporary folders for removal at exit.
 */
#include "tests/e2e/calculo_runner.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "platform/pc/cp437.h"

namespace e2e {

namespace {

// A file that cannot be opened gives an empty string, so a missing snapshot reads as a screen
// without rows.
std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// A final newline adds no empty line: "a\n\nb\n" gives "a", "" and "b".
std::vector<std::string> split_lines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

// Snapshot text is UTF-8 written by the program; a malformed byte shows as
// U+FFFD and fails the comparison that reads it.
std::u32string decode(const std::string& text) {
  std::u32string out;
  for (std::size_t at = 0; at < text.size();) {
    char32_t character;
    const int size = platform::decode_utf8(text.data() + at, text.size() - at, &character);
    out += size > 0 ? character : U'\uFFFD';
    // Stepping one byte past a malformed one keeps the loop moving.
    at += size > 0 ? size : 1;
  }
  return out;
}

std::string encode(const std::u32string& text) {
  std::string out;
  for (char32_t character : text) platform::append_utf8(out, character);
  return out;
}

// Snapshot folders are removed when the test program ends, unless
// CALCULO_KEEP_SNAPSHOTS is set for looking at them.
std::vector<std::string> folders_made;
void remove_folders() {
  if (std::getenv("CALCULO_KEEP_SNAPSHOTS")) return;
  for (const std::string& folder : folders_made) {
    std::error_code ignored;
    // With the error code passed in, a failed removal does not throw out of the exit handler.
    std::filesystem::remove_all(folder, ignored);
  }
}

bool make_folder(Run* run) {
  char folder_template[] = "/tmp/calculo-e2e-XXXXXX";
  if (!mkdtemp(folder_template)) {
    run->errors = "cannot make a temporary folder";
    return false;
  }
  run->folder = folder_template;
  // Only the first folder registers the handler, so it runs once however many are made.
  if (folders_made.empty()) std::atexit(remove_folders);
  folders_made.push_back(run->folder);
  return true;
}

// Waits for the child until the deadline; kills it after.
void wait_for(pid_t child, int timeout_seconds, Run* run) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeout_seconds);
  int status = 0;
  for (;;) {
    // WNOHANG returns at once while the child still runs, which lets the loop watch the clock.
    const pid_t done = waitpid(child, &status, WNOHANG);
    if (done == child) break;
    if (std::chrono::steady_clock::now() > deadline) {
      kill(child, SIGKILL);
      // The killed child must still be waited for, or it stays as a zombie.
      waitpid(child, &status, 0);
      run->errors = "timed out";
      return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  // A child ended by a signal has no exit code and is reported as -1.
  run->status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

Run run_command(const std::vector<std::string>& arguments, const Environment& environment, int timeout_seconds) {
  Run run;
  if (!make_folder(&run)) return run;
  const std::string output_path = run.folder + "/.stdout";
  const std::string errors_path = run.folder + "/.stderr";
  const pid_t child = fork();
  if (child == 0) {
    const int input = open("/dev/null", O_RDONLY);
    const int output = open(output_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int errors = open(errors_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(input, 0);
    dup2(output, 1);
    dup2(errors, 2);
    if (chdir(run.folder.c_str()) != 0) _exit(127);
    // Values inherited from the caller's shell are cleared, so these settings come only from
    // environment.
    for (const char* name : {"CALCULO_DISPLAY", "CALCULO_SNAPSHOTS", "CALCULO_GRAPHICS", "CALCULO_SPEED"}) {
      unsetenv(name);
    }
    for (const auto& [name, value] : environment) setenv(name.c_str(), value.c_str(), 1);
    std::vector<char*> argv = {const_cast<char*>("calculo")};
    for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    execv(CALCULO_BINARY, argv.data());
    // Reached only when execv fails. _exit skips the exit handlers copied by fork; with exit, the
    // child would run remove_folders on the test program's folders.
    _exit(127);
  }
  wait_for(child, timeout_seconds, &run);
  run.output = read_file(output_path);
  // After a timeout, "timed out" is kept in place of the child's own messages.
  if (run.errors.empty()) run.errors = read_file(errors_path);
  std::filesystem::remove(output_path);
  std::filesystem::remove(errors_path);
  return run;
}

Run run_calculo(const std::string& script, const Environment& environment, int timeout_seconds) {
  Launch launch;
  launch.script = script;
  launch.environment = environment;
  launch.timeout_seconds = timeout_seconds;
  return launch_calculo(launch);
}

Run launch_calculo(const Launch& launch) {
  Run run;
  char folder_template[] = "/tmp/calculo-e2e-XXXXXX";
  if (!mkdtemp(folder_template)) {
    run.errors = "cannot make a temporary folder";
    return run;
  }
  const std::string work = folder_template;
  if (folders_made.empty()) std::atexit(remove_folders);
  folders_made.push_back(work);
  // The script and the error output stay in work even when launch.folder takes the snapshots, and
  // only work is listed for removal.
  run.folder = launch.folder.empty() ? work : launch.folder;
  const std::string script_path = work + "/script.keys";
  const std::string errors_path = work + "/stderr.txt";
  std::ofstream(script_path, std::ios::binary) << launch.script;

  const pid_t child = fork();
  if (child == 0) {
    const int errors = open(errors_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int output = open("/dev/null", O_WRONLY);
    if (launch.input == "closed") {
      // Closed after the two opens above, since open takes the lowest free number and would
      // otherwise hand out 0.
      close(0);
    } else {
      const int input = open(launch.input.empty() ? script_path.c_str() : launch.input.c_str(), O_RDONLY);
      dup2(input, 0);
    }
    dup2(output, 1);
    dup2(errors, 2);
    setenv("CALCULO_DISPLAY", "headless", 1);
    setenv("CALCULO_SNAPSHOTS", run.folder.c_str(), 1);
    unsetenv("CALCULO_GRAPHICS");
    unsetenv("CALCULO_SPEED");
    for (const auto& [name, value] : launch.environment) {
      // An empty value removes the variable, even one set just above; run_command instead sets it
      // to the empty string.
      if (value.empty()) {
        unsetenv(name.c_str());
      } else {
        setenv(name.c_str(), value.c_str(), 1);
      }
    }
    // Runs in the child, so what it changes in the process reaches the program but not the tests.
    if (launch.before_start) launch.before_start();
    execl(CALCULO_BINARY, "calculo", static_cast<char*>(nullptr));
    _exit(127);
  }
  if (launch.started) launch.started(child);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(launch.timeout_seconds);
  const std::string signal_file = run.folder + "/" + launch.signal_after + ".png";
  // With no signal_after, the signal counts as already sent and the loop never looks for a file.
  bool signalled = launch.signal_after.empty();
  int status = 0;
  struct rusage usage {};
  for (;;) {
    // wait4 also reports the child's resource usage; on Linux ru_maxrss is in kilobytes.
    const pid_t done = wait4(child, &status, WNOHANG, &usage);
    if (done == child) break;
    if (std::chrono::steady_clock::now() > deadline) {
      kill(child, SIGKILL);
      waitpid(child, &status, 0);
      run.errors = "timed out";
      // Returns before the error file is read, so a timeout leaves status, signal and peak memory
      // at their defaults.
      return run;
    }
    // The snapshot's appearance shows how far the program has got. A file of that name already in
    // the folder would set off the signal at once.
    if (!signalled && access(signal_file.c_str(), F_OK) == 0) {
      kill(child, launch.signal_number);
      signalled = true;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  run.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
  run.peak_kilobytes = usage.ru_maxrss;
  run.errors = read_file(errors_path);
  return run;
}

std::string TextScreen::row(int r) const { return encode(rows.at(r - 1)); }

// Column and row count from 1, and columns are characters, not bytes, because rows are decoded. A
// row out of range throws.
std::string TextScreen::text(int column, int r, int length) const {
  return encode(rows.at(r - 1).substr(column - 1, length));
}

int TextScreen::foreground(int column, int r) const {
  // Each cell has two hex digits, background first: column 3 has its background at index 4 and its
  // foreground at 5.
  return std::stoi(attributes.at(r - 1).substr((column - 1) * 2 + 1, 1), nullptr, 16);
}

int TextScreen::background(int column, int r) const {
  return std::stoi(attributes.at(r - 1).substr((column - 1) * 2, 1), nullptr, 16);
}

int PixelScreen::at(int x, int y) const {
  const char digit = rows.at(y).at(x);
  // Unlike text cells, pixels count from 0. Digits above 9 must be capitals: 'C' gives 12.
  return digit <= '9' ? digit - '0' : digit - 'A' + 10;
}

// Both corners are included: 0, 0 to 1, 1 looks at four pixels.
int PixelScreen::count(int x0, int y0, int x1, int y1, int color) const {
  int total = 0;
  for (int y = y0; y <= y1; ++y) {
    for (int x = x0; x <= x1; ++x) total += at(x, y) == color;
  }
  return total;
}

TextScreen read_text(const Run& run, const std::string& name) {
  TextScreen screen;
  for (const std::string& line : split_lines(read_file(run.folder + "/" + name + ".txt"))) {
    screen.rows.push_back(decode(line));
  }
  std::vector<std::string> attributes = split_lines(read_file(run.folder + "/" + name + ".attr"));
  // A 26th line holds a word, then the cursor's column and row. It is taken off so that attributes
  // keeps just the 25 screen rows.
  if (attributes.size() == 26) {
    std::istringstream cursor(attributes[25]);
    std::string word;
    cursor >> word >> screen.cursor_column >> screen.cursor_row;
    attributes.pop_back();
  }
  screen.attributes = attributes;
  return screen;
}

PixelScreen read_pixels(const Run& run, const std::string& name) {
  PixelScreen screen;
  screen.rows = split_lines(read_file(run.folder + "/" + name + ".pix"));
  return screen;
}

bool snapshot_exists(const Run& run, const std::string& file) {
  std::error_code error;
  // A failed lookup counts as a missing file instead of throwing.
  return std::filesystem::exists(std::filesystem::path(run.folder) / file, error);
}

}  // namespace e2e
