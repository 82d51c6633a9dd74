/*
 * Reads one key press whole, returning 0 for two-code keys.
 */
#include "console/key_wait.h"

#include "platform/pc/console.h"

namespace calculo {

int wait_for_key() {
  const int key = pc::getch();
  if (key == 0) pc::getch();
  return key;
}

}  // namespace calculo
