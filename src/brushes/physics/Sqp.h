// A small optimiser by sequential quadratic programming: minimises a derived class's objective of
// n variables under equality (c = 0) and inequality (c <= 0) constraints, with an active-set
// choice of constraints, forward-difference gradients, a damped BFGS Hessian of the Lagrangian
// and a backtracking line search on an L1 penalty. Every run starts afresh from the caller's point.
#pragma once

#include <cstdint>
#include <vector>

#include "brushes/physics/Matrix.h"

class CSqp {
 public:
  using IndexList = std::vector<unsigned long>;

  CSqp() = default;
  virtual ~CSqp() = default;

  // The problem: f and the nEq + nIneq constraint values (equalities first) at x.
  virtual void ObjectiveFunction(double& f, double* c, const double* x) = 0;

  void Initialize(unsigned long n, unsigned long nEq, unsigned long nIneq, unsigned long maxIterations,
                  double tolerance);
  void Terminate() {}

  // Runs from the n values of x and writes the final point back into x: true when the
  // convergence test passed, false at the iteration limit or a singular KKT system (x then holds
  // the last accepted point).
  bool Sqp(double* x);

  // The steps of a run, public so that each can be checked on its own.
  void InitializePenaltyParameter(matrix& mu) const { mu.Zero(); }
  double Penalty(const matrix& x, const matrix& mu);
  void Get_x1(const matrix& d, const matrix& mu, const matrix& x, matrix& x1);
  void UpdatePenaltyParameter(const matrix& lambda, const IndexList& valid, matrix& mu) const;
  void Get_b(const matrix& gradF, const matrix& c, const IndexList& valid, matrix& b) const;
  void GetGradients(double f0, const matrix& c0, const double* x, const IndexList& valid, double h,
                    matrix& gradF, matrix& A);
  void GetLagrangeVariables(const double* x, const IndexList& valid, double& f, matrix& c, matrix& gradF,
                            matrix& A, matrix& At);
  void GetLagrangeVariables(const double* x, const matrix& lambda, double& f, matrix& c, matrix& gradF,
                            matrix& A, matrix& At, IndexList& valid);
  // The active-set rule: equalities and violated inequalities always; a satisfied inequality only
  // when it is the next entry of the previous list and its multiplier is not 0.
  void GetValidConstraints(const matrix& c, const matrix& lambda, IndexList& valid) const;
  void Get_L_grad(const matrix& x, const matrix& lambda, const IndexList& valid, matrix& g);
  void UpdateHessian(matrix& H, const matrix& x, const matrix& x1, const matrix& lambda, IndexList& valid);
  bool IsSolutionSatisfied(matrix& x1, matrix& lambda, const IndexList& valid);

  unsigned long VariableCount() const { return n_; }
  unsigned long ConstraintCount() const { return nEq_ + nIneq_; }
  // KKT systems solved by the last run.
  unsigned long SolveCount() const { return solves_; }

 protected:
  uint32_t n_ = 0;
  uint32_t nEq_ = 0;
  uint32_t nIneq_ = 0;
  uint32_t maxIterations_ = 1000;
  double tolerance_ = 0.0;

 private:
  // f and c at x through the objective.
  void Evaluate(const double* x, double& f, matrix& c);

  unsigned long solves_ = 0;
};
