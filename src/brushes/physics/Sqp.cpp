/*
 * Minimises a subclass's ObjectiveFunction by sequential quadratic programming, with equalities
 * held at 0 and inequalities at or below 0. Each pass of Sqp takes gradients by finite
 * differences, picks the constraints to treat as active, and solves one linear system for a step
 * and its multipliers. A line search on a penalty function then shortens the step, and a damped
 * BFGS update refines the Hessian estimate. Initialize must set the sizes first, and the caller's
 * array is both the start point and the result.
 */
#include "brushes/physics/Sqp.h"

#include <algorithm>
#include <cmath>

namespace {
// The relative forward-difference step of the gradients.
constexpr double kGradientStep = 1e-8;
// The penalty parameter of a constraint whose Jacobian row has no length.
constexpr double kUnboundedPenalty = 1e15;

double Norm(const matrix& v) {
  double sum = 0.0;
  for (uint32_t i = 0; i < v.NumberOfRows(); ++i) sum += v(i, 0) * v(i, 0);
  return std::sqrt(sum);
}

double Dot(const matrix& a, const matrix& b) {
  double sum = 0.0;
  for (uint32_t i = 0; i < a.NumberOfRows(); ++i) sum += a(i, 0) * b(i, 0);
  return sum;
}
}  // namespace

void CSqp::Initialize(unsigned long n, unsigned long nEq, unsigned long nIneq, unsigned long maxIterations,
                      double tolerance) {
  n_ = uint32_t(n);
  nEq_ = uint32_t(nEq);
  nIneq_ = uint32_t(nIneq);
  maxIterations_ = uint32_t(maxIterations);
  tolerance_ = tolerance;
}

void CSqp::Evaluate(const double* x, double& f, matrix& c) {
  c.Resize(1, nEq_ + nIneq_);
  ObjectiveFunction(f, c.GetRow(0), x);
}

double CSqp::Penalty(const matrix& x, const matrix& mu) {
  double f = 0.0;
  matrix c(1, nEq_ + nIneq_);
  Evaluate(x.GetRow(0), f, c);
  double p = f;
  // A satisfied inequality adds nothing. With no equalities, f = 2, c = (-0.5, 0.1) and both mu at
  // 10, the merit is 2 + 10 x 0.1 = 3.
  for (uint32_t i = 0; i < nEq_ + nIneq_; ++i)
    if (i < nEq_ || c(0, i) >= 0.0) p += mu(i, 0) * std::fabs(c(0, i));
  return p;
}

void CSqp::Get_x1(const matrix& d, const matrix& mu, const matrix& x, matrix& x1) {
  double alpha = 1.0;
  // The full step is tried first, then a third of it, then a ninth.
  x1 = x + alpha * d;
  const double p0 = Penalty(x, mu);
  // Any step that does not raise the merit value is taken; as alpha shrinks x1 reaches x, whose
  // merit is p0, so the loop ends (at once for a NaN merit value).
  while (Penalty(x1, mu) > p0) {
    alpha /= 3.0;
    x1 = x + alpha * d;
  }
}

void CSqp::UpdatePenaltyParameter(const matrix& lambda, const IndexList& valid, matrix& mu) const {
  for (uint32_t i = 0; i < lambda.NumberOfRows(); ++i) {
    const double l = std::fabs(lambda(i, 0));
    double& m = mu(uint32_t(valid[i]), 0);
    // A penalty rises at once but falls only halfway: from 10, a multiplier of 12 gives 12 and one
    // of 4 gives 7.
    m = std::max(l, (l + m) / 2.0);
  }
}

// The right-hand side of the step's system: the negated gradient, then the negated values of the
// active constraints in the order of their rows in A.
void CSqp::Get_b(const matrix& gradF, const matrix& c, const IndexList& valid, matrix& b) const {
  b.Resize(n_ + uint32_t(valid.size()), 1);
  for (uint32_t i = 0; i < n_; ++i) b(i, 0) = -gradF(i, 0);
  for (uint32_t r = 0; r < valid.size(); ++r) b(n_ + r, 0) = -c(0, uint32_t(valid[r]));
}

