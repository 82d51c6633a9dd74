#include <SDL.h>
#include <dlfcn.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <string>
#include <system_error>

#include "platform/pc/exit_status.h"
#include "platform/pc/keyboard.h"
#include "platform/pc/model.h"
#include "platform/pc/picture.h"
#include "platform/shared/clock.h"
#include "platform/shared/geometry.h"
#include "platform/shared/pace.h"
#include "platform/shared/scaled_picture.h"
#include "platform/window/notice.h"
#include "platform/window/print_screen.h"
#include "platform/window/sdl_keys.h"
#include "platform/window/window.h"

namespace platform {

namespace {

constexpr const char* kTitle = "Cálculo Diferencial";

// Events are looked at this often while the program polls, so that kbhit
// sees a key well within one frame.
constexpr Nanoseconds kEventInterval = 2 * kMillisecond;
// At most about 60 frames a second.
constexpr Nanoseconds kFrameInterval = kSecond / 60;
// The cursor shows for half of each blink, two blinks a second.
constexpr Nanoseconds kBlinkHalf = 250 * kMillisecond;
// A title message stays this long.
constexpr Nanoseconds kTitleMessageTime = 2 * kSecond;
// A paced sweep sleeps only once it is this far ahead of its pace.
constexpr Nanoseconds kSmallestSleep = 1 * kMillisecond;
// A pace that fell this far behind (the program waited, or drew a curve)
// starts again from now instead of catching up at full speed.
constexpr Nanoseconds kPaceSlack = 50 * kMillisecond;

SDL_Window* window = nullptr;
// The picture as colour indices, and a 32-bit copy of the window's pixels
// for windows whose own pixels are not 32-bit.
std::uint8_t indices[kPictureCapacity];
SDL_Surface* pixels_32 = nullptr;

// What the window shows now.
std::uint64_t shown_generation = 0;
bool shown_cursor = false;
bool must_present = true;  // the window itself needs a new frame
Nanoseconds last_present = 0;

Nanoseconds next_event_check = 0;
Nanoseconds title_restore_at = 0;  // 0: the title is the plain one
Notice notice;                     // the title's message over the picture, seen in full screen too

long readouts_per_second = 0;
Nanoseconds readout_interval = 0;
Nanoseconds next_readout = 0;

Nanoseconds now() { return monotonic_now(); }

// ---- presenting ------------------------------------------------------------

bool cursor_on_at(Nanoseconds time) { return !model().graphics_mode && (time / kBlinkHalf) % 2 == 0; }

bool picture_stale(Nanoseconds time) {
  return must_present || model().generation != shown_generation || cursor_on_at(time) != shown_cursor;
}

// The window's pixels covered by the cursor's underline, with a margin.
SDL_Rect cursor_area(PictureRect place) {
  const DisplayModel& m = model();
  const int left = (m.cursor_column - 1) * kCellWidth;
  const int top = (m.cursor_row - 1) * kCellHeight + kCursorFirstLine;
  const int bottom = (m.cursor_row - 1) * kCellHeight + kCursorLastLine + 1;
  const int x0 = place.x + left * place.width / kScreenWidth - 1;
  const int x1 = place.x + (left + kCellWidth) * place.width / kScreenWidth + 2;
  const int y0 = place.y + top * place.height / kTextPictureHeight - 1;
  const int y1 = place.y + bottom * place.height / kTextPictureHeight + 2;
  return SDL_Rect{x0, y0, x1 - x0, y1 - y0};
}

void fill_bars(SDL_Surface* surface, PictureRect place) {
  const Uint32 black = SDL_MapRGB(surface->format, 0, 0, 0);
  const SDL_Rect bars[4] = {
      {0, 0, place.x, surface->h},
      {place.x + place.width, 0, surface->w - place.x - place.width, surface->h},
      {place.x, 0, place.width, place.y},
      {place.x, place.y + place.height, place.width, surface->h - place.y - place.height},
  };
  for (const SDL_Rect& bar : bars) {
    if (bar.w > 0 && bar.h > 0) SDL_FillRect(surface, &bar, black);
  }
}

// Paints the picture straight into the window's pixels and shows it: all
// of it, or only around the cursor when nothing but its blink changed.
void present(Nanoseconds time) {
  const bool cursor_on = cursor_on_at(time);
  const bool blink_only = !must_present && model().generation == shown_generation;
  SDL_Surface* surface = SDL_GetWindowSurface(window);
  last_present = time;  // a failure, too, waits for the next frame to try again
  if (!surface) return;
  SDL_Surface* target = surface;
  if (surface->format->BytesPerPixel != 4) {
    if (!pixels_32 || pixels_32->w != surface->w || pixels_32->h != surface->h) {
      SDL_FreeSurface(pixels_32);
      pixels_32 = SDL_CreateRGBSurfaceWithFormat(0, surface->w, surface->h, 32, SDL_PIXELFORMAT_ARGB8888);
      if (!pixels_32) return;  // tried again at the next frame
    }
    target = pixels_32;
  }
  std::uint32_t colours[16];
  for (int index = 0; index < 16; ++index) {
    colours[index] = SDL_MapRGB(target->format, kPalette[index].red, kPalette[index].green, kPalette[index].blue);
  }
  const int height = paint_picture(indices, cursor_on);
  notice.paint(indices, height);
  const PictureRect place = letterbox(target->w, target->h);
  if (!blink_only) fill_bars(target, place);
  if (SDL_MUSTLOCK(target)) SDL_LockSurface(target);
  scale_picture(indices, height, colours, static_cast<std::uint32_t*>(target->pixels), target->pitch / 4, place);
  if (SDL_MUSTLOCK(target)) SDL_UnlockSurface(target);
  if (target != surface) SDL_BlitSurface(target, nullptr, surface, nullptr);
  if (blink_only) {
    SDL_Rect area = cursor_area(place);
    const SDL_Rect whole{0, 0, surface->w, surface->h};
    SDL_Rect visible;
    if (SDL_IntersectRect(&area, &whole, &visible)) SDL_UpdateWindowSurfaceRects(window, &visible, 1);
  } else {
    SDL_UpdateWindowSurface(window);
  }
  shown_generation = model().generation;
  shown_cursor = cursor_on;
  must_present = false;
  last_present = time;
}

void present_if_due(Nanoseconds time) {
  if (picture_stale(time) && time - last_present >= kFrameInterval) present(time);
}

// ---- the title -------------------------------------------------------------

void show_title_message(const std::string& message, Nanoseconds time) {
  const std::string title = std::string(kTitle) + " - " + message;
  SDL_SetWindowTitle(window, title.c_str());
  title_restore_at = time + kTitleMessageTime;
}

void show_notice(const std::string& message, Nanoseconds time) {
  notice.show(message, time + kTitleMessageTime);
  must_present = true;
}

void restore_title_if_due(Nanoseconds time) {
  if (title_restore_at != 0 && time >= title_restore_at) {
    SDL_SetWindowTitle(window, kTitle);
    title_restore_at = 0;
  }
}

// ---- PrintScreen -----------------------------------------------------------

void save_picture(Nanoseconds time) {
  const int height = render_picture(indices);  // without the cursor
  std::string name, error;
  if (!save_picture_as_new_file("", picture_stem(std::time(nullptr)), indices, height, &name, &error)) {
    show_title_message("no se pudo guardar la imagen: " + error, time);
    show_notice(save_failure_notice(error), time);
    return;
  }
  std::error_code no_folder;
  const std::filesystem::path folder = std::filesystem::current_path(no_folder);
  const std::string path = no_folder ? name : (folder / name).string();
  show_title_message("imagen guardada en " + path, time);
  show_notice("Imagen guardada: " + name, time);
}

// ---- events ----------------------------------------------------------------

void toggle_full_screen() {
  const bool full = (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN) != 0;
  SDL_SetWindowFullscreen(window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
  must_present = true;
}

void handle_key_down(const SDL_KeyboardEvent& press) {
  const SDL_Keycode key = press.keysym.sym;
  const Uint16 modifiers = press.keysym.mod;
  if ((key == SDLK_RETURN || key == SDLK_KP_ENTER) && (modifiers & KMOD_ALT)) {
    if (!press.repeat) toggle_full_screen();
    return;
  }
  // Desktops often keep PrintScreen for themselves; F12 is no PC key the
  // program reads.
  if (key == SDLK_PRINTSCREEN || key == SDLK_F12) {
    if (!press.repeat) save_picture(now());
    return;
  }
  const PcKey pc_key = pc_key_for(key, (modifiers & KMOD_NUM) != 0);
  if (pc_key.kind == PcKey::Kind::code) push_key(pc_key.value);
  if (pc_key.kind == PcKey::Kind::extended) push_extended_key(pc_key.value);
}

void handle_text(const char* text) {
  std::uint8_t codes[SDL_TEXTINPUTEVENT_TEXT_SIZE];
  const std::size_t count = pc_codes_for_text(text, codes, sizeof codes);
  for (std::size_t index = 0; index < count; ++index) push_key(codes[index]);
}

void handle_event(const SDL_Event& event) {
  switch (event.type) {
    case SDL_QUIT: std::exit(kExitSuccess);
    case SDL_WINDOWEVENT:
      if (event.window.event == SDL_WINDOWEVENT_CLOSE) std::exit(kExitSuccess);
      must_present = true;
      break;
    case SDL_KEYDOWN: handle_key_down(event.key); break;
    case SDL_TEXTINPUT: handle_text(event.text.text); break;
    default: break;
  }
}

void handle_waiting_events() {
  SDL_Event event;
  while (SDL_PollEvent(&event)) handle_event(event);
}

// Events, the title and the picture, brought up to date.
void service(Nanoseconds time) {
  next_event_check = time + kEventInterval;
  handle_waiting_events();
  restore_title_if_due(time);
  if (notice.expire(time)) must_present = true;
  present_if_due(time);
}

// How long a wait for a key may sleep before the window needs attention.
int wait_timeout_ms(Nanoseconds time) {
  Nanoseconds until = kSecond;
  if (picture_stale(time)) {
    until = last_present + kFrameInterval - time;
  } else if (!model().graphics_mode) {
    until = kBlinkHalf - time % kBlinkHalf;
  }
  if (title_restore_at != 0 && title_restore_at - time < until) until = title_restore_at - time;
  if (notice.shown() && notice.ends_at() - time < until) until = notice.ends_at() - time;
  if (until < kMillisecond) return 1;
  return static_cast<int>((until + kMillisecond - 1) / kMillisecond);
}

bool session_offers(const char* variable) {
  const char* value = std::getenv(variable);
  return value && *value;
}

// The desktop's own kinds of window only, as the session names them; SDL
// would otherwise fall back to drawing in memory, where nobody sees the
// window. SDL_VIDEODRIVER still picks any.
bool choose_video_driver() {
  std::string drivers;
  if (session_offers("DISPLAY")) drivers = "x11";
  if (session_offers("WAYLAND_DISPLAY")) drivers += drivers.empty() ? "wayland" : ",wayland";
  if (drivers.empty() && !session_offers("SDL_VIDEODRIVER")) return false;
  SDL_SetHint(SDL_HINT_VIDEODRIVER, drivers.c_str());
  return true;
}

// Drivers that draw where nobody sees: the window would wait for keys that
// cannot come.
bool unseen_video_driver(const char* driver) {
  return std::strcmp(driver, "dummy") == 0 || std::strcmp(driver, "offscreen") == 0;
}

// Xlib's own answer to a lost connection is a message of its own and exit
// status 1, which means something else here. Xlib is loaded by SDL, so its
// handler is set through the library SDL loaded.
int on_lost_desktop(void*) {
  static const char kMessage[] = "calculo: the connection to the desktop was lost; the window is gone\n";
  [[maybe_unused]] const ssize_t ignored = write(STDERR_FILENO, kMessage, sizeof kMessage - 1);
  _exit(kExitDisplayLost);
}

void answer_lost_x_connection() {
  void* xlib = dlopen("libX11.so.6", RTLD_NOW | RTLD_NOLOAD);
  if (!xlib) return;
  using IoErrorHandler = int (*)(void*);
  using SetIoErrorHandler = IoErrorHandler (*)(IoErrorHandler);
  const auto set_handler = reinterpret_cast<SetIoErrorHandler>(dlsym(xlib, "XSetIOErrorHandler"));
  if (set_handler) set_handler(on_lost_desktop);
  dlclose(xlib);  // SDL holds it loaded
}

void close_sdl() {
  if (pixels_32) SDL_FreeSurface(pixels_32);
  if (window) SDL_DestroyWindow(window);
  pixels_32 = nullptr;
  window = nullptr;
  SDL_Quit();
}

void fail_to_open(const char* what) {
  complain("cannot open the window: %s: %s", what, SDL_GetError());
  close_sdl();
}

}  // namespace

bool window_open() {
  readouts_per_second = readout_pace_per_second();
  readout_interval = readouts_per_second > 0 ? kSecond / readouts_per_second : 0;
  // Signals keep their usual meaning; the desktop's screen saver may run.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
  if (!choose_video_driver()) {
    complain("cannot open the window: no desktop (DISPLAY and WAYLAND_DISPLAY are unset)");
    return false;
  }
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    const char* desktop = session_offers("DISPLAY") ? std::getenv("DISPLAY") : std::getenv("WAYLAND_DISPLAY");
    complain("cannot open the window on %s: %s", desktop ? desktop : "the desktop", SDL_GetError());
    return false;
  }
  if (unseen_video_driver(SDL_GetCurrentVideoDriver())) {
    complain(
        "cannot open the window: the SDL video driver %s shows nothing (unset SDL_VIDEODRIVER, "
        "or use CALCULO_DISPLAY=headless to run without a screen)",
        SDL_GetCurrentVideoDriver());
    SDL_Quit();
    return false;
  }
  if (std::strcmp(SDL_GetCurrentVideoDriver(), "x11") == 0) answer_lost_x_connection();
  // The picture is painted into the window's own pixels: a 640x480 picture
  // needs no graphics card, and an OpenGL context would more than double
  // the memory the program uses. Wayland has no such pixels without one.
  if (std::strcmp(SDL_GetCurrentVideoDriver(), "wayland") != 0) {
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  }
  SDL_Rect usable{0, 0, kPictureWidth, kPictureHeight};
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0) usable = SDL_Rect{0, 0, kPictureWidth, kPictureHeight};
  const int scale = start_scale(usable.w, usable.h);
  window = SDL_CreateWindow(kTitle, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kPictureWidth * scale,
                            kPictureHeight * scale, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!window) {
    fail_to_open("no window");
    return false;
  }
  if (!SDL_GetWindowSurface(window)) {
    fail_to_open("no pixels for the window");
    return false;
  }
  SDL_StartTextInput();
  must_present = true;
  present(now());
  return true;
}

