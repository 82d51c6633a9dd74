/*
 * Reads the settings through shared helpers, so that checking and choosing apply the same rules.
 */
#include "platform/shared/every_setting.h"

#include <vector>

#include "platform/pc/settings.h"
#include "platform/shared/pace.h"

namespace platform {

std::optional<DisplayId> chosen_display() {
  std::vector<const char*> words;
  for (const DisplayRow& row : every_display()) words.push_back(row.word);
  // The words are in table order, so the index returned is also the row's.
  const int chosen = setting_word("CALCULO_DISPLAY", words);
  if (chosen < 0) return std::nullopt;
  return every_display()[chosen].id;
}

void check_every_setting() {
  // Called for its check alone; the result is dropped.
  chosen_display();
  setting_word("CALCULO_GRAPHICS", {"on", "off"});
  readout_pace_per_second();
}

}  // namespace platform
