// What a display is. The emulated PC keeps its screen in the model
// (platform/pc/model.h) and its keys in the keyboard buffer
// (platform/pc/keyboard.h); a display shows the one and fills the other.
// A new display is one definition of these functions and the flag, nothing
// more. Two members are optional, marked so below: take_quiet_polls (null)
// and reads_graphics_texts (false); a display that paces what it shows
// takes its timing from platform/shared/pace.h.
//
//   const platform::Display my_display = {"mine", my_open, my_poll_keys, nullptr,
//                                         my_wait_for_key, my_graphics_text_written,
//                                         my_shutdown, false};
#pragma once

#include "platform/pc/exit_status.h"

namespace platform {

struct Display {
  const char* name;
  // Makes the display ready. Returns false, after one line on standard
  // error that says why, when it cannot be used.
  bool (*open)();
  // kbhit: push the keys that have arrived, and present if it is time.
  // The views call it at every step of a sweep, so it must be cheap.
  void (*poll_keys)();
  // Optional, only for speed: null makes every kbhit a call of poll_keys.
  // Up to most kbhit calls in a row that the display knows would push no
  // key and change nothing else: counted as made, and their number
  // returned, so that a sweep can take them at once. 0 when the next call
  // must be made (a display that presents or reads the clock there).
  long (*take_quiet_polls)(long most);
  // getch and line input found no key waiting: block until one is pushed.
  void (*wait_for_key)();
  // Console output was drawn over the graphics (the abscissa readout): a
  // display may pace the program here so that the drawing can be watched.
  void (*graphics_text_written)();
  // Gives back what open changed; runs at every exit.
  void (*shutdown)();
  // Optional, false for a display that shows only the pixels. True for one
  // that reads which character went where over the graphics
  // (model().graphics_texts, with the order they came in), as the terminal
  // does: every readout is then recorded as it comes. False lets a run of
  // abscissa readouts at one place wait until the model is next read, or
  // drawn on where they are: only the last is formatted and put in place
  // then, the same pixels and cells as every one of them drawn in turn,
  // with the records of the last one only.
  bool reads_graphics_texts;
};

}  // namespace platform
