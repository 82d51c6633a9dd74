// Runs the real calculo binary through the headless display with a key
// script, and reads the snapshots it writes.
#pragma once

#include <sys/types.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace e2e {

struct Run {
  int status = -1;          // exit status, or -1 when it did not exit normally
  int signal = 0;           // the signal that ended it, if one did
  long peak_kilobytes = 0;  // its largest resident memory
  std::string errors;       // what it wrote on standard error
  std::string folder;       // its snapshot folder
  std::string output;       // what it wrote on standard output (run_command only)
};

using Environment = std::vector<std::pair<std::string, std::string>>;

// What run_calculo does, with more choices.
struct Launch {
  std::string script;
  Environment environment;
  // The snapshot folder; empty: a new temporary folder.
  std::string folder;
  // Standard input: "" the script, "closed" none at all, else this path.
  std::string input;
  // Sent once the snapshot signal_after (NAME.png) exists.
  std::string signal_after;
  int signal_number = 0;
  int timeout_seconds = 60;
  // Called with the program's process number once it is started, for a
  // test that drives it from another thread.
  std::function<void(pid_t)> started;
  // Called in the new process just before it becomes the program (to set
  // a limit on it alone, say).
  std::function<void()> before_start;
};

Run launch_calculo(const Launch& launch);

// Starts calculo with CALCULO_DISPLAY=headless, CALCULO_SNAPSHOTS set to a
// new temporary folder, the script on standard input, and the extra
// environment given. Waits at most timeout_seconds.
Run run_calculo(const std::string& script, const Environment& environment = {}, int timeout_seconds = 60);

// Starts calculo with the arguments, in a new temporary folder (run.folder)
// as its current folder, with no display setting and standard input empty.
Run run_command(const std::vector<std::string>& arguments, const Environment& environment = {},
                int timeout_seconds = 60);

// A text-mode snapshot: 25 rows of 80 cells.
struct TextScreen {
  std::vector<std::u32string> rows;     // rows[0] is row 1
  std::vector<std::string> attributes;  // two hex digits a cell
  int cursor_column = 0, cursor_row = 0;

  bool ok() const { return rows.size() == 25 && attributes.size() == 25; }
  // Row r (1-25) as UTF-8, all 80 columns.
  std::string row(int r) const;
  // Columns column .. column+length-1 of row r as UTF-8.
  std::string text(int column, int r, int length) const;
  int foreground(int column, int r) const;
  int background(int column, int r) const;
};

// A graphics-mode snapshot: 480 rows of 640 colour indices.
struct PixelScreen {
  std::vector<std::string> rows;
  bool ok() const { return rows.size() == 480; }
  int at(int x, int y) const;
  // How many pixels of the rectangle [x0,x1]x[y0,y1] have the colour.
  int count(int x0, int y0, int x1, int y1, int color) const;
};

TextScreen read_text(const Run& run, const std::string& name);
PixelScreen read_pixels(const Run& run, const std::string& name);
bool snapshot_exists(const Run& run, const std::string& file);

}  // namespace e2e
