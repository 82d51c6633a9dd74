// The view table against the program: each row's menu keys, typed at the
// menu after x^3 - 3x is entered and derived, show at the view's closing
// wait the very picture that --picture draws through the row; and every
// word of a row names its view.
#include "app/commands/view_table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/commands/view_picture.h"
#include "app/menu_loop.h"
#include "platform/pc/attach.h"
#include "platform/pc/keyboard.h"
#include "platform/pc/model.h"
#include "platform/pc/picture.h"
#include "platform/pc/reset.h"

namespace {

// A display that types the next key of its script at every wait, and
// keeps the picture shown at the first wait in graphics mode.
std::string script;
std::size_t next_key = 0;
std::vector<std::uint8_t> shown;

void type_next_key() {
  if (platform::model().graphics_mode && shown.empty()) {
    shown.resize(platform::kPictureCapacity);
    shown.resize(static_cast<std::size_t>(platform::render_picture(shown.data())) * platform::kScreenWidth);
  }
  if (next_key == script.size()) {
    std::fprintf(stderr, "the program waited past the script \"%s\"\n", script.c_str());
    std::abort();  // no key could ever come
  }
  const char key = script[next_key++];
  platform::push_key(key == '\n' ? platform::kKeyEnter : key);
}
bool opened() { return true; }
void nothing() {}
long all_quiet(long most) { return most; }
const platform::Display typing_display = {"typing", opened, nothing, all_quiet, type_next_key, nothing, nothing, false};

TEST(ViewTable, EachRowsMenuKeysShowWhatItsPictureDraws) {
  const std::array<float, 6> cubic = {0, 0, 1, 0, -3, 0};
  for (const calculo::ViewRow& row : calculo::every_view()) {
    script = std::string("x1\n0\n0\n1\n0\n-3\n0\n2\n") + row.menu_keys + (row.plots_polynomial ? "50\n" : "") + "x7\n";
    next_key = 0;
    shown.clear();
    platform::reset_pc();
    platform::attach_display(typing_display);
    calculo::ProgramState state{};
    calculo::run_program(state);
    EXPECT_EQ(next_key, script.size()) << row.words[0];

    int height = 0;
    const std::uint8_t* drawn = calculo::draw_view_picture(row.view, cubic, 50, false, &height);
    ASSERT_NE(drawn, nullptr);
    ASSERT_EQ(shown.size(), static_cast<std::size_t>(height) * platform::kScreenWidth) << row.words[0];
    EXPECT_TRUE(std::equal(shown.begin(), shown.end(), drawn)) << row.words[0];
  }
}

TEST(ViewTable, EveryWordNamesItsRow) {
  for (const calculo::ViewRow& row : calculo::every_view()) {
    for (const char* word : row.words) EXPECT_EQ(calculo::view_named(word), row.view) << word;
  }
  EXPECT_EQ(calculo::view_named("Funcion"), std::nullopt);
  EXPECT_EQ(calculo::view_word_list(false), "funcion, derivada, ambas o informacion");
  EXPECT_EQ(calculo::view_word_list(true), "funcion, derivada o ambas");
}

}  // namespace
