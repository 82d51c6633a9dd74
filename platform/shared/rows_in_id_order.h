// For the tables whose rows are looked up by an enum id (the displays, the
// views, the options): a lookup is then an index, and the build checks it.
#pragma once

#include <cstddef>

namespace platform {

// Whether every row of the table stands at the index its id says.
template <typename Row, std::size_t count, typename Id>
constexpr bool rows_in_id_order(const Row (&rows)[count], Id Row::*id) {
  for (std::size_t at = 0; at < count; ++at) {
    if (static_cast<std::size_t>(rows[at].*id) != at) return false;
  }
  return true;
}

}  // namespace platform
