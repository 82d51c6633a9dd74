// The terminal display's entry points and what it presents: the text screen
// as cells, the graphics through graphics.h, at a pace that suits each.
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

#include "platform/pc/exit_status.h"
#include "platform/pc/keyboard.h"
#include "platform/pc/model.h"
#include "platform/pc/picture.h"
#include "platform/shared/clock.h"
#include "platform/shared/error_reason.h"
#include "platform/shared/pace.h"
#include "platform/terminal/graphics.h"
#include "platform/terminal/screen.h"
#include "platform/terminal/terminal.h"
#include "platform/terminal/terminal_answers.h"
#include "platform/terminal/terminal_input.h"
#include "platform/terminal/terminal_modes.h"
#include "platform/terminal/terminal_size.h"
#include "platform/terminal/text_overlay.h"

extern char** environ;

namespace platform {

namespace {

constexpr Nanoseconds kTextFrameInterval = kSecond / 30;
constexpr Nanoseconds kSymbolFrameInterval = kSecond / 20;
constexpr Nanoseconds kPixelFrameInterval = kSecond / 5;  // each image costs a few hundred bytes
constexpr Nanoseconds kInputInterval = 5 * kMillisecond;  // how often kbhit looks at the terminal

constexpr const char* kEnterSequence = "\x1b[?1049h\x1b[?7l\x1b[?25l\x1b[0m\x1b[2J";

// Everything the display keeps between calls, in one place: open starts
// from a fresh one.
struct TerminalState {
  bool opened = false;

  // ---- what the terminal shows ----
  TerminalProfile profile{};
  TerminalSize size;
  ShownScreen shown;
  bool screen_known = false;  // false: clear and draw everything at the next present
  bool shown_graphics = false;
  std::uint64_t presented_generation = 0;
  Nanoseconds next_frame = 0;
  std::string frame;
  GraphicsTextOverlay graphics_texts;

  // ---- what the terminal sends ----
  TerminalAnswers answers;
  TerminalInputState input;
  Nanoseconds next_input_check = 0;
  ClockReadings clock_readings;

  // ---- pace ----
  ReadoutPace readouts;
};

TerminalState state;
std::uint8_t picture[kPictureCapacity];  // scratch for each frame, not state

// Sixels are drawn a terminal pixel each, so their parts need the cell's
// pixels; a terminal whose size does not hold them may answer CSI 16 t.
// Nothing waits for the answer: until it comes, each frame is whole.
void ask_cell_size(std::string& out) {
  if (state.profile.graphics == GraphicsOutput::sixels && !state.size.size_gives_pixels)
    state.answers.ask_cell_size(out);
}

bool enter_terminal() {
  if (!enter_raw_mode()) return false;
  std::string sequence = kEnterSequence;
  // Only 24-bit colours have shorter codes to be found; the answers come as input.
  if (state.profile.text_depth == ColourDepth::truecolor) state.answers.ask_palette(sequence);
  ask_cell_size(sequence);
  write_all(sequence.data(), sequence.size());
  state.screen_known = false;
  return true;
}

bool pixel_output() {
  const GraphicsOutput output = state.profile.graphics;
  return output == GraphicsOutput::sixels || output == GraphicsOutput::kitty || output == GraphicsOutput::iterm2;
}

Nanoseconds frame_interval() {
  if (!model().graphics_mode) return kTextFrameInterval;
  return pixel_output() ? kPixelFrameInterval : kSymbolFrameInterval;
}

void append_graphics(const DisplayModel& m, bool full) {
  const bool symbols = !pixel_output();
  // A picture that reaches the last row would scroll the screen.
  const TerminalSize& size = state.size;
  const CellArea area = graphics_area(symbols ? size.rows : size.rows - 1, size.columns, size.cell_width,
                                      size.cell_height, state.profile.graphics);
  const int height = render_picture(picture);
  // Pixels show the texts as they are; symbols make blobs of them.
  if (symbols) state.graphics_texts.prepare(m.graphics_texts, height, area);
  append_graphics_frame(state.frame, picture, height, area, size.cell_width, size.cell_height, full,
                        state.answers.palette(), symbols ? &state.graphics_texts : nullptr);
  state.frame += "\x1b[0m";
}

void present() {
  const DisplayModel& m = model();
  state.frame.clear();
  if (take_resize()) {
    state.size = read_terminal_size(state.answers);
    ask_cell_size(state.frame);
    state.screen_known = false;
  }
  if (state.size.too_small()) {
    if (state.screen_known) return;  // the request is on screen already
    append_resize_request(state.frame, state.size.columns, state.size.rows);
    state.screen_known = true;
    state.shown.valid = false;
  } else {
    const bool full = !state.screen_known || m.graphics_mode != state.shown_graphics;
    if (full) {
      if (state.shown_graphics) state.frame += graphics_erase_sequence();
      state.frame += "\x1b[0m\x1b[2J";
      state.shown.valid = false;
    }
    state.frame += "\x1b[?25l";
    if (m.graphics_mode) {
      append_graphics(m, full);
    } else {
      const ScreenPlace place{(state.size.rows - kTextRows) / 2, (state.size.columns - kTextColumns) / 2};
      append_screen_update(state.frame, state.shown, m.cells, place, state.answers.palette());
      append_cursor_position(state.frame, place, m.cursor_column, m.cursor_row);
      state.frame += "\x1b[?25h";
    }
    state.shown_graphics = m.graphics_mode;
    state.screen_known = true;
  }
  write_all(state.frame.data(), state.frame.size());
  state.presented_generation = m.generation;
}

bool needs_present() {
  return resize_pending() || state.presented_generation != model().generation || !state.screen_known;
}

// Reads what the terminal has sent; first stops if a stop came, and takes
// the terminal back if the program was continued.
void read_input() {
  if (stop_pending()) take_stop();
  if (take_resume()) {
    state.size = read_terminal_size(state.answers);
    enter_terminal();
  }
  const bool cell_size_answered = read_terminal_input(state.input, state.answers, !state.size.too_small());
  if (cell_size_answered && take_cell_size_answer(state.size, state.answers)) state.screen_known = false;
}

// Keys and frames while the program runs: cheap unless it is time.
void keep_up(Nanoseconds time) {
  read_input();
  if (needs_present() && time >= state.next_frame) {
    present();
    state.next_frame = time + frame_interval();
  }
}

}  // namespace

bool terminal_open() {
  state.~TerminalState();
  new (&state) TerminalState();
  if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) {
    complain("para usar la terminal hay que abrir el programa en una terminal, sin redirigir su entrada ni su salida");
    return false;
  }
  const char* terminal_type = std::getenv("TERM");
  if (!terminal_type || !*terminal_type || std::strcmp(terminal_type, "dumb") == 0) {
    const bool named = terminal_type && *terminal_type;
    complain("la terminal tiene que aceptar secuencias de escape, y TERM %s%s (pruebe con TERM=xterm-256color)",
             named ? "es " : "no tiene valor", named ? terminal_type : "");
    return false;
  }
  state.readouts.start();
  if (!save_terminal_modes()) {
    complain("no se pudo leer la configuración de la terminal: %s", error_reason(errno).c_str());
    return false;
  }
  if (!open_wake_pipe()) {
    complain("no se pudo preparar la terminal: %s", error_reason(errno).c_str());
    return false;
  }
  state.profile = detect_terminal_profile(environ);
  state.answers = TerminalAnswers(state.profile.text_depth);
  if (!start_graphics_renderer(environ, state.profile)) {
    complain("chafa no sabe dibujar en esta terminal (pruebe con otro valor de TERM)");
    return false;
  }
  prepare_restore(graphics_erase_sequence());
  state.frame.reserve(1 << 16);
  install_signal_handlers();
  state.size = read_terminal_size(state.answers);
  if (!enter_terminal()) {
    complain("no se pudo preparar la terminal para leer las teclas: %s", error_reason(errno).c_str());
    return false;
  }
  state.opened = true;
  present();
  return true;
}

