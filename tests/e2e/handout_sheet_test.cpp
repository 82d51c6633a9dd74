// The worksheet as a teacher hands it out, read back as a reader would:
// a one-bit copy of a page (rendered by poppler, thresholded) in which
// every legend entry is still told from every other by its pattern, the
// QR codes read by zbar, the longest formula whole on both papers, the
// students' pages and what they leave out, and the sheet's refusals.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/pc/model.h"
#include "tests/e2e/calculo_runner.h"
#include "tests/e2e/command_output.h"
#include "tests/e2e/png_file.h"

namespace {

using e2e::output_of;

// A final newline adds no empty last line, and empty text gives an empty vector, so a caller that
// takes the first line needs some output to be there.
std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Takes the number that follows "Pages:", six characters long; stoi skips the padding before it.
// When pdfinfo reports no count the result is -1, which fails the callers' checks that there are
// more pages than the students' own.
int page_count(const std::string& pdf) {
  const std::string info = output_of("pdfinfo '" + pdf + "' 2>/dev/null");
  const std::size_t at = info.find("Pages:");
  return at == std::string::npos ? -1 : std::stoi(info.substr(at + 6));
}

// Pages count from 1. Giving the same first and last page limits the text to that page, and the
// closing dash sends it to standard output.
std::string page_text(const std::string& pdf, int page) {
  return output_of("pdftotext -f " + std::to_string(page) + " -l " + std::to_string(page) + " '" + pdf + "' -");
}

// A page rendered in colour, read from poppler's PPM.
struct Page {
  int width = 0, height = 0;
  // Three bytes a pixel, row after row from the top, with no padding between rows.
  std::vector<unsigned char> rgb;
  // Grey from 0 to 1 by the weights copiers are described with.
  double grey(int x, int y, bool rec709) const {
    // There is no bounds check here, so callers keep x and y inside the page. The cast comes
    // before the product so that the offset is computed in size_t.
    const unsigned char* p = &rgb[(static_cast<std::size_t>(y) * width + x) * 3];
    // The two weightings differ most in green, 0.7152 against 0.587, so a coloured line may fall
    // on either side of a threshold depending on which one is used. Both sets add up to 1, which
    // keeps white at 1.
    return rec709 ? (0.2126 * p[0] + 0.7152 * p[1] + 0.0722 * p[2]) / 255
                  : (0.299 * p[0] + 0.587 * p[1] + 0.114 * p[2]) / 255;
  }
};

// A failed render comes back as a page of zero width, which the caller has to test before using
// it. With -singlefile poppler adds no page number, so the file is the PDF's own path followed by
// ".ppm".
Page rendered(const std::string& pdf, int page, int dpi) {
  const std::string ppm = pdf + ".ppm";
  const std::string command = "pdftoppm -r " + std::to_string(dpi) + " -f " + std::to_string(page) + " -l " +
                              std::to_string(page) + " -singlefile '" + pdf + "' '" + pdf + "'";
  Page result;
  if (std::system(command.c_str()) != 0) return result;
  std::ifstream in(ppm, std::ios::binary);
  std::string magic;
  int maximum = 0;
  in >> magic >> result.width >> result.height >> maximum;
  // Exactly one whitespace byte separates the header from the pixels. Skipping whitespace in
  // general would also swallow first pixels whose bytes happen to look like blanks.
  in.get();
  result.rgb.resize(static_cast<std::size_t>(result.width) * result.height * 3);
  in.read(reinterpret_cast<char*>(result.rgb.data()), static_cast<std::streamsize>(result.rgb.size()));
  std::filesystem::remove(ppm);
  // A missing or truncated file leaves the stream failed, so a half-read picture is also reported
  // as a page of no size.
  if (magic != "P6" || !in) result.width = result.height = 0;
  return result;
}

// Where the picture lies on the rendered page: its frame is the longest
// dark horizontal line, drawn at its top and at its bottom.
struct Placement {
  // The size is fractional, since the sheet scales the picture freely; rounding it would let the
  // error grow across the width until samples missed their line.
  double left = 0, top = 0, pixel = 0;  // device pixels; a picture pixel's size
};

// Gathers the dark runs of all rows, keeps those nearly as long as the longest, and takes the
// highest and lowest as the frame's edges. Nothing else on the page may hold a longer dark run, or
// the placement follows that instead. A page with no dark pixel gives a pixel size of 0.
Placement picture_on(const Page& page) {
  struct Run {
    int row, start, length;
  };
  std::vector<Run> runs;
  int longest = 0;
  for (int y = 0; y < page.height; ++y) {
    for (int x = 0; x < page.width;) {
      if (page.grey(x, y, false) >= 0.6) {
        ++x;
        continue;
      }
      int end = x;
      while (end < page.width && page.grey(end, y, false) < 0.6) ++end;
      runs.push_back({y, x, end - x});
      longest = std::max(longest, end - x);
      x = end;
    }
  }
  int top = page.height, bottom = -1, start = 0;
  for (const Run& run : runs) {
    // The 2% slack admits frame rows that smoothing has shortened: with a longest run of 1500,
    // those of 1470 and more count.
    if (run.length < longest * 0.98) continue;
    if (run.row < top) top = run.row, start = run.start;
    bottom = std::max(bottom, run.row);
  }
  Placement placement;
  placement.pixel = static_cast<double>(longest) / platform::kScreenWidth;
  placement.left = start;
  // The frame's rows and the scaled picture's height need not agree exactly, so the difference is
  // split between top and bottom. With rows 100 to 899 dark, 800 in all, and a picture 790 high,
  // its top is put at 105.
  placement.top = top + (bottom - top + 1 - placement.pixel * platform::kScreenHeight) / 2;
  return placement;
}

// The chains of pixels of one colour, in order along each line; glyphs
// and the legend's short samples (fewer than 40 pixels) left out.
using Chain = std::vector<std::pair<int, int>>;
// Finds each 8-connected component by flood fill, then orders its pixels by a greedy walk. A line
// that branches or is entered midway yields several chains. The indices are read with a stride of
// kScreenWidth, so they must describe a picture of exactly the screen's size.
std::vector<Chain> chains_of(const std::vector<int>& indices, int colour) {
  constexpr int kWidth = platform::kScreenWidth, kHeight = platform::kScreenHeight;
  std::vector<bool> seen(indices.size(), false);
  const auto is = [&](int x, int y) {
    // The bounds come first because the neighbours of an edge pixel are asked for too, and
    // indexing with them would read another row or outside the vector.
    return x >= 0 && y >= 0 && x < kWidth && y < kHeight && indices[y * kWidth + x] == colour;
  };
  std::vector<Chain> chains;
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      if (!is(x, y) || seen[y * kWidth + x]) continue;
      // The component, then a walk along it from one of its ends.
      std::vector<std::pair<int, int>> component, stack = {{x, y}};
      seen[y * kWidth + x] = true;
      while (!stack.empty()) {
        const auto [cx, cy] = stack.back();
        stack.pop_back();
        component.push_back({cx, cy});
        for (int dy = -1; dy <= 1; ++dy) {
          for (int dx = -1; dx <= 1; ++dx) {
            if (is(cx + dx, cy + dy) && !seen[(cy + dy) * kWidth + cx + dx]) {
              // Marked when pushed, not when popped; otherwise a pixel with several neighbours
              // would enter the stack repeatedly and inflate the component's size.
              seen[(cy + dy) * kWidth + cx + dx] = true;
              stack.push_back({cx + dx, cy + dy});
            }
          }
        }
      }
      // Dropped pixels stay marked as seen, so the scan does not gather the same glyph again from
      // its next pixel. A component of exactly 40 is kept.
      if (component.size() < 40) continue;
      std::set<std::pair<int, int>> left(component.begin(), component.end());
      // The topmost pixel, the leftmost among equals. On a curve with a peak this lies midway, so
      // the walk descends one side and the other side becomes a chain of its own.
      auto at = *std::min_element(component.begin(), component.end(), [](auto a, auto b) {
        return a.second != b.second ? a.second < b.second : a.first < b.first;
      });
      Chain chain;
      while (true) {
        chain.push_back(at);
        left.erase(at);
        bool moved = false;
        // Straight steps are tried before diagonal ones so that corners are not cut. From (5,5)
        // with (5,6) and (6,6) both left, the walk visits (5,6) and then (6,6); going diagonally
        // first would strand (5,6) as a stray.
        for (const auto& [dx, dy] : {std::pair{0, 1}, {1, 0}, {-1, 0}, {0, -1}, {1, 1}, {-1, 1}, {1, -1}, {-1, -1}}) {
          if (left.count({at.first + dx, at.second + dy})) {
            at = {at.first + dx, at.second + dy};
            moved = true;
            break;
          }
        }
        if (moved) continue;
        // A single pixel has no direction, so look_of could not tell which way lies across it.
        if (chain.size() > 1) chains.push_back(chain);
        chain.clear();
        if (left.empty()) break;
        // The walk is stuck but pixels remain, so a new chain starts at the leftmost of them;
        // pairs sort by x first.
        at = *left.begin();
      }
    }
  }
  return chains;
}

