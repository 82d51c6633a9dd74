/*
 * Turns the program's arguments into one action and an exit status. The arguments are parsed into
 * a CommandLine first, and a single switch then either prints text here or hands the whole line to
 * the code for pictures, points or worksheets. What is left in the standard output's buffer is
 * flushed before a normal return, so that a failed write changes the status.
 */
#include "app/commands/commands.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "app/commands/class_set.h"
#include "app/commands/command_line.h"
#include "app/commands/handout_command.h"
#include "app/commands/help_text.h"
#include "app/commands/picture_command.h"
#include "app/commands/points_command.h"
#include "platform/pc/exit_status.h"
#include "platform/shared/error_reason.h"
#include "platform/shared/every_setting.h"

namespace calculo {

int run_command_line(int argc, const char* const* argv) {
  CommandLine line;
  std::string error;
  if (!parse_command_line(argc, argv, &line, &error)) {
    platform::complain("%s", error.c_str());
    return platform::kExitBadInput;
  }
  // The options that draw or compute read the settings as the program does.
  if (line.command != Command::help && line.command != Command::version) platform::check_every_setting();
  int status = platform::kExitSuccess;
  switch (line.command) {
    case Command::help: std::fputs(kHelpText, stdout); break;
    case Command::version: std::fputs(kVersionText, stdout); break;
    // Pictures and worksheets return their own status at once; the cases that break go on to the
    // check of standard output below.
    case Command::picture: return make_picture(line);
    case Command::points: status = show_points(line); break;
    case Command::handout: return make_handout(line);
    case Command::generate:
      // Without --versions the list of versions is empty, so the exercises are wrapped as a single
      // version. The temporary string lives until fputs returns, which keeps its c_str() valid.
      std::fputs(exercises_file_lines(
                     line.versions.empty() ? std::vector<std::vector<Exercise>>{line.exercises} : line.versions,
                     line.generated_by, line.decimal_comma)
                     .c_str(),
                 stdout);
      break;
    case Command::run_program: break;
  }
  // A full disk or a closed pipe: the text did not arrive.
  if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
    platform::complain("no se pudo escribir la salida: %s", platform::error_reason(errno).c_str());
    return platform::kExitBadInput;
  }
  return status;
}

}  // namespace calculo
