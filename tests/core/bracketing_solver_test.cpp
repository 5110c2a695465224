// The bracketing root finder: it finds the root between the two ends to the
// tolerance asked, never leaves the bracket, and says when there is none.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "search/common/bracketing_solver.h"

using namespace quenfar;

namespace {

constexpr double kJd = 2453371.5;  // times near a real Julian day, where doubles are coarse

struct Case {
  std::string name;
  std::function<double(double)> f;
  double a, b;
  double root;  // expected
};

TEST(BrentRoot, FindsTheRootInsideItsBracketToTheTolerance) {
  const std::vector<Case> cases = {
      {"line", [](double x) { return x - (kJd + 0.3); }, kJd, kJd + 1, kJd + 0.3},
      {"ends given in falling order", [](double x) { return x - (kJd + 0.3); }, kJd + 1, kJd, kJd + 0.3},
      // A secant from the two ends would jump far outside: the flat start and steep end.
      {"steep near one end", [](double x) { return std::exp(40.0 * (x - kJd)) - 2.0; }, kJd, kJd + 1,
       kJd + std::log(2.0) / 40.0},
      {"root at a turn's shoulder", [](double x) { return std::pow(x - (kJd + 0.9), 3.0); }, kJd, kJd + 1, kJd + 0.9},
      {"sine between its turns", [](double x) { return std::sin(6.0 * (x - kJd)) - 0.5; }, kJd, kJd + 0.26,
       kJd + std::asin(0.5) / 6.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    int calls = 0;
    auto counted = [&](double x) {
      ++calls;
      EXPECT_GE(x, std::fmin(c.a, c.b));
      EXPECT_LE(x, std::fmax(c.a, c.b));
      return c.f(x);
    };
    const double x = BrentRoot(counted, c.a, c.b, c.f(c.a), c.f(c.b), 1e-8);
    EXPECT_NEAR(x, c.root, 1e-8);
    EXPECT_LE(calls, 100);
  }
}

TEST(BrentRoot, AnEndOnZeroIsTheRoot) {
  auto f = [](double x) { return x - kJd; };
  EXPECT_EQ(BrentRoot(f, kJd, kJd + 1, 0.0, 1.0, 1e-8), kJd);
  EXPECT_EQ(BrentRoot(f, kJd - 1, kJd, -1.0, 0.0, 1e-8), kJd);
}

TEST(BrentRoot, NoBracketNoRoot) {
  auto f = [](double x) { return (x - kJd) * (x - kJd) + 1.0; };
  EXPECT_TRUE(std::isnan(BrentRoot(f, kJd - 1, kJd + 1, 2.0, 2.0, 1e-8)));
  EXPECT_TRUE(std::isnan(BrentRoot(f, kJd - 1, kJd + 1, NAN, -1.0, 1e-8)));
  // A value that stops being a number inside the bracket ends the search.
  auto broken = [](double x) { return x < kJd + 0.5 ? -1.0 : NAN; };
  EXPECT_TRUE(std::isnan(BrentRoot(broken, kJd, kJd + 1, -1.0, 1.0, 1e-8)));
}

TEST(BrentRoot, AJumpGivesItsMoment) {
  // From + to - without passing 0: the moment of the jump, for the caller to judge.
  auto step = [](double x) { return x < kJd + 0.25 ? 1.0 : -1.0; };
  EXPECT_NEAR(BrentRoot(step, kJd, kJd + 1, 1.0, -1.0, 1e-8), kJd + 0.25, 2e-8);
}

}  // namespace