// What a copy shows of one entry's line: how much of it is inked, how
// much as short dots, and how much of it is inked beyond the screen's
// line, on the paper at either side of it.
std::string look_of(const std::vector<Chain>& chains, const std::vector<int>& indices, const Page& page,
                    const Placement& placement, double level, bool rec709) {
  // Background in the screen's own picture. Ink found there on the copy was added by the sheet's
  // line width and does not belong to a neighbouring line.
  const auto paper = [&](int x, int y) {
    return x >= 0 && y >= 0 && x < platform::kScreenWidth && y < platform::kScreenHeight &&
           indices[y * platform::kScreenWidth + x] == 0;
  };
  const auto inked = [&](double x, double y) {
    // The half aims at the middle of the picture's pixel, away from its blurred edges: with left
    // 100, pixel 3.5 and x 10 the sample falls at 100 + 36.75, column 136.
    const int px = static_cast<int>(placement.left + (x + 0.5) * placement.pixel);
    const int py = static_cast<int>(placement.top + (y + 0.5) * placement.pixel);
    return px >= 0 && py >= 0 && px < page.width && py < page.height && page.grey(px, py, rec709) < level;
  };
  int samples = 0, ink = 0, wide = 0, runs = 0, short_runs = 0;
  for (const Chain& chain : chains) {
    int run = 0;
    // One step past the end, where on is false, so that a run reaching the chain's last pixel is
    // still closed and counted. The guard below keeps that step out of the samples.
    for (std::size_t at = 0; at <= chain.size(); ++at) {
      const bool on = at < chain.size() && inked(chain[at].first, chain[at].second);
      if (at < chain.size()) {
        ++samples;
        if (on) {
          ++ink;
          // Across the line: the step along it turned a quarter.
          const auto& before = chain[at == 0 ? 0 : at - 1];
          // Both neighbours are clamped to the chain, so its first and last pixels take their
          // direction from one side only.
          const auto& after = chain[std::min(at + 1, chain.size() - 1)];
          const int dx = after.first - before.first, dy = after.second - before.second;
          // A mostly horizontal stretch is probed above and below, a steep one left and right; an
          // exact diagonal counts as horizontal.
          const bool across = std::abs(dx) >= std::abs(dy);
          const int sx = across ? 0 : 1, sy = across ? 1 : 0;
          const int x = chain[at].first, y = chain[at].second;
          // Both sides must be paper on the screen and ink on the copy. Where another line or an
          // axis runs alongside, its ink would otherwise pass for thickness.
          if (paper(x + sx, y + sy) && paper(x - sx, y - sy) && inked(x + sx, y + sy) && inked(x - sx, y - sy)) ++wide;
        }
      }
      if (on) {
        ++run;
      } else if (run > 0) {
        ++runs;
        // Runs are measured in the picture's pixels, so the limit of 2 for a dot does not depend
        // on the resolution of the rendering.
        short_runs += run <= 2;
        run = 0;
      }
    }
  }
  const double share = samples ? static_cast<double>(ink) / samples : 0;
  // This test has to stay first: it also returns when nothing is inked, which would make the next
  // line divide by zero.
  if (share < 0.1) return "gone";
  // Asked before solid, because an unbroken thick line has a share above 0.9 as well.
  if (static_cast<double>(wide) / ink > 0.5) return "thick";
  if (share > 0.9) return "solid";
  // The share of runs that are dots. Dashes and dots in turn, 5 short runs out of 10, give 0.5 and
  // so dash-dot; dots alone give 1.
  const double dots = runs ? static_cast<double>(short_runs) / runs : 0;
  if (dots > 0.8) return "dotted";
  if (dots > 0.25) return "dash-dot";
  // Six pixels on and three off give a share of 0.67, dashed; three on and six off give 0.33,
  // sparse dashes.
  return share > 0.5 ? "dashed" : "sparse dashes";
}

