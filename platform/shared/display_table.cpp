/*
 * Keeps the constant table of displays, in which a row's position is the numeric value of its id.
 * Lookups index the table directly, with no search.
 */
#include "platform/shared/display_table.h"

#include "platform/shared/rows_in_id_order.h"

namespace platform {

namespace {

// Every display module exports this function; it returns the module's
// display.
constexpr const char* kDisplayEntry = "calculo_display_module";
constexpr const char* kDisplayKind = "un módulo de pantalla de calculo";

// The first string is looked for inside the loader's error text, the second is the package then
// named to the user.
constexpr ModuleLibrary kWindowLibraries[] = {{"libSDL2", "libsdl2-2.0-0"}};
constexpr ModuleLibrary kTerminalLibraries[] = {{"libchafa", "libchafa0"}, {"libglib", "libglib2.0-0"}};

constexpr DisplayRow kDisplays[] = {
    {DisplayId::window,
     "window",
     {"window", kDisplayEntry, "usar la ventana", "la ventana", "la ventana", kDisplayKind, kWindowLibraries}},
    {DisplayId::terminal,
     "terminal",
     {"terminal", kDisplayEntry, "usar la terminal", "la terminal", "la terminal", kDisplayKind, kTerminalLibraries}},
    {DisplayId::headless, "headless", {}},
};

// Without this order display_row would silently return another display's row.
static_assert(platform::rows_in_id_order(kDisplays, &DisplayRow::id), "a display's row stands at its id");

}  // namespace

std::span<const DisplayRow> every_display() { return kDisplays; }

const DisplayRow& display_row(DisplayId id) { return kDisplays[static_cast<int>(id)]; }

}  // namespace platform
