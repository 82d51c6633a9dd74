// The terminal display on a pseudo-terminal the test owns: a terminal that
// stops reading, and terminals that report any size at all, cells or
// pixels. tmux can do neither.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include "escape_sequences.h"

namespace {

using Clock = std::chrono::steady_clock;

// How long to wait for what should come: generous, for a loaded machine
// and the sanitizers; waits end as soon as it comes.
const auto kPatience =
    std::chrono::seconds(std::getenv("CALCULO_TEST_PATIENCE") ? std::atoi(std::getenv("CALCULO_TEST_PATIENCE")) : 120);

class PtyProgram {
 public:
  PtyProgram(unsigned short rows, unsigned short columns, unsigned short x_pixels, unsigned short y_pixels,
             const char* term, const char* speed) {
    struct winsize size = {rows, columns, x_pixels, y_pixels};
    if (openpty(&master_, &slave_, nullptr, nullptr, &size) != 0) return;
    child_ = fork();
    if (child_ == 0) {
      setsid();
      ioctl(slave_, TIOCSCTTY, 0);
      dup2(slave_, 0);
      dup2(slave_, 1);
      dup2(slave_, 2);
      close(master_);
      close(slave_);
      unsetenv("DISPLAY");
      unsetenv("WAYLAND_DISPLAY");
      unsetenv("TMUX");
      for (const char* name : {"TERM_PROGRAM", "VTE_VERSION", "KITTY_WINDOW_ID", "COLORTERM"}) unsetenv(name);
      setenv("TERM", term, 1);
      setenv("CALCULO_DISPLAY", "terminal", 1);
      setenv("CALCULO_SPEED", speed, 1);
      execl(CALCULO_BINARY, "calculo", static_cast<char*>(nullptr));
      _exit(127);
    }
    fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK);
  }
  ~PtyProgram() {
    if (child_ > 0 && !ended_) {
      kill(child_, SIGKILL);
      waitpid(child_, nullptr, 0);
    }
    if (master_ >= 0) close(master_);
    if (slave_ >= 0) close(slave_);
  }
  bool started() const { return child_ > 0; }

  // Reads what the program writes until text has come; what came is kept
  // from a little before the last match on.
  bool read_until(const std::string& text, Clock::duration patience = kPatience) {
    const auto deadline = Clock::now() + patience;
    while (Clock::now() < deadline) {
      const std::size_t found = seen_.find(text, searched_from_);
      if (found != std::string::npos) {
        before_.assign(seen_, 0, found);
        seen_.erase(0, found + text.size());
        searched_from_ = 0;
        return true;
      }
      // Only the tail can still hold the start of a match.
      if (seen_.size() > (1u << 20)) seen_.erase(0, seen_.size() - text.size());
      searched_from_ = seen_.size() >= text.size() ? seen_.size() - text.size() : 0;
      if (read_some() < 0) return false;
    }
    return false;
  }
  // Reads what the program writes until it has written nothing for quiet.
  bool read_until_still(Clock::duration quiet) {
    const auto deadline = Clock::now() + kPatience;
    auto last = Clock::now();
    while (Clock::now() < deadline) {
      if (Clock::now() - last >= quiet) return true;
      const ssize_t count = read_some();
      if (count < 0) return false;
      if (count > 0) last = Clock::now();
    }
    return false;
  }
  // What came before the last read_until match, since the one before.
  const std::string& before() const { return before_; }
  // Everything the program wrote that the test has read.
  const std::string& transcript() const { return transcript_; }
  void type(const std::string& keys) {
    [[maybe_unused]] const ssize_t ignored = write(master_, keys.data(), keys.size());
  }

