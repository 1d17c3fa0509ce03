/*
 * Checks the matrix class from storage and copying up to elimination, inversion and SolveSystem.
 * Elements are stored row by row in one array, and most checks compare that array as a flat list.
 * Elimination works in place and reports by its return value whether it found a pivot for each
 * row. The inverse and the solver write to an output matrix that takes the shape of the result.
 */
#include <gtest/gtest.h>

#include <vector>

#include "brushes/physics/Matrix.h"

namespace {

// Reads rows x columns elements, not the size of the array behind them, so after a shrinking
// Resize the leftover values do not appear. An empty matrix gives an empty list.
std::vector<double> Elements(const matrix& m) {
  const double* d = m.Data();
  return std::vector<double>(d, d + m.NumberOfRows() * m.NumberOfColumns());
}

TEST(Matrix, ConstructionShapesAndStorage) {
  // A default matrix is one by one and holds 1, not 0.
  const matrix one;
  EXPECT_EQ(one.NumberOfRows(), 1u);
  EXPECT_EQ(one.NumberOfColumns(), 1u);
  EXPECT_EQ(one(0, 0), 1.0);

  matrix empty(0, 0);
  EXPECT_EQ(empty.Data(), nullptr);
  empty.Resize(2, 1);
  ASSERT_NE(empty.Data(), nullptr);
  empty(1, 0) = 7;  // under the sanitizer: the array really holds two elements
  EXPECT_EQ(empty(1, 0), 7);

  // A smaller shape keeps the array and its raw values; growing back past the count reallocates.
  const double values[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
  matrix m(4, 4, values);
  const double* kept = m.Data();
  m.Resize(2, 2);
  EXPECT_EQ(m.Data(), kept);
  EXPECT_EQ(Elements(m), (std::vector<double>{1, 2, 3, 4}));
  // The values are not moved to fit the new shape: the third raw value, 3, sat at (0, 2) in the 4
  // x 4 matrix and is now at (1, 0).
  EXPECT_EQ(m(1, 0), 3);
  // Only the address is compared; the old array is gone.
  const auto kept_address = reinterpret_cast<uintptr_t>(kept);
  m.Resize(4, 4);
  m(3, 3) = 1;
  EXPECT_NE(reinterpret_cast<uintptr_t>(m.Data()), kept_address);

  // Copies are deep.
  const double two[2] = {5, 6};
  matrix a(2, 1, two);
  matrix b(a);
  b(0, 0) = 9;
  EXPECT_EQ(a(0, 0), 5);
  matrix c(0, 0);
  // Assignment gives the empty target the shape of the source as well as its values. The later
  // write to a must not show in c.
  c = a;
  a(1, 0) = 0;
  EXPECT_EQ(Elements(c), (std::vector<double>{5, 6}));
}

TEST(Matrix, IdentityRowsAndBlocks) {
  matrix m(2, 3);
  // On a matrix that is not square the ones stand where row and column are equal, and the extra
  // column stays zero.
  m.SetAsIdentity();
  EXPECT_EQ(Elements(m), (std::vector<double>{1, 0, 0, 0, 1, 0}));

  const double column[3] = {4, 5, 6};
  const matrix v(3, 1, column);
  double out[3] = {};
  // For a column vector, row 0 means all of its elements, so out needs room for three values here,
  // not one.
  v.GetRow(0, out);
  EXPECT_EQ(std::vector<double>(out, out + 3), (std::vector<double>{4, 5, 6}));

  const double values[6] = {1, 2, 3, 4, 5, 6};
  matrix a(2, 3, values), t(0, 0);
  a.GetTranspose(t);
  EXPECT_EQ(t.NumberOfRows(), 3u);
  EXPECT_EQ(Elements(t), (std::vector<double>{1, 4, 2, 5, 3, 6}));
  // The shape of the target decides how much is copied: a 1 x 2 block taken from (1, 1) holds 5
  // and 6. SetSubMatrix likewise writes as much as the block holds.
  matrix block(1, 2);
  a.GetSubMatrix(1, 1, block);
  EXPECT_EQ(Elements(block), (std::vector<double>{5, 6}));
  matrix big(3, 4);
  big.Zero();
  big.SetSubMatrix(1, 2, block);
  EXPECT_EQ(big(1, 2), 5);
  EXPECT_EQ(big(1, 3), 6);
  a.SwapRows(0, 1);
  EXPECT_EQ(Elements(a), (std::vector<double>{4, 5, 6, 1, 2, 3}));
}

TEST(Matrix, Arithmetic) {
  const double av[6] = {1, 2, 3, 4, 5, 6}, bv[6] = {7, 8, 9, 10, 11, 12};
  const matrix a(2, 3, av), b(3, 2, bv);
  EXPECT_EQ(Elements(a * b), (std::vector<double>{58, 64, 139, 154}));
  EXPECT_EQ(Elements(2.0 * a), (std::vector<double>{2, 4, 6, 8, 10, 12}));
  const matrix c(2, 3, bv);
  EXPECT_EQ(Elements(a + c), (std::vector<double>{8, 10, 12, 14, 16, 18}));
  matrix d(a);
  d += c;
  d -= a;
  // Sums of small integers and scaling by 0.5 are exact in double, so these results can be
  // compared without a tolerance.
  EXPECT_EQ(Elements(d), Elements(c));
  d *= 0.5;
  d /= 0.5;
  EXPECT_EQ(Elements(d), Elements(c));
}

TEST(Matrix, EliminationPivotsOnTheFirstLargestAndStopsAtAnExactZero) {
  struct Case {
    const char* name;
    uint32_t rows, cols;
    std::vector<double> in;
    bool ok;
    std::vector<double> out;
  };
  // In the augmented case the rows stand for 2x + y = 5 and x + 3y = 10. The left part ends as the
  // identity and the last column holds the solution, x = 1 and y = 3.
  const Case cases[] = {
      // Tie in column 0: row 0 stays the pivot, so row 1 becomes 0 0 12 and column 1 stops.
      {"tie keeps the first row", 2, 3, {1, 2, 5, -1, -2, 7}, false, {1, 2, 5, 0, 0, 12}},
      // The larger row 1 is swapped up first.
      {"larger later row", 2, 3, {1, 2, 3, 2, 4, 6}, false, {1, 2, 3, 0, 0, 0}},
      {"zero column", 2, 2, {0, 1, 0, 2}, false, {0, 1, 0, 2}},
      {"tiny pivot is no zero", 1, 2, {1e-300, 1}, true, {1, 1e300}},
      {"augmented solve", 2, 3, {2, 1, 5, 1, 3, 10}, true, {1, 0, 1, 0, 1, 3}},
  };
  for (const Case& c : cases) {
    matrix m(c.rows, c.cols, c.in.data());
    // A failed elimination leaves the matrix as far reduced as it got, and the expected values
    // check that state too.
    EXPECT_EQ(m.GaussJordenEliminate(), c.ok) << c.name;
    const std::vector<double> got = Elements(m);
    // The tolerance has a relative part for the entry of 1e300 and an absolute part for the
    // expected zeros.
    for (size_t k = 0; k < got.size(); ++k)
      EXPECT_NEAR(got[k], c.out[k], 1e-12 * std::abs(c.out[k]) + 1e-12) << c.name;
  }
}

TEST(Matrix, InverseAndSolve) {
  const double av[4] = {4, 7, 2, 6};
  const matrix a(2, 2, av);
  matrix inverse(0, 0);
  ASSERT_TRUE(a.GetInverse(inverse));
  // The determinant is 4 x 6 - 7 x 2 = 10, so the inverse is 6, -7, -2, 4 divided by 10.
  const std::vector<double> expected = {0.6, -0.7, -0.2, 0.4};
  const std::vector<double> got = Elements(inverse);
  for (size_t k = 0; k < 4; ++k) EXPECT_NEAR(got[k], expected[k], 1e-12);

  const double bv[2] = {1, 2};
  const matrix b(2, 1, bv);
  matrix x(0, 0);
  ASSERT_TRUE(SolveSystem(a, b, x));
  EXPECT_NEAR(x(0, 0), -0.8, 1e-12);
  EXPECT_NEAR(x(1, 0), 0.6, 1e-12);

  // Refusals leave x as it was.
  const double marker[1] = {42};
  const double zero_column[4] = {0, 1, 0, 2};
  // The left 2 x 2 part is the identity, so only the shape can be the reason for refusing this
  // one.
  const double wide[6] = {1, 0, 0, 0, 1, 0};
  struct Refusal {
    const char* name;
    matrix a, b;
  };
  // Both a and b are valid on their own, so each row has a single cause for the refusal.
  const Refusal refusals[] = {
      {"zero column", matrix(2, 2, zero_column), b},
      {"two right-hand columns", a, matrix(2, 2, av)},
      {"rows differ", a, matrix(1, 1, bv)},
      {"not square", matrix(2, 3, wide), b},
  };
  for (const Refusal& r : refusals) {
    matrix kept(1, 1, marker);
    EXPECT_FALSE(SolveSystem(r.a, r.b, kept)) << r.name;
    EXPECT_EQ(kept.NumberOfRows(), 1u) << r.name;
    EXPECT_EQ(kept(0, 0), 42) << r.name;
  }
  matrix untouched(1, 1, marker);
  EXPECT_FALSE(matrix(2, 3, wide).GetInverse(untouched));
  EXPECT_EQ(untouched(0, 0), 42);
  // For a singular matrix only the return value is checked, not what the output holds afterwards.
  EXPECT_FALSE(matrix(2, 2, zero_column).GetInverse(untouched));
}

}  // namespace