TEST(HandoutSheet, AOneBitCopyTellsEveryLegendEntryApart) {
  // Option 5 of x^3 - 3x has all six entries of its legend on the page.
  const std::vector<std::string> drawing = {"--view", "ambas", "--coefficients", "0 0 1 0 -3 0", "--scale", "50"};
  // The same drawing arguments go to the sheet and to the picture below, so a pixel's colour in
  // the picture tells which line is printed at the matching place on the page.
  std::vector<std::string> handout = {"--handout", "h.pdf", "--sheet-marks", "programa", "--no-answers"};
  handout.insert(handout.end(), drawing.begin(), drawing.end());
  const e2e::Run run = e2e::run_command(handout);
  ASSERT_EQ(run.status, 0) << run.errors;
  // Which pixel is which entry's: the screen's own picture, in PC colours.
  std::vector<std::string> picture = {"--picture", "p.png", "--marks", "programa"};
  picture.insert(picture.end(), drawing.begin(), drawing.end());
  const e2e::Run screen = e2e::run_command(picture);
  ASSERT_EQ(screen.status, 0) << screen.errors;
  const e2e::RgbPicture png = e2e::read_png(screen.folder + "/p.png");
  ASSERT_TRUE(png.ok());
  // Pixels that match no palette colour keep -1, which is neither a line nor paper.
  std::vector<int> indices(static_cast<std::size_t>(png.width) * png.height, -1);
  for (int y = 0; y < png.height; ++y) {
    for (int x = 0; x < png.width; ++x) {
      const std::uint32_t rgb = png.at(x, y);
      for (int colour = 0; colour < 16; ++colour) {
        const platform::Rgb& c = platform::kPalette[colour];
        if (rgb == (std::uint32_t{c.red} << 16 | std::uint32_t{c.green} << 8 | c.blue))
          indices[y * png.width + x] = colour;
      }
      // Cleared to background, so that what is written there neither joins a chain nor stops a
      // line's side from counting as paper.
      if (y >= 16 && y < 32 && x < 128) indices[y * png.width + x] = 0;  // the readout
    }
  }
  // The numbers are palette indices, and so depend on both commands asking for the program's own
  // marks.
  const std::map<std::string, int> entries = {{"Func. creciente", 15}, {"Func. decreciente", 14},
                                              {"Deriv. positiva", 11}, {"Deriv. negativa", 12},
                                              {"Maximo o Minimo", 1},  {"Cambio concavidad", 4}};
  std::map<std::string, std::vector<Chain>> lines;
  for (const auto& [name, colour] : entries) {
    lines[name] = chains_of(indices, colour);
    // An entry with no chain would be reported as gone from the copy, though it was never in the
    // drawing.
    ASSERT_FALSE(lines[name].empty()) << name;
  }
  const Page page = rendered(run.folder + "/h.pdf", 1, 300);
  ASSERT_GT(page.width, 0);
  const Placement placement = picture_on(page);
  // Above 2, samples of neighbouring pixels land on different device pixels, which the test for
  // thickness needs. It also stops a page on which no frame was found.
  ASSERT_GT(placement.pixel, 2.0);
  // Two greys at four levels make eight copies. Within one copy look_of has six answers besides
  // "gone", so the six entries pass only if each answer is used exactly once.
  for (const bool rec709 : {false, true}) {
    for (const double level : {0.40, 0.50, 0.60, 0.70}) {
      std::map<std::string, std::string> looks;
      std::set<std::string> distinct;
      for (const auto& [name, chains] : lines) {
        looks[name] = look_of(chains, indices, page, placement, level, rec709);
        distinct.insert(looks[name]);
        EXPECT_NE(looks[name], "gone") << name << " at " << level;
      }
      std::string shown;
      for (const auto& [name, look] : looks) shown += "\n  " + name + ": " + look;
      EXPECT_EQ(distinct.size(), entries.size())
          << "threshold " << level << (rec709 ? " (Rec. 709)" : " (Rec. 601)") << shown;
    }
  }
}

