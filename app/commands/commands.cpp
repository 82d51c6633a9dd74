#include "app/commands/commands.h"

#include <cstdio>
#include <string>

#include "app/commands/command_line.h"
#include "app/commands/help_text.h"
#include "app/commands/picture_command.h"
#include "app/commands/points_command.h"

namespace calculo {

int run_command_line(int argc, const char* const* argv) {
  CommandLine line;
  std::string error;
  if (!parse_command_line(argc, argv, &line, &error)) {
    std::fprintf(stderr, "calculo: %s\n", error.c_str());
    return 2;
  }
  switch (line.command) {
    case Command::help: std::fputs(kHelpText, stdout); return 0;
    case Command::version: std::fputs(kVersionText, stdout); return 0;
    case Command::picture: return make_picture(line);
    case Command::points: return show_points(line);
    case Command::run_program: break;
  }
  return 0;
}

}  // namespace calculo
