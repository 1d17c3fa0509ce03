/*
 * Stores and solves the optimiser's small dense systems. Each matrix owns one heap array, and
 * assignment and the output parameters reuse it through Resize where the elements fit. A solve
 * runs from SolveSystem through GetInverse, which sets the matrix beside an identity, to
 * GaussJordenEliminate, and then multiplies the inverse by the right-hand side. Shapes are checked
 * only on the solving path; elsewhere the caller must match them.
 */
#include "brushes/physics/Matrix.h"

#include <cmath>
#include <cstring>
#include <utility>
#include <vector>

matrix::matrix() : count_(1), rows_(1), cols_(1), data_(new double[1]{1.0}) {}

matrix::matrix(uint32_t rows, uint32_t cols)
    : count_(rows * cols), rows_(rows), cols_(cols), data_(count_ ? new double[count_] : nullptr) {}

matrix::matrix(uint32_t rows, uint32_t cols, const double* values) : matrix(rows, cols) {
  if (count_) std::memcpy(data_, values, count_ * sizeof(double));
}

matrix::matrix(const matrix& other) : matrix(other.rows_, other.cols_) {
  if (count_) std::memcpy(data_, other.data_, count_ * sizeof(double));
}

matrix::~matrix() { delete[] data_; }

void matrix::Resize(uint32_t rows, uint32_t cols) {
  const uint32_t wanted = rows * cols;
  // The test is against the current count, not the largest ever held: going from 4 x 4 to 2 x 2
  // keeps the array, but 3 x 3 after that allocates again, since 9 > 4.
  if (wanted > count_) {
    delete[] data_;
    data_ = new double[wanted];
  }
  count_ = wanted;
  rows_ = rows;
  cols_ = cols;
}

matrix& matrix::operator=(const matrix& other) {
  if (this == &other) return *this;
  Resize(other.rows_, other.cols_);
  if (count_) std::memcpy(data_, other.data_, count_ * sizeof(double));
  return *this;
}

matrix& matrix::operator+=(const matrix& other) {
  for (uint32_t k = 0; k < count_; ++k) data_[k] += other.data_[k];
  return *this;
}

matrix& matrix::operator-=(const matrix& other) {
  for (uint32_t k = 0; k < count_; ++k) data_[k] -= other.data_[k];
  return *this;
}

matrix& matrix::operator*=(double s) {
  for (uint32_t k = 0; k < count_; ++k) data_[k] *= s;
  return *this;
}

// Multiplying by the reciprocal can differ from a true division in the last bit.
matrix& matrix::operator/=(double d) { return *this *= 1.0 / d; }

void matrix::Zero() {
  for (uint32_t k = 0; k < count_; ++k) data_[k] = 0.0;
}

void matrix::SetAsIdentity() {
  Zero();
  const uint32_t n = rows_ < cols_ ? rows_ : cols_;
  for (uint32_t i = 0; i < n; ++i) (*this)(i, i) = 1.0;
}

void matrix::GetRow(uint32_t i, double* out) const {
  if (count_) std::memcpy(out, data_ + i * count_, count_ * sizeof(double));
}

void matrix::SwapRows(uint32_t i, uint32_t j) {
  // Row i is copied aside because the next line overwrites it.
  std::vector<double> row(GetRow(i), GetRow(i) + cols_);
  std::memcpy(GetRow(i), GetRow(j), cols_ * sizeof(double));
  std::memcpy(GetRow(j), row.data(), cols_ * sizeof(double));
}

void matrix::GetTranspose(matrix& out) const {
  // out must be another matrix: reshaping this one here would change the indices the loop reads
  // by.
  out.Resize(cols_, rows_);
  for (uint32_t i = 0; i < rows_; ++i)
    for (uint32_t j = 0; j < cols_; ++j) out(j, i) = (*this)(i, j);
}

void matrix::GetSubMatrix(uint32_t row0, uint32_t col0, matrix& out) const {
  for (uint32_t i = 0; i < out.rows_; ++i)
    for (uint32_t j = 0; j < out.cols_; ++j) out(i, j) = (*this)(row0 + i, col0 + j);
}

void matrix::SetSubMatrix(uint32_t row0, uint32_t col0, const matrix& in) {
  for (uint32_t i = 0; i < in.rows_; ++i)
    for (uint32_t j = 0; j < in.cols_; ++j) (*this)(row0 + i, col0 + j) = in(i, j);
}

bool matrix::GaussJordenEliminate() {
  for (uint32_t p = 0; p < rows_; ++p) {
    uint32_t best = p;
    double largest = std::fabs((*this)(p, p));
    for (uint32_t q = p + 1; q < rows_; ++q) {
      const double v = std::fabs((*this)(q, p));
      if (v > largest) largest = v, best = q;
    }
    if (largest == 0.0) return false;
    if (best != p) SwapRows(best, p);
    double* pivot = GetRow(p);
    const double reciprocal = 1.0 / pivot[p];
    for (uint32_t j = 0; j < cols_; ++j) pivot[j] *= reciprocal;
    // Rows above the pivot are cleared as well as those below, so the left block ends as the
    // identity and no back substitution is needed.
    for (uint32_t q = 0; q < rows_; ++q) {
      if (q == p) continue;
      double* row = GetRow(q);
      // Taken before the loop, which changes row[p] itself when j reaches p.
      const double factor = row[p];
      for (uint32_t j = 0; j < cols_; ++j) row[j] -= factor * pivot[j];
    }
  }
  return true;
}

bool matrix::GetInverse(matrix& out) const {
  if (!IsSquare()) return false;
  const uint32_t n = rows_;
  out.Resize(n, n);
  matrix work(n, 2 * n);
  work.Zero();
  for (uint32_t i = 0; i < n; ++i) work(i, n + i) = 1.0;
  // The work matrix is now [A | I]; elimination turns it into [I | A^-1]. For the 1 x 1 matrix 4,
  // [4 | 1] becomes [1 | 0.25].
  work.SetSubMatrix(0, 0, *this);
  if (!work.GaussJordenEliminate()) return false;
  work.GetSubMatrix(0, n, out);
  return true;
}

matrix operator*(const matrix& a, const matrix& b) {
  // The sum runs over b's rows, so a must have as many columns as b has rows.
  const uint32_t rows = a.NumberOfRows(), cols = b.NumberOfColumns(), inner = b.NumberOfRows();
  matrix out(rows, cols);
  for (uint32_t i = 0; i < rows; ++i)
    for (uint32_t j = 0; j < cols; ++j) {
      double sum = 0.0;
      for (uint32_t k = 0; k < inner; ++k) sum += a(i, k) * b(k, j);
      out(i, j) = sum;
    }
  return out;
}

matrix operator*(double s, const matrix& m) {
  matrix out(m);
  out *= s;
  return out;
}

matrix operator+(const matrix& a, const matrix& b) {
  matrix out(b);
  const uint32_t count = b.NumberOfRows() * b.NumberOfColumns();
  const double* x = a.Data();
  double* y = out.GetRow(0);
  for (uint32_t k = 0; k < count; ++k) y[k] = x[k] + y[k];
  return out;
}

bool SolveSystem(const matrix& a, const matrix& b, matrix& x) {
  if (!a.IsSquare() || b.NumberOfColumns() != 1 || b.NumberOfRows() != a.NumberOfRows()) return false;
  matrix inverse(a.NumberOfRows(), a.NumberOfRows());
  if (!a.GetInverse(inverse)) return false;
  x = inverse * b;
  return true;
}