  // Waits for the program to end, reading what it writes or, for a terminal
  // that has stopped, not; its wait status, or -1 if it did not end in time.
  int wait_for_end(bool reading) {
    const auto deadline = Clock::now() + kPatience;
    int status = 0;
    const auto read_what_came = [&] {
      char buffer[1 << 16];
      for (ssize_t count; reading && (count = read(master_, buffer, sizeof buffer)) > 0;) {
        transcript_.append(buffer, static_cast<std::size_t>(count));
      }
    };
    while (Clock::now() < deadline) {
      if (waitpid(child_, &status, WNOHANG) == child_) {
        ended_ = true;
        read_what_came();  // the last of it
        return status;
      }
      read_what_came();
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return -1;
  }
  // Bytes the program wrote that the terminal has not read.
  int unread() const {
    int count = 0;
    ioctl(master_, FIONREAD, &count);
    return count;
  }
  int slave() const { return slave_; }
  void send(int signal_number) { kill(child_, signal_number); }

 private:
  // Waits a little for what the program writes and keeps it: the bytes
  // read, or -1 once the program is gone.
  ssize_t read_some() {
    struct pollfd ready = {master_, POLLIN, 0};
    poll(&ready, 1, 100);
    char buffer[1 << 16];
    const ssize_t count = read(master_, buffer, sizeof buffer);
    if (count > 0) {
      seen_.append(buffer, static_cast<std::size_t>(count));
      transcript_.append(buffer, static_cast<std::size_t>(count));
      return count;
    }
    return count == 0 || (count < 0 && errno == EIO) ? -1 : 0;
  }

  int master_ = -1;
  int slave_ = -1;
  pid_t child_ = -1;
  bool ended_ = false;
  std::string seen_;
  std::string before_;
  std::string transcript_;
  std::size_t searched_from_ = 0;
};

// From the title screen on view to the graphs of x^2 + 2x at scale 40.
void type_both_graphs(PtyProgram& program) {
  program.type("x");
  ASSERT_TRUE(program.read_until("OPCION:")) << "no menu";
  program.type("1\r0\r0\r1\r2\r0\r0\r");
  ASSERT_TRUE(program.read_until("Su funcion es")) << "no function after option 1";
  program.type("2\r5\r40\r");
}

void start_both_graphs(PtyProgram& program) {
  ASSERT_TRUE(program.read_until("Cargando")) << "no title screen";
  type_both_graphs(program);
}

TEST(PtyTerminal, AStalledTerminalDoesNotHoldOffTheEnd) {
  PtyProgram program(40, 100, 0, 0, "xterm-256color", "100");
  ASSERT_TRUE(program.started());
  start_both_graphs(program);
  // The terminal stops reading while the graphs are drawn, slowly, a frame
  // at a time: once what waits for it stops growing, the program is stuck
  // in a write.
  const auto deadline = Clock::now() + kPatience;
  int before = -1;
  while (Clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    const int now = program.unread();
    if (now > 0 && now == before) break;
    before = now;
  }
  ASSERT_GT(program.unread(), 0);
  ASSERT_EQ(program.unread(), before) << "the terminal's buffer never filled";

  program.send(SIGTERM);
  const int status = program.wait_for_end(false);
  ASSERT_NE(status, -1) << "SIGTERM did not end the program while the terminal did not read";
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) << status;
  struct termios modes;
  ASSERT_EQ(tcgetattr(program.slave(), &modes), 0);
  EXPECT_TRUE((modes.c_lflag & ECHO) && (modes.c_lflag & ICANON)) << "the terminal's modes were not given back";
  int flags = fcntl(program.slave(), F_GETFL);
  EXPECT_FALSE(flags & O_NONBLOCK) << "the terminal was left non-blocking";
}

