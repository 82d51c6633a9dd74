// Build tool: draws the program's icon with the program itself. It runs the
// function view of x³ − 3x through the headless display and keeps a square
// of the framebuffer around the origin.
//
//   make_icon OUT_256.png OUT_64.png
//     the desktop's icons: the square at full size (256x256) and reduced
//     (64x64, keeping the most frequent lit colour of each block so that
//     the one-pixel lines survive);
//   make_icon --page OUT_192.png OUT_512.png
//     the page's maskable icons: drawn at smaller scales, so that the curve
//     and its turning points lie inside the circle that every mask keeps
//     (four fifths of the side across); 512 is a 256 square doubled.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "calculus/program_state.h"
#include "console/coefficients.h"
#include "graphs/views.h"
#include "platform/headless/headless.h"
#include "platform/pc/model.h"
#include "platform/pc/reset.h"
#include "platform/shared/output_file.h"
#include "platform/shared/png_writer.h"

namespace {

calculo::ProgramState state;

// The function view at scale (pixels per unit); the framebuffer keeps it.
bool draw_view(int scale) {
  platform::reset_pc();
  // The scale at its prompt, then the key that closes the view.
  if (!platform::headless_start(std::to_string(scale) + "\nx")) return false;
  state = calculo::ProgramState{};
  state.c = 1;
  state.e = -3;
  state.ingresado = 1;
  calculo::differentiate(state);
  calculo::show_function_graph(state);
  return true;
}

// The size x size square of the framebuffer centred on the view's origin,
// each pixel repeated zoom times across and down.
std::vector<std::uint8_t> square(int size, int zoom) {
  const int left = 320 - size / 2;
  const int top = 250 - size / 2;
  const int side = size * zoom;
  std::vector<std::uint8_t> pixels(static_cast<std::size_t>(side) * side);
  for (int y = 0; y < side; ++y) {
    for (int x = 0; x < side; ++x) pixels[y * side + x] = platform::model().pixels[top + y / zoom][left + x / zoom];
  }
  return pixels;
}

// Reduced by block in each direction, each block the most frequent lit
// colour in it (black when none is lit).
std::vector<std::uint8_t> reduced(const std::vector<std::uint8_t>& large, int size, int block) {
  const int side = size / block;
  std::vector<std::uint8_t> small(static_cast<std::size_t>(side) * side);
  for (int block_y = 0; block_y < side; ++block_y) {
    for (int block_x = 0; block_x < side; ++block_x) {
      int counts[16] = {};
      for (int y = 0; y < block; ++y) {
        for (int x = 0; x < block; ++x) ++counts[large[(block_y * block + y) * size + block_x * block + x]];
      }
      int best = 0;
      for (int colour = 1; colour < 16; ++colour) {
        if (counts[colour] > 0 && (best == 0 || counts[colour] > counts[best])) best = colour;
      }
      small[block_y * side + block_x] = static_cast<std::uint8_t>(best);
    }
  }
  return small;
}

bool write(const char* path, const std::vector<std::uint8_t>& pixels, int side) {
  std::string error;
  const auto png = [&](std::FILE* out, std::string* reason) {
    return platform::write_png(out, pixels.data(), side, side, reason);
  };
  if (platform::write_output(path, png, &error)) return true;
  std::fprintf(stderr, "make_icon: %s\n", error.c_str());
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 4 && std::strcmp(argv[1], "--page") == 0) {
    if (!draw_view(30) || !write(argv[2], square(192, 1), 192)) return 1;
    if (!draw_view(40) || !write(argv[3], square(256, 2), 512)) return 1;
    return 0;
  }
  if (argc != 3) {
    std::fprintf(stderr, "usage: make_icon OUT_256.png OUT_64.png\n       make_icon --page OUT_192.png OUT_512.png\n");
    return 2;
  }
  if (!draw_view(60)) return 1;
  const std::vector<std::uint8_t> large = square(256, 1);
  return write(argv[1], large, 256) && write(argv[2], reduced(large, 256, 4), 64) ? 0 : 1;
}