TEST(HandoutSheet, EachExerciseCarriesItsLinkAsTextAndQrCode) {
  // Four to a page puts both exercises on page 1, the only one rendered here.
  const e2e::Run run = e2e::run_command({"--handout", "h.pdf", "--link", "https://escuela.example/calculo.html",
                                         "--per-page", "4", "--coefficients", "0 0 1 0 -3 0", "--coefficients",
                                         "0 1 0 -5 0 4", "--view", "derivada", "--scale", "40"});
  ASSERT_EQ(run.status, 0) << run.errors;
  const std::string pdf = run.folder + "/h.pdf";
  const std::set<std::string> links = {
      "https://escuela.example/calculo.html#coeficientes=0,0,1,0,-3,0&vista=derivada&escala=40",
      "https://escuela.example/calculo.html#coeficientes=0,1,0,-5,0,4&vista=derivada&escala=40"};
  ASSERT_EQ(std::system(("pdftoppm -r 300 -f 1 -l 1 -png -singlefile '" + pdf + "' '" + pdf + "'").c_str()), 0);
  const std::vector<std::string> read = lines_of(output_of("zbarimg --quiet --raw '" + pdf + ".png' 2>/dev/null"));
  // Compared as sets, since the reader's order of codes does not matter; an extra or misread code
  // still fails.
  EXPECT_EQ(std::set<std::string>(read.begin(), read.end()), links);
  // And as text, whole once its lines are joined.
  std::string text = page_text(pdf, 1);
  // Line ends are removed, not turned into blanks, because a link broken across lines has no blank
  // at the break.
  text.erase(std::remove(text.begin(), text.end(), '\n'), text.end());
  for (const std::string& link : links) EXPECT_NE(text.find(link), std::string::npos) << link << "\n" << text;
}

