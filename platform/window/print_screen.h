// PrintScreen: the picture saved under a name of its own, never over a file
// that is already there.
#pragma once

#include <cstdint>
#include <ctime>
#include <string>

namespace platform {

// calculo-YYYYMMDD-HHMMSS for the local time.
std::string picture_stem(std::time_t seconds);

// Saves the picture as folder/STEM.png, or STEM-2.png, STEM-3.png, ... the
// first name nothing has (a link counts, even a dangling one); *name is the
// name it got. The name is taken in the same step as the file is put there,
// so two savers never share one. False and why in *error otherwise.
bool save_picture_as_new_file(const std::string& folder, const std::string& stem, const std::uint8_t* indices,
                              int height, std::string* name, std::string* error);

// The notice bar's line for a failed save: the reason, without the file's
// name, so that it fits the bar whole.
std::string save_failure_notice(const std::string& error);

}  // namespace platform
