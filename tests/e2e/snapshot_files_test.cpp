// Snapshot files appear whole or not at all: a symbolic link at a
// snapshot's name is refused, never written through, and a run that cannot
// write its snapshot (a full disk) leaves the earlier one as it was and no
// stray files.
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "tests/e2e/calculo_runner.h"
#include "tests/e2e/menu_screen.h"
#include "tests/file_contents.h"

namespace {

namespace fs = std::filesystem;

using test_files::contents;

std::set<std::string> names_in(const fs::path& folder) {
  std::set<std::string> names;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename());
  return names;
}

TEST(SnapshotFiles, ALinkAtTheNameIsRefusedNotFollowed) {
  const fs::path folder = fs::temp_directory_path() / ("calculo-links-" + std::to_string(getpid()));
  fs::create_directories(folder / "snapshots");
  const fs::path target = folder / "precious";
  std::ofstream(target) << "keep me";
  const char* names[] = {"title.png", "title.txt", "title.attr", "final.png", "final.txt", "final.attr"};
  for (const char* name : names) fs::create_symlink(target, folder / "snapshots" / name);
  fs::create_symlink(folder / "nowhere", folder / "snapshots" / "menu.png");  // dangling

  e2e::Launch launch;
  launch.script = "{snap title}x{snap menu}7\n";
  launch.folder = (folder / "snapshots").string();
  const e2e::Run run = e2e::launch_calculo(launch);
  EXPECT_EQ(run.status, 2) << run.errors;
  EXPECT_NE(run.errors.find("title"), std::string::npos) << run.errors;
  EXPECT_EQ(contents(target), "keep me");
  for (const char* name : names) {
    EXPECT_TRUE(fs::is_symlink(folder / "snapshots" / name)) << name;
  }
  EXPECT_TRUE(fs::is_symlink(folder / "snapshots" / "menu.png"));

  // The dangling link alone: the run stops at it and writes nothing through it.
  launch.script = "x{snap menu}7\n";
  const e2e::Run dangling = e2e::launch_calculo(launch);
  EXPECT_EQ(dangling.status, 2) << dangling.errors;
  EXPECT_FALSE(fs::exists(folder / "nowhere"));
  EXPECT_TRUE(fs::is_symlink(folder / "snapshots" / "menu.png"));
  fs::remove_all(folder);
}

// A tmpfs of its own, small enough to fill; mounting needs root.
class FullDisk : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = fs::temp_directory_path() / ("calculo-full-" + std::to_string(getpid()));
    fs::create_directories(folder_);
    if (mount("tmpfs", folder_.c_str(), "tmpfs", 0, "size=1m") != 0) {
      fs::remove(folder_);
      GTEST_SKIP() << "mounting a small tmpfs needs root; the full-disk case is not checked";
    }
    mounted_ = true;
  }
  void TearDown() override {
    if (mounted_) umount2(folder_.c_str(), MNT_DETACH);
    std::error_code ignored;
    fs::remove_all(folder_, ignored);
  }
  // Fills the disk but for about `left` bytes.
  void fill_leaving(std::size_t left) {
    {
      std::ofstream filler(folder_ / "filler", std::ios::binary);
      const std::string block(4096, 'f');
      while (filler.write(block.data(), block.size())) {
      }
    }
    std::error_code ignored;
    fs::resize_file(folder_ / "filler", fs::file_size(folder_ / "filler") - left, ignored);
  }
  e2e::Run run(const std::string& script) {
    e2e::Launch launch;
    launch.script = script;
    launch.folder = folder_.string();
    return e2e::launch_calculo(launch);
  }
  fs::path folder_;
  bool mounted_ = false;
};

TEST_F(FullDisk, AFailedSnapshotKeepsTheEarlierOneAndLeavesNoPartialFile) {
  const e2e::Run first = run("{snap screen}x{snap menu}7\n");
  ASSERT_EQ(first.status, 0) << first.errors;
  const std::string png = contents(folder_ / "screen.png");
  const std::string text = contents(folder_ / "screen.txt");
  const std::string attributes = contents(folder_ / "screen.attr");

  // Room for part of a picture only: the menu's text, and the graph's
  // pixels, cannot be written.
  fill_leaving(6000);
  const std::set<std::string> names = names_in(folder_);
  const std::string views[] = {
      e2e::kPastTitle + "{snap screen}7\n",
      e2e::kPastTitle + "1\n0 0 1 0 -3 0\n2\n3\n50\n{snap screen}x7\n",
  };
  for (const std::string& script : views) {
    const e2e::Run failed = run(script);
    EXPECT_EQ(failed.status, 2) << script;
    EXPECT_NE(failed.errors.find("no se pudo guardar la imagen de la pantalla screen"), std::string::npos)
        << failed.errors;
    EXPECT_EQ(contents(folder_ / "screen.png"), png);
    EXPECT_EQ(contents(folder_ / "screen.txt"), text);
    EXPECT_EQ(contents(folder_ / "screen.attr"), attributes);
    EXPECT_EQ(names_in(folder_), names) << "a partial file was left";
  }
}

}  // namespace
