// The WebAssembly unit tests' headless display writes no snapshot: this
// build has no PNG writer, and its tests take none.
#include "platform/headless/snapshot.h"

namespace platform {

bool write_snapshot(const std::string&, const std::string&, std::string* error) {
  *error = "snapshots are not written in the WebAssembly build";
  return false;
}

void keep_script_from_snapshots(int) {}

}  // namespace platform
