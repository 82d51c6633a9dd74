// The display table against the build: a row has a module exactly when the
// build makes one for it (CALCULO_DISPLAY_MODULES, cmake/display_modules.cmake),
// and CALCULO_DISPLAY takes each row's word.
#include "platform/shared/display_table.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <set>
#include <sstream>
#include <string>

#include "platform/shared/every_setting.h"

namespace {

TEST(DisplayTable, RowsWithAModuleAreTheModulesTheBuildMakes) {
  std::set<std::string> built;
  std::istringstream words(CALCULO_DISPLAY_MODULES);
  for (std::string word; words >> word;) built.insert(word);
  std::set<std::string> rows;
  for (const platform::DisplayRow& row : platform::every_display()) {
    if (!row.module.name) continue;
    rows.insert(row.module.name);
    EXPECT_STREQ(row.module.name, row.word) << "the module is named as its display";
    EXPECT_FALSE(row.module.libraries.empty()) << row.word << ": a module links a display library";
  }
  EXPECT_EQ(rows, built);
}

TEST(DisplayTable, TheSettingNamesEachRow) {
  for (const platform::DisplayRow& row : platform::every_display()) {
    setenv("CALCULO_DISPLAY", row.word, 1);
    EXPECT_EQ(platform::chosen_display(), row.id) << row.word;
  }
  unsetenv("CALCULO_DISPLAY");
  EXPECT_EQ(platform::chosen_display(), std::nullopt);
}

}  // namespace
