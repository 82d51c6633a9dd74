// calculo --picture: one view drawn by the program's own code on the PC,
// with no display and no key, written as a PNG.
#pragma once

#include "app/commands/command_line.h"

namespace calculo {

// Returns the exit status: 0 written; 1 graphics mode could not be
// entered; 2 the file could not be written (and nothing is left of it).
int make_picture(const CommandLine& line);

}  // namespace calculo