TEST(HandoutSheet, TheLongestFormulaIsWholeOnBothPapers) {
  // Twelve characters for each of six coefficients, exponents included; the second list has the
  // length of ordinary decimals.
  const std::string longest = "-1.23457e-38 -1.23457e-38 -1.23457e-38 -1.23457e-38 -1.23457e-38 -1.23457e-38";
  const std::string reported = "-1234.56 -2345.67 -3456.78 -4567.89 -5678.91 -6789.12";
  for (const char* paper : {"a4", "carta"}) {
    const e2e::Run run = e2e::run_command({"--handout", "h.pdf", "--paper", paper, "--coefficients", longest,
                                           "--coefficients", reported, "--per-page", "4"});
    ASSERT_EQ(run.status, 0) << run.errors;
    const std::string pdf = run.folder + "/h.pdf";
    for (const std::string& list : {longest, reported}) {
      // The expected text is the program's own first line for the same coefficients, so the sheet
      // is held to its wording and digits.
      std::string formula = lines_of(e2e::run_command({"--points", "--coefficients", list}).output).at(0);
      // The sheet sets a true minus sign where the program prints a hyphen. Only hyphens between
      // blanks are replaced, so the one in e-38 stays, and the loop ends because the replacement
      // contains no hyphen.
      for (std::size_t at; (at = formula.find(" - ")) != std::string::npos;) formula.replace(at, 3, " \u2212 ");
      // A leading sign has no blank after it, so the loop above misses it; it stands at index 4,
      // after "Y = ".
      if (formula.rfind("Y = -", 0) == 0) formula.replace(4, 1, "\u2212");
      for (const int page : {1, 2}) {  // the students' page and the key
        std::string text = page_text(pdf, page);
        std::replace(text.begin(), text.end(), '\n', ' ');
        EXPECT_NE(text.find(formula), std::string::npos) << paper << " page " << page << ": " << formula << "\n"
                                                         << text;
      }
    }
    // Every word inside the page's margins.
    const std::string boxes = output_of("pdftotext -bbox '" + pdf + "' -");
    // Widths in points, 72 to the inch: 210 mm is 595.276 and 8.5 inches is 612. The right edge of
    // a word may reach 555.276 on the first and 572 on the second.
    const double page_width = std::string(paper) == "a4" ? 595.276 : 612.0;
    for (const std::string& line : lines_of(boxes)) {
      const std::size_t at = line.find("xMax=\"");
      if (line.find("<word") == std::string::npos || at == std::string::npos) continue;
      EXPECT_LE(std::stod(line.substr(at + 6)), page_width - 40) << paper << ": " << line;
    }
  }
}

