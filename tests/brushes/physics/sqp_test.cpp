#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "brushes/physics/Sqp.h"

namespace {

// A problem given as a function: f and the constraints at x.
class Problem : public CSqp {
 public:
  using Body = std::function<void(double& f, double* c, const double* x)>;
  Problem(unsigned long n, unsigned long nEq, unsigned long nIneq, unsigned long iterations, Body body)
      : body_(std::move(body)) {
    Initialize(n, nEq, nIneq, iterations, 0.0001);
  }
  void ObjectiveFunction(double& f, double* c, const double* x) override {
    ++evaluations;
    body_(f, c, x);
  }
  int evaluations = 0;

 private:
  Body body_;
};

TEST(Sqp, OptimaMatchClosedForms) {
  struct Case {
    const char* name;
    unsigned long n, nEq, nIneq;
    Problem::Body body;
    std::vector<double> start, optimum;
  };
  const Case cases[] = {
      // min x + y on the circle x^2 + y^2 = 2: (-1, -1).
      {"circle equality",
       2,
       1,
       0,
       [](double& f, double* c, const double* x) {
         f = x[0] + x[1];
         c[0] = x[0] * x[0] + x[1] * x[1] - 2;
       },
       {-0.5, -1.5},
       {-1, -1}},
      // The nearest point of the unit box to (3, -2) is its corner (1, 0).
      {"box",
       2,
       0,
       4,
       [](double& f, double* c, const double* x) {
         f = (x[0] - 3) * (x[0] - 3) + (x[1] + 2) * (x[1] + 2);
         c[0] = -x[0];
         c[1] = x[0] - 1;
         c[2] = -x[1];
         c[3] = x[1] - 1;
       },
       {0.5, 0.5},
       {1, 0}},
      // Three constraints on two variables; only the third (index 2, past the Jacobian's columns)
      // is violated at the start. The optimum (1, 1) lies on it.
      {"more constraints than variables",
       2,
       0,
       3,
       [](double& f, double* c, const double* x) {
         f = (x[0] - 2) * (x[0] - 2) + (x[1] - 2) * (x[1] - 2);
         c[0] = -x[0];
         c[1] = -x[1];
         c[2] = x[0] + x[1] - 2;
       },
       {0.5, 3},
       {1, 1}},
      {"unconstrained, inequalities never valid",
       2,
       0,
       2,
       [](double& f, double* c, const double* x) {
         f = (x[0] - 1) * (x[0] - 1) + 2 * (x[1] - 2) * (x[1] - 2);
         c[0] = x[0] - 10;
         c[1] = x[1] - 10;
       },
       {0, 0},
       {1, 2}},
  };
  for (const Case& c : cases) {
    Problem p(c.n, c.nEq, c.nIneq, 1000, c.body);
    std::vector<double> x = c.start;
    EXPECT_TRUE(p.Sqp(x.data())) << c.name;
    for (size_t i = 0; i < x.size(); ++i) EXPECT_NEAR(x[i], c.optimum[i], 1e-4) << c.name << " x" << i;
  }
}

TEST(Sqp, ASatisfiedStartStillTakesOneStep) {
  Problem p(1, 0, 0, 1000, [](double& f, double*, const double* x) { f = (x[0] - 1) * (x[0] - 1); });
  double x = 1;
  EXPECT_TRUE(p.Sqp(&x));
  EXPECT_EQ(p.SolveCount(), 1u);
  EXPECT_NEAR(x, 1, 1e-6);
  // Nothing carries over: a second run from the same point does the same.
  x = 1;
  EXPECT_TRUE(p.Sqp(&x));
  EXPECT_EQ(p.SolveCount(), 1u);
}

// |x| at 0: the forward difference sees slope 1, every step along -1 raises the merit, so the line
// search ends where it began (s = 0) and the run never converges.
Problem Kink(unsigned long iterations) {
  return Problem(1, 0, 0, iterations, [](double& f, double*, const double* x) { f = std::fabs(x[0]); });
}

TEST(Sqp, AStepOfZeroLeavesTheHessianAndThePointFinite) {
  Problem p = Kink(20);
  double x = 0;
  EXPECT_FALSE(p.Sqp(&x));
  EXPECT_EQ(x, 0.0);
  EXPECT_EQ(p.SolveCount(), 20u);  // the spine's limit: at most 20 KKT solves

  matrix H(1, 1), at(1, 1), lambda(0, 0);
  H.SetAsIdentity();
  at(0, 0) = 0;
  CSqp::IndexList valid;
  p.UpdateHessian(H, at, at, lambda, valid);
  EXPECT_EQ(H(0, 0), 1.0);
}

TEST(Sqp, TheLoopRunsAtLeastOnce) {
  Problem p = Kink(0);
  double x = 0;
  EXPECT_FALSE(p.Sqp(&x));
  EXPECT_EQ(p.SolveCount(), 1u);
}

TEST(Sqp, ASingularSystemReturnsTheStartPoint) {
  // Two copies of one violated constraint on one variable: the KKT matrix has two equal rows.
  Problem p(1, 0, 2, 1000, [](double& f, double* c, const double* x) {
    f = x[0] * x[0];
    c[0] = c[1] = 1 - x[0];
  });
  double x = 0.25;
  EXPECT_FALSE(p.Sqp(&x));
  EXPECT_EQ(x, 0.25);
  EXPECT_EQ(p.SolveCount(), 1u);
}

TEST(Sqp, ActiveSetCursorRule) {
  struct Case {
    const char* name;
    unsigned long nEq, nIneq;
    std::vector<double> c, lambda;
    CSqp::IndexList previous, expected;
  };
  const Case cases[] = {
      {"equalities always", 2, 1, {0, 0, -1}, {}, {}, {0, 1}},
      {"violated inequality", 0, 2, {-1, 0.5}, {}, {}, {1}},
      {"c = 0 is not violated", 0, 1, {0}, {}, {}, {}},
      {"kept with a multiplier", 0, 2, {-1, -1}, {1, 1}, {0, 1}, {0, 1}},
      {"dropped with a zero multiplier", 0, 1, {-1}, {0}, {0}, {}},
      // Entry 0 was passed as violated, so the cursor never reaches entry 2.
      {"passed entry holds the cursor", 0, 3, {1, -1, -1}, {1, 1}, {0, 2}, {0}},
      // Entry 0's zero multiplier holds the cursor: entry 1 is not reached either.
      {"zero multiplier holds the cursor", 0, 2, {-1, -1}, {0, 3}, {0, 1}, {}},
      {"an equality passes the cursor too", 1, 1, {0, -1}, {2, 2}, {0, 1}, {0}},
  };
  for (const Case& k : cases) {
    Problem p(1, k.nEq, k.nIneq, 1, [](double&, double*, const double*) {});
    const matrix c(1, uint32_t(k.c.size()), k.c.data());
    const matrix lambda(uint32_t(k.lambda.size()), k.lambda.empty() ? 0 : 1, k.lambda.data());
    CSqp::IndexList valid = k.previous;
    p.GetValidConstraints(c, lambda, valid);
    EXPECT_EQ(valid, k.expected) << k.name;
  }
}

TEST(Sqp, MeritCountsEqualitiesAndViolatedInequalities) {
  struct Case {
    const char* name;
    unsigned long nEq, nIneq;
    double c0, c1, merit;
  };
  // f = 1, mu = (2, 3).
  const Case cases[] = {
      {"inequality at exactly 0 adds nothing", 0, 2, 0, -1, 1},
      {"violated inequality", 0, 2, 0.5, -1, 2},
      {"equality on either side", 1, 1, -0.5, 2, 1 + 1 + 6},
  };
  for (const Case& k : cases) {
    const double c0 = k.c0, c1 = k.c1;
    Problem p(1, k.nEq, k.nIneq, 1, [c0, c1](double& f, double* c, const double*) {
      f = 1;
      c[0] = c0;
      c[1] = c1;
    });
    const double mu_values[2] = {2, 3}, at[1] = {0};
    EXPECT_DOUBLE_EQ(p.Penalty(matrix(1, 1, at), matrix(2, 1, mu_values)), k.merit) << k.name;
  }
}

}  // namespace
