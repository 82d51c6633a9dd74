// The command line: what each option reads and every way it can be wrong.
#include "app/commands/command_line.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "app/commands/exercises_file.h"
#include "platform/pc/console.h"
#include "platform/pc/keyboard.h"
#include "platform/pc/reset.h"

namespace {

using calculo::Command;
using calculo::CommandLine;
using calculo::PictureView;

// Puts a program name in front, as argv[0], so the tests list just what follows it. The vector is
// taken by value, so the insert leaves the caller's list as it was, and some tests still print
// theirs afterwards. No null pointer follows the last argument, unlike the argv of main, so the
// parser has to go by the count.
bool parse(std::vector<const char*> arguments, CommandLine* line, std::string* error) {
  arguments.insert(arguments.begin(), "calculo");
  return calculo::parse_command_line(static_cast<int>(arguments.size()), arguments.data(), line, error);
}

// A coefficient reads as option 1 reads it: the console's "%f" on the same
// typed text gives the same float, bit for bit.
TEST(CommandLineCoefficients, ReadEachNumberAsCoefficientEntryDoes) {
  // Values where two readers could part ways: 123456789 needs more than a float's 24 bits and
  // rounds to 123456792, 1e-45 lands on the smallest subnormal float, 1e-50 underflows to zero,
  // and -0 must keep its sign.
  const char* const numbers[] = {"1",   "-2",   "0",   "3.5",  "+7",    ".5",    "5.",        "-.25",
                                 "1e3", "2E-3", "0.1", "6e37", "1e-45", "1e-50", "123456789", "-0"};
  for (const char* number : numbers) {
    // The number under test goes first, as a, where the bound is tightest because 5a has to be a
    // float as well: 6e37 passes, since 5 times it is 3e38, under the float limit of about 3.4e38.
    std::string six = std::string(number) + " 0 0 0 0 0";
    std::array<float, 6> coefficients{};
    std::string error;
    ASSERT_TRUE(calculo::parse_coefficients(six, &coefficients, &error)) << number << ": " << error;
    // Each number starts from a reset machine. Its characters and the Enter are queued before
    // scanf runs, because nothing else types while the call is reading.
    platform::reset_pc();
    for (const char* key = number; *key; ++key) platform::push_key(static_cast<unsigned char>(*key));
    platform::push_key(platform::kKeyEnter);
    // 99 is not among the numbers, so a scanf that reported one item but stored nothing would fail
    // the comparison below.
    float typed = 99;
    ASSERT_EQ(pc::scanf("%f", &typed), 1) << number;
    // Bytes are compared because == would take -0 and 0 for the same value.
    EXPECT_EQ(std::memcmp(&typed, &coefficients[0], sizeof typed), 0)
        << number << ": " << typed << " vs " << coefficients[0];
  }
}

TEST(CommandLineCoefficients, SixNumbersSeparatedByAnyBlanks) {
  std::array<float, 6> coefficients{};
  std::string error;
  // Leading and trailing blanks, a run of spaces, a tab and a newline all have to separate or be
  // skipped. The six values are exact in binary, so plain equality is enough here.
  ASSERT_TRUE(calculo::parse_coefficients("  1\t-2 0   3.5\n0 -1 ", &coefficients, &error)) << error;
  EXPECT_EQ(coefficients, (std::array<float, 6>{1, -2, 0, 3.5f, 0, -1}));
}

// On the command line a decimal comma is a point, as teachers write
// numbers in Spanish: the same floats, bit for bit.
TEST(CommandLineCoefficients, ADecimalCommaReadsAsAPoint) {
  std::array<float, 6> with_commas{}, with_points{};
  std::string error;
  // The comma appears after a digit, in 0,1, which has no exact binary form and so would show a
  // different rounding, and straight after a sign, in -,25, with no digit before it.
  ASSERT_TRUE(calculo::parse_coefficients("0 0 1 -3,5 0,1 -,25", &with_commas, &error)) << error;
  ASSERT_TRUE(calculo::parse_coefficients("0 0 1 -3.5 0.1 -.25", &with_points, &error)) << error;
  EXPECT_EQ(std::memcmp(&with_commas, &with_points, sizeof with_commas), 0);
}

TEST(CommandLineCoefficients, RefusesWhatCoefficientEntryWouldNotStore) {
  // The largest float is about 3.4e38. So 1e38 fits by itself but five times it, 5e38, does not,
  // while -4e38 is already out of range as it stands.
  const char* const lists[] = {
      "",               // none
      "1 2 3 4 5",      // five
      "1 2 3 4 5 6 7",  // seven
      "1 2 x 4 5 6",    // not a number
      "1,5,0 0 0 0 0",  // one decimal comma at most
      "1,5.0 0 0 0 0",  // and not beside a point
      "1e 0 0 0 0 0",   // an exponent without digits
      "inf 0 0 0 0 0",  // "%f" of the console reads no words
      "nan 0 0 0 0 0",
      "0x10 0 0 0 0 0",   // nor hexadecimal
      "1e39 0 0 0 0 0",   // beyond the float range
      "1e38 0 0 0 0 0",   // a is a float, but 5a is not
      "0 0 0 0 0 -4e38",  // f beyond the float range
      "- 0 0 0 0 0",      // a sign alone
  };
  for (const char* list : lists) {
    std::array<float, 6> coefficients{};
    // Made anew for each list, so a message found below was written by this very call and not left
    // by the one before.
    std::string error;
    EXPECT_FALSE(calculo::parse_coefficients(list, &coefficients, &error)) << list;
    EXPECT_FALSE(error.empty()) << list;
    EXPECT_EQ(error.find('\n'), std::string::npos) << list;
  }
}

TEST(CommandLine, PictureOptionsInEitherSpelling) {
  // The same line serves every parse in this test on purpose: a later command line must not
  // inherit what an earlier one set.
  CommandLine line;
  std::string error;
  // Mixes "--name value" with "--name=value". The six coefficients are a single argument with
  // blanks inside, as a quoted list arrives from a shell.
  ASSERT_TRUE(parse(
      {"--picture", "out.png", "--view=both", "--coefficients", "0 0 1 0 -3 0", "--scale=50", "--print", "--zoom", "3"},
      &line, &error))
      << error;
  EXPECT_EQ(line.command, Command::picture);
  EXPECT_EQ(line.picture_path, "out.png");
  EXPECT_EQ(line.view, PictureView::both);
  EXPECT_EQ(line.scale, 50);
  EXPECT_TRUE(line.print);
  EXPECT_EQ(line.zoom, 3);
  EXPECT_EQ(line.coefficients, (std::array<float, 6>{0, 0, 1, 0, -3, 0}));

  // The information view needs neither coefficients nor scale, and --view may come before the
  // command it belongs to.
  ASSERT_TRUE(parse({"--view", "information", "--picture=info.png"}, &line, &error)) << error;
  EXPECT_EQ(line.view, PictureView::information);
  // The views' Spanish names too, with or without accents.
  const std::pair<const char*, PictureView> names[] = {
      {"funcion", PictureView::function},        {"función", PictureView::function},
      {"derivada", PictureView::derivative},     {"ambas", PictureView::both},
      {"informacion", PictureView::information}, {"información", PictureView::information}};
  for (const auto& [name, view] : names) {
    // The information view is refused if coefficients or a scale are given, and the other views
    // are refused without them, so the arguments have to differ by view.
    const bool needs_values = view != PictureView::information;
    std::vector<const char*> arguments = {"--picture", "p.png", "--view", name};
    if (needs_values) arguments.insert(arguments.end(), {"--coefficients", "0 0 1 0 -3 0", "--scale", "50"});
    ASSERT_TRUE(parse(arguments, &line, &error)) << name << ": " << error;
    EXPECT_EQ(line.view, view) << name;
  }
  // The first parse set print and a zoom of 3 in this same line. Finding false and 1 here shows
  // that parsing starts again from the defaults.
  EXPECT_FALSE(line.print);
  EXPECT_EQ(line.zoom, 1);

  // The list begins with a minus sign yet is taken as the value of --coefficients. The refusal of
  // words that begin with - concerns file names.
  ASSERT_TRUE(parse({"--points", "--coefficients", "-1 0 0 0 0 2", "--csv"}, &line, &error)) << error;
  EXPECT_EQ(line.command, Command::points);
  EXPECT_TRUE(line.csv);
  EXPECT_EQ(line.coefficients[0], -1.0f);

  ASSERT_TRUE(parse({"--help"}, &line, &error));
  EXPECT_EQ(line.command, Command::help);
  ASSERT_TRUE(parse({"-h"}, &line, &error));
  EXPECT_EQ(line.command, Command::help);
  ASSERT_TRUE(parse({"--version"}, &line, &error));
  EXPECT_EQ(line.command, Command::version);
}

TEST(CommandLine, ScaleAndZoomBounds) {
  struct Case {
    const char* scale;
    const char* zoom;
    bool accepted;
  };
  // Scale runs from 1 to 32767, the largest signed 16-bit value, and zoom from 1 to 4, with a row
  // at each end and one just outside. A plus sign and leading zeros are accepted. The twenty nines
  // exceed 64 bits and must be refused, not wrapped into range.
  const Case cases[] = {
      {"1", "1", true},
      {"32767", "4", true},
      {"+50", "2", true},
      {"007", "1", true},
      {"0", "1", false},
      {"32768", "1", false},
      {"-5", "1", false},
      {"5.0", "1", false},
      {"50", "0", false},
      {"50", "5", false},
      {"50", "2x", false},
      {"", "1", false},
      {"99999999999999999999", "1", false},
  };
  for (const Case& c : cases) {
    CommandLine line;
    std::string error;
    const bool accepted = parse({"--picture", "p.png", "--view", "function", "--coefficients", "0 0 0 0 1 0", "--scale",
                                 c.scale, "--zoom", c.zoom},
                                &line, &error);
    EXPECT_EQ(accepted, c.accepted) << c.scale << " " << c.zoom << ": " << error;
  }
}

TEST(CommandLine, EveryWrongCombinationIsOneLine) {
  // The rows cover unknown and stray words, missing values, missing or unwanted companions of a
  // command, two commands at once, a value given to a plain switch, and modifiers without a
  // command. Repeating --view is an error, whereas --coefficients may be repeated for a handout.
  const std::vector<std::vector<const char*>> cases = {
      {"--bogus"},
      {"picture.png"},
      {"--picture"},
      {"--picture", "p.png"},
      {"--picture", "p.png", "--view", "square"},
      {"--picture", "p.png", "--view", "function", "--scale", "50"},
      {"--picture", "p.png", "--view", "function", "--coefficients", "0 0 0 0 1 0"},
      {"--picture", "p.png", "--view", "information", "--scale", "50"},
      {"--picture", "p.png", "--view", "information", "--coefficients", "0 0 0 0 1 0"},
      {"--picture", "", "--view", "information"},
      {"--picture", "p.png", "--view", "information", "--view", "both"},
      {"--picture", "p.png", "--view", "information", "--points"},
      {"--picture", "p.png", "--view", "information", "--csv"},
      {"--picture", "p.png", "--view", "information", "--print=yes"},
      {"--points"},
      {"--points", "--coefficients", "0 0 0 0 1 0", "--scale", "5"},
      {"--points", "--coefficients", "0 0 0 0 1 0", "--zoom", "2"},
      {"--points", "--coefficients", "0 0 0 0 1 0", "--print"},
      {"--csv"},
      {"--print"},
      {"--coefficients", "0 0 0 0 1 0"},
      {"--view", "function"},
  };
  for (const auto& arguments : cases) {
    CommandLine line;
    std::string error;
    std::string shown;
    for (const char* argument : arguments) shown += std::string(argument) + " ";
    EXPECT_FALSE(parse(arguments, &line, &error)) << shown;
    EXPECT_FALSE(error.empty()) << shown;
    EXPECT_EQ(error.find('\n'), std::string::npos) << shown;
  }
}

// A sheet's title is whole UTF-8 characters, none a control, 1 to 120 of
// them: what cairo cannot write is refused here, naming --title.
TEST(CommandLine, SheetTitlesAreWholeCharacters) {
  // Each é takes two bytes in UTF-8, so this title is 120 characters but 240 bytes. It must be
  // accepted, which a limit counted in bytes would not do; one more letter makes 121 and is
  // refused.
  std::string longest;
  for (int count = 0; count < 120; ++count) longest += "é";
  // The literal with C1's next line is split in two because b is a hexadecimal digit: written
  // together, the \x85 escape would swallow it.
  const struct {
    std::string title;
    bool taken;
  } cases[] = {
      {"Práctico 3: derivadas — 5.º año €", true},
      {longest, true},
      {longest + "a", false},
      {"a\xed\xa0\x80", false},      // a surrogate
      {"a\xc1\x81", false},          // an overlong A
      {"a\xf4\x90\x80\x80", false},  // past U+10FFFF
      {"a\xc3", false},              // cut short
      {"a\xc2\x85"
       "b",
       false},  // C1's next line
      {"a\x7f", false},
      {"a\tb", false},
  };
  for (const auto& c : cases) {
    CommandLine line;
    std::string error;
    // Everything but the title is valid, so the title alone decides the outcome.
    const bool taken =
        parse({"--handout", "h.pdf", "--coefficients", "0 0 1 0 -3 0", "--title", c.title.c_str()}, &line, &error);
    EXPECT_EQ(taken, c.taken) << c.title << " -> " << error;
    if (!c.taken) {
      // Position 0, not merely present: the message has to open with the option's name.
      EXPECT_EQ(error.find("--title"), 0u) << c.title << " -> " << error;
    }
  }
}

}  // namespace

