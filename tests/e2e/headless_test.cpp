// The headless display's contract: script errors, snapshots, exit statuses.
#include <gtest/gtest.h>

#include "tests/e2e/calculo_runner.h"

namespace {

TEST(HeadlessScript, ErrorsNameTheirLineAndColumnAndExitTwo) {
  struct Case {
    const char* script;
    const char* place;
  };
  const Case cases[] = {
      {"1\n{nokey}", "line 2, column 1"},
      {"ab{code 256}", "line 1, column 3"},
      {"x\ny\n  {snap bad/name}", "line 3, column 3"},
      {"{poll -1}", "line 1, column 1"},
      {"\xE2\x82\xAC", "line 1, column 1"},  // the euro sign has no CP437 code
      {"{enter", "line 1, column 1"},
  };
  for (const Case& c : cases) {
    const e2e::Run run = e2e::run_calculo(c.script);
    EXPECT_EQ(run.status, 2) << c.script;
    EXPECT_NE(run.errors.find(c.place), std::string::npos) << c.script << " -> " << run.errors;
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
  EXPECT_NE(run.errors.find("does not exist"), std::string::npos);
}

TEST(HeadlessScript, SnapshotFolderThatIsAFileIsAClearError) {
  const e2e::Run run = e2e::run_calculo("x", {{"CALCULO_SNAPSHOTS", "/etc/passwd"}});
  EXPECT_EQ(run.status, 2);
  EXPECT_NE(run.errors.find("is not a folder"), std::string::npos) << run.errors;
}

TEST(HeadlessScript, EndingWhileTheProgramWaitsExitsThreeWithFinalSnapshot) {
  const e2e::Run run = e2e::run_calculo("{snap title}");
  EXPECT_EQ(run.status, 3);
  EXPECT_NE(run.errors.find("ended"), std::string::npos);
  EXPECT_TRUE(e2e::snapshot_exists(run, "title.png"));
  EXPECT_TRUE(e2e::snapshot_exists(run, "title.txt"));
  EXPECT_TRUE(e2e::snapshot_exists(run, "title.attr"));
  EXPECT_TRUE(e2e::snapshot_exists(run, "final.txt"));
  const e2e::TextScreen screen = e2e::read_text(run, "final");
  ASSERT_TRUE(screen.ok());
  for (int r = 1; r <= 25; ++r) EXPECT_EQ(screen.rows[r - 1].size(), 80u);
}

TEST(HeadlessDisplay, UnknownDisplayIsAnError) {
  const e2e::Run run = e2e::run_calculo("x", {{"CALCULO_DISPLAY", "braille"}});
  EXPECT_EQ(run.status, 2);
  EXPECT_NE(run.errors.find("CALCULO_DISPLAY"), std::string::npos);
}

}  // namespace
