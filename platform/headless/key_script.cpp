/*
 * Turns the text of a key script into a flat string of key codes plus a list of directives, each
 * tied to its place by the number of codes stored before it. One left-to-right pass takes line
 * ends, brace groups and plain characters, and the position it keeps is the one an error reports.
 * Inside braces, named keys are tried before the words that take an argument. The headless display
 * plays the result only after the whole text has parsed; a failed parse leaves the output partly
 * filled.
 */
#include "platform/headless/key_script.h"

#include <cstdlib>
#include <unordered_map>
#include <utility>

#include "platform/pc/cp437.h"
#include "platform/pc/exit_status.h"
#include "platform/pc/keyboard.h"

namespace platform {

namespace {

struct NamedKey {
  const char* name;
  int code;       // the key's code, or 0 for a key without a character
  int scan_code;  // its second code, when code is 0
};

constexpr NamedKey kNamedKeys[] = {
    {"enter", kKeyEnter, 0},
    {"esc", kKeyEscape, 0},
    {"bs", kKeyBackspace, 0},
    {"tab", kKeyTab, 0},
    {"lbrace", '{', 0},
    {"f1", 0, 59},
    {"f2", 0, 60},
    {"f3", 0, 61},
    {"f4", 0, 62},
    {"f5", 0, 63},
    {"f6", 0, 64},
    {"f7", 0, 65},
    {"f8", 0, 66},
    {"f9", 0, 67},
    {"f10", 0, 68},
    {"up", 0, kScanUp},
    {"down", 0, kScanDown},
    {"left", 0, kScanLeft},
    {"right", 0, kScanRight},
    {"home", 0, kScanHome},
    {"end", 0, kScanEnd},
    {"pgup", 0, kScanPageUp},
    {"pgdn", 0, kScanPageDown},
    {"ins", 0, kScanInsert},
    {"del", 0, kScanDelete},
};

bool parse_whole_number(std::string_view text, long limit, long* value) {
  // Twelve digits at most keep the sum far inside a 64-bit long, so the limit can wait until the
  // end. Leading zeros count towards the twelve, and a sign or a blank fails.
  if (text.empty() || text.size() > 12) return false;
  long result = 0;
  for (char digit : text) {
    if (digit < '0' || digit > '9') return false;
    result = result * 10 + (digit - '0');
  }
  if (result > limit) return false;
  *value = result;
  return true;
}

}  // namespace

// With no slash or dot allowed, the name that write_snapshot joins to the folder stays a plain
// file name inside it.
bool valid_snapshot_name(std::string_view name) {
  if (name.empty() || name.size() > 64) return false;
  for (char ch : name) {
    const bool ok =
        (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z') || (ch >= '0' && ch <= '9') || ch == '_' || ch == '-';
    if (!ok) return false;
  }
  return true;
}

bool parse_key_script(std::string_view text, KeyScript* script, ScriptError* error) {
  *script = KeyScript{};
  script->keys.reserve(text.size());  // never more than one key a byte
  // The map's keys are views into text, which outlives the call, not into snapshot_names, whose
  // strings can move as that vector grows.
  std::unordered_map<std::string_view, std::uint32_t> name_index;
  long line = 1;
  long column = 1;
  // Reads line and column by reference at the moment of failure. For a brace group that is its
  // opening brace, since column moves on only once the group has parsed.
  auto failure = [&](std::string message) {
    *error = ScriptError{line, column, std::move(message)};
    return false;
  };
  auto add_key = [&](int code) { script->keys.push_back(static_cast<char>(code)); };
  auto add_directive = [&](ScriptDirective::Kind kind, std::uint32_t value) {
    script->directives.push_back(ScriptDirective{script->keys.size(), value, kind});
  };

  // Editors on some systems begin UTF-8 text with a byte-order mark.
  std::size_t at = text.starts_with("\xEF\xBB\xBF") ? 3 : 0;
  while (at < text.size()) {
    const char lead = text[at];
    if (lead == '\n') {
      add_key(kKeyEnter);
      ++at;
      ++line;
      column = 1;
      continue;
    }
    if (lead == '\r' && at + 1 < text.size() && text[at + 1] == '\n') {
      ++at;  // the line feed that follows is the Enter key
      ++column;
      continue;
    }
    if (lead == '{') {
      // Only as far as this brace's own end, so that every character of
      // the script is looked at once.
      std::size_t close = at + 1;
      while (close < text.size() && text[close] != '}' && text[close] != '\n') ++close;
      if (close == text.size() || text[close] != '}') {
        return failure("falta la '}' que cierra esta '{' en la línea (la tecla '{' se escribe {lbrace})");
      }
      const std::string_view inside = text.substr(at + 1, close - at - 1);
      const std::size_t blank = inside.find(' ');
      const std::string_view word = inside.substr(0, blank);
      // Only the first blank splits: a second one stays in the argument, so a number after two
      // blanks is refused. A trailing blank also rules out the named keys, so "{enter }" fails as
      // unknown.
      const std::string_view argument = blank == std::string_view::npos ? std::string_view{} : inside.substr(blank + 1);
      bool known = false;
      if (blank == std::string_view::npos) {
        for (const NamedKey& key : kNamedKeys) {
          if (word == key.name) {
            add_key(key.code);
            // Such a key takes two bytes, f1 adding 0 and then 59; before_key counts these bytes,
            // not key presses.
            if (key.code == 0) add_key(key.scan_code);
            known = true;
            break;
          }
        }
      }
      if (!known) {
        if (word == "code") {
          long code;
          if (!parse_whole_number(argument, 255, &code)) {
            return failure("{code N} lleva un número entero N de 0 a 255");
          }
          add_key(static_cast<int>(code));
        } else if (word == "snap") {
          if (!valid_snapshot_name(argument)) {
            return failure("{snap NOMBRE} lleva un NOMBRE de 1 a 64 letras A-Z a-z, cifras 0-9, _ o -");
          }
          if (script->first_snap_line == 0) {
            script->first_snap_line = line;
            script->first_snap_column = column;
          }
          // A repeated name gets the index of its first use: snaps of a, b and a store 0, 1 and 0.
          const auto [place, added] =
              name_index.try_emplace(argument, static_cast<std::uint32_t>(script->snapshot_names.size()));
          if (added) script->snapshot_names.emplace_back(argument);
          add_directive(ScriptDirective::Kind::snap, place->second);
        } else if (word == "poll") {
          long calls;
          if (!parse_whole_number(argument, 1000000000, &calls)) {
            return failure("{poll N} lleva un número entero N de 0 a 1000000000");
          }
          add_directive(ScriptDirective::Kind::poll, static_cast<std::uint32_t>(calls));
        } else {
          return failure("no hay ninguna tecla llamada {" + shown_value(inside) + "}");
        }
      }
      // Columns count characters: braces hold ASCII only once they parse.
      column += static_cast<long>(close - at + 1);
      at = close + 1;
      continue;
    }
    char32_t character;
    const int size = decode_utf8(text.data() + at, text.size() - at, &character);
    if (size == 0) return failure("aquí el texto no es UTF-8 válido");
    const int code = unicode_to_cp437(character);
    if (code < 0) return failure("este carácter no existe en el PC (no está en la página de códigos 437)");
    add_key(code);
    // Bytes and columns part here: "ñ" moves at by two but is one key and one column.
    at += size;
    ++column;
  }
  return true;
}

}  // namespace platform
