// The exercises file as teachers write it: a Notepad byte-order mark,
// comments, blank lines and Windows line ends read; every refusal one line
// naming the file, the line and the column and what was expected there.
#include "app/commands/exercises_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace calculo {
namespace {

using namespace std::string_literals;

// One text mixes the accepted variations: a byte-order mark, CRLF ends, leading spaces, a comment
// glued to a word, an accented view name and a last line with no line end. Blank and comment lines
// yield no exercise, so six lines give four.
TEST(ExercisesFile, ReadsWhatNotepadWrites) {
  const std::string text =
      "\xEF\xBB\xBF# Hoja del lunes\r\n"
      "\r\n"
      "0 0 1 0 -3 0   # la cúbica\r\n"
      "   0 1 0 -5 0 4 ambas 40\r\n"
      "0 0 0 0,5 -2 1 derivada#sin espacio\r\n"
      "0 0 1 0 -3 0 función auto";
  std::vector<Exercise> exercises;
  std::string error;
  ASSERT_TRUE(read_exercises_text(text, "lunes.txt", &exercises, &error)) << error;
  ASSERT_EQ(exercises.size(), 4u);
  EXPECT_EQ(exercises[0].coefficients, (std::array<float, 6>{0, 0, 1, 0, -3, 0}));
  // With neither view nor scale written, the exercise gets the function view at scale 50.
  EXPECT_EQ(exercises[0].view, PictureView::function);
  EXPECT_EQ(exercises[0].scale, 50);
  // The words are kept as typed beside the floats, so the decimal comma in "0,5" survives in the
  // text while the number is 0.5.
  EXPECT_EQ(exercises[0].texts[4], "-3");
  EXPECT_EQ(exercises[1].view, PictureView::both);
  EXPECT_EQ(exercises[1].scale, 40);
  EXPECT_EQ(exercises[2].coefficients[3], 0.5f);
  EXPECT_EQ(exercises[2].texts[3], "0,5");
  EXPECT_EQ(exercises[2].view, PictureView::derivative);
  // auto: x³ − 3x's extremes at ±2 come within 10 pixels of the picture's
  // edges above scale 109.
  EXPECT_EQ(exercises[3].scale, 109);
}

// Columns count from 1 and the byte-order mark takes none. In "0 0 1 0 -3 0 0" the extra number
// starts at column 14; when one is missing, the column is the one just past the end, 11 for "0 0 1
// 0 -3". A file without exercises has no line to point at, so only its name is given.
TEST(ExercisesFile, EachRefusalSaysWhereAndWhatWasExpected) {
  const std::string expected = "se esperan 6 coeficientes y, si se quiere, la vista y la escala";
  // 1e38 fits in a float, whose largest value is about 3.4e38, yet it is refused as a: the
  // accepted range is narrower than the type's. The overlong line is reported at column 1001, the
  // first beyond the limit, and a long word is quoted up to 60 characters.
  const struct {
    // The text must be a std::string: one case holds a zero byte, where a C string would end
    // early.
    std::string text, message;
  } kCases[] = {
      {"0 0 1 0 -3 0 0\n", "hoja.txt, línea 1, columna 14: hay 7 números; " + expected},
      {"# seis\n0 0 1 0 -3\n", "hoja.txt, línea 2, columna 11: hay 5 números; " + expected},
      {"0 0 abc 0 -3 0",
       "hoja.txt, línea 1, columna 5: se esperaba el coeficiente c (un número como -3 o 2,5), no \"abc\""},
      {"\xEF\xBB\xBF"
       "0 0 1e39 0 -3 0",
       "hoja.txt, línea 1, columna 5: c = 1e39 está fuera del rango"},
      {"1e38 0 0 0 0 0", "hoja.txt, línea 1, columna 1: a = 1e38 está fuera del rango"},
      {"0 0 1 0 -3 0 vista",
       "hoja.txt, línea 1, columna 14: se esperaba la vista (funcion, derivada o ambas), no \"vista\""},
      {"0 0 1 0 -3 0 informacion",
       "hoja.txt, línea 1, columna 14: se esperaba la vista (funcion, derivada o ambas), no \"informacion\""},
      {"0 0 1 0 -3 0 ambas 0",
       "hoja.txt, línea 1, columna 20: se esperaba la escala (un número entero de 1 a 32767, o auto), no \"0\""},
      {"0 0 1 0 -3 0 ambas 40 x",
       "hoja.txt, línea 1, columna 23: sobra \"x\": van 6 coeficientes, la vista y la escala"},
      {"ñandú 0 1 0 -3 0",
       "hoja.txt, línea 1, columna 1: se esperaba el coeficiente a (un número como -3 o 2,5), no \"ñandú\""},
      {"0 0 1\0 0 -3 0"s,
       "hoja.txt, línea 1, columna 5: se esperaba el coeficiente c (un número como -3 o 2,5), no \"1\\x00\""},
      {"0 0 " + std::string(200, 'x') + " 0 -3 0",
       "hoja.txt, línea 1, columna 5: se esperaba el coeficiente c (un número como -3 o 2,5), no \"" +
           std::string(60, 'x') + "…\""},
      {"1" + std::string(1000, ' ') + "2",
       "hoja.txt, línea 1, columna 1001: la línea es demasiado larga (más de 1000 caracteres)"},
      {"# nada\n\n   \n", "hoja.txt no tiene ningún ejercicio (una línea lleva los 6 coeficientes: 0 0 1 0 -3 0)"},
  };
  for (const auto& c : kCases) {
    std::vector<Exercise> exercises;
    std::string error;
    EXPECT_FALSE(read_exercises_text(c.text, "hoja.txt", &exercises, &error));
    EXPECT_EQ(error, c.message);
    // Errors about a file must not mention the command-line option.
    EXPECT_EQ(error.find("--coefficients"), std::string::npos) << error;
  }
  std::string hundred_and_one;
  for (int line = 0; line < 101; ++line) hundred_and_one += "0 0 1 0 -3 0\n";
  std::vector<Exercise> exercises;
  std::string error;
  EXPECT_FALSE(read_exercises_text(hundred_and_one, "hoja.txt", &exercises, &error));
  EXPECT_EQ(error, "hoja.txt, línea 101, columna 1: más de 100 ejercicios (una hoja lleva a lo sumo 100)");
}

// Files that are not regular are refused at once, a pipe with no writer
// too (it would block in open); "-" is standard input.
TEST(ExercisesFile, OnlyRegularFilesOrStandardInput) {
  // The process id in the name keeps test processes running at the same time out of each other's
  // folder.
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("exercises-" + std::to_string(getpid()));
  std::filesystem::create_directories(folder);
  const std::string pipe = (folder / "tubo").string();
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
  const struct {
    std::string path, message;
  } kCases[] = {
      {pipe, "no se pudo leer " + pipe + ": no es un archivo común (- lee la entrada estándar)"},
      {"/dev/zero", "no se pudo leer /dev/zero: no es un archivo común (- lee la entrada estándar)"},
      {folder.string(), "no se pudo leer " + folder.string() + ": es una carpeta, no un archivo"},
      {(folder / "falta.txt").string(),
       "no se pudo leer " + (folder / "falta.txt").string() + ": no existe la carpeta o el archivo"},
  };
  for (const auto& c : kCases) {
    std::vector<Exercise> exercises;
    std::string error;
    EXPECT_FALSE(read_exercises_file(c.path, &exercises, &error));
    EXPECT_EQ(error, c.message);
  }
  const std::string file = (folder / "hoja.txt").string();
  // The temporary stream is destroyed at the end of this statement, which flushes and closes the
  // file before it is opened for reading below.
  std::ofstream(file) << "0 0 1 0 -3 0\n";
  std::FILE* saved = std::fopen(file.c_str(), "r");
  // The real standard input must be duplicated before descriptor 0 is replaced, or there would be
  // nothing to restore.
  const int standard_input = dup(STDIN_FILENO);
  dup2(fileno(saved), STDIN_FILENO);
  std::vector<Exercise> exercises;
  std::string error;
  // A failed EXPECT does not leave the test, so the lines that restore standard input and remove
  // the folder still run.
  EXPECT_TRUE(read_exercises_file("-", &exercises, &error)) << error;
  EXPECT_EQ(exercises.size(), 1u);
  dup2(standard_input, STDIN_FILENO);
  close(standard_input);
  std::fclose(saved);
  std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace calculo