TEST(HandoutSheet, StudentsPagesHoldTheirExercisesAndNoAnswers) {
  // Five exercises do not divide evenly by 2 or 4, so the last students' page is also tried partly
  // filled.
  const std::vector<std::string> polynomials = {"0 0 1 0 -3 0", "0 1 0 -5 0 4", "0 0 1 0 -3 0", "0 1 0 -5 0 4",
                                                "0 0 1 0 -3 0"};
  for (const int per_page : {1, 2, 4}) {
    std::vector<std::string> arguments = {
        "--handout", "h.pdf", "--per-page", std::to_string(per_page), "--title", "Práctico 3: derivadas",
        "--view",    "ambas"};
    for (const std::string& list : polynomials) arguments.insert(arguments.end(), {"--coefficients", list});
    const e2e::Run run = e2e::run_command(arguments);
    ASSERT_EQ(run.status, 0) << run.errors;
    const std::string pdf = run.folder + "/h.pdf";
    // Division rounded up: five exercises take 5 pages at one a page, 3 at two and 2 at four. The
    // key starts on the page after these.
    const int students = (static_cast<int>(polynomials.size()) + per_page - 1) / per_page;
    ASSERT_GT(page_count(pdf), students);
    int exercise = 0;
    for (int page = 1; page <= students; ++page) {
      const std::string text = page_text(pdf, page);
      for (const char* shown : {"Práctico 3: derivadas", "Nombre:", "Curso:", "Fecha:"}) {
        EXPECT_NE(text.find(shown), std::string::npos) << per_page << " a page, page " << page << ": " << shown;
      }
      // The exercise count runs on from page to page, so the numbering must continue and not
      // restart; the second condition ends the last page early.
      for (int slot = 0; slot < per_page && exercise < static_cast<int>(polynomials.size()); ++slot) {
        EXPECT_NE(text.find("Ejercicio " + std::to_string(++exercise)), std::string::npos) << text;
      }
      // None of the answers: the key's decimals of the points.
      for (const char* answer : {"1.73205", "1.73", "1.58114", "1.58", "2.25", "0.912871", "0.91", "0.527778",
                                 "Respuestas", "Puntos críticos", "cruza el eje"}) {
        // A plain substring search, so 2.25 also catches −2.25, the value of x^4 - 5x^2 + 4 at its
        // minima, where x is ±√2.5 or ±1.58114.
        EXPECT_EQ(text.find(answer), std::string::npos) << per_page << " a page, page " << page << ": " << answer;
      }
    }
    const std::string key = page_text(pdf, students + 1);
    for (const char* shown : {"Respuestas", "f′(x) = 3x² − 3", "f crece en (−∞, −1) y (1, +∞)", "−√3 ≈ −1.73205"}) {
      EXPECT_NE(key.find(shown), std::string::npos) << shown << "\n" << key;
    }
  }
}

// One sheet for each version, "Versión N" atop each of its pages, and one
// key after them all that answers every version's exercises under its
// name.
TEST(HandoutSheet, EachVersionHasItsPagesAndOneKeyAnswersThemAll) {
  constexpr int kVersions = 3, kExercises = 3, kPerPage = 2;
  const e2e::Run run =
      e2e::run_command({"--handout", "h.pdf", "--generate", std::to_string(kExercises), "--versions",
                        std::to_string(kVersions), "--seed", "5", "--per-page", std::to_string(kPerPage)});
  ASSERT_EQ(run.status, 0) << run.errors;
  const std::string pdf = run.folder + "/h.pdf";
  // Three exercises at two a page need (3 + 1) / 2 = 2 pages, so the three versions fill pages 1
  // to 6 and a version never shares a page with the next.
  const int pages_a_version = (kExercises + kPerPage - 1) / kPerPage;
  const int students = kVersions * pages_a_version;
  ASSERT_GT(page_count(pdf), students);
  const auto formulas_in = [](const std::string& text) {
    std::vector<std::string> formulas;
    for (const std::string& line : lines_of(text)) {
      if (line.rfind("Y = ", 0) == 0) formulas.push_back(line);
    }
    return formulas;
  };
  std::vector<std::vector<std::string>> asked(kVersions);
  for (int page = 1; page <= students; ++page) {
    // Counted from 0: pages 1 and 2 give 0, pages 3 and 4 give 1, pages 5 and 6 give 2.
    const int version = (page - 1) / pages_a_version;
    const std::string text = page_text(pdf, page);
    for (int other = 1; other <= kVersions; ++other) {
      // Checks both ways, that the page names its own version and no other. This holds while
      // kVersions is below ten, since "Versión 1" is also found inside "Versión 10".
      EXPECT_EQ(text.find("Versión " + std::to_string(other)) != std::string::npos, other == version + 1)
          << "page " << page << ", version " << other << "\n"
          << text;
    }
    EXPECT_EQ(text.find("Respuestas"), std::string::npos) << "page " << page;
    for (const std::string& formula : formulas_in(text)) asked[version].push_back(formula);
  }
  std::string key;
  // The key's pages are joined before the search because a version's answers may run over a page
  // break.
  for (int page = students + 1; page <= page_count(pdf); ++page) key += page_text(pdf, page);
  for (int version = 0; version < kVersions; ++version) {
    ASSERT_EQ(asked[version].size(), static_cast<std::size_t>(kExercises)) << version + 1;
    const std::string heading = "Respuestas · Versión " + std::to_string(version + 1);
    const std::size_t start = key.find(heading);
    ASSERT_NE(start, std::string::npos) << heading << "\n" << key;
    const std::size_t end = key.find("Respuestas · Versión " + std::to_string(version + 2));
    // A version's answers end where the next heading starts; after the last version there is none,
    // and npos makes substr take the rest.
    const std::string answers = key.substr(start, end == std::string::npos ? end : end - start);
    // Vectors, not sets: the key must answer the same formulas in the order in which the pages ask
    // them.
    EXPECT_EQ(formulas_in(answers), asked[version]) << heading;
    const std::vector<std::string> lines = lines_of(answers);
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& line) { return line.rfind("f′(x) = ", 0) == 0; }),
              kExercises)
        << answers;
  }
  EXPECT_NE(asked[0], asked[1]);
}

