// calculo with options: help, version, one clear line for a bad command
// line, and the table of points.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "platform/pc/cp437.h"
#include "tests/e2e/calculo_runner.h"

namespace {

// Counts newline bytes, not stretches of text, so a message that lacks its final newline counts as
// 0 lines and fails a check for 1.
int lines(const std::string& text) { return static_cast<int>(std::count(text.begin(), text.end(), '\n')); }

// Whole UTF-8 characters and no byte that controls a terminal.
bool printable_utf8(const std::string& text) {
  // An empty text passes. There is no step in the for header: the body moves on by the size of the
  // character just decoded, so the size must be positive or the loop would stand still.
  for (std::size_t at = 0; at < text.size();) {
    char32_t character = 0;
    const int size = platform::decode_utf8(text.data() + at, text.size() - at, &character);
    // Refuses the control codes below 0x20, DEL (0x7F) and the range 0x80-0x9F. Newline is 0x0A
    // and is refused too, so callers cut the final one off before asking.
    if (size <= 0 || character < 0x20 || (character >= 0x7F && character < 0xA0)) return false;
    at += static_cast<std::size_t>(size);
  }
  return true;
}

// The list holds option names, accepted values, settings and the Spanish headings. Each is looked
// for as a plain substring, so the order and layout of the help may change freely, except for
// entries with a newline or spaces in them: "\n  4  " needs a line that starts with that indented
// number.
TEST(CommandLine, HelpNamesEveryOptionAndSettingInSpanish) {
  const e2e::Run run = e2e::run_command({"--help"});
  ASSERT_EQ(run.status, 0) << run.errors;
  EXPECT_EQ(run.errors, "");
  for (const char* word : {"--picture",
                           "--view",
                           "--coefficients",
                           "--scale",
                           "--print",
                           "--zoom",
                           "--points",
                           "--csv",
                           "--handout",
                           "--exercises",
                           "--no-answers",
                           "--paper",
                           "--marks",
                           "--sheet-marks",
                           "--grid",
                           "--axes",
                           "--patterns",
                           "--link",
                           "--title",
                           "--per-page",
                           "--generate",
                           "--seed",
                           "--degree",
                           "--nice",
                           "--versions",
                           "--decimal-comma",
                           "auto",
                           "--help",
                           "--version",
                           "function",
                           "derivative",
                           "both",
                           "information",
                           "CALCULO_DISPLAY",
                           "CALCULO_SPEED",
                           "CALCULO_GRAPHICS",
                           "CALCULO_SNAPSHOTS",
                           "SDL_VIDEODRIVER",
                           "Uso:",
                           "Opciones",
                           "Variables de entorno",
                           "Estado de salida",
                           "Ejemplos",
                           "funcion",
                           "derivada",
                           "ambas",
                           "informacion",
                           "lo reemplaza",
                           "\n  4  "}) {
    EXPECT_NE(run.output.find(word), std::string::npos) << word;
  }
  // Plain words for teachers: none of the developers'.
  for (const char* word : {"barrido", "pantalla headless", "guion", "snapshot", "captura", "script"}) {
    EXPECT_EQ(run.output.find(word), std::string::npos) << word;
  }
  // Compares the whole text, so the short option may not drift into a help of its own.
  EXPECT_EQ(e2e::run_command({"-h"}).output, run.output);
  // It fits an 80-column terminal: no line of more than 79 characters.
  int characters = 0;
  // Counts characters rather than bytes: UTF-8 continuation bytes have the form 10xxxxxx and are
  // passed over, so "é" (C3 A9) counts once. The test is for equality with 80, not for 80 or more,
  // so a line that is too wide is reported once and not again for each further character.
  for (const char byte : run.output) {
    if (byte == '\n') {
      characters = 0;
    } else if ((static_cast<unsigned char>(byte) & 0xC0) != 0x80 && ++characters == 80) {
      ADD_FAILURE() << "a line of the help is wider than 79 characters";
    }
  }
}

TEST(CommandLine, VersionIsTheProjectVersion) {
  const e2e::Run run = e2e::run_command({"--version"});
  EXPECT_EQ(run.status, 0);
  // The pieces join as adjacent string literals, so CALCULO_VERSION has to be defined as a quoted
  // string.
  EXPECT_EQ(run.output, "calculo " CALCULO_VERSION "\n");
}

// Bad options, missing companions, options that exclude each other and values out of range all end
// the same way: status 2, one line that starts with "calculo: ", nothing on standard output and no
// picture made.
TEST(CommandLine, ABadCommandLineIsOneLineAndStatusTwo) {
  // Each case breaks one thing in an otherwise plausible line. For example "0 0 1 0 -3" has five
  // coefficients where the working commands give six, and 1e39 is beyond the largest float, about
  // 3.4e38.
  const std::vector<std::vector<std::string>> cases = {
      {"--bogus"},
      {"-x"},
      {"extra"},
      {"--picture", "p.png", "--view", "function", "--coefficients", "0 0 1 0 -3 0", "--scale", "32768"},
      {"--picture", "p.png", "--view", "function", "--coefficients", "0 0 1 0 -3", "--scale", "50"},
      {"--picture", "p.png", "--view", "function", "--coefficients", "0 0 1 0 -3 0", "--scale", "50", "--zoom", "5"},
      {"--picture", "p.png", "--view", "graph"},
      {"--picture", "p.png"},
      {"--points", "--coefficients", "1e39 0 0 0 0 0"},
      {"--points"},
      {"--csv"},
      {"--picture", "p.png", "--view", "information", "--marks", "exact"},
      {"--picture", "p.png", "--view", "function", "--coefficients", "0 0 1 0 -3 0", "--scale", "50", "--marks", "x"},
      {"--points", "--coefficients", "0 0 1 0 -3 0", "--marks", "exact"},
      // What comes from outside shows escaped: it neither splits the line
      // nor reaches the terminal.
      {"--x\x1b]0;TITLE\x07"},
      {"--picture", "p.png", "--view", "fun\nction"},
      {"--picture", "p.png", "--view", "information", "--zoom", "\xff\xfe\xc3"},
  };
  for (const auto& arguments : cases) {
    const e2e::Run run = e2e::run_command(arguments);
    std::string shown;
    // Joined only to label failures; the program gets the arguments separately.
    for (const std::string& argument : arguments) shown += argument + " ";
    EXPECT_EQ(run.status, 2) << shown;
    EXPECT_EQ(lines(run.errors), 1) << shown << "-> " << run.errors;
    EXPECT_EQ(run.errors.rfind("calculo: ", 0), 0u) << shown << "-> " << run.errors;
    // Drops the last byte, which should be the newline. Together with the count of one line this
    // proves that the newline is at the end: one in the middle would stay in the text and be
    // refused. With no message at all, size() - 1 wraps round and substr gives an empty text, so
    // it is the line count that fails then.
    EXPECT_TRUE(printable_utf8(run.errors.substr(0, run.errors.size() - 1))) << shown << "-> " << run.errors;
    EXPECT_EQ(run.output, "") << shown;
    EXPECT_FALSE(e2e::snapshot_exists(run, "p.png")) << shown;
  }
}

// A message quotes at most 60 characters of what was given, its control
// bytes escaped: a value of 128 KiB, wherever it goes, and one with a NUL
// in it, give one short line.
TEST(CommandLine, AHugeValueIsQuotedToSixtyCharacters) {
  // As long as one argument may be (128 KiB with its ending NUL), less
  // what the cases add to it.
  const std::string huge((128 << 10) - 32, 'v');
  // Ten short of the limit, to leave room for what a case puts before the v's, such as the two
  // dashes of an option.
  const std::string quoted = std::string(50, 'v');  // and no more than 60 characters of it, then "…"
  const std::string cubic = "0 0 1 0 -3 0";
  // An exercises file (whose lines are at most 1000 characters) whose
  // third number is a NUL and 900 characters.
  char exercises[] = "/tmp/calculo-huge-XXXXXX";
  // mkstemp writes the name it chose over the X's, so from here on the array is the path that the
  // cases pass to --exercises.
  const int file = mkstemp(exercises);
  ASSERT_GE(file, 0);
  // The length given with "\0" matters: without it the string would end at the NUL and be empty.
  // The line comes to 4 + 1 + 900 + 17 = 922 bytes, within the limit of 1000, so it is the number
  // that is refused and not the line's length.
  const std::string line = "0 0 " + std::string("\0", 1) + huge.substr(0, 900) + " 0 -3 0 ambas 50\n";
  ASSERT_EQ(write(file, line.data(), line.size()), static_cast<ssize_t>(line.size()));
  close(file);
  // The value arrives by each route in turn: option name, stray argument, option value, file name,
  // line of a file and, in the last two cases, a setting around a command that is itself correct.
  const struct {
    std::vector<std::string> arguments;
    e2e::Environment environment;
  } kCases[] = {
      {{"--" + huge}, {}},
      {{huge}, {}},
      {{"--picture", "p.png", "--view", huge}, {}},
      {{"--picture", "p.png", "--view", "function", "--coefficients", cubic, "--scale", huge}, {}},
      {{"--picture", "p.png", "--view", "function", "--coefficients", "0 0 1 0 -3 " + huge, "--scale", "50"}, {}},
      {{"--picture", "p.png", "--view", "information", "--zoom", huge}, {}},
      {{"--picture", "p.png", "--view", "information", "--marks", huge}, {}},
      {{"--picture", huge + ".png", "--view", "information"}, {}},
      {{"--picture", "-" + huge, "--view", "information"}, {}},
      {{"--handout", "h.pdf", "--coefficients", cubic, "--paper", huge}, {}},
      {{"--handout", huge + "/h.pdf", "--coefficients", cubic}, {}},
      {{"--handout", "h.pdf", "--exercises", exercises}, {}},
      {{"--points", "--coefficients", cubic}, {{"CALCULO_SPEED", huge}}},
      {{"--points", "--coefficients", cubic}, {{"CALCULO_DISPLAY", huge}}},
  };
  for (const auto& [arguments, environment] : kCases) {
    const e2e::Run run = e2e::run_command(arguments, environment);
    // The third argument where there is one, otherwise the first, cut to 20 characters so that a
    // failure does not print 128 KiB.
    const std::string shown = (arguments.size() > 2 ? arguments[2] : arguments[0]).substr(0, 20);
    EXPECT_EQ(run.status, 2) << shown;
    EXPECT_EQ(lines(run.errors), 1) << shown;
    // Bytes, not characters: room for the quoted part and the words around it, far below the
    // length of the value.
    EXPECT_LT(run.errors.size(), 300u) << shown << "-> " << run.errors.substr(0, 300);
    EXPECT_TRUE(printable_utf8(run.errors.substr(0, run.errors.size() - 1))) << shown << "-> " << run.errors;
    EXPECT_NE(run.errors.find(quoted), std::string::npos) << shown << "-> " << run.errors.substr(0, 300);
    // The ellipsis right after a v shows that the value was cut inside its run of v's, and that
    // the cut is marked.
    EXPECT_NE(run.errors.find("v…"), std::string::npos) << shown << "-> " << run.errors.substr(0, 300);
  }
  // The NUL shown, not cutting the line off.
  const std::string with_nul = e2e::run_command({"--handout", "h.pdf", "--exercises", exercises}).errors;
  // The NUL counts as one of the 60 characters although its escape takes four: 1 + 59 v's, then
  // the ellipsis, the closing quote and the newline.
  EXPECT_NE(with_nul.find("\"\\x00" + std::string(59, 'v') + "…\"\n"), std::string::npos) << with_nul.substr(0, 300);
  // Only now, since both the loop and the run just above read the file.
  unlink(exercises);
  // A snapshot folder of the headless display, and a key's name in a key
  // script (with a NUL), too.
  for (const auto& [script, environment] :
       {std::pair<std::string, e2e::Environment>{"x7\n", {{"CALCULO_SNAPSHOTS", "/" + huge}}},
        {"{" + std::string("\0", 1) + huge + "}", {}}}) {
    // These two go through run_calculo because it sets the headless display and feeds the script;
    // run_command leaves the display unset and the input empty.
    const e2e::Run run = e2e::run_calculo(script, environment);
    EXPECT_EQ(run.status, 2) << run.errors.substr(0, 300);
    EXPECT_EQ(lines(run.errors), 1) << run.errors.substr(0, 300);
    EXPECT_LT(run.errors.size(), 300u) << run.errors.substr(0, 300);
    EXPECT_NE(run.errors.find(quoted), std::string::npos) << run.errors.substr(0, 300);
  }
}

// Neither command opens a display or waits on the pace of the readouts, yet a wrong setting must
// still stop it, before any picture is written.
TEST(CommandLine, SettingsAreCheckedAsTheProgramChecksThem) {
  const std::vector<std::vector<std::string>> commands = {
      {"--picture", "p.png", "--view", "information"},
      {"--points", "--coefficients", "0 0 1 0 -3 0"},
  };
  // One variable per entry, because the checks below take the name to look for from setting[0].
  const e2e::Environment settings[] = {
      {{"CALCULO_SPEED", "abc"}}, {{"CALCULO_DISPLAY", "nowhere"}}, {{"CALCULO_GRAPHICS", "OFF"}}};
  for (const auto& arguments : commands) {
    for (const e2e::Environment& setting : settings) {
      const e2e::Run run = e2e::run_command(arguments, setting);
      EXPECT_EQ(run.status, 2) << arguments[0] << " " << setting[0].first;
      EXPECT_EQ(lines(run.errors), 1) << run.errors;
      // The message must name the variable at fault, not just its value.
      EXPECT_NE(run.errors.find(setting[0].first), std::string::npos) << run.errors;
      EXPECT_FALSE(e2e::snapshot_exists(run, "p.png"));
    }
  }
}

// The six coefficients run from X⁵ down to the constant, so this is X³ - 3X. Its roots are 0 and
// ±√3 = ±1.73205; f' = 3X² - 3 is zero at ±1, where f is 2 and -2; f'' = 6X changes sign at 0. The
// whole output is compared, so spacing and blank lines count.
TEST(PointsCommand, TableOfTheCubic) {
  const e2e::Run run = e2e::run_command({"--points", "--coefficients", "0 0 1 0 -3 0"});
  ASSERT_EQ(run.status, 0) << run.errors;
  EXPECT_EQ(run.output,
            "Y = X³ - 3X\n"
            "\n"
            "Cortes con el eje X (f(x) = 0)\n"
            "   x          f(x)\n"
            "  -1.73205    0   cruza el eje\n"
            "   0          0   cruza el eje\n"
            "   1.73205    0   cruza el eje\n"
            "\n"
            "Puntos críticos (f'(x) = 0)\n"
            "   x          f(x)\n"
            "  -1          2   máximo\n"
            "   1         -2   mínimo\n"
            "\n"
            "Puntos de inflexión (f''(x) cambia de signo)\n"
            "   x          f(x)\n"
            "   0          0   inflexión: la concavidad cambia\n");
}

// Cases where a zero of a derivative proves nothing by itself. X³ has f' = 3X², a double root
// without a change of sign, so no extreme; X⁴ has f'' = 12X², so no inflection. Constants have no
// isolated points to list at all.
TEST(PointsCommand, WhereTheMarksMisleadAndWhatIsTrueOfEveryX) {
  struct Case {
    const char* coefficients;
    std::vector<std::string> shown;
  };
  // Texts with a newline inside also fix what follows what: "(f(x) = 0)\n  ninguno\n" ties the
  // word to the heading of the roots, since it can appear under other headings too.
  const Case cases[] = {
      {"0 0 1 0 0 0",
       {"Y = X³\n", "   0    0   cruza el eje (raíz triple)\n",
        "   0    0   sin extremo: f' no cambia de signo (raíz doble de f')\n"}},
      {"0 1 0 0 0 0",
       {"Y = X⁴\n", "toca el eje sin cruzarlo (raíz cuádruple)", "mínimo (raíz triple de f')",
        "Puntos de inflexión (f''(x) cambia de signo)\n  ninguno\n",
        "f''(x) = 0 en x = 0, sin cambiar de signo: no es inflexión"}},
      {"0 0 0 0 0 0",
       {"Y = 0\n", "(f(x) = 0)\n  f(x) = 0 en todo x\n\n",
        "(f'(x) = 0)\n  f(x) = 0 en todo x: es constante, no hay máximos ni mínimos estrictos\n",
        "(f''(x) cambia de signo)\n  ninguno\n"}},
      {"0 0 0 0 0 -2.5", {"Y = -2.5\n", "(f(x) = 0)\n  ninguno\n", "  f(x) = -2.5 en todo x: es constante"}},
      {"0 0 0 1 0 1", {"(f(x) = 0)\n  ninguno\n", "   0    1   mínimo"}},
  };
  for (const Case& c : cases) {
    const e2e::Run run = e2e::run_command({"--points", "--coefficients", c.coefficients});
    ASSERT_EQ(run.status, 0) << run.errors;
    for (const std::string& text : c.shown) {
      EXPECT_NE(run.output.find(text), std::string::npos) << c.coefficients << ": " << text << "\n" << run.output;
    }
    // What is true of every x is said once a line.
    for (std::size_t start = 0, end; (end = run.output.find('\n', start)) != std::string::npos; start = end + 1) {
      const std::string line = run.output.substr(start, end - start);
      // The second search starts one past the first match, so it finds only a repeat. A line
      // without the words passes.
      const std::size_t every_x = line.find("todo x");
      EXPECT_TRUE(every_x == std::string::npos || line.find("todo x", every_x + 1) == std::string::npos) << line;
    }
  }
}

// Tiny and huge values keep six significant digits, and the columns stay
// lined up on the decimal point.
TEST(PointsCommand, TinyAndHugeValuesKeepTheirDigitsAndColumns) {
  struct Case {
    const char* coefficients;
    std::vector<std::string> shown;
  };
  // The first cubic is X²(X - 0.001): a double root at 0, a single one at 0.001, and a minimum at
  // 0.002/3 = 0.000666667 of -4/27 · 10⁻⁹ = -1.48148e-10. In the last, f' = 5X⁴ - 10¹² gives X =
  // 668.74.
  const Case cases[] = {
      {"0 0 1 -0.001 0 0",
       {"   0              0             toca el eje sin cruzarlo (raíz doble)\n",
        "   0.001          0             cruza el eje\n", "   0.000666667   -1.48148e-10   mínimo\n"}},
      {"0 0 0 0 1 0.00001", {"  -0.00001    0   cruza el eje\n"}},
      {"1 0 0 0 -1e12 3e13",
       {"  -1007.36     0             cruza el eje\n", "    668.74    -5.04992e+14   mínimo\n",
        "      0        3e+13         inflexión"}},
  };
  for (const Case& c : cases) {
    const e2e::Run run = e2e::run_command({"--points", "--coefficients", c.coefficients});
    ASSERT_EQ(run.status, 0) << run.errors;
    for (const std::string& text : c.shown) {
      // The padding is part of each text, so a column that shifts fails even when its numbers are
      // right.
      EXPECT_NE(run.output.find(text), std::string::npos) << c.coefficients << ": " << text << "\n" << run.output;
    }
  }
}

TEST(PointsCommand, CsvForSpreadsheets) {
  struct Case {
    const char* coefficients;
    const char* csv;
  };
  // The first case is (X² - 1)(X² - 4): roots ±1 and ±2, extremes at 0 and ±√2.5, inflections at
  // ±√(5/6). Rows go by kind, then by rising x. Numbers carry up to 17 significant digits, so
  // 0.00001 shows as the nearest float, where the text table rounds it. Rows true of all x leave
  // the multiplicity empty but keep its comma.
  const Case cases[] = {
      {"0 1 0 -5 0 4",
       "punto,x,f(x),clase,multiplicidad\n"
       "corte,-2,0,cruza,1\n"
       "corte,-1,0,cruza,1\n"
       "corte,1,0,cruza,1\n"
       "corte,2,0,cruza,1\n"
       "critico,-1.5811388300841897,-2.25,minimo,1\n"
       "critico,0,4,maximo,1\n"
       "critico,1.5811388300841897,-2.25,minimo,1\n"
       "inflexion,-0.91287092917527686,0.52777777777777778,inflexion,1\n"
       "inflexion,0.91287092917527686,0.52777777777777778,inflexion,1\n"},
      // Every row of the text, f'' = 0 without a change of sign included.
      {"0 1 0 0 0 0",
       "punto,x,f(x),clase,multiplicidad\n"
       "corte,0,0,toca,4\n"
       "critico,0,0,minimo,3\n"
       "inflexion,0,0,sin_inflexion,2\n"},
      {"0 0 0 0 0 0",
       "punto,x,f(x),clase,multiplicidad\n"
       "corte,todo,0,todo_x,\n"
       "critico,todo,0,constante,\n"},
      {"0 0 0 0 1 0.00001",
       "punto,x,f(x),clase,multiplicidad\n"
       "corte,-9.9999997473787516e-06,0,cruza,1\n"},
  };
  for (const Case& c : cases) {
    const e2e::Run run = e2e::run_command({"--points", "--coefficients", c.coefficients, "--csv"});
    ASSERT_EQ(run.status, 0) << run.errors;
    // Compared whole, so a missing header, an extra row or another order fails.
    EXPECT_EQ(run.output, c.csv) << c.coefficients;
  }
}

}  // namespace
