// PrintScreen's pictures: a name that nothing has yet, taken without
// replacing or writing through anything, and no stray file on a full disk.
#include <gtest/gtest.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "platform/shared/error_reason.h"
#include "platform/window/notice.h"
#include "platform/window/print_screen.h"
#include "tests/file_contents.h"

namespace {

namespace fs = std::filesystem;

using test_files::contents;

// The iterator does not descend into subfolders and lists a dangling link as an entry of its own,
// so links count like files.
std::size_t entries(const fs::path& folder) {
  std::size_t count = 0;
  for ([[maybe_unused]] const fs::directory_entry& entry : fs::directory_iterator(folder)) ++count;
  return count;
}

class PrintScreen : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes that run at the same time out of each other's folder;
    // remove_all then clears what an earlier run with the same id may have left.
    folder_ = fs::temp_directory_path() / ("calculo-print-" + std::to_string(getpid()));
    fs::remove_all(folder_);
    fs::create_directories(folder_);
  }
  void TearDown() override {
    // The unmount has to come first, since a folder cannot be removed while something is mounted
    // on it. MNT_DETACH lets it go even if it is still in use.
    if (mounted_) umount2(folder_.c_str(), MNT_DETACH);
    // With an error_code, remove_all reports a failure here instead of throwing out of TearDown.
    std::error_code ignored;
    fs::remove_all(folder_, ignored);
  }
  bool save(std::string* name, std::string* error) {
    return platform::save_picture_as_new_file(folder_.string(), "calculo-20260101-120000", picture_.data(), 480, name,
                                              error);
  }
  fs::path folder_;
  bool mounted_ = false;
  std::vector<std::uint8_t> picture_ = std::vector<std::uint8_t>(640 * 480, 9);
};

TEST_F(PrintScreen, TakesTheFirstFreeNameAndLeavesEveryOtherFileAsItWas) {
  struct Case {
    std::vector<std::string> present;  // "name" a file, "name>" a dangling link
    const char* expected;
  };
  // The plain name and the copies 2 to 99 make 99 files, so the next free name is the first with a
  // three-digit suffix.
  std::vector<std::string> up_to_99 = {"calculo-20260101-120000.png"};
  for (int copy = 2; copy <= 99; ++copy) up_to_99.push_back("calculo-20260101-120000-" + std::to_string(copy) + ".png");
  const Case cases[] = {
      {{}, "calculo-20260101-120000.png"},
      {{"calculo-20260101-120000.png"}, "calculo-20260101-120000-2.png"},
      {{"calculo-20260101-120000.png>"}, "calculo-20260101-120000-2.png"},
      {{"calculo-20260101-120000.png", "calculo-20260101-120000-2.png>"}, "calculo-20260101-120000-3.png"},
      {up_to_99, "calculo-20260101-120000-100.png"},
  };
  for (const Case& c : cases) {
    fs::remove_all(folder_);
    fs::create_directories(folder_);
    for (const std::string& entry : c.present) {
      if (entry.back() == '>') {
        // The target does not exist. A check that follows the link would call the name free, and
        // opening it for writing would then create link-target, which the test looks for
        // afterwards.
        fs::create_symlink(folder_ / "link-target", folder_ / entry.substr(0, entry.size() - 1));
      } else {
        // Each file holds its own name, so a replaced or swapped file shows in the comparison
        // below.
        std::ofstream(folder_ / entry) << "earlier " << entry;
      }
    }
    std::string name, error;
    ASSERT_TRUE(save(&name, &error)) << error;
    EXPECT_EQ(name, c.expected);
    // A PNG file starts with the byte 0x89 and then the letters "PNG", hence the three characters
    // from offset 1.
    EXPECT_EQ(contents(folder_ / name).substr(1, 3), "PNG");
    EXPECT_FALSE(fs::exists(folder_ / "link-target")) << "a link was written through";
    for (const std::string& entry : c.present) {
      if (entry.back() != '>') {
        EXPECT_EQ(contents(folder_ / entry), "earlier " + entry);
      }
    }
    EXPECT_EQ(entries(folder_), c.present.size() + 1) << "a stray file was left";
  }
}

TEST_F(PrintScreen, AFullDiskLeavesNoFile) {
  if (mount("tmpfs", folder_.c_str(), "tmpfs", 0, "size=8k") != 0) {
    GTEST_SKIP() << "mounting a small tmpfs needs root; the full-disk case is not checked";
  }
  // Set only once the mount has succeeded, so that TearDown unmounts nothing when the test is
  // skipped.
  mounted_ = true;
  // A picture that does not compress much is larger than the disk.
  std::minstd_rand noise(15);
  // Sixteen random colours hold about 4 bits a pixel, some 150 KB for 640 x 480 against a disk of
  // 8 KB. The fixed seed gives the same picture on every run.
  for (std::uint8_t& pixel : picture_) pixel = static_cast<std::uint8_t>(noise() & 15);
  std::string name, error;
  EXPECT_FALSE(save(&name, &error));
  EXPECT_FALSE(error.empty());
  EXPECT_EQ(entries(folder_), 0u);
}

