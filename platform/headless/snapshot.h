// Snapshots of the screen for tests and tools: NAME.png always; in text mode
// NAME.txt and NAME.attr, in graphics mode NAME.pix.
#pragma once

#include <string>

namespace platform {

// folder must exist; name must be a valid snapshot name. Returns false and
// says why in *error when a file cannot be written.
bool write_snapshot(const std::string& folder, const std::string& name, std::string* error);

// The key script's own file, open on descriptor: no snapshot replaces it,
// by any name or link.
void keep_script_from_snapshots(int descriptor);

}  // namespace platform