void window_poll_keys() {
  const Nanoseconds time = now();
  if (time >= next_event_check) service(time);
}

void window_wait_for_key() {
  while (!key_waiting()) {
    const Nanoseconds time = now();
    service(time);
    if (key_waiting()) break;
    SDL_Event event;
    if (SDL_WaitEventTimeout(&event, wait_timeout_ms(now()))) handle_event(event);
  }
  next_readout = 0;
}

void window_graphics_text_written() {
  if (readout_interval == 0) return;
  Nanoseconds time = now();
  if (key_waiting()) return;
  if (next_readout < time - kPaceSlack) next_readout = time;
  next_readout += readout_interval;
  while (!key_waiting()) {
    Nanoseconds ahead = next_readout - time;
    if (ahead < kSmallestSleep) return;
    if (ahead > kEventInterval) ahead = kEventInterval;
    sleep_for(ahead);
    time = now();
    if (time >= next_event_check) service(time);
  }
}

void window_present_now() { present(now()); }

void window_resize(int width, int height) {
  SDL_SetWindowSize(window, width, height);
  handle_waiting_events();
}

// At the end of the program the window goes with the program's connection
// to the desktop, and nothing of the desktop was changed (no video mode, no
// screen saver). SDL's own teardown is left out: at exit, right after a
// close request, it can stumble on the window it has just destroyed and end
// the program with an X error instead of its status.
void window_shutdown() {}

const Display window_display = {
    "window",        window_open, window_poll_keys, nullptr, window_wait_for_key, window_graphics_text_written,
    window_shutdown, false};

}  // namespace platform