TEST(HandoutSheet, NumberedAxesOfAPictureLeaveTheProgramsPixelsAsTheyAre) {
  const std::vector<std::string> drawing = {"--view", "ambas", "--coefficients", "0 0 2 -3 -12 5", "--scale", "25"};
  std::vector<std::string> plain = {"--picture", "p.png"}, numbered = {"--picture", "n.png", "--grid"};
  plain.insert(plain.end(), drawing.begin(), drawing.end());
  numbered.insert(numbered.end(), drawing.begin(), drawing.end());
  const e2e::Run one = e2e::run_command(plain), other = e2e::run_command(numbered);
  ASSERT_EQ(one.status, 0) << one.errors;
  ASSERT_EQ(other.status, 0) << other.errors;
  const e2e::RgbPicture picture = e2e::read_png(one.folder + "/p.png");
  const e2e::RgbPicture framed = e2e::read_png(other.folder + "/n.png");
  ASSERT_TRUE(picture.ok() && framed.ok());
  ASSERT_GT(framed.width, picture.width);
  ASSERT_GT(framed.height, picture.height);
  // Somewhere in the margin's frame, every pixel the program drew is there
  // as it drew it (the grid and the ticks only on its black).
  int matches = 0;
  for (int dy = 0; dy <= framed.height - picture.height; ++dy) {
    for (int dx = 0; dx <= framed.width - picture.width; ++dx) {
      bool same = true;
      for (int y = 0; y < picture.height && same; ++y) {
        for (int x = 0; x < picture.width && same; ++x) {
          // Black in the plain picture matches anything, since the grid may be drawn over it; a
          // pixel of another colour must be identical. The loops stop at the first mismatch, which
          // keeps trying all the offsets affordable.
          same = picture.at(x, y) == 0 || picture.at(x, y) == framed.at(x + dx, y + dy);
        }
      }
      matches += same;
    }
  }
  // Exactly one: none means a drawn pixel was altered, and several would mean the picture is too
  // bare to fix its position.
  EXPECT_EQ(matches, 1);
}

