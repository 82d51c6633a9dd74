/*
 * Each cell's CP437 code goes through Unicode into UTF-8, so a row can take more than 80 bytes.
 */
#include "platform/pc/screen_text.h"

#include "platform/pc/cp437.h"
#include "platform/pc/model.h"

namespace platform {

std::string screen_text() {
  std::string text;
  for (const auto& row : model().cells) {
    for (const TextCell& cell : row) append_utf8(text, cell.character == 0 ? U' ' : cp437_to_unicode(cell.character));
    text += '\n';
  }
  return text;
}

}  // namespace platform
