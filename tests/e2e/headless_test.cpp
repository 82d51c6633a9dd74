// The headless display's contract: script errors, snapshots, exit statuses.
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/e2e/calculo_runner.h"

namespace {

// Runs the program with a key script or a set of environment variables, then checks its exit
// status, error text and snapshot files. In these cases status 0 is a normal end by option 7,
// status 2 a script, display or setting that was refused, and status 3 a script that ran out while
// the program still wanted a key. The table-driven tests start a separate run for each case, so
// one case leaves no program state for the next.
TEST(HeadlessScript, ErrorsNameTheirLineAndColumnAndExitTwo) {
  struct Case {
    const char* script;
    const char* place;
  };
  const Case cases[] = {
      {"1\n{nokey}", "línea 2, columna 1"},
      {"ab{code 256}", "línea 1, columna 3"},
      {"x\ny\n  {snap bad/name}", "línea 3, columna 3"},
      {"{poll -1}", "línea 1, columna 1"},
      {"\xE2\x82\xAC", "línea 1, columna 1"},  // the euro sign has no CP437 code
      {"{enter", "línea 1, columna 1"},
  };
  for (const Case& c : cases) {
    const e2e::Run run = e2e::run_calculo(c.script);
    EXPECT_EQ(run.status, 2) << c.script;
    EXPECT_NE(run.errors.find(c.place), std::string::npos) << c.script << " -> " << run.errors;
    // A script error leaves no final snapshot, whereas a script that only runs out of keys does
    // leave one.
    EXPECT_FALSE(e2e::snapshot_exists(run, "final.txt")) << c.script;
  }
}

TEST(HeadlessScript, SnapWithoutFolderIsAnError) {
  const e2e::Run run = e2e::run_calculo("{snap a}x", {{"CALCULO_SNAPSHOTS", ""}});
  EXPECT_EQ(run.status, 2);
  EXPECT_NE(run.errors.find("CALCULO_SNAPSHOTS"), std::string::npos);
}

TEST(HeadlessScript, MissingSnapshotFolderIsAClearError) {
  const e2e::Run run = e2e::run_calculo("x", {{"CALCULO_SNAPSHOTS", "/nonexistent/calculo"}});
  EXPECT_EQ(run.status, 2);
  EXPECT_NE(run.errors.find("no existe la carpeta /nonexistent/calculo"), std::string::npos);
}

TEST(HeadlessScript, SnapshotFolderThatIsAFileIsAClearError) {
  // The path has to exist and be a regular file, as it is on ordinary Unix systems; otherwise the
  // message about a missing folder would apply instead.
  const e2e::Run run = e2e::run_calculo("x", {{"CALCULO_SNAPSHOTS", "/etc/passwd"}});
  EXPECT_EQ(run.status, 2);
  EXPECT_NE(run.errors.find("/etc/passwd no es una carpeta"), std::string::npos) << run.errors;
}

TEST(HeadlessScript, EndingWhileTheProgramWaitsExitsThreeWithFinalSnapshot) {
  // The script presses no key, so the title screen is still waiting when the script ends.
  const e2e::Run run = e2e::run_calculo("{snap title}");
  EXPECT_EQ(run.status, 3);
  EXPECT_NE(run.errors.find("las teclas se acabaron"), std::string::npos);
  EXPECT_TRUE(e2e::snapshot_exists(run, "title.png"));
  EXPECT_TRUE(e2e::snapshot_exists(run, "title.txt"));
  EXPECT_TRUE(e2e::snapshot_exists(run, "title.attr"));
  EXPECT_TRUE(e2e::snapshot_exists(run, "final.txt"));
  const e2e::TextScreen screen = e2e::read_text(run, "final");
  // The loop below indexes rows directly, so the test must stop here if the snapshot could not be
  // read.
  ASSERT_TRUE(screen.ok());
  for (int r = 1; r <= 25; ++r) EXPECT_EQ(screen.rows[r - 1].size(), 80u);
}

TEST(HeadlessDisplay, UnknownDisplayIsAnError) {
  const e2e::Run run = e2e::run_calculo("x", {{"CALCULO_DISPLAY", "braille"}});
  EXPECT_EQ(run.status, 2);
  EXPECT_NE(run.errors.find("CALCULO_DISPLAY"), std::string::npos);
}

TEST(HeadlessDisplay, ADisplayThatCannotOpenSaysWhyInOneLine) {
  // Standard input is a file and there is no desktop: neither the terminal
  // nor the window can open, each says so, and nothing else is chosen.
  struct Case {
    e2e::Environment environment;
    const char* reason;
  };
  const e2e::Environment no_desktop = {{"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}, {"SDL_VIDEODRIVER", ""}};
  // Copies the shared list before adding the display, so each case gets its own environment and
  // no_desktop stays unchanged.
  const auto with = [&](const char* display) {
    e2e::Environment environment = no_desktop;
    environment.emplace_back("CALCULO_DISPLAY", display);
    return environment;
  };
  const Case cases[] = {
      {with("terminal"), "calculo: para usar la terminal hay que abrir el programa en una terminal"},
      {with("window"), "calculo: no se puede abrir la ventana: no hay escritorio"},
      {with(""), "calculo: no hay dónde mostrar el programa"},
  };
  for (const Case& c : cases) {
    const e2e::Run run = e2e::run_calculo("x7\n", c.environment);
    EXPECT_EQ(run.status, 2) << c.reason << ": " << run.errors;
    // Position 0 means the reason opens the error output; with the single line break checked next,
    // no other message can come before or after it.
    EXPECT_EQ(run.errors.find(c.reason), 0u) << run.errors;
    EXPECT_EQ(std::count(run.errors.begin(), run.errors.end(), '\n'), 1) << run.errors;
  }
}

TEST(Settings, EverySettingIsReadByTheSameRule) {
  // Unset or empty: the default; otherwise exact lowercase words or plain
  // digits, and anything else is refused before the program starts.
  struct Case {
    const char* variable;
    const char* value;
    bool accepted;
  };
  // The speed limit is tested on both sides: 100000000 passes and 100000001 does not. The long run
  // of nines exceeds 64 bits, so a conversion that wrapped around would be noticed.
  const Case cases[] = {
      {"CALCULO_SPEED", "0", true},           {"CALCULO_SPEED", "4000", true},
      {"CALCULO_SPEED", "100000000", true},   {"CALCULO_SPEED", " 5", false},
      {"CALCULO_SPEED", "+5", false},         {"CALCULO_SPEED", "5 ", false},
      {"CALCULO_SPEED", "-1", false},         {"CALCULO_SPEED", "5x", false},
      {"CALCULO_SPEED", "100000001", false},  {"CALCULO_SPEED", "99999999999999999999999", false},
      {"CALCULO_GRAPHICS", "on", true},       {"CALCULO_GRAPHICS", "off", true},
      {"CALCULO_GRAPHICS", "OFF", false},     {"CALCULO_GRAPHICS", " off", false},
      {"CALCULO_GRAPHICS", "no", false},      {"CALCULO_DISPLAY", "headless", true},
      {"CALCULO_DISPLAY", "Headless", false}, {"CALCULO_DISPLAY", "headless ", false},
  };
  for (const Case& c : cases) {
    const e2e::Run run = e2e::run_calculo("x7\n", {{c.variable, c.value}});
    // The quotes make leading and trailing blanks visible in a failure message, as in
    // CALCULO_SPEED=" 5".
    const std::string setting = std::string(c.variable) + "=\"" + c.value + "\"";
    if (c.accepted) {
      EXPECT_EQ(run.status, 0) << setting << ": " << run.errors;
    } else {
      EXPECT_EQ(run.status, 2) << setting;
      EXPECT_NE(run.errors.find(std::string("calculo: ") + c.variable), std::string::npos)
          << setting << ": " << run.errors;
      EXPECT_NE(run.errors.find(" debe ser "), std::string::npos) << setting << ": " << run.errors;
      EXPECT_FALSE(e2e::snapshot_exists(run, "final.txt")) << setting;
    }
  }
}

}  // namespace
