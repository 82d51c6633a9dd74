// The one reset of the PC: whatever a run left behind, the display it had
// attached included, the PC afterwards does what it did at start.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "platform/pc/attach.h"
#include "platform/pc/console.h"
#include "platform/pc/graphics.h"
#include "platform/pc/keyboard.h"
#include "platform/pc/model.h"
#include "platform/pc/reset.h"

namespace {

// Types its keys when the program waits for one; reads no graphics texts,
// so that readouts may wait to be put in place.
std::string keys_to_type;
void type_keys() {
  for (const char key : keys_to_type) platform::push_key(key);
  keys_to_type.clear();
}
bool opened() { return true; }
void nothing() {}
const platform::Display typing_display = {"typing", opened, nothing, nullptr, type_keys, nothing, nothing, false};

struct Outcome {
  int status_at_start;  // graphresult before anything
  std::int16_t number;  // what scanf read
  std::vector<std::uint8_t> graphics_pixels;
  std::vector<std::uint8_t> text_cells;
  int column, row;
  bool key_left;
};

// A short session through every part of the PC: a number typed with echo,
// graphics with readouts, a line and a label, and back to text.
Outcome session() {
  platform::attach_display(typing_display);
  Outcome outcome{};
  outcome.status_at_start = pc::graphresult();
  pc::textcolor(14);
  pc::printf("Valor: ");
  keys_to_type = "12 34\r";
  pc::scanf("%d", &outcome.number);
  std::int16_t driver = pc::DETECT, mode = 0;
  pc::initgraph(&driver, &mode, "");
  for (double x = -1; x < 1; x += 0.25) {
    pc::gotoxy(1, 2);
    pc::printf("%lf", x);
  }
  pc::setcolor(11);
  pc::line(0, 0, 639, 479);
  pc::outtextxy(100, 100, "f(x)");
  const platform::DisplayModel& m = platform::model();
  outcome.graphics_pixels.assign(&m.pixels[0][0], &m.pixels[0][0] + sizeof m.pixels);
  pc::closegraph();
  outcome.text_cells.resize(sizeof m.cells);
  std::memcpy(outcome.text_cells.data(), m.cells, sizeof m.cells);
  outcome.column = pc::wherex();
  outcome.row = pc::wherey();
  outcome.key_left = platform::key_waiting();
  return outcome;
}

// What a run can leave behind in each part: a typed line half read, a key
// read halfway (its scan code next), keys waiting, a graphics error not yet
// asked for, graphics mode on with a readout waiting, other colours.
void leave_everything_used() {
  platform::attach_display(typing_display);
  keys_to_type = "7 8 9\r";
  std::int16_t number = 0;
  pc::scanf("%d", &number);
  platform::push_extended_key(platform::kScanF1);
  pc::getch();
  platform::push_key('z');
  std::int16_t driver = pc::DETECT, mode = 0;
  pc::initgraph(&driver, &mode, "");
  pc::gotoxy(1, 2);
  pc::printf("%lf", 0.5);
  std::int16_t bad_driver = pc::VGA;
  pc::initgraph(&bad_driver, &mode, "");
  pc::textcolor(4);
  pc::textbackground(3);
}

TEST(PcReset, AfterARunWithADisplayAttachedLeavesNoDisplayAndThePcAsAtStart) {
  platform::reset_pc();
  EXPECT_STREQ(platform::attached_display().name, "none");
  const Outcome at_start = session();
  // As at power-on: text mode, grey on black, the cursor at (1, 1).
  const std::string typed = "Valor: 12 34";
  for (std::size_t at = 0; at < typed.size(); ++at) {
    EXPECT_EQ(at_start.text_cells[3 * at], typed[at]);
    EXPECT_EQ(at_start.text_cells[3 * at + 1], 7);
    EXPECT_EQ(at_start.text_cells[3 * at + 2], 0);
  }
  EXPECT_EQ(at_start.column, 1);
  EXPECT_EQ(at_start.row, 2);
  EXPECT_EQ(at_start.number, 12);
  EXPECT_EQ(at_start.status_at_start, pc::grOk);

  leave_everything_used();
  platform::reset_pc();
  EXPECT_STREQ(platform::attached_display().name, "none");
  const Outcome after_reset = session();

  EXPECT_EQ(after_reset.status_at_start, at_start.status_at_start);
  EXPECT_EQ(after_reset.number, at_start.number);
  EXPECT_TRUE(after_reset.graphics_pixels == at_start.graphics_pixels);
  EXPECT_TRUE(after_reset.text_cells == at_start.text_cells);
  EXPECT_EQ(after_reset.column, at_start.column);
  EXPECT_EQ(after_reset.row, at_start.row);
  EXPECT_EQ(after_reset.key_left, at_start.key_left);
}

}  // namespace
