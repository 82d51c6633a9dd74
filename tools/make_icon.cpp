// Build tool: draws the program's icon with the program itself. It runs the
// function view of x³ − 3x through the headless display and keeps a square
// of the framebuffer around the origin, at full size (256x256) and reduced
// (64x64, keeping the most frequent lit colour of each block so that the
// one-pixel lines survive).
//
//   make_icon OUT_256.png OUT_64.png
#include <cstdio>
#include <string>

#include "calculus/program_state.h"
#include "console/coefficients.h"
#include "graphs/views.h"
#include "platform/headless/headless.h"
#include "platform/pc/console.h"
#include "platform/pc/model.h"
#include "platform/pc/reset.h"
#include "platform/shared/png_writer.h"

namespace {

constexpr int kSize = 256;
constexpr int kLeft = 320 - kSize / 2;
constexpr int kTop = 250 - kSize / 2;
constexpr int kBlock = 4;

calculo::ProgramState state;
std::uint8_t large[kSize * kSize];
std::uint8_t small[(kSize / kBlock) * (kSize / kBlock)];

std::uint8_t block_colour(int block_x, int block_y) {
  int counts[16] = {};
  for (int y = 0; y < kBlock; ++y) {
    for (int x = 0; x < kBlock; ++x) ++counts[large[(block_y * kBlock + y) * kSize + block_x * kBlock + x]];
  }
  int best = 0;
  for (int colour = 1; colour < 16; ++colour) {
    if (counts[colour] > 0 && (best == 0 || counts[colour] > counts[best])) best = colour;
  }
  return static_cast<std::uint8_t>(best);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: make_icon OUT_256.png OUT_64.png\n");
    return 2;
  }
  platform::reset_pc();
  // The scale at its prompt, then the key that closes the view.
  if (!platform::headless_start("60\nx")) return 1;
  state.c = 1;
  state.e = -3;
  state.ingresado = 1;
  calculo::differentiate(state);
  calculo::show_function_graph(state);  // the framebuffer keeps the drawing

  for (int y = 0; y < kSize; ++y) {
    for (int x = 0; x < kSize; ++x) large[y * kSize + x] = platform::model().pixels[kTop + y][kLeft + x];
  }
  for (int y = 0; y < kSize / kBlock; ++y) {
    for (int x = 0; x < kSize / kBlock; ++x) small[y * (kSize / kBlock) + x] = block_colour(x, y);
  }
  std::string error;
  if (!platform::write_png(argv[1], large, kSize, kSize, &error) ||
      !platform::write_png(argv[2], small, kSize / kBlock, kSize / kBlock, &error)) {
    std::fprintf(stderr, "make_icon: %s\n", error.c_str());
    return 1;
  }
  return 0;
}
