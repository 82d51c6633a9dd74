// Every graph view, pixel for pixel, as it stands at its closing wait: a
// table of polynomials, scales and abort keys that reach each stage's edge
// cases, each picture held by a hash of its colour indices. A change to how
// a view draws, however small, shows here; a deliberate one must say so by
// replacing the hashes it changes.
#include <gtest/gtest.h>

#include <cstdint>
#include <iomanip>
#include <sstream>
#include <string>

#include "tests/e2e/calculo_runner.h"
#include "tests/e2e/menu_screen.h"

namespace {

// FNV-1a over the colour index of every pixel, row by row.
std::uint64_t picture_hash(const e2e::PixelScreen& screen) {
  std::uint64_t hash = 14695981039346656037ull;
  for (int y = 0; y < 480; ++y) {
    for (int x = 0; x < 640; ++x) {
      hash ^= static_cast<std::uint64_t>(screen.at(x, y));
      hash *= 1099511628211ull;
    }
  }
  return hash;
}

std::string hex(std::uint64_t value) {
  std::ostringstream text;
  text << "0x" << std::hex << std::setw(16) << std::setfill('0') << value;
  return text.str();
}

struct Picture {
  const char* name;
  const char* coefficients;  // a to f, or nullptr for the information graphics
  const char* view_and_scale;
  const char* abort;  // typed during the sweeps, or ""
  std::uint64_t hash;
};

std::string script(const Picture& p) {
  std::string keys = e2e::kPastTitle;
  if (p.coefficients == nullptr) return keys + "6\nG{snap view}x7\n";
  keys += "1\n";
  for (const char* c = p.coefficients; *c; ++c) keys += *c == ' ' ? '\n' : *c;
  return keys + "\n2\n" + p.view_and_scale + p.abort + "{snap view}x7\n";
}

// clang-format off
const Picture kPictures[] = {
    // x^3 - 3x: crossings at +-1.73 and exactly at 0, which both halves
    // find; critical points at +-1.
    {"cubic_function_50",       "0 0 1 0 -3 0", "3\n50\n",  "", 0xd9c540868b0a0ccb},
    {"cubic_derivative_50",     "0 0 1 0 -3 0", "4\n50\n",  "", 0x083e8ab9e1370644},
    {"cubic_combined_50",       "0 0 1 0 -3 0", "5\n50\n",  "", 0x9f9512e721ff2e0c},
    // Scales past every sweep's bound, and ones whose integer quotients
    // start the sweeps and lines off the Y axis.
    {"cubic_function_200",      "0 0 1 0 -3 0", "3\n200\n", "", 0xe7e8be640f485b9b},
    {"cubic_derivative_200",    "0 0 1 0 -3 0", "4\n200\n", "", 0xdb5b210a5d9b0978},
    {"cubic_combined_200",      "0 0 1 0 -3 0", "5\n200\n", "", 0x0bc3dcf78ef41e25},
    {"parabola_function_64",    "0 0 0 1 0 -4", "3\n64\n",  "", 0xe285e7b904ffe099},
    {"parabola_function_100",   "0 0 0 1 0 -4", "3\n100\n", "", 0x2e80322220a939c0},
    {"parabola_function_40",    "0 0 0 1 0 -4", "3\n40\n",  "", 0x3b7e1192ce4d28b8},
    {"parabola_combined_100",   "0 0 0 1 0 -4", "5\n100\n", "", 0x582002a092d2767a},
    // Every step of every sweep marks something.
    {"zero_function_1",         "0 0 0 0 0 0",  "3\n1\n",   "", 0x8d73976c13ae4721},
    {"zero_derivative_7",       "0 0 0 0 0 0",  "4\n7\n",   "", 0x1491d4c7a0cc2aac},
    {"zero_combined_1",         "0 0 0 0 0 0",  "5\n1\n",   "", 0xe2faabc5ac0daee2},
    // A constant beyond 500 draws no curve.
    {"constant_600_function_10",   "0 0 0 0 0 600", "3\n10\n", "", 0x0e9e7ec27f023b40},
    {"constant_600_derivative_10", "0 0 0 0 0 600", "4\n10\n", "", 0x290061ce3dd689b8},
    {"constant_600_combined_10",   "0 0 0 0 0 600", "5\n10\n", "", 0xf598353438f3038f},
    // Halves that leave +-500 and come back within range undrawn.
    {"quartic_function_10",     "0 -1 0 60 0 0",   "3\n10\n", "", 0x3f6f18c92a0f8e78},
    {"quartic_derivative_10",   "-0.2 0 20 0 0 0", "4\n10\n", "", 0x15e749df34cc58eb},
    {"quintic_function_3",      "1 0 0 0 0 0",     "3\n3\n",  "", 0x2558e59a81556729},
    {"quintic_combined_3",      "1 0 0 0 0 0",     "5\n3\n",  "", 0xf85235ccb1e3f2ba},
    // Coefficients at the smallest float: tangents that rise by less than
    // a pixel's rounding, and flat lines at every step.
    {"tiny_function_1",   "1e-45 1e-45 1e-45 1e-45 1e-45 1e-45", "3\n1\n", "", 0x8d73976c13ae4721},
    {"tiny_derivative_1", "1e-45 1e-45 1e-45 1e-45 1e-45 1e-45", "4\n1\n", "", 0xbde2691dd872d91d},
    {"tiny_combined_1",   "1e-45 1e-45 1e-45 1e-45 1e-45 1e-45", "5\n1\n", "", 0x0fcb77ba54ef6ba0},
    // Tangents that tilt by a fraction of a pixel, onto row 249 right of
    // each crossing.
    {"slight_slope_function_1", "0 0 0 0 1e-16 0", "3\n1\n", "", 0xb7551990fb430816},
    // No symmetry to hide a half drawn the wrong way.
    {"mixed_function_30",       "0.5 -1 -2 3 1 -0.7", "3\n30\n", "", 0xea76c7b99d07d3e6},
    {"mixed_derivative_30",     "0.5 -1 -2 3 1 -0.7", "4\n30\n", "", 0x964f437cb2a48c00},
    {"mixed_combined_30",       "0.5 -1 -2 3 1 -0.7", "5\n30\n", "", 0xdb224dc10036c562},
    // A key that cuts short the tangent at x = 1.73 after two segments, the
    // first red line of each flat-line stage, and each marker stage after
    // its first few markers.
    {"cubic_function_50_key_in_tangent",    "0 0 1 0 -3 0", "3\n50\n", "{poll 3054}k",  0xedb9bc18089e902e},
    {"cubic_function_50_key_in_flat_line",  "0 0 1 0 -3 0", "3\n50\n", "{poll 13905}k", 0x48afa851a62894ed},
    {"zero_derivative_7_key_in_flat_line",  "0 0 0 0 0 0",  "4\n7\n",  "{poll 50}k",    0xf7931cf51fd38950},
    {"zero_function_1_key_in_left_tangent", "0 0 0 0 0 0",  "3\n1\n",  "{poll 500}k",   0x26f1a3ba03216935},
    {"cubic_combined_50_key_in_extrema",    "0 0 1 0 -3 0", "5\n50\n", "{poll 3314}k",  0x1e8569f0eaee3af3},
    {"cubic_combined_50_key_in_concavity",  "0 0 1 0 -3 0", "5\n50\n", "{poll 15150}k", 0x82ac8209121181f3},
    // Tangents that are nearly flat but not quite: each lies on two rows,
    // or a few, with keys at the first test of the first tangent, one at a
    // row change in the middle of the stage, and the stage's last test.
    {"shallow_function_1",                 "0 0 0 0 1e-5 0",   "3\n1\n",  "", 0xb7551990fb430816},
    {"shallow_function_1_key_first",       "0 0 0 0 1e-5 0",   "3\n1\n",  "{poll 2}k", 0x2cd81800a58e313e},
    {"shallow_function_1_key_at_row_change", "0 0 0 0 1e-5 0", "3\n1\n",  "{poll 1602577}k", 0xa95af47c10e03ea7},
    {"shallow_function_1_key_last",        "0 0 0 0 1e-5 0",   "3\n1\n",  "{poll 6410000}k", 0x5abd0786b339de7b},
    {"shallow_derivative_1",               "0 0 0 0 1e-5 0",   "4\n1\n",  "", 0xf8581e385e4c1d15},
    {"shallow_combined_1",                 "0 0 0 0 1e-5 0",   "5\n1\n",  "", 0xa230c687ab2d2f27},
    {"near_zero_function_1",               "-1.05e-35 -3.16e-29 -6.91e-14 3.13e-20 -7.13e-23 0", "3\n1\n", "", 0x76e9a1de507f4d2c},
    {"near_zero_function_1_key_first",     "-1.05e-35 -3.16e-29 -6.91e-14 3.13e-20 -7.13e-23 0", "3\n1\n", "{poll 2}k", 0x4fb594934f648f5c},
    {"near_zero_function_1_key_middle",    "-1.05e-35 -3.16e-29 -6.91e-14 3.13e-20 -7.13e-23 0", "3\n1\n", "{poll 3205000}k", 0x11f3f1219e185a69},
    {"near_zero_function_1_key_last",      "-1.05e-35 -3.16e-29 -6.91e-14 3.13e-20 -7.13e-23 0", "3\n1\n", "{poll 6410000}k", 0xc210a8bf892fcc45},
    {"few_rows_function_1",                "0 0 0 0 0.003 0",  "3\n1\n",  "", 0x9378443d6c4077fe},
    {"few_rows_function_1_key_middle",     "0 0 0 0 0.003 0",  "3\n1\n",  "{poll 147720}k", 0xb6196a9ad6d97253},
    {"falling_few_rows_function_2",        "0 0 0 0 -0.003 0.01", "3\n2\n", "", 0xff98bc3abeaf42f4},
    {"shallow_function_10",                "0 0 0 0 0.001 0",  "3\n10\n", "", 0xa3eb215815c6c39b},
    {"shallow_function_10_key_middle",     "0 0 0 0 0.001 0",  "3\n10\n", "{poll 325000}k", 0xce3c3b6ec6b663ab},
    // Tangents at mid scales that change row a few times over their units,
    // each unit many pixels wide: a scaled Chebyshev quintic close to 0, whose
    // every crossing step draws a tangent, and straight lines; keys at the
    // first, middle and last test of the first tangent, and at a row change.
    {"chebyshev_function_13", "1.55680254e-06 0 -0.000259083259 0 0.00862333365 0", "3\n13\n", "", 0x4f643959701a01c3},
    {"chebyshev_function_13_key_first", "1.55680254e-06 0 -0.000259083259 0 0.00862333365 0", "3\n13\n", "{poll 2}k", 0x664e13cd6fe7c152},
    {"chebyshev_function_13_key_middle", "1.55680254e-06 0 -0.000259083259 0 0.00862333365 0", "3\n13\n", "{poll 26}k", 0x9b0ed4f5308cf5a9},
    {"chebyshev_function_13_key_last", "1.55680254e-06 0 -0.000259083259 0 0.00862333365 0", "3\n13\n", "{poll 51}k", 0xe349861996f2fb4a},
    {"chebyshev_function_13_key_at_row_change", "1.55680254e-06 0 -0.000259083259 0 0.00862333365 0", "3\n13\n", "{poll 10}k", 0xc82287f4a1561f02},
    {"chebyshev_derivative_13", "1.55680254e-06 0 -0.000259083259 0 0.00862333365 0", "4\n13\n", "", 0x3738f659f1b8c376},
    {"chebyshev_combined_13", "1.55680254e-06 0 -0.000259083259 0 0.00862333365 0", "5\n13\n", "", 0x59f7396a6c106417},
    {"rising_function_11", "0 0 0 0 0.006 0", "3\n11\n", "", 0xd2819d5c0f14af2d},
    {"rising_function_11_key_middle", "0 0 0 0 0.006 0", "3\n11\n", "{poll 31}k", 0xe9e1b5d8bfd067bf},
    {"falling_function_24", "0 0 0 0 -0.004 0.001", "3\n24\n", "", 0xb8a23b5864108dff},
    {"falling_function_24_key_first", "0 0 0 0 -0.004 0.001", "3\n24\n", "{poll 2}k", 0xef92b9cd02879653},
    {"falling_function_24_key_last", "0 0 0 0 -0.004 0.001", "3\n24\n", "{poll 29}k", 0xb5db0e7241f28b6f},
    {"tilted_cubic_function_40", "0 0 0.0000003 0 -0.002 0", "3\n40\n", "", 0xe7f47560ae72107b},
    {"tilted_cubic_function_40_key_middle", "0 0 0.0000003 0 -0.002 0", "3\n40\n", "{poll 9}k", 0x1367335757b6c111},
    {"information_graphics",    nullptr, "", "", 0x47cb31e5bf3f5e64},
};
// clang-format on

void PrintTo(const Picture& p, std::ostream* out) { *out << p.name; }

class PictureHash : public ::testing::TestWithParam<Picture> {};

TEST_P(PictureHash, IsUnchanged) {
  const Picture& p = GetParam();
  const e2e::Run run = e2e::run_calculo(script(p));
  EXPECT_EQ(run.status, 0) << run.errors;
  const e2e::PixelScreen screen = e2e::read_pixels(run, "view");
  ASSERT_TRUE(screen.ok());
  EXPECT_EQ(hex(picture_hash(screen)), hex(p.hash));
}

INSTANTIATE_TEST_SUITE_P(GraphViews, PictureHash, ::testing::ValuesIn(kPictures),
                         [](const ::testing::TestParamInfo<Picture>& info) { return std::string(info.param.name); });

}  // namespace