TEST_F(PrintScreen, AFileSizeLimitLeavesNoFileAndTheNoticeSaysWhyInFull) {
  // As the program does: the limit fails the write instead of ending the run.
  signal(SIGXFSZ, SIG_IGN);
  rlimit saved{};
  getrlimit(RLIMIT_FSIZE, &saved);
  rlimit limit = saved;
  // Only the soft limit goes down. The hard limit stays as it was, so the process may raise the
  // soft one again without privileges.
  limit.rlim_cur = 1024;
  setrlimit(RLIMIT_FSIZE, &limit);
  std::minstd_rand noise(15);
  for (std::uint8_t& pixel : picture_) pixel = static_cast<std::uint8_t>(noise() & 15);
  std::string name, error;
  // The result is kept and checked later, because the limit holds for the whole process, the
  // test's own output to a file included. The limit is lifted before the signal gets its default
  // action back, so no write can end the run in between.
  const bool saved_picture = save(&name, &error);
  setrlimit(RLIMIT_FSIZE, &saved);
  signal(SIGXFSZ, SIG_DFL);
  EXPECT_FALSE(saved_picture);
  EXPECT_EQ(entries(folder_), 0u);
  EXPECT_EQ(platform::save_failure_notice(error), "No se pudo guardar la imagen: el archivo es demasiado grande");
  // The longest reason the system gives fits the bar.
  const std::string longest =
      platform::save_failure_notice("calculo-20261224-073600-9999.png: " + platform::error_reason(EROFS));
  // The size counts bytes, which here equals columns because the expected text is plain ASCII. The
  // file name in the error does not appear in the notice, which leaves room for the reason.
  EXPECT_LE(longest.size(), static_cast<std::size_t>(platform::kNoticeColumns));
  EXPECT_EQ(longest, "No se pudo guardar la imagen: el disco es de solo lectura");
}

// A file system with neither rename-without-replace nor hard links, as some
// network and FUSE file systems are: those calls refused as such a file
// system refuses them, in a process of its own.
void refuse_links_and_exclusive_renames() {
  constexpr unsigned kRefused[] = {SYS_link, SYS_linkat, SYS_renameat2};
  // The filter first loads the system call's number, which every comparison after it uses.
  std::vector<sock_filter> filter = {BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr))};
  for (unsigned call : kRefused) {
    // On a match the jump skips nothing and reaches the refusal that follows; otherwise it skips
    // that one instruction and goes on to the next comparison.
    filter.push_back(BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, call, 0, 1));
    filter.push_back(BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | EPERM));
  }
  // Calls that matched nothing arrive here and go through, plain rename among them.
  filter.push_back(BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW));
  const sock_fprog program = {static_cast<unsigned short>(filter.size()), filter.data()};
  // Without privileges the kernel accepts a filter only after no_new_privs is set, so the order
  // matters. A filter cannot be removed once installed, which is why this must run in a child
  // process.
  if (prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0 || prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program) != 0) {
    _exit(3);
  }
}

TEST_F(PrintScreen, WithoutLinksOrExclusiveRenamesANewFileIsStillTaken) {
  std::ofstream(folder_ / "calculo-20260101-120000.png") << "earlier";
  // The child inherits folder_ as SetUp made it, so both processes use the same folder although
  // their ids differ.
  const pid_t child = fork();
  if (child == 0) {
    refuse_links_and_exclusive_renames();
    std::string name, error;
    const bool saved = save(&name, &error);
    // _exit ends the child without running TearDown, which would delete the folder before the
    // parent has looked into it. The status carries the verdict: 0 for saved under the expected
    // name, 1 for not, and 3 when the filter could not be installed.
    _exit(saved && name == "calculo-20260101-120000-2.png" ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  ASSERT_NE(WEXITSTATUS(status), 3) << "this system has no seccomp filters";
  EXPECT_EQ(WEXITSTATUS(status), 0) << "the picture was not saved under the next free name";
  EXPECT_EQ(contents(folder_ / "calculo-20260101-120000.png"), "earlier");
  EXPECT_EQ(contents(folder_ / "calculo-20260101-120000-2.png").substr(1, 3), "PNG");
  EXPECT_EQ(entries(folder_), 2u) << "a stray file was left";
}

}  // namespace