void terminal_poll_keys() {
  const bool signalled = resize_pending() || resume_pending();
  if (!state.clock_readings.due() && !signalled) return;
  const Nanoseconds time = monotonic_now();
  state.clock_readings.read_at(time);
  if (time < state.next_input_check && !signalled) return;
  state.next_input_check = time + kInputInterval;
  keep_up(time);
}

// The calls before the one that reads the clock only count down, unless a
// signal came: no key is read in them, nothing is presented.
long terminal_take_quiet_polls(long most) {
  if (resize_pending() || resume_pending()) return 0;
  return state.clock_readings.take_quiet(most);
}

void terminal_wait_for_key() {
  for (;;) {
    read_input();
    if (key_waiting()) return;
    if (needs_present()) {
      present();
      state.next_frame = monotonic_now() + frame_interval();
    }
    wait_for_terminal_input(time_to_pending_keys(state.input));
  }
}

void terminal_graphics_text_written() {
  terminal_poll_keys();
  if (!state.readouts.paced()) return;
  Nanoseconds time = monotonic_now();
  const Nanoseconds due = state.readouts.next_due(time);
  // Sleep off the lead, still reading keys: a key press must cut the sweep
  // short at once.
  while (!key_waiting() && due - time >= kSmallestSleep) {
    Nanoseconds until = due - time;
    if (needs_present() && state.next_frame - time < until)
      until = state.next_frame > time ? state.next_frame - time : 0;
    wait_for_terminal_input(until);
    time = monotonic_now();
    keep_up(time);
  }
}

void terminal_shutdown() {
  if (!state.opened) return;
  state.opened = false;
  const bool text_left = !model().graphics_mode;
  await_answers(state.input, state.answers);
  restore_terminal();
  stop_graphics_renderer();
  if (!text_left) return;
  // What the program left on its text screen (a closing message, say) stays
  // in view, as it would on the PC.
  std::string text;
  append_text_left(text, model().cells);
  write_all(text.data(), text.size());
}

const Display terminal_display = {"terminal",
                                  terminal_open,
                                  terminal_poll_keys,
                                  terminal_take_quiet_polls,
                                  terminal_wait_for_key,
                                  terminal_graphics_text_written,
                                  terminal_shutdown,
                                  true};

}  // namespace platform
