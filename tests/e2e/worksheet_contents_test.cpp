// What a worksheet holds, through the real program: class sets from
// --generate (the same for the same seed, read back as an exercises
// file), versions, --scale auto, a teacher's Notepad file, --decimal-comma,
// and the refusals of all of them.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/e2e/calculo_runner.h"
#include "tests/e2e/command_output.h"

namespace {

using e2e::leftovers;
using e2e::output_of;

// Runs the real program through `e2e::run_command`, then checks its status, its two output streams
// and the files it leaves in `run.folder`. Lists of exercises are written into a `Scratch` folder
// and handed over by full path, while PDFs and pictures are given bare names and looked for in the
// run's own folder. Sheets are read as text through pdftotext, or compared as raw bytes where two
// runs must agree. A run that should succeed has its status asserted first, so a failure shows the
// program's message and not a missing file.
std::string file_text(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

// A scratch folder of the test's own, gone when it ends.
struct Scratch {
  // The process id keeps test programs running side by side apart. Within one process the path is
  // the same each time, so two of these must not be alive at once: the first to end would delete
  // the other's files.
  std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("calculo-worksheet-" + std::to_string(getpid()));
  Scratch() { std::filesystem::create_directories(folder); }
  ~Scratch() { std::filesystem::remove_all(folder); }
  // The unnamed stream is destroyed at the end of its statement, so the text is on disk before the
  // path is returned. Binary mode and the string's own length keep `\r\n` and NUL bytes as given.
  std::string file(const std::string& name, const std::string& text) const {
    std::ofstream(folder / name, std::ios::binary) << text;
    return (folder / name).string();
  }
};

// Covers both uses of `--generate` alone: its output depends on nothing but the arguments, and can
// be saved and passed to `--exercises` as it stands.
TEST(WorksheetContents, AClassSetIsTheSameForTheSameSeedAndReadsBack) {
  const e2e::Run first = e2e::run_command({"--generate", "30", "--seed", "7", "--versions", "4"});
  ASSERT_EQ(first.status, 0) << first.errors;
  const e2e::Run again = e2e::run_command({"--generate", "30", "--seed", "7", "--versions", "4"});
  EXPECT_EQ(first.output, again.output);
  const e2e::Run other = e2e::run_command({"--generate", "30", "--seed", "8", "--versions", "4"});
  EXPECT_NE(first.output, other.output);
  // The command again, a line for each version, 30 exercises in each.
  EXPECT_EQ(first.output.rfind("# calculo --generate 30 --seed 7 --versions 4\n# Versión 1\n", 0), 0u) << first.output;
  // Newlines are counted, so the last line must end in one too, and a blank line between versions
  // would break the sum: 1 + 4 + 4 × 30 = 125.
  EXPECT_EQ(std::count(first.output.begin(), first.output.end(), '\n'), 1 + 4 + 120);

  // Five of them, kept by the teacher in a file, make a sheet.
  Scratch scratch;
  // The sheet made from this list is given none of these options, so the view and scale must
  // travel in the exercise lines themselves.
  const e2e::Run five = e2e::run_command({"--generate", "5", "--seed", "3", "--degree", "4", "--nice", "criticos",
                                          "--view", "ambas", "--scale", "auto", "--decimal-comma"});
  ASSERT_EQ(five.status, 0) << five.errors;
  EXPECT_NE(five.output.find(" ambas "), std::string::npos) << five.output;
  const std::string list = scratch.file("cinco.txt", five.output);
  const e2e::Run sheet = e2e::run_command({"--handout", "cinco.pdf", "--exercises", list});
  ASSERT_EQ(sheet.status, 0) << sheet.errors;
  const std::string text = output_of("pdftotext '" + sheet.folder + "/cinco.pdf' -");
  // The last of the five; a reader that stopped early would not reach it.
  EXPECT_NE(text.find("Ejercicio 5"), std::string::npos);
  EXPECT_NE(text.find("f′(x) = "), std::string::npos);
}

// A class of 30 exercises in 4 versions in one command; the same seed, the
// same sheets, byte for byte.
TEST(WorksheetContents, ThirtyExercisesInFourVersionsInOneCommand) {
  const std::vector<std::string> arguments = {"--handout",  "clase.pdf", "--generate", "30",
                                              "--versions", "4",         "--seed",     "11"};
  const e2e::Run run = e2e::run_command(arguments);
  ASSERT_EQ(run.status, 0) << run.errors;
  const std::string pdf = run.folder + "/clase.pdf";
  const std::string text = output_of("pdftotext '" + pdf + "' -");
  for (int version = 1; version <= 4; ++version) {
    EXPECT_NE(text.find("Versión " + std::to_string(version)), std::string::npos) << version;
  }
  const e2e::Run again = e2e::run_command(arguments);
  ASSERT_EQ(again.status, 0) << again.errors;
  // Compared inside `EXPECT_TRUE` so that a failure does not print two binary files. Anything that
  // varies between runs, such as a creation time in the PDF, would fail here.
  EXPECT_TRUE(file_text(pdf) == file_text(again.folder + "/clase.pdf"));
}

// Windows Notepad's byte-order mark and line ends, comments after the
// numbers, blank lines and an automatic scale.
TEST(WorksheetContents, ATeachersNotepadFile) {
  Scratch scratch;
  // The first three bytes are the UTF-8 byte-order mark; unless skipped, they would hide the `#`
  // that makes the line a comment. The first exercise leaves out view and scale, the second gives
  // both.
  const std::string list = scratch.file("lunes.txt",
                                        "\xEF\xBB\xBF# Ejercicios del lunes\r\n"
                                        "0 0 1 0 -3 0   # la cúbica de siempre\r\n"
                                        "\r\n"
                                        "0 0 2 -3 -12 5 funcion auto\r\n");
  const e2e::Run run = e2e::run_command({"--handout", "lunes.pdf", "--exercises", list});
  ASSERT_EQ(run.status, 0) << run.errors;
  const std::string text = output_of("pdftotext '" + run.folder + "/lunes.pdf' -");
  // 2X³ − 3X² − 12X + 5 has its extremes 12 and −15: at scale 25 they fell
  // outside the picture; auto gives the largest scale that holds them.
  EXPECT_NE(text.find("Gráfica de la función, escala 14"), std::string::npos) << text;
  // A zero of the first exercise, X³ − 3X, which shows that the line with the accented trailing
  // comment was read as well.
  EXPECT_NE(text.find("−√3 ≈ −1.73205"), std::string::npos) << text;
}

// Pins the value `auto` picks by drawing the same cubic at a fixed scale. X³ − 3X has extremes of
// only 2 and −2, so it gets 109, where the sheet with 12 and −15 gets 14.
TEST(WorksheetContents, ScaleAutoForAPicture) {
  const std::vector<std::string> picture = {"--picture", "p.png",          "--view",
                                            "funcion",   "--coefficients", "0 0 1 0 -3 0"};
  // Both start as copies of one argument list, so the scale is the only difference between the
  // runs.
  std::vector<std::string> automatic = picture, fixed = picture;
  automatic.insert(automatic.end(), {"--scale", "auto"});
  fixed.insert(fixed.end(), {"--scale", "109"});
  const e2e::Run one = e2e::run_command(automatic);
  const e2e::Run other = e2e::run_command(fixed);
  ASSERT_EQ(one.status, 0) << one.errors;
  ASSERT_EQ(other.status, 0) << other.errors;
  EXPECT_EQ(file_text(one.folder + "/p.png"), file_text(other.folder + "/p.png"));
}

// The comma must be understood in the coefficients and used in what is printed. X³ − 3,5X crosses
// the axis at ±√3,5 ≈ ±1,87083.
TEST(WorksheetContents, DecimalCommaInThePointsAndTheirCsv) {
  const e2e::Run text = e2e::run_command({"--points", "--coefficients", "0 0 1 0 -3,5 0", "--decimal-comma"});
  ASSERT_EQ(text.status, 0) << text.errors;
  // `rfind` with position 0 can match only at the very start, so this tests a prefix.
  EXPECT_EQ(text.output.rfind("Y = X³ - 3,5X\n", 0), 0u) << text.output;
  EXPECT_NE(text.output.find("  -1,87083    0         cruza el eje\n"), std::string::npos) << text.output;
  const e2e::Run csv = e2e::run_command({"--points", "--csv", "--coefficients", "0 0 1 0 -3,5 0", "--decimal-comma"});
  ASSERT_EQ(csv.status, 0) << csv.errors;
  // With a comma inside the numbers, the fields are parted by semicolons. The CSV carries 17
  // significant digits, the table above six.
  EXPECT_EQ(csv.output.rfind("punto;x;f(x);clase;multiplicidad\ncorte;-1,8708286933869707;0;cruza;1\n", 0), 0u)
      << csv.output;
}

// Every refusal: one Spanish line, status 2, nothing written; a pipe with
// no writer does not hold the program; no message names --coefficients
// unless it was given.
TEST(WorksheetContents, EveryRefusalIsOneLineAndLeavesNothing) {
  Scratch scratch;
  const std::string pipe = (scratch.folder / "tubo").string();
  // Opening a pipe for reading normally blocks until a writer comes, and none does here. The
  // owner's permissions are granted, so access is not what gets it refused.
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
  const std::string seven = scratch.file("siete.txt", "# siete números\n0 0 1 0 -3 0 0\n");
  // The length is explicit because a plain literal would end at the NUL. The 14 bytes include it
  // and the newline.
  const std::string with_nul = scratch.file("nul.txt", std::string("0 0 1\0 0 -3 0\n", 14));
  // The trailing `x` spoils the number; the message must quote only its first 60 characters and an
  // ellipsis.
  const std::string long_value = scratch.file("largo.txt", "0 0 " + std::string(900, '9') + "x 0 -3 0\n");
  const std::string cubic = "0 0 1 0 -3 0";
  // Messages are compared whole, so a change of wording in the program needs the same change here.
  // Several values sit just past a limit: 0 and 101 around 1 to 100, and 18446744073709551616,
  // which is 2⁶⁴.
  const struct {
    std::vector<std::string> arguments;
    std::string message;
  } kCases[] = {
      {{"--handout", "h.pdf", "--exercises", seven},
       "calculo: " + seven +
           ", línea 2, columna 14: hay 7 números; se esperan 6 coeficientes y, si se quiere, la vista y la escala\n"},
      {{"--handout", "h.pdf", "--exercises", with_nul},
       "calculo: " + with_nul +
           ", línea 1, columna 5: se esperaba el coeficiente c (un número como -3 o 2,5), no \"1\\x00\"\n"},
      {{"--handout", "h.pdf", "--exercises", long_value},
       "calculo: " + long_value +
           ", línea 1, columna 5: se esperaba el coeficiente c (un número como -3 o 2,5), no \"" +
           std::string(60, '9') + "…\"\n"},
      {{"--handout", "h.pdf", "--exercises", pipe},
       "calculo: no se pudo leer " + pipe + ": no es un archivo común (- lee la entrada estándar)\n"},
      {{"--generate", "0"}, "calculo: --generate debe ser un número entero de 1 a 100, no \"0\"\n"},
      {{"--generate", "101"}, "calculo: --generate debe ser un número entero de 1 a 100, no \"101\"\n"},
      {{"--generate", "3", "--versions", "51"}, "calculo: --versions debe ser un número entero de 1 a 50, no \"51\"\n"},
      {{"--generate", "3", "--degree", "6"}, "calculo: --degree debe ser 3, 4 o 5, no \"6\"\n"},
      {{"--generate", "3", "--nice", "lindas"},
       "calculo: --nice debe ser raices o criticos (roots o critical), no \"lindas\"\n"},
      {{"--generate", "3", "--seed", "-1"},
       "calculo: --seed debe ser un número entero de 0 a 18446744073709551615, no \"-1\"\n"},
      {{"--generate", "3", "--seed", "18446744073709551616"},
       "calculo: --seed debe ser un número entero de 0 a 18446744073709551615, no \"18446744073709551616\"\n"},
      {{"--generate", "5", "--degree", "5", "--scale", "2000"},
       "calculo: no hay 5 ejercicios distintos de grado 5 con todos sus puntos dentro del dibujo a escala 2000: "
       "pruebe una escala menor o menos ejercicios\n"},
      {{"--degree", "3"}, "calculo: --degree solo va con --generate\n"},
      {{"--nice", "raices"}, "calculo: --nice solo va con --generate\n"},
      {{"--seed", "3"}, "calculo: --seed solo va con --generate o --versions\n"},
      {{"--versions", "3"}, "calculo: --versions solo va con --handout o --generate\n"},
      {{"--decimal-comma"}, "calculo: --decimal-comma solo va con --points, --picture, --handout o --generate\n"},
      {{"--handout", "h.pdf", "--generate", "3", "--coefficients", cubic},
       "calculo: --generate no va con --coefficients: los ejercicios los hace --generate\n"},
      {{"--handout", "h.pdf", "--generate", "3", "--exercises", seven},
       "calculo: --generate y --exercises no van juntas\n"},
      {{"--points", "--generate", "3"}, "calculo: --generate va con --handout o sola\n"},
      {{"--picture", "p.png", "--view", "funcion", "--coefficients", cubic, "--scale", "automatica"},
       "calculo: --scale debe ser un número entero de 1 a 32767 o auto, no \"automatica\"\n"},
      {{"--handout", "h.pdf", "--coefficients", cubic, "--scale", std::string(200, '5')},
       "calculo: --scale debe ser un número entero de 1 a 32767 o auto, no \"" + std::string(60, '5') + "…\"\n"},
  };
  for (const auto& c : kCases) {
    const e2e::Run run = e2e::run_command(c.arguments, {}, 30);
    std::string shown;
    // Names the case in a failure, with long arguments such as the 200 digits cut to 80
    // characters.
    for (const std::string& argument : c.arguments) shown += argument.substr(0, 80) + " ";
    EXPECT_EQ(run.status, 2) << shown;
    EXPECT_EQ(run.errors, c.message) << shown;
    EXPECT_EQ(run.output, "") << shown;
    // The input files live in the scratch folder, so anything found here was left by the refused
    // run.
    EXPECT_EQ(leftovers(run.folder), std::vector<std::string>{}) << shown;
    const bool named = std::find(c.arguments.begin(), c.arguments.end(), "--coefficients") != c.arguments.end();
    if (!named) {
      // The exact comparison above already fixes the text; this also catches a table entry whose
      // expected message names the option when the user did not give it.
      EXPECT_EQ(run.errors.find("--coefficients"), std::string::npos) << shown;
    }
  }
}

}  // namespace
