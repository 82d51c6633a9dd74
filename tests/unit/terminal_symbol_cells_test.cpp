// Chafa's printed rows taken apart into cells: every colour form it prints
// kept as printed, and anything else refused, so that the row is sent whole.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/terminal/symbol_cells.h"

namespace {

using platform::SymbolCell;

TEST(TerminalSymbolCells, RowsOfColoursAndCharactersAreCells) {
  struct Row {
    const char* printed;
    int columns;
    std::vector<SymbolCell> cells;
  };
  const Row rows[] = {
      {"\x1b[0m\x1b[38;2;0;0;170;48;2;0;0;0m\u2801 \x1b[48;2;85;85;85m\u28ff\x1b[0m",
       3,
       {{"38;2;0;0;170", "48;2;0;0;0", "\u2801"},
        {"38;2;0;0;170", "48;2;0;0;0", " "},
        {"38;2;0;0;170", "48;2;85;85;85", "\u28ff"}}},
      {"\x1b[94;40ma\x1b[39mb\x1b[38;5;196;49mc\x1b[md",
       4,
       {{"94", "40", "a"}, {"", "40", "b"}, {"38;5;196", "", "c"}, {"", "", "d"}}},
      {"\x1b[37;100m\u2800", 1, {{"37", "100", "\u2800"}}},
  };
  for (const Row& row : rows) {
    std::vector<SymbolCell> cells;
    ASSERT_TRUE(platform::parse_symbol_row(row.printed, row.columns, cells)) << row.printed;
    EXPECT_EQ(cells, row.cells) << row.printed;
  }
}

TEST(TerminalSymbolCells, AnythingElseIsRefused) {
  const char* refused[] = {
      "\x1b[1ma",             // bold
      "\x1b[7ma",             // inverse
      "\x1b[2Ca",             // a cursor move
      "a\x1b[3b",             // repeat the character
      "\x1b[38;2;0;0ma",      // a colour cut short
      "\x1b[38;2;0;0;300ma",  // beyond a byte
      "a\tb",                 // a control character
      "\xe2\xa0",             // half a character
      "ab",                   // two cells where one was asked
  };
  for (const char* printed : refused) {
    std::vector<SymbolCell> cells;
    EXPECT_FALSE(platform::parse_symbol_row(printed, 1, cells)) << printed;
  }
}

}  // namespace
