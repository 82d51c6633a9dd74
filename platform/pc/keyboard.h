// The PC keyboard buffer: key codes waiting to be read by getch. A key
// without a character is stored as two codes, 0 and its scan code.
#pragma once

#include <optional>

namespace platform {

inline constexpr int kKeyEnter = 13;
inline constexpr int kKeyEscape = 27;
inline constexpr int kKeyBackspace = 8;
inline constexpr int kKeyTab = 9;

// Scan codes of the keys that have no character.
inline constexpr int kScanF1 = 59;  // F1-F10 are 59-68
inline constexpr int kScanHome = 71;
inline constexpr int kScanUp = 72;
inline constexpr int kScanPageUp = 73;
inline constexpr int kScanLeft = 75;
inline constexpr int kScanRight = 77;
inline constexpr int kScanEnd = 79;
inline constexpr int kScanDown = 80;
inline constexpr int kScanPageDown = 81;
inline constexpr int kScanInsert = 82;
inline constexpr int kScanDelete = 83;

// Queues one code (0-255). A full buffer drops the key, as the PC did, and
// says so by returning false.
bool push_key(int code);
// Queues 0 and the scan code together, or nothing when both do not fit.
void push_extended_key(int scan_code);
bool key_waiting();
// Takes the oldest waiting code; nothing when no code is waiting, so that
// a caller must wait for a key rather than read one that is not there.
std::optional<int> take_key();
void clear_keys();

}  // namespace platform