namespace {

// A word that begins with - where a file's name belongs is a slip (an
// option taken for the name), refused; after --, or with =, it is a name.
TEST(CommandLine, AnOptionWordIsAFileNameOnlyAfterADoubleDash) {
  const char* const cubic = "0 0 1 0 -3 0";
  // The double dash covers just the word after it. In the row where --print becomes the name,
  // --view and the rest are still read as options, or the line would be refused for lacking them.
  // A lone - counts as a name, and a dash inside a word does not matter.
  const struct {
    std::vector<const char*> arguments;
    const char* path;  // the file the line names; nullptr: refused
  } kCases[] = {
      {{"--picture", "--print", "--view", "function", "--coefficients", cubic, "--scale", "50"}, nullptr},
      {{"--picture", "-h", "--view", "information"}, nullptr},
      {{"--picture", "-dibujo.png", "--view", "information"}, nullptr},
      {{"--handout", "--exercises", "lista.txt"}, nullptr},
      {{"--handout", "--no-answers", "--coefficients", cubic}, nullptr},
      {{"--handout", "h.pdf", "--exercises", "--paper", "a4"}, nullptr},
      {{"--picture", "--", "--print", "--view", "function", "--coefficients", cubic, "--scale", "50"}, "--print"},
      {{"--picture", "--", "-h", "--view", "information"}, "-h"},
      {{"--picture=--print", "--view", "information"}, "--print"},
      {{"--handout", "--", "--no-answers", "--coefficients", cubic}, "--no-answers"},
      {{"--picture", "-", "--view", "information"}, "-"},
      {{"--picture", "dibujo-1.png", "--view", "information"}, "dibujo-1.png"},
  };
  for (const auto& [arguments, path] : kCases) {
    CommandLine line;
    std::string error;
    std::string shown;
    for (const char* argument : arguments) shown += std::string(argument) + " ";
    const bool accepted = parse(arguments, &line, &error);
    EXPECT_EQ(accepted, path != nullptr) << shown << ": " << error;
    if (!path) {
      // The refusal must say that a file name was expected rather than the option, and also show
      // the way out, the -- between blanks.
      EXPECT_NE(error.find("no la opción"), std::string::npos) << shown << ": " << error;
      EXPECT_NE(error.find(" -- "), std::string::npos) << shown << ": " << error;
    } else if (accepted) {
      // The command tells which of the two path fields was filled. They are looked at only when
      // the line was accepted.
      EXPECT_EQ(line.command == Command::picture ? line.picture_path : line.handout_path, path) << shown;
    }
  }
}

TEST(CommandLine, HandoutExercisesFromRepeatedCoefficients) {
  CommandLine line;
  std::string error;
  // Each --coefficients adds one exercise, in order and in either spelling. The view and scale
  // come once, after both lists, and must reach both exercises.
  ASSERT_TRUE(parse({"--handout", "h.pdf", "--coefficients", "0 0 1 0 -3 0", "--coefficients=0 1 0 -5 0 4", "--view",
                     "derivada", "--scale", "40", "--no-answers", "--paper", "letter", "--marks", "exact"},
                    &line, &error))
      << error;
  EXPECT_EQ(line.command, Command::handout);
  EXPECT_EQ(line.handout_path, "h.pdf");
  // An ASSERT, because the next line indexes the second exercise.
  ASSERT_EQ(line.exercises.size(), 2u);
  EXPECT_EQ(line.exercises[1].coefficients, (std::array<float, 6>{0, 1, 0, -5, 0, 4}));
  for (const calculo::Exercise& exercise : line.exercises) {
    EXPECT_EQ(exercise.view, PictureView::derivative);
    EXPECT_EQ(exercise.scale, 40);
  }
  EXPECT_FALSE(line.answers);
  EXPECT_EQ(line.paper, calculo::Paper::letter);
  EXPECT_EQ(line.marks, calculo::Marks::exact);
  // Alone, an exercise is the function at scale 50, with the answers, on A4.
  ASSERT_TRUE(parse({"--handout", "h.pdf", "--coefficients", "0 0 1 0 -3 0"}, &line, &error)) << error;
  // The line still held two exercises from the parse above, so a count of one shows that the list
  // is emptied and not added to. The checks that follow show the same for the other settings.
  ASSERT_EQ(line.exercises.size(), 1u);
  EXPECT_EQ(line.exercises[0].view, PictureView::function);
  EXPECT_EQ(line.exercises[0].scale, 50);
  EXPECT_TRUE(line.answers);
  EXPECT_EQ(line.paper, calculo::Paper::a4);
  EXPECT_EQ(line.marks, calculo::Marks::program);
}

// A line is six numbers, then optionally a view, then optionally a scale, with function and 50 as
// defaults. Blank lines and those starting with # are skipped without error. The information view,
// valid for a picture, is refused here.
TEST(CommandLine, ExerciseLines) {
  struct Case {
    const char* text;
    bool accepted, is_exercise;
    PictureView view;
    int scale;
  };
  // In rows that are refused or hold no exercise, the view and scale columns are not compared.
  const Case cases[] = {
      {"0 0 1 0 -3 0", true, true, PictureView::function, 50},
      {"  0 0 1 0 -3,5 0\tambas 40 ", true, true, PictureView::both, 40},
      {"0 0 1 0 -3 0 derivative", true, true, PictureView::derivative, 50},
      {"", true, false, PictureView::function, 50},
      {"   ", true, false, PictureView::function, 50},
      {"# 0 0 1 0 -3 0", true, false, PictureView::function, 50},
      {"0 0 1 0 -3", false, true, PictureView::function, 50},
      {"0 0 1 0 -3 x", false, true, PictureView::function, 50},
      {"0 0 1 0 -3 0 informacion", false, true, PictureView::function, 50},
      {"0 0 1 0 -3 0 ambas 0", false, true, PictureView::function, 50},
      {"0 0 1 0 -3 0 ambas 40 extra", false, true, PictureView::function, 50},
  };
  for (const Case& c : cases) {
    // The line, then one exercise more, as a file.
    std::vector<calculo::Exercise> exercises;
    std::string error;
    // The second line is always a valid exercise, so the count tells the outcomes apart: two when
    // the tested line is an exercise, one when it was skipped. It also shows that reading goes on
    // after a skipped line.
    EXPECT_EQ(
        calculo::read_exercises_text(std::string(c.text) + "\n0 0 0 0 0 1\n", "ejercicios.txt", &exercises, &error),
        c.accepted)
        << c.text;
    // The string is new for each row, so success must leave it empty and a refusal must fill it.
    EXPECT_EQ(error.empty(), c.accepted) << c.text << ": " << error;
    if (c.accepted) {
      EXPECT_EQ(exercises.size(), c.is_exercise ? 2u : 1u) << c.text;
      if (c.is_exercise) {
        EXPECT_EQ(exercises[0].view, c.view) << c.text;
        EXPECT_EQ(exercises[0].scale, c.scale) << c.text;
      }
    }
  }
}

}  // namespace
