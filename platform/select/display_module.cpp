/*
 * Gets a display from its module: load_module finds the exported function, which is called here
 * once.
 */
#include "platform/select/display_module.h"

#include "platform/shared/module_file.h"

namespace platform {

const Display* load_display_module(const DisplayRow& display) {
  using Entry = const Display* (*)();
  const auto entry = reinterpret_cast<Entry>(load_module(display.module));
  return entry ? entry() : nullptr;
}

}  // namespace platform
