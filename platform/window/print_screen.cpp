/*
 * Writes a picture of colour indices as a PNG under a name no file has yet. The PNG is written and
 * closed through a StagedFile first, and only then are names tried one by one, so a name clash
 * costs another placement and not another encoding. Failures come back as text, which
 * save_failure_notice shortens.
 */
#include "platform/window/print_screen.h"

#include "platform/pc/model.h"
#include "platform/shared/png_writer.h"
#include "platform/shared/staged_file.h"

namespace platform {

namespace {
// Past this many pictures in one second something is wrong with the folder.
constexpr int kMostCopies = 9999;
}  // namespace

std::string picture_stem(std::time_t seconds) {
  std::tm local{};
  localtime_r(&seconds, &local);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
  return std::string("calculo-") + stamp;
}

bool save_picture_as_new_file(const std::string& folder, const std::string& stem, const std::uint8_t* indices,
                              int height, std::string* name, std::string* error) {
  const std::string prefix = folder.empty() ? std::string() : folder + "/";
  StagedFile file;
  if (!file.open_for_a_new_name(prefix + stem + ".png", error) ||
      !write_png(file.stream(), indices, kScreenWidth, height, error) || !file.close(error)) {
    return false;
  }
  for (int copy = 1; copy <= kMostCopies; ++copy) {
    const std::string candidate = copy == 1 ? stem + ".png" : stem + "-" + std::to_string(copy) + ".png";
    bool taken = false;
    if (file.place_if_absent(prefix + candidate, &taken, error)) {
      *name = candidate;
      return true;
    }
    // Only a taken name is worth another try; other failures end the search.
    if (!taken) return false;
  }
  *error = "ya existen todos los nombres, de " + stem + ".png a " + stem + "-" + std::to_string(kMostCopies) + ".png";
  return false;
}

std::string save_failure_notice(const std::string& error) {
  // The last ": " is the cut, so "a.png: No space" leaves "No space".
  const std::size_t colon = error.rfind(": ");
  return "No se pudo guardar la imagen: " + (colon == std::string::npos ? error : error.substr(colon + 2));
}

}  // namespace platform
