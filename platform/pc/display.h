// What a display is. The emulated PC keeps its screen in the model
// (platform/pc/model.h) and its keys in the keyboard buffer
// (platform/pc/keyboard.h); a display shows the one and fills the other.
// A new display is one definition of these five functions, nothing more:
//
//   const platform::Display my_display = {"mine", my_open, my_poll_keys,
//                                         my_wait_for_key, my_graphics_text_written,
//                                         my_shutdown};
#pragma once

namespace platform {

// The exit status when the screen goes away under the program: the
// desktop's connection lost, the terminal hung up.
inline constexpr int kExitDisplayLost = 4;

struct Display {
  const char* name;
  // Makes the display ready. Returns false, after one line on standard
  // error that says why, when it cannot be used.
  bool (*open)();
  // kbhit: push the keys that have arrived, and present if it is time.
  // The views call it at every step of a sweep, so it must be cheap.
  void (*poll_keys)();
  // getch and line input found no key waiting: block until one is pushed.
  void (*wait_for_key)();
  // Console output was drawn over the graphics (the abscissa readout): a
  // display may pace the program here so that the drawing can be watched.
  void (*graphics_text_written)();
  // Gives back what open changed; runs at every exit.
  void (*shutdown)();
};

}  // namespace platform
