// calculo --handout: the worksheet PDF read back with poppler's tools: its
// pages and paper, each formula and each row of the answers, pictures that
// are not smoothed, and what a bad command line or target leaves behind.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/e2e/calculo_runner.h"
#include "tests/e2e/command_output.h"

namespace {

using e2e::leftovers;
using e2e::output_of;

// Runs of blanks as one space, so that a table row compares whatever
// spacing the text extraction chose.
std::string squeezed(const std::string& text) {
  // Blanks are dropped at the start of the text and of each line, and a run of them keeps its
  // first as one space. The form feed counts as a blank because pdftotext puts one at each page
  // break, where it would stick to the first word of the next page. For example, "  a \t b \n c"
  // becomes "a b\nc".
  std::string out;
  for (const char c : text) {
    const bool blank = c == ' ' || c == '\t' || c == '\f';
    if (blank && (out.empty() || out.back() == ' ' || out.back() == '\n')) continue;
    // One pop is enough: the line above never lets two spaces stand together in out.
    if (c == '\n' && !out.empty() && out.back() == ' ') out.pop_back();
    out += blank ? ' ' : c;
  }
  return out;
}

// pdfinfo prints a field to a line, as in "Pages:   4". The value runs from the first character
// after the colon that is not a space to the end of the line. A PDF that is missing or cannot be
// read gives no such line, so the result is "" and the caller's comparison fails.
std::string info_field(const std::string& pdf, const std::string& field) {
  const std::string info = output_of("pdfinfo '" + pdf + "' 2>/dev/null");
  const std::size_t at = info.find(field + ":");
  if (at == std::string::npos) return "";
  std::size_t start = info.find_first_not_of(' ', at + field.size() + 1);
  return info.substr(start, info.find('\n', start) - start);
}

// A line counts only once its newline is found: text after the last newline is dropped, and an
// empty line stays as "". So "a\n\nb" gives "a" and "".
std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  for (std::size_t start = 0, end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
    lines.push_back(text.substr(start, end - start));
  }
  return lines;
}

TEST(HandoutCommand, EveryExerciseAndEveryAnswerRowIsInThePdf) {
  // Six coefficients from x⁵ down to the constant. The third list writes 0,5 with a decimal comma,
  // which the formula shows as 0.5.
  const std::vector<std::string> coefficients = {"0 0 1 0 -3 0", "0 1 0 -5 0 4", "1 -2 0 0 0,5 -1"};
  std::vector<std::string> arguments = {"--handout", "hoja.pdf", "--view", "ambas", "--marks", "exactas"};
  for (const std::string& list : coefficients) arguments.insert(arguments.end(), {"--coefficients", list});
  const e2e::Run run = e2e::run_command(arguments);
  ASSERT_EQ(run.status, 0) << run.errors;
  EXPECT_EQ(run.errors, "");
  const std::string pdf = run.folder + "/hoja.pdf";
  EXPECT_EQ(info_field(pdf, "Pages"), "4");  // an exercise a page, then the key
  EXPECT_NE(info_field(pdf, "Page size").find("(A4)"), std::string::npos);
  // With -layout, the cells of a table row come out on one line, which the look-ups of whole rows
  // below depend on.
  const std::string text = squeezed(output_of("pdftotext -layout '" + pdf + "' -"));
  for (const char* formula : {"Y = X³ − 3X", "Y = X⁴ − 5X² + 4", "Y = X⁵ − 2X⁴ + 0.5X − 1", "Respuestas"}) {
    EXPECT_NE(text.find(formula), std::string::npos) << formula << "\n" << text;
  }
  // After "Respuestas": the derivatives, the intervals, the points with
  // their exact forms beside the decimals, and every point of the table of
  // --points.
  const std::string answers = text.substr(std::min(text.find("Respuestas"), text.size()));
  // Without the heading, answers is empty and each look-up fails with its own message. The values
  // can be checked by hand: x⁴ − 5x² + 4 has f′ = 0 at x² = 5/2, where f = 25/4 − 25/2 + 4 = −9/4.
  // For the third exercise f″ = 4x²(5x − 6), which changes sign at 6/5 but not at the double root
  // 0.
  for (const char* shown :
       {"f′(x) = 3x² − 3", "f″(x) = 6x", "−√3 ≈ −1.73205 0 cruza el eje", "−1 2 máximo",
        "f crece en (−∞, −1) y (1, +∞)", "f decrece en (−1, 1)", "f es cóncava hacia arriba en (0, +∞)",
        "f′(x) = 4x³ − 10x", "−√(5/2) ≈ −1.58114 −9/4 = −2.25 mínimo", "es cóncava hacia abajo en (−√(5/6), √(5/6))",
        "f′(x) = 5x⁴ − 8x³ + 0.5", "0.44201 −0.838464 máximo",
        "6/5 = 1.2 −6434/3125 = −2.05888 inflexión: la concavidad cambia",
        "f″(x) = 0 en x = 0, sin cambiar de signo: no es inflexión"}) {
    EXPECT_NE(answers.find(shown), std::string::npos) << shown << "\n" << answers;
  }
  // The table that --points prints is the reference here: the x of each of its rows must also
  // stand in the answers.
  for (const std::string& list : coefficients) {
    const e2e::Run points = e2e::run_command({"--points", "--coefficients", list});
    ASSERT_EQ(points.status, 0) << points.errors;
    for (const std::string& row : lines_of(squeezed(points.output))) {
      const std::size_t blank = row.find(' ');
      // Empty lines, the formula and lines of a single word hold no point.
      if (row.empty() || row.rfind("Y =", 0) == 0 || blank == std::string::npos) continue;
      std::string x = row.substr(0, blank);
      if (x.find_first_not_of("-0123456789.e+") != std::string::npos) continue;  // a heading
      // --points writes a negative number with the ASCII hyphen, the PDF with the sign U+2212, so
      // -1.73205 is looked for as −1.73205.
      if (x[0] == '-') x = "−" + x.substr(1);
      EXPECT_NE(answers.find(x), std::string::npos) << list << ": " << row;
    }
  }
  // The pictures: a one-bit mask for each colour, at most the program's
  // 640 × 480 pixels, the masks of a page all at one size on paper (the
  // pixels neither resampled nor smoothed); the students' and the key's.
  const std::string images = output_of("pdfimages -list '" + pdf + "'");
  const std::vector<std::string> rows = lines_of(images);
  // Two heading lines, then at least one picture an exercise for the students and one for the key:
  // 2 + 2 · 3 = 8 rows.
  ASSERT_GE(rows.size(), 2 + 2 * coefficients.size()) << images;
  std::map<std::string, std::set<std::string>> sizes_on_paper;  // by page
  for (std::size_t at = 2; at < rows.size(); ++at) {
    std::istringstream row(squeezed(rows[at]));
    std::string page, number, type, width, height, colour, components, bits, encoding, interpolated, object, id, x_ppi,
        y_ppi;
    // The fields are read in the order of pdfimages' columns; what follows the two resolutions is
    // left unread.
    row >> page >> number >> type >> width >> height >> colour >> components >> bits >> encoding >> interpolated >>
        object >> id >> x_ppi >> y_ppi;
    EXPECT_EQ(type, "stencil") << rows[at];
    EXPECT_EQ(interpolated, "no") << rows[at];
    EXPECT_LE(std::stoi(width), 640) << rows[at];
    EXPECT_LE(std::stoi(height), 480) << rows[at];
    // Pixels per inch in both directions. Masks drawn at the same scale give the same pair, so a
    // page's set must end with one member.
    sizes_on_paper[page].insert(x_ppi + " " + y_ppi);
  }
  EXPECT_EQ(sizes_on_paper.size(), 4u) << images;
  for (const auto& [page, sizes] : sizes_on_paper) EXPECT_EQ(sizes.size(), 1u) << "page " << page << "\n" << images;
}

