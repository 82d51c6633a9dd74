// The key of a worksheet: for each exercise, the texts that answer what
// its page asks (the derivatives, the table of points with their exact
// forms, the intervals of growth and concavity), for the layout to set.
// Texts are UTF-8, with the print minus "−".
#pragma once

#include <array>
#include <string>
#include <vector>

#include "app/commands/command_line.h"
#include "app/commands/decimal_text.h"
#include "app/exact/exact_roots.h"

namespace calculo {

// How the key writes its numbers.
struct NumberStyle {
  bool decimal_comma = false;  // "−1,73205"; intervals then read "(−∞; −1)"
};

// A number of the key: its exact form where the polynomial factors so
// ("−√3", "5/2", "1 + √2/2", "0"), and six significant digits beside it.
struct KeyNumber {
  std::string exact;    // empty where only the decimal is known
  std::string decimal;  // "−1.73205", "2", "0"
  // What a reader is shown: "−√3 ≈ −1.73205", "5/2 = 2.5", "2", or the
  // decimal alone.
  std::string shown() const;
};

struct KeyPoint {
  KeyNumber x;
  KeyNumber y;       // f(x)
  std::string kind;  // "cruza el eje", "máximo", "inflexión: la concavidad cambia" …
};

// One group of the table: its title, its points in increasing x, and what
// is said beside them ("ninguno", "f(x) = 0 en todo x", a zero of f''
// where it keeps its sign).
struct KeyGroup {
  std::string title;
  std::vector<KeyPoint> points;
  std::vector<std::string> remarks;
};

struct AnswerKey {
  std::string function;           // "f(x) = x³ − 3x"
  std::string first_derivative;   // "f′(x) = 3x² − 3"
  std::string second_derivative;  // "f″(x) = 6x"
  KeyGroup zeros;                 // "Cortes con el eje X (f(x) = 0)"
  KeyGroup critical;              // "Puntos críticos (f′(x) = 0)"
  KeyGroup inflections;           // "Puntos de inflexión (f″(x) cambia de signo)"
  // Whole sentences in interval notation: "crece en (−∞, −1) y (1, +∞)",
  // "decrece en (−1, 1)", "es cóncava hacia arriba en (0, +∞)", "es
  // cóncava hacia abajo en (−∞, 0)"; or what is true instead ("no decrece
  // en ningún intervalo", "es constante: no crece ni decrece").
  std::string rising, falling, concave_up, concave_down;
  // Not empty when the roots could not be found: then only the formulas
  // above are filled in.
  std::string failure;
};

// The coefficients a to f as the teacher wrote them (Exercise::texts),
// exactly; a float with no text, or one that rounds to 0, is what the
// program draws. What the exact forms are found for.
std::array<ExactDecimal, 6> exact_coefficients(const Exercise& exercise);

// The key of one exercise, with the exact forms of the roots that the
// module calculo-exact.so found for its exact_coefficients; null: decimals
// only.
AnswerKey answer_key(const Exercise& exercise, const NumberStyle& style, const exact::Roots* roots);
// The key as lines of text for a fixed-width font: the derivatives, each
// group of points in columns, then the four sentences.
std::string answer_key_text(const AnswerKey& key);

}  // namespace calculo
