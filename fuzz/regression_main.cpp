// Replays a fuzz target over the files of its corpus folders, so that every
// input once found stays fixed.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

int main(int argc, char** argv) {
  int replayed = 0;
  for (int arg = 1; arg < argc; ++arg) {
    std::vector<std::filesystem::path> files;
    // Only a folder's direct entries are taken, not its subfolders; their order is unspecified.
    if (std::filesystem::is_directory(argv[arg])) {
      for (const auto& entry : std::filesystem::directory_iterator(argv[arg])) {
        if (entry.is_regular_file()) files.push_back(entry.path());
      }
    } else {
      files.emplace_back(argv[arg]);
    }
    for (const auto& file : files) {
      // Binary mode keeps the bytes as stored, with no newline translation.
      std::ifstream in(file, std::ios::binary);
      const std::vector<char> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
      // The targets report a failure by aborting, which ends the replay here, so the result is
      // ignored.
      LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
      ++replayed;
    }
  }
  std::printf("replayed %d inputs\n", replayed);
  // With no input replayed the status is 1, so an empty corpus does not pass.
  return replayed > 0 ? 0 : 1;
}