TEST(HandoutCommand, AnswersPaperAndAnExercisesFile) {
  e2e::Run run = e2e::run_command({"--handout", "sin.pdf", "--coefficients", "0 0 1 0 -3 0", "--no-answers"});
  ASSERT_EQ(run.status, 0) << run.errors;
  EXPECT_EQ(info_field(run.folder + "/sin.pdf", "Pages"), "1");
  EXPECT_EQ(output_of("pdftotext '" + run.folder + "/sin.pdf' -").find("Respuestas"), std::string::npos);

  const std::string list = std::filesystem::temp_directory_path() / ("calculo-ejercicios-" + std::to_string(getpid()));
  // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
  // file before the command reads it. The list covers a remark, an empty line, a view without a
  // scale and a view with one.
  std::ofstream(list) << "# una hoja de tres ejercicios\n"
                         "0 0 1 0 -3 0\n"
                         "\n"
                         "0 1 0 -5 0 4 derivada\n"
                         "0 0 1 0 0 0 funcion 80\n";
  run = e2e::run_command({"--handout", "carta.pdf", "--exercises", list, "--paper", "carta", "--marks", "programa"});
  // Removed before the assertion, which leaves the test at once when it fails.
  std::filesystem::remove(list);
  ASSERT_EQ(run.status, 0) << run.errors;
  const std::string pdf = run.folder + "/carta.pdf";
  EXPECT_EQ(info_field(pdf, "Pages"), "5");  // three exercises, then the key
  // Letter paper in points, 72 to the inch: 8.5 × 72 = 612 and 11 × 72 = 792.
  EXPECT_NE(info_field(pdf, "Page size").find("612 x 792"), std::string::npos) << info_field(pdf, "Page size");
  const std::string text = output_of("pdftotext '" + pdf + "' -");
  // The second exercise names no scale and is captioned with 50; the third gives its own, 80.
  for (const char* shown : {"Y = X³ − 3X", "Gráfica de la derivada, escala 50", "Gráfica de la función, escala 80"}) {
    EXPECT_NE(text.find(shown), std::string::npos) << shown;
  }
}

