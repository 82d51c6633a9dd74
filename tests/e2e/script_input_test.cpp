// The headless display's input at its limits: poll groups with no keys or
// more keys than the keyboard buffer holds, very long scripts, standard
// input that cannot be read, and signals that end a run.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "platform/headless/headless.h"
#include "tests/e2e/calculo_runner.h"
#include "tests/e2e/menu_screen.h"

namespace {

TEST(HeadlessPollGroups, KeysAfterAnEmptyGroupAreStillTyped) {
  // A group ends at the next {poll} or {snap} or the end of the script; one
  // with no keys must not stand for a key.
  std::string many_groups = "x";
  for (int group = 0; group < 1000000; ++group) many_groups += "{poll 0}";
  const std::string scripts[] = {
      "x{poll 5}{poll 5}7\n", "x{poll 0}{poll 3}{poll 1}7\n", "{poll 2}x{poll 9}{snap menu}{poll 4}7\n", "x7{poll 1}\n",
      many_groups + "7\n",
  };
  for (const std::string& script : scripts) {
    const e2e::Run run = e2e::run_calculo(script);
    EXPECT_EQ(run.status, 0) << script.substr(0, 40) << ": " << run.errors;
  }
}

TEST(HeadlessPollGroups, AGroupLongerThanTheKeyboardBufferLosesNoKey) {
  // Option 1 skips empty lines before its coefficients; one group types
  // 300 keys, and the coefficients at its end arrive only if none is lost.
  const std::string keys = "1\n" + std::string(280, '\n') + "0 0 1 0 -3 0\n";
  const e2e::Run run = e2e::run_calculo(e2e::kPastTitle + "{poll 0}" + keys + "{snap entered}7\n");
  ASSERT_EQ(run.status, 0) << run.errors;
  const e2e::TextScreen screen = e2e::read_text(run, "entered");
  ASSERT_TRUE(screen.ok());
  bool formula_shown = false;
  for (int r = 1; r <= 25; ++r) formula_shown |= screen.row(r).find("Su funcion es") != std::string::npos;
  EXPECT_TRUE(formula_shown) << "the coefficients did not all arrive";
}

// One line of 16 MB, a brace every few characters, then option 7: parsing
// that looked ahead for the line's end at every brace took minutes and a
// gigabyte here; in one pass it is a blink and a few times the script.
TEST(HeadlessScriptSize, AMultiMegabyteLineParsesInOnePassAndSmallMemory) {
  const e2e::Run small = e2e::run_calculo("x7\n");
  ASSERT_EQ(small.status, 0) << small.errors;
  std::string script = "x7\n";
  const std::string piece = "{lbrace}ab{poll 3}c{snap s}d";
  constexpr std::size_t kSize = 16 << 20;
  script.reserve(kSize + piece.size());
  while (script.size() < kSize) script += piece;
  const e2e::Run run = e2e::run_calculo(script);
  ASSERT_EQ(run.status, 0) << run.errors;
  const long script_kilobytes = static_cast<long>(script.size() / 1024);
  EXPECT_LT(run.peak_kilobytes - small.peak_kilobytes, 8 * script_kilobytes)
      << "peak " << run.peak_kilobytes << " kB for a script of " << script_kilobytes << " kB";
}

TEST(HeadlessScriptInput, UnreadableStandardInputIsAnError) {
  // The reason in Spanish, not the C library's English.
  const struct {
    const char* input;
    const char* reason;
  } cases[] = {{"/", "es una carpeta"}, {"closed", "el archivo no está abierto"}};
  for (const auto& [input, reason] : cases) {
    e2e::Launch launch;
    launch.input = input;
    const e2e::Run run = e2e::launch_calculo(launch);
    EXPECT_EQ(run.status, 2) << input;
    EXPECT_NE(run.errors.find(std::string("no se pudieron leer las teclas de la entrada estándar: ") + reason),
              std::string::npos)
        << input << ": " << run.errors;
    EXPECT_FALSE(e2e::snapshot_exists(run, "final.txt")) << input;
  }
}

// A run that draws the same view again and again until it is told to stop.
std::string endless_drawing() {
  std::string script = e2e::kPastTitle + "1\n0 0 0 0 0 0\n2\n5\n1\n{snap drawing}x";
  for (int again = 0; again < 20000; ++again) script += "5\n1\nx";
  return script + "7\n";
}

TEST(HeadlessSignals, EverySignalThatEndsTheRunWritesTheFinalSnapshot) {
  for (int signal_number : {SIGTERM, SIGINT, SIGHUP, SIGQUIT, SIGUSR1, SIGALRM, SIGRTMIN + 3}) {
    e2e::Launch launch;
    launch.script = endless_drawing();
    launch.signal_after = "drawing";
    launch.signal_number = signal_number;
    const e2e::Run run = e2e::launch_calculo(launch);
    EXPECT_EQ(run.signal, signal_number) << run.errors;
    EXPECT_TRUE(e2e::snapshot_exists(run, "final.png")) << signal_number;
    EXPECT_TRUE(e2e::snapshot_exists(run, "final.pix") || e2e::snapshot_exists(run, "final.txt")) << signal_number;
  }
}

TEST(HeadlessSignals, ASignalWhileTheScriptIsReadWritesTheFinalSnapshot) {
  // The script comes through a pipe whose writer stays, so that the program
  // is still reading it when the signal comes.
  const std::string fifo = "/tmp/calculo-fifo-" + std::to_string(getpid());
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  std::thread writer;
  e2e::Launch launch;
  launch.input = fifo;
  launch.started = [&](pid_t child) {
    writer = std::thread([&fifo, child] {
      const int end = open(fifo.c_str(), O_WRONLY);  // once the program has opened it
      [[maybe_unused]] const ssize_t ignored = write(end, "x1\n", 3);
      // Read: the handlers are in place and the program waits for more.
      for (int waiting = 1; waiting > 0;) {
        ioctl(end, FIONREAD, &waiting);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
      }
      kill(child, SIGTERM);
      std::this_thread::sleep_for(std::chrono::seconds(1));
      close(end);
    });
  };
  const e2e::Run run = e2e::launch_calculo(launch);
  writer.join();
  unlink(fifo.c_str());
  EXPECT_EQ(run.signal, SIGTERM) << run.status << ": " << run.errors;
  EXPECT_TRUE(e2e::snapshot_exists(run, "final.txt")) << run.errors;
}

// Signals ignored by whoever started the program stay ignored, whether the
// keys come from a regular file or from a pipe; the others still end it.
TEST(HeadlessSignals, SignalsIgnoredAtTheStartStayIgnored) {
  for (const bool through_pipe : {false, true}) {
    const std::string folder = "/tmp/calculo-ignored-" + std::to_string(getpid());
    const std::string fifo = folder + "/keys";
    ASSERT_EQ(mkdir(folder.c_str(), 0700), 0);
    if (through_pipe) {
      ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    }
    std::thread feeder, signaller;
    e2e::Launch launch;
    launch.script = endless_drawing();
    launch.folder = folder;
    if (through_pipe) launch.input = fifo;
    launch.before_start = [] {
      signal(SIGHUP, SIG_IGN);
      signal(SIGUSR1, SIG_IGN);
    };
    launch.started = [&](pid_t child) {
      if (through_pipe) {
        feeder = std::thread([&] {
          const int end = open(fifo.c_str(), O_WRONLY);
          for (std::size_t at = 0; end >= 0 && at < launch.script.size();) {
            const ssize_t written = write(end, launch.script.data() + at, launch.script.size() - at);
            if (written <= 0) break;
            at += static_cast<std::size_t>(written);
          }
          close(end);
        });
      }
      signaller = std::thread([&folder, child] {
        while (access((folder + "/drawing.png").c_str(), F_OK) != 0) {
          std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        kill(child, SIGHUP);
        kill(child, SIGUSR1);
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        kill(child, SIGTERM);
      });
    };
    const e2e::Run run = e2e::launch_calculo(launch);
    if (feeder.joinable()) feeder.join();
    signaller.join();
    EXPECT_EQ(run.signal, SIGTERM) << (through_pipe ? "through a pipe: " : "from a file: ") << run.errors;
    EXPECT_TRUE(e2e::snapshot_exists(run, "final.png")) << (through_pipe ? "through a pipe" : "from a file");
    std::filesystem::remove_all(folder);
  }
}

TEST(HeadlessScriptSize, AScriptLongerThanTheLimitIsOneLineAndStatusTwo) {
  for (const char* input : {"/dev/zero", "big"}) {
    e2e::Launch launch;
    if (std::string(input) == "big") {
      launch.script = "x7\n" + std::string(platform::kMostScriptBytes, '\n');  // a regular file, its size known
    } else {
      launch.input = input;  // never ends
    }
    const e2e::Run run = e2e::launch_calculo(launch);
    EXPECT_EQ(run.status, 2) << input << ": " << run.errors;
    EXPECT_NE(run.errors.find("las teclas de la entrada estándar pasan de 64 MiB"), std::string::npos) << run.errors;
    EXPECT_EQ(std::count(run.errors.begin(), run.errors.end(), '\n'), 1) << run.errors;
  }
}

TEST(HeadlessScriptSize, MemoryThatRunsOutIsOneLineAndStatusTwo) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "AddressSanitizer cannot run under a limit on address space";
#endif
  // A long script under a limit that leaves room for the program but not
  // for the script and its keys.
  e2e::Launch launch;
  launch.script = "x7\n" + std::string(std::size_t{40} << 20, '\n');
  launch.before_start = [] {
    const rlimit limit = {60 << 20, 60 << 20};
    setrlimit(RLIMIT_AS, &limit);
  };
  const e2e::Run run = e2e::launch_calculo(launch);
  EXPECT_EQ(run.status, 2) << run.signal << ": " << run.errors;
  EXPECT_EQ(run.errors, "calculo: no alcanza la memoria\n");
}

}  // namespace