void CSqp::GetGradients(double f0, const matrix& c0, const double* x, const IndexList& valid, double h,
                        matrix& gradF, matrix& A) {
  const uint32_t k = uint32_t(valid.size());
  gradF.Resize(n_, 1);
  A.Resize(k, n_);
  std::vector<double> work(x, x + n_);
  matrix c(1, nEq_ + nIneq_);
  for (uint32_t i = 0; i < n_; ++i) {
    double step = std::fabs(h * x[i]);
    // A variable at 0 would give a zero step and a division by 0, so steps under the tolerance
    // fall back to h. With h = 1e-8 and tolerance 1e-4, x = 3 gives 3e-8 and uses 1e-8.
    if (step < tolerance_) step = h;
    work[i] += step;
    double f = 0.0;
    Evaluate(work.data(), f, c);
    // Restored from x rather than by subtracting the step, so no rounding carries over to the next
    // variable.
    work[i] = x[i];
    gradF(i, 0) = (f - f0) / step;
    for (uint32_t r = 0; r < k; ++r) {
      const uint32_t v = uint32_t(valid[r]);
      A(r, i) = (c(0, v) - c0(0, v)) / step;
    }
  }
}

void CSqp::GetLagrangeVariables(const double* x, const IndexList& valid, double& f, matrix& c, matrix& gradF,
                                matrix& A, matrix& At) {
  Evaluate(x, f, c);
  GetGradients(f, c, x, valid, kGradientStep, gradF, A);
  A.GetTranspose(At);
}

void CSqp::GetLagrangeVariables(const double* x, const matrix& lambda, double& f, matrix& c, matrix& gradF,
                                matrix& A, matrix& At, IndexList& valid) {
  Evaluate(x, f, c);
  // Chosen between the two evaluations: it needs the fresh c, and the list decides how many rows A
  // gets.
  GetValidConstraints(c, lambda, valid);
  GetGradients(f, c, x, valid, kGradientStep, gradF, A);
  A.GetTranspose(At);
}

void CSqp::GetValidConstraints(const matrix& c, const matrix& lambda, IndexList& valid) const {
  // Copied before clearing, since the loop still compares against the old list.
  const IndexList previous = valid;
  valid.clear();
  size_t cursor = 0;  // the entry of the previous list, and the row of lambda, looked at next
  for (uint32_t i = 0; i < nEq_ + nIneq_; ++i) {
    if (i < nEq_ || c(0, i) > 0.0) {
      valid.push_back(i);
    } else if (cursor < previous.size() && previous[cursor] == i && lambda(uint32_t(cursor), 0) != 0.0) {
      valid.push_back(i);
      ++cursor;
    }
  }
}

void CSqp::Get_L_grad(const matrix& x, const matrix& lambda, const IndexList& valid, matrix& g) {
  double f = 0.0;
  matrix c(1, nEq_ + nIneq_), gradF(n_, 1), A(0, 0), At(0, 0);
  GetLagrangeVariables(x.GetRow(0), valid, f, c, gradF, A, At);
  // The gradient of the Lagrangian; with no multipliers it is the plain gradient.
  if (lambda.NumberOfRows() >= 1) g = gradF + At * lambda;
  else g = gradF;
}

void CSqp::UpdateHessian(matrix& H, const matrix& x, const matrix& x1, const matrix& lambda,
                         IndexList& valid) {
  matrix s(x1);
  s -= x;
  matrix g1(n_, 1), g0(n_, 1);
  // Both gradients use the same multipliers and the same list, so their difference y reflects only
  // the move from x to x1.
  Get_L_grad(x1, lambda, valid, g1);
  Get_L_grad(x, lambda, valid, g0);
  matrix y(g1);
  y -= g0;
  const matrix Hs = H * s;
  const double sy = Dot(s, y);
  const double sHs = Dot(s, Hs);
  // A line search that ends where it began gives s = 0, and the update would be 0 / 0.
  if (sHs == 0.0) return;
  // Damping keeps the curvature along s positive when the measured one is too small. With sHs = 1
  // and sy = -1, theta is 0.8 / 2 = 0.4 and r.s = 0.4 x -1 + 0.6 x 1 = 0.2, a fifth of sHs.
  const double theta = sy >= 0.2 * sHs ? 1.0 : 0.8 * sHs / (sHs - sy);
  const matrix r = theta * y + (1.0 - theta) * Hs;
  const double rs = Dot(r, s);
  if (rs == 0.0) return;
  for (uint32_t i = 0; i < n_; ++i)
    for (uint32_t j = 0; j < n_; ++j) H(i, j) += r(i, 0) * r(j, 0) / rs - Hs(i, 0) * Hs(j, 0) / sHs;
}

