// The worksheet's key with the exact forms of the module calculo-exact.so,
// whose code (FLINT) this test links in and calls directly.
#include <gtest/gtest.h>

#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "app/commands/answer_key.h"
#include "app/commands/command_line.h"
#include "app/commands/exact_module.h"

// The declaration is written out here and has C linkage, so its name carries no parameter types.
// If it drifts from the definition, the program can still link and then misbehave, so change both
// together. The helpers below pass it on as a plain function pointer.
extern "C" int calculo_exact_roots(const exact::Decimal coefficients[6], exact::Roots* roots);

namespace calculo {
namespace {

// The exercise keeps the six numbers twice: as the words typed and as the floats parsed from the
// same string. They run from the highest power down, so "0 0 1 0 -3 0" is x³ − 3x. A string that
// does not parse marks the test as failed, but the helper still returns.
Exercise exercise_of(const std::string& coefficients) {
  Exercise exercise;
  std::string error;
  std::istringstream words(coefficients);
  for (int at = 0; at < 6; ++at) words >> exercise.texts[at];
  EXPECT_TRUE(parse_coefficients(coefficients, &exercise.coefficients, &error)) << error;
  return exercise;
}

// One key goes through the whole chain: text to exercise, exercise to exact coefficients, those to
// roots, and roots to the key. When the search reports failure, the roots are withheld and a null
// pointer goes in their place, so a half-filled structure is never read.
AnswerKey key_of(const std::string& coefficients, NumberStyle style = {}) {
  const Exercise exercise = exercise_of(coefficients);
  exact::Roots roots{};
  const bool found = find_exact_roots(calculo_exact_roots, exact_coefficients(exercise), &roots);
  return answer_key(exercise, style, found ? &roots : nullptr);
}

// Each point as "x | f(x) | kind", x and f(x) as shown.
std::vector<std::string> shown(const KeyGroup& group) {
  std::vector<std::string> lines;
  // The kind is not part of the line; tests that care about it read it from the point itself.
  for (const KeyPoint& point : group.points) lines.push_back(point.x.shown() + " | " + point.y.shown());
  // Remarks come after the points, so a group with no points is compared by its remark alone, as
  // with "ninguno".
  for (const std::string& remark : group.remarks) lines.push_back(remark);
  return lines;
}

using Lines = std::vector<std::string>;

// x³ − 3x = x(x² − 3) gives the zeros 0 and ±√3, and 3x² − 3 gives critical points at ±1 with
// f(−1) = −1 + 3 = 2. An integer stands alone, while an irrational form is followed by ≈ and six
// significant digits.
TEST(ExactFormsKey, CubicWithSquareRootZeros) {
  const AnswerKey key = key_of("0 0 1 0 -3 0");
  EXPECT_EQ(key.function, "f(x) = x³ − 3x");
  EXPECT_EQ(key.first_derivative, "f′(x) = 3x² − 3");
  EXPECT_EQ(key.second_derivative, "f″(x) = 6x");
  EXPECT_EQ(shown(key.zeros), (Lines{"−√3 ≈ −1.73205 | 0", "0 | 0", "√3 ≈ 1.73205 | 0"}));
  EXPECT_EQ(shown(key.critical), (Lines{"−1 | 2", "1 | −2"}));
  EXPECT_EQ(shown(key.inflections), (Lines{"0 | 0"}));
  EXPECT_EQ(key.critical.points[0].kind, "máximo");
  EXPECT_EQ(key.rising, "crece en (−∞, −1) y (1, +∞)");
  EXPECT_EQ(key.falling, "decrece en (−1, 1)");
  EXPECT_EQ(key.concave_up, "es cóncava hacia arriba en (0, +∞)");
  EXPECT_EQ(key.concave_down, "es cóncava hacia abajo en (−∞, 0)");
  EXPECT_TRUE(key.failure.empty());
}

TEST(ExactFormsKey, AsTextInColumns) {
  // Columns are padded by characters, not bytes. "−√3 ≈ −1.73205" is 14 characters but 22 bytes in
  // UTF-8, so padding by byte length would push the other rows out of line. The widest cell is
  // followed by three spaces.
  EXPECT_EQ(answer_key_text(key_of("0 0 1 0 -3 0")),
            "f(x) = x³ − 3x\n"
            "f′(x) = 3x² − 3\n"
            "f″(x) = 6x\n"
            "\n"
            "Cortes con el eje X (f(x) = 0)\n"
            "  x = −√3 ≈ −1.73205   f(x) = 0   cruza el eje\n"
            "  x = 0                f(x) = 0   cruza el eje\n"
            "  x = √3 ≈ 1.73205     f(x) = 0   cruza el eje\n"
            "\n"
            "Puntos críticos (f′(x) = 0)\n"
            "  x = −1   f(x) = 2    máximo\n"
            "  x = 1    f(x) = −2   mínimo\n"
            "\n"
            "Puntos de inflexión (f″(x) cambia de signo)\n"
            "  x = 0   f(x) = 0   inflexión: la concavidad cambia\n"
            "\n"
            "crece en (−∞, −1) y (1, +∞)\n"
            "decrece en (−1, 1)\n"
            "es cóncava hacia arriba en (0, +∞)\n"
            "es cóncava hacia abajo en (−∞, 0)\n");
}

// With x² = 5/2, f = 25/4 − 25/2 + 4 = −9/4; with x² = 5/6, f = 25/36 − 150/36 + 144/36 = 19/36. A
// fraction whose decimal ends is joined to it by =, one that repeats by ≈.
TEST(ExactFormsKey, QuarticWithRootsOfFractions) {
  const AnswerKey key = key_of("0 1 0 -5 0 4");
  EXPECT_EQ(key.first_derivative, "f′(x) = 4x³ − 10x");
  EXPECT_EQ(shown(key.zeros), (Lines{"−2 | 0", "−1 | 0", "1 | 0", "2 | 0"}));
  EXPECT_EQ(shown(key.critical),
            (Lines{"−√(5/2) ≈ −1.58114 | −9/4 = −2.25", "0 | 4", "√(5/2) ≈ 1.58114 | −9/4 = −2.25"}));
  EXPECT_EQ(shown(key.inflections),
            (Lines{"−√(5/6) ≈ −0.912871 | 19/36 ≈ 0.527778", "√(5/6) ≈ 0.912871 | 19/36 ≈ 0.527778"}));
  // Intervals carry the exact form alone, without the decimal that follows it in the point lists.
  EXPECT_EQ(key.rising, "crece en (−√(5/2), 0) y (√(5/2), +∞)");
  EXPECT_EQ(key.falling, "decrece en (−∞, −√(5/2)) y (0, √(5/2))");
  EXPECT_EQ(key.concave_up, "es cóncava hacia arriba en (−∞, −√(5/6)) y (√(5/6), +∞)");
  EXPECT_EQ(key.concave_down, "es cóncava hacia abajo en (−√(5/6), √(5/6))");
}

// The last case takes two steps: 16x² = 18 gives x² = 9/8, so x = 3/(2√2), which is written with
// the root on top as 3√2/4.
TEST(ExactFormsKey, FormsAsAClassWritesThem) {
  // 2x² − 4x + 1: 1 ± √2/2, the surd part rationalised when it is 1/√k.
  EXPECT_EQ(shown(key_of("0 0 0 2 -4 1").zeros), (Lines{"1 − √2/2 ≈ 0.292893 | 0", "1 + √2/2 ≈ 1.70711 | 0"}));
  // 4x² − 8x + 1: 1 ± √3/2.
  EXPECT_EQ(shown(key_of("0 0 0 4 -8 1").zeros), (Lines{"1 − √3/2 ≈ 0.133975 | 0", "1 + √3/2 ≈ 1.86603 | 0"}));
  // x² − 8: ±2√2.
  EXPECT_EQ(shown(key_of("0 0 0 1 0 -8").zeros), (Lines{"−2√2 ≈ −2.82843 | 0", "2√2 ≈ 2.82843 | 0"}));
  // 16x² − 18: ±3√2/4.
  EXPECT_EQ(shown(key_of("0 0 0 16 0 -18").zeros), (Lines{"−3√2/4 ≈ −1.06066 | 0", "3√2/4 ≈ 1.06066 | 0"}));
}

// No binary float equals 0.1, so 5/2 can only come out if the typed text is taken as 1/10: 0.25 /
// 0.1 = 5/2.
TEST(ExactFormsKey, DecimalTextIsReadAsTheRationalWritten) {
  // 0.1x² − 0.25x: zeros 0 and 5/2, the minimum at 5/4 with f = −5/32.
  const AnswerKey key = key_of("0 0 0 0.1 -0.25 0");
  // The formulas keep decimal coefficients as typed or as multiplied out (2 · 0.1 = 0.2); only the
  // points turn into fractions.
  EXPECT_EQ(key.function, "f(x) = 0.1x² − 0.25x");
  EXPECT_EQ(key.first_derivative, "f′(x) = 0.2x − 0.25");
  EXPECT_EQ(key.second_derivative, "f″(x) = 0.2");
  EXPECT_EQ(shown(key.zeros), (Lines{"0 | 0", "5/2 = 2.5 | 0"}));
  EXPECT_EQ(shown(key.critical), (Lines{"5/4 = 1.25 | −5/32 = −0.15625"}));
  // f″ is the constant 0.2 and has no zero, so the group holds a remark, yet the concavity still
  // covers the whole line.
  EXPECT_EQ(shown(key.inflections), (Lines{"ninguno"}));
  EXPECT_EQ(key.concave_up, "es cóncava hacia arriba en (−∞, +∞)");
  EXPECT_EQ(key.concave_down, "no es cóncava hacia abajo en ningún intervalo");
}

// The derivative is 0.3(x − 1)², which touches zero at 1 without changing sign. The point is
// listed as critical but is no extremum.
TEST(ExactFormsKey, ExactZeroIsZero) {
  // 0.1(x − 1)³: the floats put f(1) at −1.85e-16; it is 0.
  const AnswerKey key = key_of("0 0 0.1 -0.3 0.3 -0.1");
  EXPECT_EQ(shown(key.critical), (Lines{"1 | 0"}));
  EXPECT_EQ(shown(key.inflections), (Lines{"1 | 0"}));
  EXPECT_EQ(key.critical.points[0].kind, "sin extremo: f′ no cambia de signo (raíz doble de f′)");
  // The growth is one interval, not two split at 1, because f′ keeps its sign across the double
  // root.
  EXPECT_EQ(key.rising, "crece en (−∞, +∞)");
  EXPECT_EQ(key.falling, "no decrece en ningún intervalo");
  // (x − 0.1)³ typed out: −2.33762e-10 from the floats.
  EXPECT_EQ(shown(key_of("0 0 1 -0.3 0.03 -0.001").critical), (Lines{"1/10 = 0.1 | 0"}));
}

TEST(ExactFormsKey, DecimalsWhereThePolynomialDoesNotFactor) {
  // x³ − 2 has the root ∛2, x³ − 3x + 1 three roots of an irreducible cubic.
  EXPECT_EQ(shown(key_of("0 0 1 0 0 -2").zeros), (Lines{"1.25992 | 0"}));
  // The zeros have only decimals here, but f(x) is still shown as a plain 0, not as the small
  // residue of evaluating at a rounded x.
  EXPECT_EQ(shown(key_of("0 0 1 0 -3 1").zeros), (Lines{"−1.87939 | 0", "0.347296 | 0", "1.53209 | 0"}));
  // Its critical points are still exact.
  EXPECT_EQ(shown(key_of("0 0 1 0 -3 1").critical), (Lines{"−1 | 3", "1 | −1"}));
}

// Polynomials whose derivatives are irreducible cubics and quartics, their
// roots isolated exactly: a search that never split its intervals right
// kept x(x + 1)(x² − 4) and x⁵ − x³ + 0.5x² − x − 1 at it for ever.
TEST(ExactFormsKey, IsolatedRootsComeOutOfEveryPolynomial) {
  // x(x + 1)(x² − 4) multiplies out to x⁴ + x³ − 4x² − 4x, hence these coefficients.
  EXPECT_EQ(shown(key_of("0 1 1 -4 -4 0").critical),
            (Lines{"−1.60725 | −1.38275", "−0.469093 | 0.941377", "1.32635 | −6.9141"}));
  // f′ = 5x⁴ − 3x² + x − 1 = (x + 1)(5x³ − 5x² + 2x − 1), so one list mixes an exact point at −1
  // with a decimal one from the cubic.
  EXPECT_EQ(shown(key_of("1 0 -1 0.5 -1 -1").critical), (Lines{"−1 | 1/2 = 0.5", "0.810879 | −1.66472"}));
  // A table of small coefficients, every key complete.
  const char* const kWords[] = {"0", "1", "-1", "0.5", "-2", "3", "0.1", "-0.25"};
  // The seed is fixed, so each run tries the same 300 polynomials and a failure can be repeated
  // from the coefficients it prints.
  std::uint64_t state = 12345;
  for (int polynomial = 0; polynomial < 300; ++polynomial) {
    std::string coefficients;
    for (int at = 0; at < 6; ++at) {
      // The unsigned product wraps modulo 2⁶⁴, which is well defined and is what the generator
      // relies on.
      state = state * 6364136223846793005ULL + 1442695040888963407ULL;
      // The index comes from the high bits, since the low bits of such a generator repeat after
      // short cycles. The 8 must match the number of words in the table.
      coefficients += std::string(kWords[(state >> 33) % 8]) + " ";
    }
    const AnswerKey key = key_of(coefficients);
    EXPECT_TRUE(key.failure.empty()) << coefficients;
    // A function that rises nowhere still gets a sentence saying so, so an empty text would mean
    // an unfinished key.
    EXPECT_FALSE(key.rising.empty()) << coefficients;
  }
}

// With a decimal comma, interval ends are separated by semicolons; otherwise (−1,5, 2) would be
// hard to read. The style governs only the output: the last check types its coefficients with
// commas, and the helper parses them without being told the style.
TEST(ExactFormsKey, DecimalCommaAndSemicolons) {
  NumberStyle comma;
  comma.decimal_comma = true;
  const AnswerKey key = key_of("0 0 1 0 -3 0", comma);
  EXPECT_EQ(shown(key.zeros), (Lines{"−√3 ≈ −1,73205 | 0", "0 | 0", "√3 ≈ 1,73205 | 0"}));
  EXPECT_EQ(key.rising, "crece en (−∞; −1) y (1; +∞)");
  EXPECT_EQ(key_of("0 0 0 0,1 -0,25 0", comma).function, "f(x) = 0,1x² − 0,25x");
}

// When a condition holds for every x there are no separate points to list, so a remark takes their
// place. The straight line −2x + 1 does have a zero, at 1/2, but its concavity sentence names the
// line as the reason for having none.
TEST(ExactFormsKey, WhatHoldsForEveryX) {
  const AnswerKey zero = key_of("0 0 0 0 0 0");
  EXPECT_EQ(zero.function, "f(x) = 0");
  EXPECT_EQ(zero.first_derivative, "f′(x) = 0");
  EXPECT_EQ(shown(zero.zeros), (Lines{"f(x) = 0 en todo x"}));
  EXPECT_EQ(zero.rising, "no crece: es constante");
  const AnswerKey constant = key_of("0 0 0 0 0 -2.5");
  EXPECT_EQ(shown(constant.critical),
            (Lines{"f(x) = −2.5 en todo x: es constante, no hay máximos ni mínimos estrictos"}));
  const AnswerKey line = key_of("0 0 0 0 -2 1");
  EXPECT_EQ(shown(line.zeros), (Lines{"1/2 = 0.5 | 0"}));
  EXPECT_EQ(line.rising, "no crece en ningún intervalo");
  EXPECT_EQ(line.falling, "decrece en (−∞, +∞)");
  EXPECT_EQ(line.concave_up, "no es cóncava hacia arriba en ningún intervalo: su gráfica es una recta");
}

// This calls the key directly with null roots, the same value the helper passes after a failed
// search. The zeros lose their forms, while whole numbers and the intervals read as they do with
// the module.
TEST(ExactFormsKey, WithoutTheModuleDecimalsOnly) {
  const AnswerKey key = answer_key(exercise_of("0 0 1 0 -3 0"), {}, nullptr);
  EXPECT_EQ(shown(key.zeros), (Lines{"−1.73205 | 0", "0 | 0", "1.73205 | 0"}));
  EXPECT_EQ(key.rising, "crece en (−∞, −1) y (1, +∞)");
}

}  // namespace
}  // namespace calculo
