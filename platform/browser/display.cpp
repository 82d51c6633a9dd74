// The browser display. The program keeps its blocking loops: where it waits
// or works for long, the display suspends it with Asyncify and gives the
// browser its turn, so that the page paints and its keys arrive. The page
// (index.html) holds the canvas and the keys; this side decides when to
// paint and paints the PC's colour indices into it.
#include <emscripten.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <utility>

#include "platform/browser/drawn_texts.h"
#include "platform/pc/attach.h"
#include "platform/pc/console.h"
#include "platform/pc/cp437.h"
#include "platform/pc/keyboard.h"
#include "platform/pc/model.h"
#include "platform/pc/picture.h"
#include "platform/pc/screen_text.h"
#include "platform/select/open_display.h"
#include "platform/shared/clock.h"
#include "platform/shared/pace.h"
#include "platform/shared/scaled_picture.h"

// ---- the page's side (calculoPage in index.html) ------------------------

// The 16 colours, once: the page keeps them as canvas pixels.
EM_JS(void, page_set_palette, (const std::uint8_t* rgb),
      { Module.calculoPage.setPalette(HEAPU8.slice(rgb, rgb + 48)); });

// Paints the picture (640 indices a row) when picture_changed, then the
// cursor's underline in colour cursor_colour, or no cursor when it is -1.
EM_JS(void, page_show,
      (const std::uint8_t* indices, int height, bool picture_changed, int cursor_x, int cursor_y, int cursor_width,
       int cursor_height, int cursor_colour),
      {
        Module.calculoPage.show(
            picture_changed ? HEAPU8.subarray(indices, indices + 640 * height) : null, height,
            cursor_colour < 0
                ? null
                : {x : cursor_x, y : cursor_y, width : cursor_width, height : cursor_height, colour : cursor_colour});
      });

// What the screen says, for the page's text copy: the text screen's rows,
// or the lines written on the graphics.
EM_JS(void, page_set_text, (const char* text, bool graphics),
      { Module.calculoPage.setText(UTF8ToString(text), graphics); });

// The oldest key the page took, or 0 when there is none: a Unicode
// character (32 and up), a PC key code (below 32), or minus the scan code
// of a key without a character.
EM_JS(int, page_take_key, (), { return Module.calculoPage.takeKey(); });

// The browser's turn: resumes at the next task (a MessageChannel message,
// which browsers do not clamp as they do chained timers).
EM_ASYNC_JS(void, page_yield, (), { await Module.calculoPage.yieldToBrowser(); });

// Sleeps up to milliseconds, or until the page takes a key. idle: the
// program waits for a key and the page shows all it has drawn. reading:
// what the keys go to, kReadingNothing, kReadingKey (getch) or
// kReadingLine (a typed line, echoed on cursor_row).
EM_ASYNC_JS(void, page_wait, (int milliseconds, bool idle, int reading, int cursor_row),
            { await Module.calculoPage.waitForKey(milliseconds, idle, reading, cursor_row); });

