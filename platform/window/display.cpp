#include <SDL.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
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
#include "platform/shared/error_reason.h"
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
// A title message stays this long.
constexpr Nanoseconds kTitleMessageTime = 2 * kSecond;

// The picture as colour indices, painted afresh at every present.
std::uint8_t indices[kPictureCapacity];

// The whole of the display but that scratch picture.
struct WindowState {
  SDL_Window* window = nullptr;
  // A 32-bit copy of the window's pixels for windows whose own pixels are
  // not 32-bit.
  SDL_Surface* pixels_32 = nullptr;
  // What the window shows now.
  std::uint64_t shown_generation = 0;
  bool shown_cursor = false;
  bool must_present = true;  // the window itself needs a new frame
  PresentPace presents;
  Nanoseconds next_event_check = 0;
  ClockReadings clock_readings;
  Nanoseconds title_restore_at = 0;  // 0: the title is the plain one
  Notice notice;                     // the title's message over the picture, seen in full screen too
  ReadoutPace readouts;
};
WindowState window_state;

Nanoseconds now() { return monotonic_now(); }

// ---- presenting ------------------------------------------------------------

bool cursor_on_at(Nanoseconds time) { return !model().graphics_mode && cursor_blink_on(time); }

bool picture_stale(Nanoseconds time) {
  return window_state.must_present || model().generation != window_state.shown_generation ||
         cursor_on_at(time) != window_state.shown_cursor;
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
  const bool blink_only = !window_state.must_present && model().generation == window_state.shown_generation;
  SDL_Surface* surface = SDL_GetWindowSurface(window_state.window);
  window_state.presents.presented(time);  // a failure, too, waits for the next frame to try again
  if (!surface) return;
  SDL_Surface* target = surface;
  if (surface->format->BytesPerPixel != 4) {
    if (!window_state.pixels_32 || window_state.pixels_32->w != surface->w || window_state.pixels_32->h != surface->h) {
      SDL_FreeSurface(window_state.pixels_32);
      window_state.pixels_32 = SDL_CreateRGBSurfaceWithFormat(0, surface->w, surface->h, 32, SDL_PIXELFORMAT_ARGB8888);
      if (!window_state.pixels_32) return;  // tried again at the next frame
    }
    target = window_state.pixels_32;
  }
  std::uint32_t colours[16];
  for (int index = 0; index < 16; ++index) {
    colours[index] = SDL_MapRGB(target->format, kPalette[index].red, kPalette[index].green, kPalette[index].blue);
  }
  const int height = paint_picture(indices, cursor_on);
  window_state.notice.paint(indices, height);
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
    if (SDL_IntersectRect(&area, &whole, &visible)) SDL_UpdateWindowSurfaceRects(window_state.window, &visible, 1);
  } else {
    SDL_UpdateWindowSurface(window_state.window);
  }
  window_state.shown_generation = model().generation;
  window_state.shown_cursor = cursor_on;
  window_state.must_present = false;
  window_state.presents.presented(time);
}

void present_if_due(Nanoseconds time) {
  if (picture_stale(time) && window_state.presents.due(time)) present(time);
}

// ---- the title -------------------------------------------------------------

void show_title_message(const std::string& message, Nanoseconds time) {
  const std::string title = std::string(kTitle) + " - " + message;
  SDL_SetWindowTitle(window_state.window, title.c_str());
  window_state.title_restore_at = time + kTitleMessageTime;
}

void show_notice(const std::string& message, Nanoseconds time) {
  window_state.notice.show(message, time + kTitleMessageTime);
  window_state.must_present = true;
}

