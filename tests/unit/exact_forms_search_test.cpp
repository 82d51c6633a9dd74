// The exact forms searched in a child process: the same roots as the
// module gives in-process, and for every way the child can fail (it dies,
// is killed, stops answering, answers garbage) decimals for what is left,
// one line, and no child left behind.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "app/commands/exact_module.h"
#include "app/commands/exact_search.h"

extern "C" int calculo_exact_roots(const exact::Decimal coefficients[6], exact::Roots* roots);

namespace calculo {
namespace {

std::array<ExactDecimal, 6> polynomial(const std::array<const char*, 6>& coefficients) {
  std::array<ExactDecimal, 6> exact;
  for (std::size_t at = 0; at < exact.size(); ++at) exact[at] = read_decimal(coefficients[at]).value();
  return exact;
}

// x³ − 3x, x⁴ − 5x² + 4, one the module refuses (a coefficient of 41
// digits), and x² − 2.
const std::vector<std::array<ExactDecimal, 6>> kPolynomials = {
    polynomial({"0", "0", "1", "0", "-3", "0"}),
    polynomial({"0", "1", "0", "-5", "0", "4"}),
    polynomial({"0", "0", "0", "1", "0", "-1.0000000000000000000000000000000000000001"}),
    polynomial({"0", "0", "0", "1", "0", "-2"}),
};

// What a search gave: for each polynomial, its zeros' forms, or "decimals".
struct Outcome {
  bool searched = false;
  std::vector<std::string> answers;
  std::string errors;
};

// Every field, the numbers exactly.
std::string described(const exact::Roots& roots) {
  std::string text;
  char number[64];
  for (const exact::RootList& list : roots.of) {
    text += std::to_string(list.every_x) + " " + std::to_string(list.count) + ":";
    for (int at = 0; at < list.count; ++at) {
      const exact::Root& root = list.roots[at];
      std::snprintf(number, sizeof number, " %a %d %a ", root.x, root.multiplicity, root.value);
      text += number + std::string(root.form) + " " + root.value_form + ";";
    }
    text += "\n";
  }
  return text;
}

std::string zeros_of(const exact::Roots& roots) {
  std::string zeros;
  for (int at = 0; at < roots.of[0].count; ++at) zeros += std::string(at ? " " : "") + roots.of[0].roots[at].form;
  return zeros;
}

// The descriptors open before the search: the one the child opens beside
// them to write to is the search's pipe.
std::vector<bool> open_before;

void note_open_descriptors() {
  open_before.assign(1024, false);
  for (int descriptor = 0; descriptor < 1024; ++descriptor) open_before[descriptor] = fcntl(descriptor, F_GETFD) >= 0;
}

Outcome search(exact::FindRoots (*load)(), int patience_seconds = kExactSearchPatience) {
  Outcome outcome;
  std::vector<std::size_t> order;
  testing::internal::CaptureStderr();
  note_open_descriptors();
  outcome.searched = search_exact_roots(
      kPolynomials,
      [&](std::size_t at, const exact::Roots* roots) {
        order.push_back(at);
        outcome.answers.push_back(roots ? zeros_of(*roots) : "decimals");
      },
      load, patience_seconds);
  outcome.errors = testing::internal::GetCapturedStderr();
  // Every polynomial answered once, in order, or none at all.
  if (!order.empty()) {
    EXPECT_EQ(order, (std::vector<std::size_t>{0, 1, 2, 3}));
  }
  // No child is left, running or unreaped.
  EXPECT_EQ(waitpid(-1, nullptr, WNOHANG), -1);
  EXPECT_EQ(errno, ECHILD);
  return outcome;
}

// The fourth polynomial (x² − 2) is the one a failing module fails on.
bool is_last(const exact::Decimal coefficients[6]) { return std::strcmp(coefficients[5].digits, "2") == 0; }

exact::FindRoots real() { return calculo_exact_roots; }
exact::FindRoots missing() { return nullptr; }

int dies(const exact::Decimal coefficients[6], exact::Roots* roots) {
  if (is_last(coefficients)) std::abort();
  return calculo_exact_roots(coefficients, roots);
}
exact::FindRoots dying() { return dies; }

int killed(const exact::Decimal coefficients[6], exact::Roots* roots) {
  if (is_last(coefficients)) raise(SIGKILL);
  return calculo_exact_roots(coefficients, roots);
}
exact::FindRoots killing() { return killed; }

int ends(const exact::Decimal coefficients[6], exact::Roots* roots) {
  if (is_last(coefficients)) _exit(0);
  return calculo_exact_roots(coefficients, roots);
}
exact::FindRoots ending() { return ends; }

int stops(const exact::Decimal coefficients[6], exact::Roots* roots) {
  while (is_last(coefficients)) pause();
  return calculo_exact_roots(coefficients, roots);
}
exact::FindRoots stopping() { return stops; }

// Roots the key could not read: more than a list holds, or a form with no
// end.
int miscounts(const exact::Decimal coefficients[6], exact::Roots* roots) {
  const int found = calculo_exact_roots(coefficients, roots);
  if (is_last(coefficients)) roots->of[1].count = 77;
  return found;
}
exact::FindRoots miscounting() { return miscounts; }

int unends(const exact::Decimal coefficients[6], exact::Roots* roots) {
  const int found = calculo_exact_roots(coefficients, roots);
  if (is_last(coefficients)) std::memset(roots->of[0].roots[0].form, '7', sizeof roots->of[0].roots[0].form);
  return found;
}
exact::FindRoots unending() { return unends; }

// Bytes that are no answer, written into the search's pipe.
int garbles(const exact::Decimal coefficients[6], exact::Roots* roots) {
  if (is_last(coefficients)) {
    for (int descriptor = 0; descriptor < 1024; ++descriptor) {
      struct stat file;
      if (open_before[descriptor] || fstat(descriptor, &file) != 0 || !S_ISFIFO(file.st_mode)) continue;
      const std::string junk(5000, '\x5a');
      [[maybe_unused]] const ssize_t wrote = write(descriptor, junk.data(), junk.size());
    }
    _exit(0);
  }
  return calculo_exact_roots(coefficients, roots);
}
exact::FindRoots garbling() { return garbles; }

TEST(ExactFormsSearch, TheChildFindsWhatTheModuleFindsInProcess) {
  const Outcome outcome = search(real);
  EXPECT_TRUE(outcome.searched);
  EXPECT_EQ(outcome.answers, (std::vector<std::string>{"−√3 0 √3", "−2 −1 1 2", "decimals", "−√2 √2"}));
  EXPECT_EQ(outcome.errors, "");
  // The same as in this process, byte for byte.
  for (std::size_t at = 0; at < kPolynomials.size(); ++at) {
    exact::Roots here{}, apart{};
    const bool found_here = find_exact_roots(calculo_exact_roots, kPolynomials[at], &here);
    bool found_apart = false;
    search_exact_roots(
        std::span(kPolynomials).subspan(at, 1),
        [&](std::size_t, const exact::Roots* roots) {
          found_apart = roots != nullptr;
          if (roots) apart = *roots;
        },
        real);
    EXPECT_EQ(found_here, found_apart) << at;
    if (found_here) {
      EXPECT_EQ(described(here), described(apart)) << at;
    }
  }
}

TEST(ExactFormsSearch, AFailingChildLeavesDecimalsAfterOneLine) {
  const struct {
    const char* name;
    exact::FindRoots (*load)();
    int patience_seconds;
    std::string why;
  } kCases[] = {
      {"dies", dying, kExactSearchPatience, "terminó por la señal 6"},
      {"killed", killing, kExactSearchPatience, "terminó por la señal 9"},
      {"ends early", ending, kExactSearchPatience, "terminó con el estado 0"},
      {"stops answering", stopping, 1, "no respondió en 1 s"},
      {"miscounts", miscounting, kExactSearchPatience, "dio datos dañados"},
      {"a form with no end", unending, kExactSearchPatience, "dio datos dañados"},
      {"garbage", garbling, kExactSearchPatience, "dio datos dañados"},
  };
  for (const auto& c : kCases) {
    const Outcome outcome = search(c.load, c.patience_seconds);
    EXPECT_TRUE(outcome.searched) << c.name;
    EXPECT_EQ(outcome.answers, (std::vector<std::string>{"−√3 0 √3", "−2 −1 1 2", "decimals", "decimals"})) << c.name;
    EXPECT_EQ(outcome.errors, "calculo: no se hallaron las formas exactas de la clave (la búsqueda " + c.why +
                                  "): la clave da solo decimales\n")
        << c.name;
  }
}

TEST(ExactFormsSearch, AModuleThatCannotBeLoadedIsNoSearch) {
  const Outcome outcome = search(missing);
  EXPECT_FALSE(outcome.searched);
  EXPECT_TRUE(outcome.answers.empty());
}

}  // namespace
}  // namespace calculo
