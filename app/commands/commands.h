// The entry point's options: everything calculo does with arguments.
#pragma once

namespace calculo {

// Called with at least one argument. Returns the exit status: the help or
// the version, a picture or the table of points; a bad command line is one
// line on standard error and status 2.
int run_command_line(int argc, const char* const* argv);

}  // namespace calculo
