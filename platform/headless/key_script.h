// Key scripts for the headless display: UTF-8 text in which every character
// is one key and braces hold key names and directives.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// A {snap} or {poll} directive, standing before the key keys[before_key]
// (or at the end, when before_key is the number of keys).
struct ScriptDirective {
  enum class Kind : std::uint8_t { snap, poll };
  std::size_t before_key;
  // poll: the kbhit call that finds the group waiting; snap: the index of
  // its name in snapshot_names.
  std::uint32_t value;
  Kind kind;
};

// Kept compact, since a script may be megabytes long: one byte a key, and
// each snapshot name once however often it is asked for.
struct KeyScript {
  std::string keys;                         // the codes typed, in order, one byte each
  std::vector<ScriptDirective> directives;  // in script order
  std::vector<std::string> snapshot_names;
  long first_snap_line = 0, first_snap_column = 0;  // 0 when there is no {snap}
};

struct ScriptError {
  long line;    // from 1
  long column;  // from 1, in characters
  std::string message;
};

// Parses the whole script in one pass; on an error returns false with its
// place.
bool parse_key_script(std::string_view text, KeyScript* script, ScriptError* error);

// Whether name is 1 to 64 of A-Z a-z 0-9 _ -.
bool valid_snapshot_name(std::string_view name);

}  // namespace platform
