// Key scripts for the headless display: UTF-8 text in which every character
// is one key and braces hold key names and directives.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace platform {

struct ScriptItem {
  enum class Kind { key, snap, poll };
  Kind kind;
  int code;          // key: the code typed (0-255)
  long poll_calls;   // poll: the kbhit call that finds the group waiting
  std::string name;  // snap: the snapshot's name
  int line, column;  // where the item stands in the script
};

struct KeyScript {
  std::vector<ScriptItem> items;
};

struct ScriptError {
  int line;    // from 1
  int column;  // from 1, in characters
  std::string message;
};

// Parses the whole script; on an error returns false with its place.
bool parse_key_script(std::string_view text, KeyScript* script, ScriptError* error);

// Whether name is 1 to 64 of A-Z a-z 0-9 _ -.
bool valid_snapshot_name(std::string_view name);

}  // namespace platform