// Status 2, one line, and no PDF or temporary file left.
TEST(HandoutCommand, ADashWritesTheWorksheetToStandardOutput) {
  const e2e::Run run = e2e::run_command({"--handout", "-", "--coefficients", "0 0 1 0 -3 0"});
  ASSERT_EQ(run.status, 0) << run.errors;
  EXPECT_EQ(run.errors, "");
  // rfind with position 0 can match only at the start, so nothing may be printed ahead of the PDF.
  EXPECT_EQ(run.output.rfind("%PDF-", 0), 0u);
  const std::string pdf = run.folder + "/hoja.pdf";
  std::ofstream(pdf, std::ios::binary) << run.output;
  EXPECT_EQ(info_field(pdf, "Pages"), "2");  // the exercise, then the answers
  // This copy is the test's own and has to go before the folder is searched for what the command
  // left.
  std::filesystem::remove(pdf);
  EXPECT_EQ(leftovers(run.folder), std::vector<std::string>{});
}

TEST(HandoutCommand, ABadCommandLineOrTargetIsOneLineAndLeavesNothing) {
  const std::filesystem::path scratch =
      std::filesystem::temp_directory_path() / ("calculo-handout-" + std::to_string(getpid()));
  std::filesystem::create_directories(scratch / "carpeta");
  const std::string full = (scratch / "lleno").string();
  std::filesystem::create_directories(full);
  // Mounting usually needs privileges. When it fails, the full-disk cases are left out and the
  // test goes on with the others.
  const bool mounted = std::system(("mount -t tmpfs -o size=16k tmpfs '" + full + "' 2>/dev/null").c_str()) == 0;
  // The first line is valid and the second is not, so the error comes after an exercise has
  // already been accepted.
  std::ofstream(scratch / "malo.txt") << "0 0 1 0 -3 0\n0 0 1 x 0 0\n";
  const std::string cubic = "0 0 1 0 -3 0";
  std::vector<std::vector<std::string>> cases = {
      {"--handout"},
      {"--handout", "h.pdf"},
      {"--handout", "h.pdf", "--coefficients", "1 2 3"},
      {"--handout", "h.pdf", "--coefficients", cubic, "--view", "informacion"},
      {"--handout", "h.pdf", "--coefficients", cubic, "--view", "cuadrado"},
      {"--handout", "h.pdf", "--coefficients", cubic, "--paper", "a5"},
      {"--handout", "h.pdf", "--coefficients", cubic, "--marks", "todas"},
      {"--handout", "h.pdf", "--coefficients", cubic, "--print"},
      {"--handout", "h.pdf", "--exercises", (scratch / "no-existe.txt").string()},
      {"--handout", "h.pdf", "--exercises", (scratch / "malo.txt").string()},
      {"--handout", "h.pdf", "--exercises", (scratch / "carpeta").string()},
      {"--handout", "h.pdf", "--exercises", (scratch / "malo.txt").string(), "--coefficients", cubic},
      {"--no-answers", "--coefficients", cubic},
      {"--picture", "p.png", "--handout", "h.pdf", "--view", "funcion", "--coefficients", cubic, "--scale", "50"},
      {"--handout", (scratch / "carpeta").string(), "--coefficients", cubic},
      {"--handout", (scratch / "falta" / "h.pdf").string(), "--coefficients", cubic},
  };
  if (mounted) {
    cases.push_back({"--handout", full + "/h.pdf", "--coefficients", cubic, "--coefficients", cubic});
    // The disk full pages before the end: cairo must not be left with pages
    // it could not write (it leaked them, and a leak check ended with 1).
    std::vector<std::string> five = {"--handout", full + "/h.pdf"};
    for (int exercise = 0; exercise < 5; ++exercise) five.insert(five.end(), {"--coefficients", cubic});
    cases.push_back(five);
  }
  for (const auto& arguments : cases) {
    const e2e::Run run = e2e::run_command(arguments);
    std::string shown;
    for (const std::string& argument : arguments) shown += argument + " ";
    EXPECT_EQ(run.status, 2) << shown;
    EXPECT_EQ(std::count(run.errors.begin(), run.errors.end(), '\n'), 1) << shown << "-> " << run.errors;
    EXPECT_EQ(run.errors.rfind("calculo: ", 0), 0u) << shown << "-> " << run.errors;
    EXPECT_EQ(leftovers(run.folder), std::vector<std::string>{}) << shown;
  }
  EXPECT_EQ(leftovers((scratch / "carpeta").string()), std::vector<std::string>{});
  if (mounted) {
    // Looked at while still mounted, since the contents vanish with umount; the unmounting in turn
    // must come before remove_all, which cannot remove a mount point.
    EXPECT_EQ(leftovers(full), std::vector<std::string>{});
    std::system(("umount '" + full + "'").c_str());
  }
  std::filesystem::remove_all(scratch);
  // The skip comes last, after the other cases have run and the folder is gone; a failure recorded
  // earlier still fails the test.
  if (!mounted) GTEST_SKIP() << "no tmpfs could be mounted: the full disk was not tried";
}

}  // namespace