bool CSqp::IsSolutionSatisfied(matrix& x1, matrix& lambda, const IndexList& valid) {
  double f = 0.0;
  matrix c(1, nEq_ + nIneq_), gradF(n_, 1), A(0, 0), At(0, 0);
  GetLagrangeVariables(x1.GetRow(0), valid, f, c, gradF, A, At);
  matrix g(gradF);
  if (!valid.empty() && lambda.NumberOfRows() > 0) g = gradF + At * lambda;
  double sum = 0.0;
  for (unsigned long v : valid) sum += c(0, uint32_t(v)) * c(0, uint32_t(v));
  for (uint32_t i = 0; i < n_; ++i) sum += g(i, 0) * g(i, 0);
  // One norm covers both conditions: a vanishing Lagrangian gradient and active constraints at 0.
  return std::sqrt(sum) < tolerance_;
}

bool CSqp::Sqp(double* caller) {
  const uint32_t m = nEq_ + nIneq_;
  matrix x(n_, 1, caller);
  matrix mu(m, 1), H(n_, n_), lambda(0, 0);
  H.SetAsIdentity();
  IndexList valid;
  InitializePenaltyParameter(mu);
  solves_ = 0;

  double f = 0.0;
  matrix c(1, m), gradF(n_, 1), A(0, 0), At(0, 0), b(0, 0), s(0, 0), d(n_, 1), lambda1(0, 0), x1(n_, 1);
  uint32_t t = 0;
  do {
    GetLagrangeVariables(x.GetRow(0), lambda, f, c, gradF, A, At, valid);
    const uint32_t k = uint32_t(valid.size());
    // The block system [H At; A 0]. The lower right block keeps its zeros from Zero, and the size
    // follows the number of active constraints.
    matrix K(n_ + k, n_ + k);
    K.Zero();
    K.SetSubMatrix(0, 0, H);
    K.SetSubMatrix(n_, 0, A);
    K.SetSubMatrix(0, n_, At);
    Get_b(gradF, c, valid, b);
    ++solves_;
    if (!SolveSystem(K, b, s)) {
      // Without a step, the caller gets the last accepted point.
      x.GetRow(0, caller);
      return false;
    }
    s.GetSubMatrix(0, 0, d);
    // GetSubMatrix fills its output in the shape it already has, so lambda1 must have one row per
    // active constraint before the call below. d keeps its n_ rows throughout.
    if (k) lambda1.Resize(k, 1);
    else lambda1.Resize(0, 0);
    s.GetSubMatrix(n_, 0, lambda1);

    if (t == 0) {
      const double gradNorm = Norm(gradF);
      for (uint32_t r = 0; r < k; ++r) {
        // The valid list names constraints, not columns: only those below n are columns of A.
        double sigma = 0.0;
        for (unsigned long v : valid)
          if (v < n_) sigma += A(r, uint32_t(v)) * A(r, uint32_t(v));
        const double root = std::sqrt(sigma);
        mu(r, 0) = root == 0.0 ? kUnboundedPenalty : gradNorm / root;
      }
    } else {
      UpdatePenaltyParameter(lambda1, valid, mu);
    }

    // Runs after the penalties are updated, because the merit values it compares depend on mu.
    Get_x1(d, mu, x, x1);
    if (IsSolutionSatisfied(x1, lambda1, valid)) {
      x1.GetRow(0, caller);
      return true;
    }
    UpdateHessian(H, x, x1, lambda1, valid);
    // x moves only now, because the Hessian update needs both ends of the step. lambda then helps
    // to choose the next pass's active constraints.
    x = x1;
    lambda = lambda1;
  } while (++t < maxIterations_);
  // Out of iterations: the caller gets the last point, but false tells it that the tolerance was
  // not met.
  x.GetRow(0, caller);
  return false;
}
