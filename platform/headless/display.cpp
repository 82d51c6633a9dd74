#include "platform/headless/headless.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <iterator>
#include <string>

#include "platform/headless/key_script.h"
#include "platform/headless/snapshot.h"
#include "platform/pc/attach.h"
#include "platform/pc/keyboard.h"

namespace platform {

namespace {

KeyScript script;
std::size_t next_item = 0;  // first item not yet played

// A {poll N} group whose keys wait for the N-th kbhit call.
bool group_armed = false;
std::size_t group_end = 0;  // one past the group's last key
long group_calls_left = 0;

std::string snapshot_folder;
bool snapshots_failed = false;
bool finished = false;
long graphics_text_count = 0;

void write_named_snapshot(const std::string& name) {
  if (snapshot_folder.empty() || snapshots_failed) return;
  std::string error;
  if (!write_snapshot(snapshot_folder, name, &error)) {
    snapshots_failed = true;
    std::fprintf(stderr, "calculo: cannot write snapshot %s: %s\n", name.c_str(), error.c_str());
    std::exit(2);
  }
}

void type_group() {
  for (; next_item < group_end; ++next_item) push_key(script.items[next_item].code);
  group_armed = false;
}

// Called whenever the keys before next_item have all been typed.
void arm_group_if_next() {
  while (!group_armed && next_item < script.items.size() &&
         script.items[next_item].kind == ScriptItem::Kind::poll) {
    group_calls_left = script.items[next_item].poll_calls;
    group_end = ++next_item;
    while (group_end < script.items.size() && script.items[group_end].kind == ScriptItem::Kind::key) ++group_end;
    group_armed = true;
    if (group_calls_left == 0) type_group();
  }
}

bool usable_folder(const std::string& folder) {
  std::error_code error;
  const std::filesystem::file_status status = std::filesystem::status(folder, error);
  if (!std::filesystem::exists(status)) {
    std::fprintf(stderr, "calculo: CALCULO_SNAPSHOTS: the folder %s does not exist\n", folder.c_str());
    return false;
  }
  if (!std::filesystem::is_directory(status)) {
    std::fprintf(stderr, "calculo: CALCULO_SNAPSHOTS: %s is not a folder\n", folder.c_str());
    return false;
  }
  if (access(folder.c_str(), W_OK | X_OK) != 0) {
    std::fprintf(stderr, "calculo: CALCULO_SNAPSHOTS: the folder %s cannot be written\n", folder.c_str());
    return false;
  }
  return true;
}

bool headless_open() {
  const std::string text{std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>()};
  return headless_start(text);
}

void headless_poll_keys();
void headless_wait_for_key();
void headless_graphics_text_written();
void headless_shutdown();

}  // namespace

const Display headless_display = {"headless",         headless_open,
                                  headless_poll_keys, headless_wait_for_key,
                                  headless_graphics_text_written, headless_shutdown};

bool headless_start(std::string_view text) {
  attach_display(headless_display);
  snapshot_folder.clear();
  snapshots_failed = false;
  finished = false;
  group_armed = false;
  graphics_text_count = 0;
  ScriptError error;
  if (!parse_key_script(text, &script, &error)) {
    std::fprintf(stderr, "calculo: key script, line %d, column %d: %s\n", error.line, error.column,
                 error.message.c_str());
    return false;
  }
  const char* folder = std::getenv("CALCULO_SNAPSHOTS");
  if (folder && *folder) {
    if (!usable_folder(folder)) return false;
    snapshot_folder = folder;
  } else {
    for (const ScriptItem& item : script.items) {
      if (item.kind == ScriptItem::Kind::snap) {
        std::fprintf(stderr, "calculo: key script, line %d, column %d: {snap} needs CALCULO_SNAPSHOTS set\n",
                     item.line, item.column);
        return false;
      }
    }
  }
  next_item = 0;
  arm_group_if_next();
  return true;
}

namespace {

void headless_poll_keys() {
  if (!group_armed) return;
  if (--group_calls_left <= 0) {
    type_group();
    arm_group_if_next();
  }
}

void headless_wait_for_key() {
  if (group_armed) {
    type_group();
    arm_group_if_next();
    return;
  }
  while (next_item < script.items.size()) {
    const ScriptItem& item = script.items[next_item];
    if (item.kind == ScriptItem::Kind::snap) {
      ++next_item;
      write_named_snapshot(item.name);
      continue;
    }
    push_key(item.code);
    ++next_item;
    arm_group_if_next();
    return;
  }
  std::fprintf(stderr, "calculo: the key script ended while the program waits for a key\n");
  std::exit(3);
}

void headless_graphics_text_written() { ++graphics_text_count; }

void headless_shutdown() {
  if (finished) return;
  finished = true;
  if (snapshot_folder.empty() || snapshots_failed) return;
  std::string error;
  if (!write_snapshot(snapshot_folder, "final", &error)) {
    std::fprintf(stderr, "calculo: cannot write snapshot final: %s\n", error.c_str());
    std::fflush(stdout);
    _exit(2);
  }
}

}  // namespace

long headless_graphics_text_count() { return graphics_text_count; }

}  // namespace platform