// A terminal that answers the palette questions, with the PC's colours in
// the ANSI order and each answer split across two writes: the answers are
// no keys (the title screen waits on), and the menu comes in the terminal's
// own codes, white on blue as 97 and 44.
TEST(PtyTerminal, PaletteAnswersGiveShortCodesAndNoKeys) {
  PtyProgram program(40, 100, 0, 0, "xterm-256color", "100");
  ASSERT_TRUE(program.started());
  ASSERT_TRUE(program.read_until("\x1b]4;231;?\x1b\\\x1b[c")) << "no palette questions";
  const char* const pc_in_ansi_order[16] = {"0000/0000/0000", "aaaa/0000/0000", "0000/aaaa/0000", "aaaa/5555/0000",
                                            "0000/0000/aaaa", "aaaa/0000/aaaa", "0000/aaaa/aaaa", "aaaa/aaaa/aaaa",
                                            "5555/5555/5555", "ffff/5555/5555", "5555/ffff/5555", "ffff/ffff/5555",
                                            "5555/5555/ffff", "ffff/5555/ffff", "5555/ffff/ffff", "ffff/ffff/ffff"};
  for (int entry = 0; entry < 16; ++entry) {
    const std::string answer =
        "\x1b]4;" + std::to_string(entry) + ";rgb:" + pc_in_ansi_order[entry] + "\x1b\\\x1b[?62;22c";
    program.type(answer.substr(0, 9));
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    program.type(answer.substr(9));
  }
  program.type("\x1b[?62;22c\x1b[?62;22c");  // 16 and 231: not answered
  ASSERT_TRUE(program.read_until("Cargando")) << "no title screen";
  EXPECT_FALSE(program.read_until("OPCION:", std::chrono::seconds(1))) << "an answer reached the program as a key";
  program.type("x");
  ASSERT_TRUE(program.read_until("OPCION:")) << "no menu";
  EXPECT_NE(program.before().find("\x1b[97;44m"), std::string::npos) << testing::PrintToString(program.before());
  EXPECT_EQ(program.before().find("48;2;"), std::string::npos) << testing::PrintToString(program.before());
  program.type("7\r");
  const int status = program.wait_for_end(true);
  EXPECT_TRUE(status != -1 && WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
}

// Stopped and continued, the program takes the terminal back and draws its
// screen again once, whether the stop came through its own handler (as
// Ctrl+Z's does) or could not be caught; then nothing more until a key.
TEST(PtyTerminal, AContinueRedrawsTheScreenOnce) {
  for (const int stop : {SIGSTOP, SIGTSTP}) {
    SCOPED_TRACE(stop == SIGSTOP ? "SIGSTOP" : "SIGTSTP");
    PtyProgram program(40, 100, 0, 0, "xterm-256color", "100");
    ASSERT_TRUE(program.started());
    ASSERT_TRUE(program.read_until("Cargando")) << "no title screen";
    program.type("x");
    ASSERT_TRUE(program.read_until("OPCION:")) << "no menu";
    program.send(stop);  // not one the test's own session can stop: handled, it goes on at once
    if (stop == SIGSTOP) program.send(SIGCONT);
    ASSERT_TRUE(program.read_until("OPCION:")) << "no menu after the continue";
    EXPECT_FALSE(program.read_until("OPCION:", std::chrono::seconds(2))) << "the menu was drawn twice";
    program.type("7\r");
    const int status = program.wait_for_end(true);
    EXPECT_TRUE(status != -1 && WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  }
}

// From the first byte to the last, a run through the menu and both graphs
// sends only whole sequences, with each output the terminal may have, and
// however it ends: option 7, or Ctrl+C at the view (the restore after a
// signal).
TEST(PtyTerminal, EverySequenceIsWholeToTheEnd) {
  const struct {
    const char* name;
    unsigned short x_pixels, y_pixels;
    const char* term;
    const char* graphics;  // what the drawing begins with
  } kTerminals[] = {
      {"kitty", 0, 0, "xterm-kitty", "\x1b_G"},
      {"sixels, cells of 10x20", 1000, 800, "foot", "\x1bP"},
      {"sixels, cells unknown", 0, 0, "foot", "\x1bP"},
      {"braille", 0, 0, "xterm-256color", "\xe2\xa0"},
  };
  for (const auto& terminal : kTerminals) {
    for (const char* ending : {"x7\r", "\x03"}) {
      SCOPED_TRACE(std::string(terminal.name) + (ending[0] == 'x' ? ", option 7" : ", Ctrl+C"));
      PtyProgram program(40, 100, terminal.x_pixels, terminal.y_pixels, terminal.term, "0");
      ASSERT_TRUE(program.started());
      start_both_graphs(program);
      ASSERT_TRUE(program.read_until(terminal.graphics)) << "no graphics";
      program.type(ending);
      ASSERT_NE(program.wait_for_end(true), -1) << "the program did not end";
      ASSERT_TRUE(program.transcript().ends_with("\x1b[?1049l") || ending[0] == 'x') << "no restore";
      EXPECT_EQ(terminal_bytes::first_malformed_escape(program.transcript()), "");
    }
  }
}

// The sixel picture's size, from its raster attributes ("Pan;Pad;Ph;Pv).
bool sixel_size(const std::string& text, long* width, long* height) {
  const std::size_t quote = text.find('"');
  if (quote == std::string::npos) return false;
  long aspect_numerator = 0, aspect_denominator = 0;
  return std::sscanf(text.c_str() + quote, "\"%ld;%ld;%ld;%ld", &aspect_numerator, &aspect_denominator, width,
                     height) == 4;
}

// A terminal whose size holds no pixels, as sixel terminals may: the
// display asks for the cell size (CSI 16 t) and draws whole pictures until
// an answer comes, and the parts that changed once it has (10 by 20 pixels:
// every picture whole cells of that size). The answer is no key.
TEST(PtyTerminal, ACellSizeAnswerLetsSixelsGoAsTiles) {
  for (const bool answered : {false, true}) {
    SCOPED_TRACE(answered ? "answered" : "not answered");
    PtyProgram program(40, 100, 0, 0, "foot", "20000");
    ASSERT_TRUE(program.started());
    ASSERT_TRUE(program.read_until("\x1b[16t\x1b[c")) << "no cell size question";
    if (answered) program.type("\x1b[6;20;10t\x1b[?62;4c");
    ASSERT_TRUE(program.read_until("Cargando")) << "no title screen";
    EXPECT_FALSE(program.read_until("OPCION:", std::chrono::seconds(1))) << "the answer reached the program as a key";
    type_both_graphs(program);
    ASSERT_TRUE(program.read_until("\x1bP")) << "no sixels";
    ASSERT_TRUE(program.read_until_still(std::chrono::seconds(2))) << "the drawing did not end";
    program.type("x7\r");
    ASSERT_NE(program.wait_for_end(true), -1) << "the program did not end";
    const std::string& bytes = program.transcript();
    int whole = 0, tiles = 0;
    for (std::size_t at = bytes.find('\x1b'); at != std::string::npos; at = bytes.find('\x1b', at)) {
      const terminal_bytes::EscapeSequence sequence = terminal_bytes::escape_sequence_at(bytes, at);
      ASSERT_NE(sequence.introducer, 0) << sequence.fault;
      at = sequence.end;
      long width = 0, height = 0;
      if (sequence.introducer != 'P' || !sixel_size(std::string(sequence.body), &width, &height)) continue;
      ++(width >= 640 ? whole : tiles);
      if (answered) {
        EXPECT_EQ(width % 10, 0) << width << " pixels across";
      }
    }
    EXPECT_GT(whole, 0);
    if (answered) {
      EXPECT_GT(tiles, whole) << "whole pictures where parts would do";
    } else {
      EXPECT_EQ(tiles, 0) << "parts on cells of unknown size";
    }
  }
}

TEST(PtyTerminal, AnySizeTheTerminalReportsDrawsABoundedPicture) {
  const struct {
    const char* name;
    unsigned short rows, columns, x_pixels, y_pixels;
    const char* term;
  } kCases[] = {
      {"sixels on 40 by 100 cells of 7680 by 4320 pixels", 40, 100, 7680, 4320, "foot"},
      {"sixels on 65535 by 65535 cells", 65535, 65535, 65535, 65535, "foot"},
      {"braille on 65535 by 65535 cells", 65535, 65535, 0, 0, "xterm-256color"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    PtyProgram program(c.rows, c.columns, c.x_pixels, c.y_pixels, c.term, "0");
    ASSERT_TRUE(program.started());
    start_both_graphs(program);
    if (std::string(c.term) == "foot") {
      // A whole picture a frame: its size is what the program worked on.
      ASSERT_TRUE(program.read_until("\x1bP")) << "no sixels";
      ASSERT_TRUE(program.read_until("#")) << "no sixel colours";
      long width = 0, height = 0;
      ASSERT_TRUE(sixel_size(program.before(), &width, &height)) << program.before();
      EXPECT_LE(width, 2 * 640);
      EXPECT_LE(height, 2 * 480);
    } else {
      ASSERT_TRUE(program.read_until("\xe2\xa0")) << "no braille";
    }
    program.type("x7\r");
    const int status = program.wait_for_end(true);
    EXPECT_TRUE(status != -1 && WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  }
}

}  // namespace
