// Class sets checked with exact arithmetic (FLINT, through the module's
// code linked in): every polynomial different, its roots or critical
// points as promised, every exact point inside its picture; the same seed
// the same lines.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>

#include "app/commands/auto_scale.h"
#include "app/commands/class_set.h"
#include "app/commands/decimal_text.h"
#include "app/commands/exact_module.h"

// C linkage, so that the name matches the module's definition; the function itself is handed to
// find_exact_roots below.
extern "C" int calculo_exact_roots(const exact::Decimal coefficients[6], exact::Roots* roots);

namespace calculo {
namespace {

// Works from the exercise's texts, not its floats, so the roots are those of the decimals as
// written. A text that cannot be read fails the test and counts as zero, and the work goes on:
// gtest's fatal checks cannot be used in a function that returns a value.
exact::Roots exact_roots_of(const Exercise& exercise) {
  std::array<ExactDecimal, 6> coefficients;
  for (int at = 0; at < 6; ++at) {
    const std::optional<ExactDecimal> written = read_decimal(exercise.texts[at]);
    EXPECT_TRUE(written) << exercise.texts[at];
    coefficients[at] = written.value_or(ExactDecimal{});
    // The text is the float, exactly.
    EXPECT_EQ(std::strtold(exercise.texts[at].c_str(), nullptr), static_cast<long double>(exercise.coefficients[at]));
  }
  // Zeroed first, so that the counts are 0 if the search fails before filling them.
  exact::Roots roots{};
  EXPECT_TRUE(find_exact_roots(calculo_exact_roots, coefficients, &roots));
  return roots;
}

// Coefficients run from x^5 down to the constant: with 0, 0, 1, 0, -3, 0 the first that is not
// zero is at 2, so the degree is 3. All zeros give -1.
int degree_of(const Exercise& exercise) {
  for (int at = 0; at < 6; ++at) {
    if (exercise.coefficients[at] != 0) return 5 - at;
  }
  return -1;
}

// The exact points as the picture's test takes them.
PolynomialPoints exact_points(const exact::Roots& roots) {
  PolynomialPoints points;
  // The order must match that of roots.of: 0 for f, 1 for f', 2 for f''.
  std::vector<Point>* groups[3] = {&points.zeros, &points.critical, &points.second_zeros};
  for (int which = 0; which < 3; ++which) {
    for (int at = 0; at < roots.of[which].count; ++at) {
      const exact::Root& root = roots.of[which].roots[at];
      // The kind is crossing for all three groups, maxima and minima included, so it tells nothing
      // about a point made here.
      groups[which]->push_back(Point{root.x, root.value, root.multiplicity, PointKind::crossing});
    }
  }
  return points;
}

// The tolerance is absolute and meant for small values, such as the roots in a picture.
bool is_whole(double value) { return std::fabs(value - std::round(value)) < 1e-12; }

// A fatal check leaves only this helper, so a caller's loop goes on to its next request. The sizes
// are checked before anything is indexed by them.
void check_class_set(const ClassSetRequest& request) {
  std::vector<std::vector<Exercise>> versions;
  std::string error;
  ASSERT_TRUE(generate_class_set(request, &versions, &error)) << error;
  ASSERT_EQ(versions.size(), static_cast<std::size_t>(request.versions));
  // Shared by all the versions, so a polynomial repeated in another version is found as well as
  // one repeated in its own.
  std::set<std::array<float, 6>> different;
  for (const std::vector<Exercise>& version : versions) {
    ASSERT_EQ(version.size(), static_cast<std::size_t>(request.count));
    for (std::size_t at = 0; at < version.size(); ++at) {
      const Exercise& exercise = version[at];
      SCOPED_TRACE(exercise.texts[0] + " " + exercise.texts[1] + " " + exercise.texts[2] + " " + exercise.texts[3] +
                   " " + exercise.texts[4] + " " + exercise.texts[5]);
      different.insert(exercise.coefficients);
      // The same kind in every version.
      EXPECT_EQ(degree_of(exercise), degree_of(versions[0][at]));
      EXPECT_EQ(exercise.scale, versions[0][at].scale);
      EXPECT_EQ(exercise.view, request.view);
      // Degree 0 asks for none in particular; the exercise must then still be at least a cubic.
      if (request.degree != 0) {
        EXPECT_EQ(degree_of(exercise), request.degree);
      }
      EXPECT_GE(degree_of(exercise), 3);
      const exact::Roots roots = exact_roots_of(exercise);
      if (request.nice == Nice::roots) {
        // As many simple roots as the degree, each whole or a half.
        ASSERT_EQ(roots.of[0].count, degree_of(exercise));
        for (int root = 0; root < roots.of[0].count; ++root) {
          EXPECT_EQ(roots.of[0].roots[root].multiplicity, 1);
          // Doubled, so that halves pass: -1.5 gives -3, while 0.25 gives 0.5 and fails.
          EXPECT_TRUE(is_whole(2 * roots.of[0].roots[root].x)) << roots.of[0].roots[root].form;
        }
      } else {
        // f' has simple whole roots only: each a maximum or a minimum.
        ASSERT_EQ(roots.of[1].count, degree_of(exercise) - 1);
        for (int root = 0; root < roots.of[1].count; ++root) {
          EXPECT_EQ(roots.of[1].roots[root].multiplicity, 1);
          EXPECT_TRUE(is_whole(roots.of[1].roots[root].x)) << roots.of[1].roots[root].form;
        }
      }
      // Tested at the scale the exercise carries, whether the request gave it or left it open with
      // 0.
      EXPECT_TRUE(points_inside(exercise.view, exercise.coefficients, exact_points(roots), exercise.scale));
      if (request.scale != 0) {
        EXPECT_EQ(exercise.scale, request.scale);
      }
    }
  }
  // Four versions of 30 must leave 120 in the set; one repeat makes it 119.
  EXPECT_EQ(different.size(), static_cast<std::size_t>(request.count * request.versions));
}

// 30 with nice roots at the default scale, and 30 in four versions with
// whole critical points.
TEST(ClassSet, ThirtyOfEachKind) {
  for (const Nice nice : {Nice::roots, Nice::critical}) {
    ClassSetRequest request;
    request.count = 30;
    request.versions = nice == Nice::roots ? 1 : 4;
    request.seed = nice == Nice::roots ? 7 : 2024;
    request.nice_given = true;
    request.nice = nice;
    check_class_set(request);
  }
}

// Twelve requests of 20 quartics each. The trace names the view, kind and scale, which a failure
// inside check_class_set would not show.
TEST(ClassSet, EachViewAndScale) {
  for (PictureView view : {PictureView::derivative, PictureView::both}) {
    for (Nice nice : {Nice::roots, Nice::critical}) {
      for (int scale : {0, 25, 60}) {
        ClassSetRequest request;
        request.count = 10;
        request.versions = 2;
        request.seed = 3;
        request.degree = 4;
        request.nice_given = true;
        request.nice = nice;
        request.view = view;
        request.scale = scale;
        SCOPED_TRACE("view " + std::to_string(static_cast<int>(view)) + " nice " +
                     std::to_string(static_cast<int>(nice)) + " scale " + std::to_string(scale));
        check_class_set(request);
      }
    }
  }
}

TEST(ClassSet, TheSameSeedTheSameLines) {
  ClassSetRequest request;
  request.count = 12;
  request.versions = 3;
  request.seed = 99;
  std::vector<std::vector<Exercise>> first, again, other;
  std::string error;
  ASSERT_TRUE(generate_class_set(request, &first, &error));
  ASSERT_TRUE(generate_class_set(request, &again, &error));
  // Only the seed changes, so the rest of the request cannot explain a difference.
  request.seed = 100;
  ASSERT_TRUE(generate_class_set(request, &other, &error));
  const std::string lines = exercises_file_lines(first, "calculo --generate 12 --seed 99 --versions 3", false);
  EXPECT_EQ(lines, exercises_file_lines(again, "calculo --generate 12 --seed 99 --versions 3", false));
  // The heading keeps seed 99 even for the set made with 100: with the same command text in each
  // call, the lines can differ only through the exercises.
  EXPECT_NE(lines, exercises_file_lines(other, "calculo --generate 12 --seed 99 --versions 3", false));
  // The inner find ends the first line and the outer one the second, so just the two heading lines
  // are compared, without the last line break.
  EXPECT_EQ(lines.substr(0, lines.find('\n', lines.find('\n') + 1)),
            "# calculo --generate 12 --seed 99 --versions 3\n# Versión 1");
}

TEST(ClassSet, TheTeachersOwnExercisesInOtherOrders) {
  std::vector<Exercise> own(6);
  // The constant term serves as a label, 0 to 5, by which an exercise is known wherever it lands.
  for (int at = 0; at < 6; ++at) own[at].coefficients[5] = static_cast<float>(at);
  const auto constants = [](const std::vector<Exercise>& version) {
    std::vector<float> values;
    for (const Exercise& exercise : version) values.push_back(exercise.coefficients[5]);
    return values;
  };
  const std::vector<std::vector<Exercise>> versions = versions_in_other_orders(own, 4, 5);
  ASSERT_EQ(versions.size(), 4u);
  // The first version keeps the teacher's order.
  EXPECT_EQ(constants(versions[0]), (std::vector<float>{0, 1, 2, 3, 4, 5}));
  std::set<std::vector<float>> orders;
  for (const std::vector<Exercise>& version : versions) {
    std::vector<float> sorted = constants(version);
    orders.insert(sorted);
    std::sort(sorted.begin(), sorted.end());
    // Equal once sorted: no exercise is lost or repeated, only moved.
    EXPECT_EQ(sorted, constants(versions[0]));
  }
  // Asks for two different orders at least, not four, so versions that happen to agree do not fail
  // the test.
  EXPECT_GT(orders.size(), 1u);
  // The same seed, 5, must give the same fourth order again.
  EXPECT_EQ(constants(versions_in_other_orders(own, 4, 5)[3]), constants(versions[3]));
}

// A refusal returns false with a message that names the count, degree and scale asked for, so
// changing the request here means changing the expected text too.
TEST(ClassSet, RefusedWhereTheyCannotFit) {
  ClassSetRequest request;
  request.count = 5;
  request.degree = 5;
  request.nice_given = true;
  request.scale = 2000;
  std::vector<std::vector<Exercise>> versions;
  std::string error;
  EXPECT_FALSE(generate_class_set(request, &versions, &error));
  EXPECT_EQ(error,
            "no hay 5 ejercicios distintos de grado 5 con todos sus puntos dentro del dibujo a escala 2000: pruebe una "
            "escala menor o menos ejercicios");
}

}  // namespace
}  // namespace calculo
