/*
 * Builds the answer key of one exercise and lays it out as plain text. answer_key writes the three
 * formulas from the exact decimal coefficients, but finds the points from the float ones; group_of
 * then pairs those points with the exact roots where both lists agree. The groups come before the
 * sentences, because the intervals of growth and concavity are cut at the points the groups
 * collect. When the roots are not solved, the key ends after the formulas with a failure text,
 * which answer_key_text checks before it prints any table.
 */
#include "app/commands/answer_key.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string_view>

#include "app/commands/decimal_text.h"
#include "app/commands/point_rows.h"
#include "app/commands/polynomial_points.h"
#include "platform/pc/utf8.h"

namespace calculo {

namespace {

constexpr const char* kMinus = "−";

// Replaces every occurrence of from in text by to.
std::string replaced(std::string text, std::string_view from, std::string_view to) {
  // The search resumes after the inserted text, so a replacement that contains from is not
  // replaced again. from must not be empty, since an empty one matches everywhere.
  for (std::size_t at = 0; (at = text.find(from, at)) != std::string::npos; at += to.size()) {
    text.replace(at, from.size(), to);
  }
  return text;
}

// A number as the program writes it ("-1.73205"), as the key prints it.
std::string styled(std::string text, const NumberStyle& style) {
  text = replaced(std::move(text), "-", kMinus);
  return style.decimal_comma ? replaced(std::move(text), ".", ",") : text;
}

std::string decimal(long double value, const NumberStyle& style) { return styled(readable_number(value), style); }

// The primes of the program's ASCII texts ("raíz doble de f'") as print.
std::string printed_primes(std::string text) { return replaced(replaced(std::move(text), "f''", "f″"), "f'", "f′"); }

// name(x) = ... with the terms that are not 0 from the highest power:
// "f′(x) = 3x² − 3". powers[k] is the coefficient of x^k.
std::string polynomial_text(const char* name, const std::vector<ExactDecimal>& powers, const NumberStyle& style) {
  // Indexed by the power, so powers may hold at most six coefficients.
  static const char* const kPowers[6] = {"", "x", "x²", "x³", "x⁴", "x⁵"};
  std::string text = std::string(name) + "(x) =";
  bool first = true;
  for (std::size_t power = powers.size(); power-- > 0;) {
    ExactDecimal coefficient = powers[power];
    if (coefficient.is_zero()) continue;
    const bool negative = coefficient.negative;
    // The sign is cleared on the copy because it is written apart: tight against the first term
    // ("= −x³"), with a space on both sides between terms ("x³ − 3x").
    coefficient.negative = false;
    text += first ? (negative ? std::string(" ") + kMinus : std::string(" ")) : (negative ? " − " : " + ");
    const std::string magnitude = decimal_text(coefficient, kMinus, style.decimal_comma);
    // A factor of 1 is left out before a power of x, but the constant term 1 must still be
    // printed.
    if (magnitude != "1" || power == 0) {
      text += magnitude;
      // 1.5e+30·x³ rather than 1.5e+30x³
      if (power > 0 && magnitude.find('e') != std::string::npos) text += "·";
    }
    text += kPowers[power];
    first = false;
  }
  // With all coefficients 0 the loop writes nothing, and the text becomes "f(x) = 0".
  return first ? text + " 0" : text;
}

// Which of the module's roots stand for the rows of one group: all of them
// or none, when the lists agree root by root (the same count, the same
// multiplicities, each close to its row as the floats' rounding allows).
std::vector<const exact::Root*> matched(const std::vector<const PointRow*>& rows, const exact::RootList* list) {
  // An empty result tells group_of to print decimals only.
  if (!list || list->every_x || list->count != static_cast<int>(rows.size())) return {};
  std::vector<const exact::Root*> roots;
  for (std::size_t at = 0; at < rows.size(); ++at) {
    const exact::Root& root = list->roots[at];
    const PointRow& row = *rows[at];
    // A root of multiplicity m moves as the m-th root of the coefficients'
    // rounding, 2^-24 relative.
    const long double reach = 16 * std::pow(0x1p-24L, 1.0L / row.multiplicity) * std::max(1.0L, std::fabs(row.x));
    // For |x| up to 1, a simple root may be off by 16·2^-24, about 0.00000095, and a double one by
    // 16·2^-12, about 0.0039. One mismatch gives up the whole group, as the pairing goes by
    // position and the other pairs would be in doubt too.
    if (root.multiplicity != row.multiplicity || std::fabs(root.x - row.x) > reach) return {};
    // The pointers lead into *list, which must outlive their use.
    roots.push_back(&root);
  }
  return roots;
}

KeyNumber number_of(const char* form, long double value, const NumberStyle& style) {
  KeyNumber number{form ? form : "", decimal(value, style)};
  // The value beside an exact 0 may be a tiny rounding remainder, which would otherwise show as "0
  // ≈ …".
  if (number.exact == "0") number.decimal = "0";
  return number;
}

// key goes into the AnswerKey; changes serves only to build the interval sentences.
struct Group {
  KeyGroup key;
  // The points where the sign changes (extrema, inflections), with how a
  // reader is given them.
  std::vector<std::string> changes;
};

Group group_of(RowGroup which, const char* title, const std::vector<PointRow>& rows, const exact::RootList* list,
               const NumberStyle& style) {
  Group group;
  group.key.title = title;
  std::vector<const PointRow*> members;
  for (const PointRow& row : rows) {
    if (row.group == which && !row.every_x) members.push_back(&row);
  }
  // Matched against the filtered members, so that both lists share the same index below.
  const std::vector<const exact::Root*> roots = matched(members, list);
  for (const PointRow& row : rows) {
    if (row.group == which && row.every_x) {
      group.key.remarks.push_back(row.group == RowGroup::critical
                                      ? "f(x) = " + decimal(row.value, style) +
                                            " en todo x: es constante, no hay máximos ni mínimos estrictos"
                                      : printed_primes(row.description));
    }
  }
  for (std::size_t at = 0; at < members.size(); ++at) {
    const PointRow& row = *members[at];
    const exact::Root* root = roots.empty() ? nullptr : roots[at];
    KeyPoint point{number_of(root ? root->form : nullptr, root ? root->x : row.x, style),
                   number_of(root ? root->value_form : nullptr, root ? root->value : row.value, style),
                   printed_primes(row.description)};
    // f is 0 here by definition, whereas f computed at a rounded root may not be.
    if (row.group == RowGroup::zeros) point.y = KeyNumber{"0", "0"};
    // The exact form is preferred, so an interval can read "(−√3, 0)".
    const std::string where = point.x.exact.empty() ? point.x.decimal : point.x.exact;
    // Only points where the sign really changes may enter. intervals_with_sign alternates signs
    // from one entry to the next, so one entry too many would invert every interval to its left.
    if (row.kind == PointKind::maximum || row.kind == PointKind::minimum || row.kind == PointKind::inflection) {
      group.changes.push_back(where);
    }
    // A zero of f″ that keeps its sign is told as a remark and stays out of the table of
    // inflections.
    if (row.kind == PointKind::no_inflection) {
      group.key.remarks.push_back("f″(x) = 0 en x = " + where + ", sin cambiar de signo: no es inflexión");
    } else {
      group.key.points.push_back(point);
    }
  }
  if (group.key.points.empty() && group.key.remarks.empty()) group.key.remarks.push_back("ninguno");
  return group;
}

// The intervals between the points where the sign changes, each with the
// sign there, the last one's sign being sign_at_end.
std::vector<std::string> intervals_with_sign(const std::vector<std::string>& changes, int sign_at_end, int wanted,
                                             const NumberStyle& style) {
  // With decimal commas, a comma between the two ends could not be told from those inside the
  // numbers.
  const std::string separator = style.decimal_comma ? "; " : ", ";
  std::vector<std::string> intervals;
  const std::size_t count = changes.size() + 1;
  for (std::size_t at = 0; at < count; ++at) {
    // Counts the changes between this interval and +∞; an odd number flips the sign. With changes
    // −1 and 1 and sign_at_end 1, the signs are +, −, +, so wanted 1 gives (−∞, −1) and (1, +∞).
    const int sign = (count - 1 - at) % 2 ? -sign_at_end : sign_at_end;
    if (sign != wanted) continue;
    const std::string left = at == 0 ? std::string("(−∞") : "(" + changes[at - 1];
    const std::string right = at + 1 == count ? std::string("+∞)") : changes[at] + ")";
    intervals.push_back(left + separator + right);
  }
  return intervals;
}

// "crece en A", "crece en A y B", "crece en A, B y C"; or what says none.
std::string sentence(const char* verb, const std::vector<std::string>& intervals, const char* none) {
  if (intervals.empty()) return none;
  std::string text = std::string(verb) + " en ";
  for (std::size_t at = 0; at < intervals.size(); ++at) {
    if (at > 0) text += at + 1 == intervals.size() ? " y " : ", ";
    text += intervals[at];
  }
  return text;
}

// The sign of the highest term of the derivative of that order, which is
// the sign at +∞; 0 where that derivative is 0.
int sign_at_infinity(const std::array<float, 6>& coefficients, int order) {
  // coefficients[at] belongs to x^(5 − at), and a derivative of this order drops the powers below
  // order: order 2 looks at x⁵ to x² only. Differentiating multiplies by positive factors, so the
  // coefficient's own sign is the answer.
  for (int at = 0; at < 6 - order; ++at) {
    if (coefficients[at] != 0) return coefficients[at] < 0 ? -1 : 1;
  }
  return 0;
}

}  // namespace

std::array<ExactDecimal, 6> exact_coefficients(const Exercise& exercise) {
  std::array<ExactDecimal, 6> exact;
  for (int at = 0; at < 6; ++at) {
    const float value = exercise.coefficients[at];
    const std::optional<ExactDecimal> written = read_decimal(exercise.texts[at]);
    // The float decides whether a term exists: a text too small for a float counts as 0 here, as
    // it does for the points.
    if (value == 0) {
      exact[at] = ExactDecimal{};
    } else if (written && !written->is_zero() && written->negative == (value < 0)) {
      // The text is taken only if it agrees with the float in sign and in not being 0. A written
      // 0.1 then stays exactly 1/10 rather than the nearest float.
      exact[at] = *written;
    } else {
      exact[at] = shortest_decimal(value);
    }
  }
  return exact;
}

std::string KeyNumber::shown() const {
  if (exact.empty() || exact == decimal) return exact.empty() ? decimal : exact;
  // A fraction whose decimal is exact: 5/2 = 2.5.
  const std::string plain = replaced(exact, kMinus, "-");
  const std::size_t slash = plain.find('/');
  // Roots are left out because strtold cannot read "√".
  if (slash != std::string::npos && plain.find("√") == std::string::npos) {
    const long double ratio =
        std::strtold(plain.substr(0, slash).c_str(), nullptr) / std::strtold(plain.substr(slash + 1).c_str(), nullptr);
    const long double written = std::strtold(replaced(replaced(decimal, kMinus, "-"), ",", ".").c_str(), nullptr);
    // 5/2 equals its decimal 2.5 and gets "="; 1/3 differs from 0.333333 and gets "≈".
    if (ratio == written) return exact + " = " + decimal;
  }
  return exact + " ≈ " + decimal;
}

std::string answer_key_text(const AnswerKey& key) {
  // Columns are counted in characters, not bytes: "−√3" takes 3 columns but 7 bytes.
  const auto width = [](const std::string& text) {
    return static_cast<std::size_t>(platform::utf8_character_count(text));
  };
  const auto padded = [&](const std::string& text, std::size_t to) {
    // to must be at least the text's width, or the unsigned difference wraps around. The callers
    // pass the maximum over the group.
    return text + std::string(to - width(text), ' ');
  };
  std::string text = key.function + "\n" + key.first_derivative + "\n" + key.second_derivative + "\n";
  if (!key.failure.empty()) return text + "\n" + key.failure + "\n";
  for (const KeyGroup* group : {&key.zeros, &key.critical, &key.inflections}) {
    text += "\n" + group->title + "\n";
    std::size_t x_width = 0, y_width = 0;
    for (const KeyPoint& point : group->points) {
      x_width = std::max(x_width, width(point.x.shown()));
      y_width = std::max(y_width, width(point.y.shown()));
    }
    for (const KeyPoint& point : group->points) {
      text += "  x = " + padded(point.x.shown(), x_width) + "   f(x) = " + padded(point.y.shown(), y_width) + "   " +
              point.kind + "\n";
    }
    for (const std::string& remark : group->remarks) text += "  " + remark + "\n";
  }
  return text + "\n" + key.rising + "\n" + key.falling + "\n" + key.concave_up + "\n" + key.concave_down + "\n";
}

AnswerKey answer_key(const Exercise& exercise, const NumberStyle& style, const exact::Roots* roots) {
  AnswerKey key;
  const std::array<ExactDecimal, 6> exact = exact_coefficients(exercise);
  std::vector<ExactDecimal> f, first, second;
  // The exercise lists the highest power first; from here on the index is the power.
  for (int power = 0; power <= 5; ++power) f.push_back(exact[5 - power]);
  // The term of x^power lands at index power − 1. For x³ − 3x, f is {0, −3, 0, 1, 0, 0}, first is
  // {−3, 0, 3, 0, 0} and second is {0, 6, 0, 0}.
  for (int power = 1; power <= 5; ++power) first.push_back(times(f[power], power));
  for (int power = 1; power <= 4; ++power) second.push_back(times(first[power], power));
  key.function = polynomial_text("f", f, style);
  key.first_derivative = polynomial_text("f′", first, style);
  key.second_derivative = polynomial_text("f″", second, style);

  const PolynomialPoints points = polynomial_points(exercise.coefficients);
  if (!points.solved) {
    key.failure = "El cálculo de las raíces no convergió.";
    return key;
  }
  const std::vector<PointRow> rows = point_rows(exercise.coefficients, points);
  // Index 0 holds the roots of f, 1 those of f′ and 2 those of f″; null roots leave every group
  // with decimals.
  const auto list = [&](int which) { return roots ? &roots->of[which] : nullptr; };
  const Group zeros = group_of(RowGroup::zeros, "Cortes con el eje X (f(x) = 0)", rows, list(0), style);
  const Group critical = group_of(RowGroup::critical, "Puntos críticos (f′(x) = 0)", rows, list(1), style);
  const Group inflections =
      group_of(RowGroup::second_zeros, "Puntos de inflexión (f″(x) cambia de signo)", rows, list(2), style);
  key.zeros = zeros.key;
  key.critical = critical.key;
  key.inflections = inflections.key;

  const int slope_sign = sign_at_infinity(exercise.coefficients, 1);
  // No power of x is left in f, so there are no intervals to list.
  if (slope_sign == 0) {
    key.rising = "no crece: es constante";
    key.falling = "no decrece: es constante";
  } else {
    // Both sentences cut the line at the same points and differ only in the sign wanted, so no
    // interval is in both.
    key.rising =
        sentence("crece", intervals_with_sign(critical.changes, slope_sign, 1, style), "no crece en ningún intervalo");
    key.falling = sentence("decrece", intervals_with_sign(critical.changes, slope_sign, -1, style),
                           "no decrece en ningún intervalo");
  }
  const int bend_sign = sign_at_infinity(exercise.coefficients, 2);
  // f″ is 0 everywhere, which also covers a constant f.
  if (bend_sign == 0) {
    key.concave_up = "no es cóncava hacia arriba en ningún intervalo: su gráfica es una recta";
    key.concave_down = "no es cóncava hacia abajo en ningún intervalo: su gráfica es una recta";
  } else {
    key.concave_up = sentence("es cóncava hacia arriba", intervals_with_sign(inflections.changes, bend_sign, 1, style),
                              "no es cóncava hacia arriba en ningún intervalo");
    key.concave_down =
        sentence("es cóncava hacia abajo", intervals_with_sign(inflections.changes, bend_sign, -1, style),
                 "no es cóncava hacia abajo en ningún intervalo");
  }
  return key;
}

}  // namespace calculo
