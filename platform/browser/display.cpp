// The browser display. The program keeps its blocking loops: where it waits
// or works for long, the display suspends it with Asyncify and gives the
// browser its turn, so that the page paints and its keys arrive. The page
// (index.html) holds the canvas and the keys; this side decides when to
// paint and paints the PC's colour indices into it.
#include <emscripten.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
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

// The 16 colours, once, and the canvas colours (RGBA in memory) of the
// text screens and of the graphics, which the page fills: the PC's, or
// others it chooses (its high contrast), which it may change later,
// repainting what is shown itself.
EM_JS(void, page_set_palette, (const std::uint8_t* rgb, std::uint32_t* text_colours, std::uint32_t* graphics_colours), {
  Module.calculoPage.setPalette(HEAPU8.slice(rgb, rgb + 48),
                                HEAPU32.subarray(text_colours >> 2, (text_colours >> 2) + 16),
                                HEAPU32.subarray(graphics_colours >> 2, (graphics_colours >> 2) + 16));
});

// Shows the canvas of the picture's height and paints its rows first_row
// to first_row + rows - 1, 640 RGBA pixels a row at pixels (which stay in
// place, one block a height: the page shows them from there), when
// picture_changed; then the cursor's underline in colour cursor_colour,
// or no cursor when it is -1.
EM_JS(void, page_show,
      (const std::uint32_t* pixels, int height, bool picture_changed, int first_row, int rows, int cursor_x,
       int cursor_y, int cursor_width, int cursor_height, int cursor_colour),
      {
        Module.calculoPage.show(
            picture_changed ? {buffer : HEAPU8.buffer, at : pixels, firstRow : first_row, rows : rows} : null, height,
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

// The picture as colour indices, made afresh at every present.
std::uint8_t indices[kPictureCapacity];

// The page keeps one canvas a picture height, each kept at its size (a
// canvas that changes size starts a new, cleared store): what each shows,
// as indices and as its pixels (RGBA in memory), so that a change of
// screen mode repaints only the rows that differ from that canvas.
struct ShownPicture {
  bool painted;  // a fresh canvas is empty
  std::uint8_t indices[kPictureCapacity];
  std::uint32_t pixels[kPictureCapacity];
};
ShownPicture shown_text_picture;
ShownPicture shown_graphics_picture;

// The whole of the display but those pictures.
struct BrowserState {
  std::uint64_t shown_generation = 0;
  bool picture_shown = false;
  bool shown_cursor = false;
  PresentPace presents;
  ClockReadings clock_readings;  // the clock is a call out to the page
  Nanoseconds next_yield = 0;
  ReadoutPace readouts;
  bool program_ended = false;  // the page keeps the last screen, without a cursor
  // The text copy the page has: the text screen's, or a drawing's texts.
  std::string shown_text;
  bool shown_text_graphics = false;
};
BrowserState browser;

Nanoseconds now() { return monotonic_now(); }

// Gives the page the screen's text when it changed.
void update_text() {
  const bool graphics = model().graphics_mode;
  std::string text = graphics ? drawn_text_lines() : screen_text();
  if (text == browser.shown_text && graphics == browser.shown_text_graphics) return;
  browser.shown_text = std::move(text);
  browser.shown_text_graphics = graphics;
  page_set_text(browser.shown_text.c_str(), graphics);
}

bool cursor_on_at(Nanoseconds time) {
  return !browser.program_ended && !model().graphics_mode && cursor_blink_on(time);
}

bool picture_stale(Nanoseconds time) {
  return !browser.picture_shown || model().generation != browser.shown_generation ||
         cursor_on_at(time) != browser.shown_cursor;
}

// The colours as canvas pixels, one table a picture height (the page's).
std::uint32_t text_canvas_colours[16];
std::uint32_t graphics_canvas_colours[16];

struct Rows {
  int first = 0, count = 0;
};

ShownPicture& shown_picture(int height) {
  return height == kScreenHeight ? shown_graphics_picture : shown_text_picture;
}

// Takes the picture in indices as the one its height's canvas shows: the
// rows that differ from what that canvas shows, every row the first time.
Rows take_picture(int height) {
  ShownPicture& shown_now = shown_picture(height);
  const std::uint32_t* canvas_colours = height == kScreenHeight ? graphics_canvas_colours : text_canvas_colours;
  const bool every_row = !shown_now.painted;
  int first = height, last = -1;
  for (int row = 0; row < height; ++row) {
    const std::uint8_t* fresh = indices + row * kScreenWidth;
    std::uint8_t* shown = shown_now.indices + row * kScreenWidth;
    if (!every_row && std::memcmp(fresh, shown, kScreenWidth) == 0) continue;
    std::memcpy(shown, fresh, kScreenWidth);
    std::uint32_t* pixel = shown_now.pixels + row * kScreenWidth;
    for (int x = 0; x < kScreenWidth; ++x) pixel[x] = canvas_colours[fresh[x] & 15];
    first = std::min(first, row);
    last = row;
  }
  shown_now.painted = true;
  return last < 0 ? Rows{} : Rows{first, last - first + 1};
}

void present(Nanoseconds time) {
  const DisplayModel& m = model();
  const bool picture_changed = !browser.picture_shown || m.generation != browser.shown_generation;
  const int height = picture_changed ? render_picture(indices) : (m.graphics_mode ? kScreenHeight : kTextPictureHeight);
  const Rows rows = picture_changed ? take_picture(height) : Rows{};
  const bool cursor_on = cursor_on_at(time) && m.cursor_column >= 1 && m.cursor_column <= kTextColumns &&
                         m.cursor_row >= 1 && m.cursor_row <= kTextRows;
  int cursor_colour = -1;
  if (cursor_on) cursor_colour = m.cells[m.cursor_row - 1][m.cursor_column - 1].foreground & 15;
  page_show(shown_picture(height).pixels, height, picture_changed, rows.first, rows.count,
            (m.cursor_column - 1) * kCellWidth, (m.cursor_row - 1) * kCellHeight + kCursorFirstLine, kCellWidth,
            kCursorLastLine - kCursorFirstLine + 1, cursor_colour);
  if (picture_changed) update_text();
  browser.shown_generation = m.generation;
  browser.picture_shown = true;
  browser.shown_cursor = cursor_on_at(time);
  browser.presents.presented(time);
}

void present_if_due(Nanoseconds time) {
  if (picture_stale(time) && browser.presents.due(time)) present(time);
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
  browser.next_yield = now() + kYieldInterval;
}

// How long a wait for a key may sleep before the picture needs painting.
int wait_timeout_ms(Nanoseconds time) {
  return sleep_milliseconds(browser.presents.until_needed(time, picture_stale(time), !model().graphics_mode));
}

bool browser_open() {
  browser = BrowserState{};
  browser.readouts.start();
  page_set_palette(&kPalette[0].red, text_canvas_colours, graphics_canvas_colours);
  present(now());
  browser.next_yield = now() + kYieldInterval;
  return true;
}

// A function that can suspend the program (Asyncify) does more at every
// call, even one that returns at once: so the checks that end most calls
// (browser_poll_keys, browser_graphics_text_written) stay outside, and
// this and keep_readout_pace are called only when there is more to do.
// Here: a kbhit that reads the clock, and may give the browser its turn.
[[gnu::noinline]] void poll_with_the_clock() {
  const Nanoseconds time = now();
  browser.clock_readings.read_at(time);
  if (time >= browser.next_yield) {
    give_browser_its_turn();
    browser.clock_readings.restart_from(now());  // the browser's turn is not the program's work
  }
}

void browser_poll_keys() {
  if (browser.clock_readings.due()) poll_with_the_clock();
}

// The calls before the one that reads the clock only count down: no key
// can arrive in them, nothing is painted.
long browser_take_quiet_polls(long most) { return browser.clock_readings.take_quiet(most); }

void browser_wait_for_key() {
  take_page_keys();
  // Waiting for a key, the program has finished what it drew: that is
  // shown at once, not at the next frame's slot (a drawing's own presents
  // keep their pace).
  if (!key_waiting() && picture_stale(now())) present(now());
  while (!key_waiting()) {
    present_if_due(now());
    page_wait(wait_timeout_ms(now()), browser.picture_shown && model().generation == browser.shown_generation,
              typing_line() ? kReadingLine : kReadingKey, model().cursor_row);
    take_page_keys();
  }
  browser.readouts.restart();
  browser.next_yield = now() + kYieldInterval;
}

// A paced readout: sleeps until the sweep may go on, or a key comes.
[[gnu::noinline]] void keep_readout_pace() {
  Nanoseconds time = now();
  const Nanoseconds due = browser.readouts.next_due(time);
  while (!key_waiting()) {
    const Nanoseconds ahead = due - time;
    if (ahead < kSmallestSleep) return;
    present_if_due(time);
    page_wait(static_cast<int>(ahead / kMillisecond), false, kReadingNothing, 0);
    take_page_keys();
    time = now();
    browser.next_yield = time + kYieldInterval;
  }
}

void browser_graphics_text_written() {
  if (browser.readouts.paced() && !key_waiting()) keep_readout_pace();
}

// The last picture stays on the page, which says that the program ended.
void browser_shutdown() {
  browser.program_ended = true;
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
  if (!browser_open()) std::exit(kExitBadInput);
  std::atexit([] { browser_shutdown(); });
}

}  // namespace platform
