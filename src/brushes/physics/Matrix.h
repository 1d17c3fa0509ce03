// The small dense matrix of doubles under the bristle optimiser: its gradients, Jacobians, Hessian
// and the KKT system of each iteration. Row-major, no bounds checks; systems are solved through an
// explicit inverse by Gauss-Jordan elimination with partial pivoting.
#pragma once

#include <cstdint>

class matrix {
 public:
  // 1 x 1 holding 1.0.
  matrix();
  // Uninitialised elements; no array when rows x cols is 0.
  matrix(uint32_t rows, uint32_t cols);
  // The rows x cols values copied in row-major order.
  matrix(uint32_t rows, uint32_t cols, const double* values);
  matrix(const matrix& other);
  ~matrix();

  // Reallocates only for more elements than the current count (the old contents are lost then);
  // otherwise keeps the array and its raw row-major values under the new shape.
  void Resize(uint32_t rows, uint32_t cols);

  matrix& operator=(const matrix& other);
  // Element by element over this matrix's count; the shapes are assumed equal.
  matrix& operator+=(const matrix& other);
  matrix& operator-=(const matrix& other);
  matrix& operator*=(double s);
  // One division, then products.
  matrix& operator/=(double d);

  void Zero();
  // Zeroes, then 1.0 on the first min(rows, cols) diagonal elements.
  void SetAsIdentity();

  double& operator()(uint32_t i, uint32_t j) { return data_[i * cols_ + j]; }
  double operator()(uint32_t i, uint32_t j) const { return data_[i * cols_ + j]; }
  double* GetRow(uint32_t i) { return data_ + i * cols_; }
  const double* GetRow(uint32_t i) const { return data_ + i * cols_; }
  // Copies count values starting at element i x count into out: for row 0 the whole matrix.
  void GetRow(uint32_t i, double* out) const;

  uint32_t NumberOfRows() const { return rows_; }
  uint32_t NumberOfColumns() const { return cols_; }
  bool IsSquare() const { return rows_ == cols_; }
  // The array itself, for callers that check whether a resize kept it.
  const double* Data() const { return data_; }

  void SwapRows(uint32_t i, uint32_t j);
  // out becomes cols x rows with out(j, i) = this(i, j).
  void GetTranspose(matrix& out) const;
  // Fills out in its own shape from the block at (row0, col0).
  void GetSubMatrix(uint32_t row0, uint32_t col0, matrix& out) const;
  // Writes every element of in at (row0 + i, col0 + j).
  void SetSubMatrix(uint32_t row0, uint32_t col0, const matrix& in);

  // Reduces rows x cols (cols >= rows) in place: the first largest pivot of each column wins;
  // false, partly reduced, at a pivot of exactly 0.
  bool GaussJordenEliminate();
  // False when not square (out untouched) or singular (out unspecified).
  bool GetInverse(matrix& out) const;

 private:
  uint32_t count_ = 0;
  uint32_t rows_ = 0;
  uint32_t cols_ = 0;
  double* data_ = nullptr;
};

// rows(a) x cols(b); element (i, j) sums a(i, k) b(k, j) from 0 over increasing k < rows(b).
matrix operator*(const matrix& a, const matrix& b);
matrix operator*(double s, const matrix& m);
// In b's shape, over b's count.
matrix operator+(const matrix& a, const matrix& b);
// x = a^-1 b for a square a and a one-column b of a's row count; false (x untouched) otherwise or
// when a is singular.
bool SolveSystem(const matrix& a, const matrix& b, matrix& x);
