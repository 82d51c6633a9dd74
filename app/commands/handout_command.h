// calculo --handout: a worksheet as PDF, each exercise a page with its
// formula, its picture in print colours and room to write, and a last part
// "Respuestas" with each exercise's exact points.
#pragma once

#include "app/commands/command_line.h"

namespace calculo {

// Returns the exit status: 0 written; 1 graphics mode could not be
// entered; 2 the PDF module is missing or the file could not be written
// (and nothing is left of it).
int make_handout(const CommandLine& line);

}  // namespace calculo
