// The display shows the display model and delivers keys. The program never
// knows which one runs: it calls these through the console and the graphics
// surface. Each display (headless, terminal, window) provides the same small
// set of functions, and this layer picks one at start.
#pragma once

#include <string_view>

namespace platform {

enum class DisplayKind { headless, terminal, window };

// Picks the display from CALCULO_DISPLAY (or from what the session offers
// when it is unset) and opens it. A bad setting, or a display that cannot be
// opened, is a one-line message on standard error and exit status 2.
// Registers the display's shutdown to run at every exit.
void open_display();
DisplayKind active_display();

// kbhit: lets the display deliver keys that have arrived, and present if it
// is time. Must be cheap: the views call it for every step.
void display_poll_keys();
// getch and line input, when no key is waiting: blocks until one is.
void display_wait_for_key();
// Console output was drawn while graphics mode is on (the abscissa readout);
// a display may pace the program here so that the drawing can be watched.
void display_graphics_text_written();

// Each display's own functions. open returns false (after printing why) when
// the display cannot be used; shutdown restores what open changed.
bool headless_open();
// Starts playing a script given as text (headless_open reads it from
// standard input); also used by tests.
bool headless_start(std::string_view script_text);
void headless_poll_keys();
void headless_wait_for_key();
void headless_graphics_text_written();
// Console outputs drawn in graphics mode so far (one per readout); lets tests
// bound the work of a view.
long headless_graphics_text_count();
void headless_shutdown();

bool terminal_open();
void terminal_poll_keys();
void terminal_wait_for_key();
void terminal_graphics_text_written();
void terminal_shutdown();

bool window_open();
void window_poll_keys();
void window_wait_for_key();
void window_graphics_text_written();
void window_shutdown();

// Readouts per second allowed in graphics mode by the paced displays, from
// CALCULO_SPEED (default 4000; 0 means unpaced). A bad value is a message and
// exit status 2.
long readout_pace_per_second();

}  // namespace platform
