// The combined view (bench/combined_view.h) drawn as the terminal display
// shows it with pixels: a frame every so many readouts (800 as the display
// sends them at its usual pace, 5 frames a second and 4,000 readouts a
// second), the first whole; then the last picture again, and that picture
// whole.
#pragma once

#include <string>
#include <vector>

#include "bench/combined_view.h"
#include "platform/pc/attach.h"
#include "platform/pc/display.h"
#include "platform/pc/graphics.h"
#include "platform/pc/picture.h"
#include "platform/pc/reset.h"
#include "platform/terminal/graphics.h"
#include "platform/terminal/palette_codes.h"

namespace benchmarks {

struct PixelTerminal {
  platform::GraphicsOutput output;
  int rows, columns;
  int cell_width, cell_height;  // pixels, 0 when the terminal does not say
};

struct FramedDrawing {
  std::vector<std::string> frames;
  std::string whole;
  platform::CellArea area{};
};

namespace framing {

inline constexpr long kReadoutsAFrameAtThePace = 800;
inline long readouts_a_frame = kReadoutsAFrameAtThePace;
inline FramedDrawing* drawing = nullptr;
inline PixelTerminal terminal{};
inline long readouts = 0;

inline void send_frame(std::string& out, bool full) {
  static std::uint8_t picture[platform::kPictureCapacity];
  const int height = platform::render_picture(picture);
  out.clear();
  platform::append_graphics_frame(out, picture, height, drawing->area, terminal.cell_width, terminal.cell_height, full,
                                  platform::PaletteCodes());
}

inline void on_readout() {
  if (++readouts % readouts_a_frame != 0) return;
  drawing->frames.emplace_back();
  send_frame(drawing->frames.back(), drawing->frames.size() == 1);
}

inline bool opened() { return true; }
inline void nothing() {}
inline const platform::Display display = {"framing", opened, nothing, nullptr, nothing, on_readout, nothing, true};

}  // namespace framing

inline FramedDrawing draw_framed_combined_view(const PixelTerminal& terminal,
                                               long readouts_a_frame = framing::kReadoutsAFrameAtThePace) {
  char term[] = "TERM=xterm-256color";
  char* environment[] = {term, nullptr};
  FramedDrawing drawing;
  if (!platform::start_graphics_renderer(environment, {platform::ColourDepth::truecolor, terminal.output})) {
    return drawing;
  }
  framing::drawing = &drawing;
  framing::terminal = terminal;
  framing::readouts = 0;
  framing::readouts_a_frame = readouts_a_frame;
  // As the display places it: a picture that reaches the last row would scroll.
  drawing.area = platform::graphics_area(terminal.rows - 1, terminal.columns, terminal.cell_width, terminal.cell_height,
                                         terminal.output);
  platform::reset_pc();
  platform::attach_display(framing::display);
  draw_combined_view();
  drawing.frames.emplace_back();
  framing::send_frame(drawing.frames.back(), false);
  framing::send_frame(drawing.whole, true);
  pc::closegraph();
  platform::stop_graphics_renderer();
  framing::drawing = nullptr;
  return drawing;
}

}  // namespace benchmarks