namespace platform {

namespace {

constexpr int kReadingNothing = 0;
constexpr int kReadingKey = 1;
constexpr int kReadingLine = 2;

// The views call kbhit at every step of a sweep: the browser gets its turn
// after this much work, so that a key shows within one frame.
constexpr Nanoseconds kYieldInterval = 12 * kMillisecond;
// kbhit reads the clock (a call out to the page) about this often, every
// so many calls, however long a step of a sweep takes.
constexpr Nanoseconds kClockReadingInterval = kMillisecond;
constexpr int kMostPollsPerClockReading = 1024;
constexpr Nanoseconds kFrameInterval = kSecond / 60;
// The cursor shows for half of each blink, two blinks a second.
constexpr Nanoseconds kBlinkHalf = 250 * kMillisecond;
// A paced sweep sleeps only once it is this far ahead of its pace.
constexpr Nanoseconds kSmallestSleep = 1 * kMillisecond;
// A pace that fell this far behind starts again from now instead of
// catching up at full speed.
constexpr Nanoseconds kPaceSlack = 50 * kMillisecond;

std::uint8_t indices[kPictureCapacity];
std::uint64_t shown_generation = 0;
bool picture_shown = false;
bool shown_cursor = false;
Nanoseconds last_present = 0;

int polls_per_clock_reading = 1;
int polls_until_clock = 1;
Nanoseconds last_clock_reading = 0;
Nanoseconds next_yield = 0;

Nanoseconds readout_interval = 0;
Nanoseconds next_readout = 0;

std::string shown_text;
bool shown_text_graphics = false;

Nanoseconds now() { return monotonic_now(); }

// Gives the page the screen's text when it changed.
void update_text() {
  const bool graphics = model().graphics_mode;
  std::string text = graphics ? drawn_text_lines() : screen_text();
  if (text == shown_text && graphics == shown_text_graphics) return;
  shown_text = std::move(text);
  shown_text_graphics = graphics;
  page_set_text(shown_text.c_str(), graphics);
}

bool program_ended = false;  // the page keeps the last screen, without a cursor

bool cursor_on_at(Nanoseconds time) { return !program_ended && !model().graphics_mode && (time / kBlinkHalf) % 2 == 0; }

bool picture_stale(Nanoseconds time) {
  return !picture_shown || model().generation != shown_generation || cursor_on_at(time) != shown_cursor;
}

void present(Nanoseconds time) {
  const DisplayModel& m = model();
  const bool picture_changed = !picture_shown || m.generation != shown_generation;
  const int height = picture_changed ? render_picture(indices) : (m.graphics_mode ? kScreenHeight : kTextPictureHeight);
  const bool cursor_on = cursor_on_at(time) && m.cursor_column >= 1 && m.cursor_column <= kTextColumns &&
                         m.cursor_row >= 1 && m.cursor_row <= kTextRows;
  int cursor_colour = -1;
  if (cursor_on) cursor_colour = m.cells[m.cursor_row - 1][m.cursor_column - 1].foreground & 15;
  page_show(indices, height, picture_changed, (m.cursor_column - 1) * kCellWidth,
            (m.cursor_row - 1) * kCellHeight + kCursorFirstLine, kCellWidth, kCursorLastLine - kCursorFirstLine + 1,
            cursor_colour);
  if (picture_changed) update_text();
  shown_generation = m.generation;
  picture_shown = true;
  shown_cursor = cursor_on_at(time);
  last_present = time;
}

void present_if_due(Nanoseconds time) {
  if (picture_stale(time) && time - last_present >= kFrameInterval) present(time);
}

// Moves the keys the page took into the PC keyboard.
void take_page_keys() {
  for (int key = page_take_key(); key != 0; key = page_take_key()) {
    if (key < 0) {
      push_extended_key(-key);
    } else if (key < 32) {
      push_key(key);
    } else {
      // Codes below 32 and 127 are keys on the PC, not characters.
      const int code = unicode_to_cp437(static_cast<char32_t>(key));
      if (code >= 32 && code != 127) push_key(code);
    }
  }
}

void give_browser_its_turn() {
  present_if_due(now());
  page_yield();
  take_page_keys();
  next_yield = now() + kYieldInterval;
}

// How long a wait for a key may sleep before the picture needs painting.
int wait_timeout_ms(Nanoseconds time) {
  Nanoseconds until = kSecond;
  if (picture_stale(time)) {
    until = last_present + kFrameInterval - time;
  } else if (!model().graphics_mode) {
    until = kBlinkHalf - time % kBlinkHalf;
  }
  if (until < kMillisecond) return 1;
  return static_cast<int>((until + kMillisecond - 1) / kMillisecond);
}

bool browser_open() {
  const long readouts_per_second = readout_pace_per_second();
  readout_interval = readouts_per_second > 0 ? kSecond / readouts_per_second : 0;
  page_set_palette(&kPalette[0].red);
  present(now());
  next_yield = now() + kYieldInterval;
  return true;
}

void browser_poll_keys() {
  if (--polls_until_clock > 0) return;
  Nanoseconds time = now();
  const Nanoseconds since = time - last_clock_reading;
  if (since < kClockReadingInterval / 2 && polls_per_clock_reading < kMostPollsPerClockReading) {
    polls_per_clock_reading *= 2;
  } else if (since > 2 * kClockReadingInterval && polls_per_clock_reading > 1) {
    polls_per_clock_reading /= 2;
  }
  polls_until_clock = polls_per_clock_reading;
  if (time >= next_yield) {
    give_browser_its_turn();
    time = now();  // the browser's turn is not the program's work
  }
  last_clock_reading = time;
}

// The calls before the one that reads the clock only count down: no key
// can arrive in them, nothing is painted.
long browser_take_quiet_polls(long most) {
  const long quiet = std::min<long>(most, polls_until_clock - 1);
  if (quiet <= 0) return 0;
  polls_until_clock -= static_cast<int>(quiet);
  return quiet;
}

void browser_wait_for_key() {
  take_page_keys();
  while (!key_waiting()) {
    present_if_due(now());
    page_wait(wait_timeout_ms(now()), picture_shown && model().generation == shown_generation,
              typing_line() ? kReadingLine : kReadingKey, model().cursor_row);
    take_page_keys();
  }
  next_readout = 0;
  next_yield = now() + kYieldInterval;
}

void browser_graphics_text_written() {
  if (readout_interval == 0 || key_waiting()) return;
  Nanoseconds time = now();
  if (next_readout < time - kPaceSlack) next_readout = time;
  next_readout += readout_interval;
  while (!key_waiting()) {
    const Nanoseconds ahead = next_readout - time;
    if (ahead < kSmallestSleep) return;
    present_if_due(time);
    page_wait(static_cast<int>(ahead / kMillisecond), false, kReadingNothing, 0);
    take_page_keys();
    time = now();
    next_yield = time + kYieldInterval;
  }
}

// The last picture stays on the page, which says that the program ended.
void browser_shutdown() {
  program_ended = true;
  if (picture_stale(now())) present(now());
}

const Display browser_display = {"browser",
                                 browser_open,
                                 browser_poll_keys,
                                 browser_take_quiet_polls,
                                 browser_wait_for_key,
                                 browser_graphics_text_written,
                                 browser_shutdown,
                                 false};

}  // namespace

void open_display() {
  attach_display(browser_display);
  if (!browser_open()) std::exit(2);
  std::atexit([] { browser_shutdown(); });
}

}  // namespace platform