void restore_title_if_due(Nanoseconds time) {
  if (window_state.title_restore_at != 0 && time >= window_state.title_restore_at) {
    SDL_SetWindowTitle(window_state.window, kTitle);
    window_state.title_restore_at = 0;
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
  const bool full = (SDL_GetWindowFlags(window_state.window) & SDL_WINDOW_FULLSCREEN) != 0;
  SDL_SetWindowFullscreen(window_state.window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
  window_state.must_present = true;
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
      window_state.must_present = true;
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
  window_state.next_event_check = time + kEventInterval;
  handle_waiting_events();
  restore_title_if_due(time);
  if (window_state.notice.expire(time)) window_state.must_present = true;
  present_if_due(time);
}

// How long a wait for a key may sleep before the window needs attention.
int wait_timeout_ms(Nanoseconds time) {
  Nanoseconds until = window_state.presents.until_needed(time, picture_stale(time), !model().graphics_mode);
  if (window_state.title_restore_at != 0 && window_state.title_restore_at - time < until)
    until = window_state.title_restore_at - time;
  if (window_state.notice.shown() && window_state.notice.ends_at() - time < until)
    until = window_state.notice.ends_at() - time;
  return sleep_milliseconds(until);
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
  static const char kMessage[] = "calculo: se cortó la conexión con el escritorio y la ventana se cerró\n";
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
  if (window_state.pixels_32) SDL_FreeSurface(window_state.pixels_32);
  if (window_state.window) SDL_DestroyWindow(window_state.window);
  window_state.pixels_32 = nullptr;
  window_state.window = nullptr;
  SDL_Quit();
}

// SDL says only that the desktop is not there when the connection to it
// needs more open files than the limit leaves (ulimit -n): that is the cause
// to name then.
bool few_descriptors_left() {
  constexpr int kEnough = 16;
  int opened[kEnough];
  int count = 0;
  while (count < kEnough && (opened[count] = open("/dev/null", O_RDONLY | O_CLOEXEC)) >= 0) ++count;
  const bool exhausted = count < kEnough && (errno == EMFILE || errno == ENFILE);
  while (count > 0) close(opened[--count]);
  return exhausted;
}

void fail_to_open(const char* what) {
  complain("no se pudo abrir la ventana (%s): %s", what, SDL_GetError());
  close_sdl();
}

}  // namespace

bool window_open() {
  window_state = WindowState{};
  window_state.readouts.start();
  // Signals keep their usual meaning; the desktop's screen saver may run.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
  if (!choose_video_driver()) {
    complain("no se puede abrir la ventana: no hay escritorio (DISPLAY y WAYLAND_DISPLAY no tienen valor)");
    return false;
  }
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    const char* desktop = session_offers("DISPLAY") ? std::getenv("DISPLAY") : std::getenv("WAYLAND_DISPLAY");
    complain("no se pudo abrir la ventana: no hay conexión con el escritorio%s%s (SDL: %s)%s", desktop ? " " : "",
             desktop ? shown_value(desktop).c_str() : "", SDL_GetError(),
             few_descriptors_left() ? (" (" + error_reason(EMFILE) + ")").c_str() : "");
    return false;
  }
  if (unseen_video_driver(SDL_GetCurrentVideoDriver())) {
    complain(
        "no se abre la ventana: el sistema de video %s de SDL no muestra nada (quite SDL_VIDEODRIVER, "
        "o use CALCULO_DISPLAY=headless para usar el programa sin pantalla)",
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
  window_state.window = SDL_CreateWindow(kTitle, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kPictureWidth * scale,
                                         kPictureHeight * scale, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!window_state.window) {
    fail_to_open("SDL no la creó");
    return false;
  }
  if (!SDL_GetWindowSurface(window_state.window)) {
    fail_to_open("SDL no le dio píxeles");
    return false;
  }
  SDL_StartTextInput();
  window_state.must_present = true;
  present(now());
  return true;
}

void window_poll_keys() {
  if (!window_state.clock_readings.due()) return;
  const Nanoseconds time = now();
  window_state.clock_readings.read_at(time);
  if (time >= window_state.next_event_check) service(time);
}

// The calls before the one that reads the clock only count down: no event
// is taken in them, nothing is presented.
long window_take_quiet_polls(long most) { return window_state.clock_readings.take_quiet(most); }

void window_wait_for_key() {
  while (!key_waiting()) {
    const Nanoseconds time = now();
    service(time);
    if (key_waiting()) break;
    SDL_Event event;
    if (SDL_WaitEventTimeout(&event, wait_timeout_ms(now()))) handle_event(event);
  }
  window_state.readouts.restart();
}

void window_graphics_text_written() {
  if (!window_state.readouts.paced() || key_waiting()) return;
  Nanoseconds time = now();
  const Nanoseconds due = window_state.readouts.next_due(time);
  while (!key_waiting()) {
    Nanoseconds ahead = due - time;
    if (ahead < kSmallestSleep) return;
    if (ahead > kEventInterval) ahead = kEventInterval;
    sleep_for(ahead);
    time = now();
    if (time >= window_state.next_event_check) service(time);
  }
}

void window_present_now() { present(now()); }

void window_resize(int width, int height) {
  SDL_SetWindowSize(window_state.window, width, height);
  handle_waiting_events();
}

// At the end of the program the window goes with the program's connection
// to the desktop, and nothing of the desktop was changed (no video mode, no
// screen saver). SDL's own teardown is left out: at exit, right after a
// close request, it can stumble on the window it has just destroyed and end
// the program with an X error instead of its status.
void window_shutdown() {}

const Display window_display = {"window",
                                window_open,
                                window_poll_keys,
                                window_take_quiet_polls,
                                window_wait_for_key,
                                window_graphics_text_written,
                                window_shutdown,
                                false};

}  // namespace platform