// Binary mode keeps the bytes as stored. A file that cannot be opened gives an empty string.
std::string bytes_of(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The same sheet is the same file whenever it is made; its date is the one
// SOURCE_DATE_EPOCH gives, or always the same without it.
TEST(HandoutSheet, TheSameSheetGivesTheSameBytes) {
  const std::vector<std::string> sheet = {
      "--handout",      "h.pdf",        "--link",         "https://escuela.example/calculo.html",
      "--title",        "Práctico 3",   "--per-page",     "2",
      "--coefficients", "0 0 1 0 -3 0", "--coefficients", "0 1 0 -5 0 4",
      "--view",         "ambas"};
  const auto made_with = [&](const std::string& epoch) {
    const e2e::Run run = e2e::run_command(sheet, {{"SOURCE_DATE_EPOCH", epoch}});
    EXPECT_EQ(run.status, 0) << run.errors;
    return bytes_of(run.folder + "/h.pdf");
  };
  const std::string first = made_with("");
  EXPECT_NE(first.find("/CreationDate (19700101000000Z)"), std::string::npos);
  // Compared inside EXPECT_TRUE, so a difference does not print two whole PDFs.
  EXPECT_TRUE(made_with("") == first);
  // 1767225600 seconds are 20454 whole days, that is 56 years of 365 days and 14 leap days, so the
  // time of day is zero.
  EXPECT_NE(made_with("1767225600").find("/CreationDate (20260101000000Z)"), std::string::npos);
}

// Status 2, one Spanish line, nothing left at the target.
TEST(HandoutSheet, EveryRefusalIsOneLineAndLeavesNothing) {
  const std::string cubic = "0 0 1 0 -3 0";
  // Values out of range or unreadable, options given to a mode that does not take them, pairs that
  // exclude each other, and sheet options with no sheet asked for. The bytes ff fe are not valid
  // UTF-8.
  const std::vector<std::vector<std::string>> cases = {
      {"--handout", "h.pdf", "--coefficients", cubic, "--per-page", "3"},
      {"--handout", "h.pdf", "--coefficients", cubic, "--per-page", "cuatro"},
      {"--handout", "h.pdf", "--coefficients", cubic, "--sheet-marks", "exactas"},
      {"--handout", "h.pdf", "--coefficients", cubic, "--sheet-marks", "ninguna", "--marks", "programa"},
      {"--handout", "h.pdf", "--coefficients", cubic, "--link", "https://a.example/x.html#ya"},
      {"--handout", "h.pdf", "--coefficients", cubic, "--link", "https://a.example/con espacio"},
      {"--handout", "h.pdf", "--coefficients", cubic, "--link", ""},
      {"--handout", "h.pdf", "--coefficients", cubic, "--title", ""},
      {"--handout", "h.pdf", "--coefficients", cubic, "--title", "dos\nlíneas"},
      {"--handout", "h.pdf", "--coefficients", cubic, "--title", "\xff\xfe"},
      {"--handout", "h.pdf", "--coefficients", cubic, "--title", std::string(121, 'x')},
      {"--handout", "h.pdf", "--coefficients", cubic, "--axes"},
      {"--handout", "h.pdf", "--coefficients", cubic, "--patterns"},
      {"--picture", "p.png", "--view", "funcion", "--coefficients", cubic, "--scale", "50", "--patterns"},
      {"--picture", "p.png", "--view", "funcion", "--coefficients", cubic, "--scale", "50", "--link", "x"},
      {"--picture", "p.png", "--view", "informacion", "--marks", "ninguna"},
      {"--points", "--coefficients", cubic, "--grid"},
      {"--picture", "p.png", "--view", "informacion", "--axes"},
      {"--title", "Hoja"},
      {"--per-page", "2"},
  };
  const std::vector<std::string> dated = {"--handout", "h.pdf", "--coefficients", cubic};
  const std::vector<std::pair<std::vector<std::string>, e2e::Environment>> runs = [&] {
    std::vector<std::pair<std::vector<std::string>, e2e::Environment>> all;
    for (const auto& arguments : cases) all.push_back({arguments, {}});
    // Not a number, a negative one, and the first second of the year 10000, which no longer fits
    // the four-digit year of a PDF date.
    for (const char* epoch : {"ayer", "-1", "253402300800"}) all.push_back({dated, {{"SOURCE_DATE_EPOCH", epoch}}});
    return all;
  }();
  for (const auto& [arguments, environment] : runs) {
    const e2e::Run run = e2e::run_command(arguments, environment);
    std::string shown;
    for (const auto& [variable, value] : environment) shown += variable + "=" + value + " ";
    for (const std::string& argument : arguments) shown += argument + " ";
    EXPECT_EQ(run.status, 2) << shown;
    // Exactly one newline rules out silence as well as a usage text printed after the message.
    EXPECT_EQ(std::count(run.errors.begin(), run.errors.end(), '\n'), 1) << shown << "-> " << run.errors;
    EXPECT_EQ(run.errors.rfind("calculo: ", 0), 0u) << shown << "-> " << run.errors;
    EXPECT_EQ(e2e::leftovers(run.folder), std::vector<std::string>{}) << shown;
  }
}

}  // namespace
