/*
 * Finds the bristle nearest to a place, either by trying them all or through a grid of cells
 * searched in growing square rings. The grid is built once by the constructor, and its ties,
 * limits and fallbacks follow the plain search so that both give the same index.
 */
#include "brushes/NearestBristle.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kSearchFrom = 10;  // beyond any two places of the unit square
constexpr int kMaxSide = 64;

double SquaredDistance(const TBristlePoint& b, double x, double y) {
  const double dx = double(b.unitX) - x, dy = double(b.unitY) - y;
  return dx * dx + dy * dy;
}

bool InSquare(double u) { return u >= -1 && u <= 1; }  // false for NaN

}  // namespace

// The strict comparison keeps the lowest index among equals. An empty list also returns 0, so the
// caller must check the count before using the result as an index.
int32_t nearest_bristle(const TBristlePoint* bristles, int32_t count, double x, double y) {
  double best = kSearchFrom;
  int32_t nearest = 0;
  for (int32_t i = 0; i < count; ++i) {
    const double d2 = SquaredDistance(bristles[i], x, y);
    if (d2 < best) best = d2, nearest = i;
  }
  return nearest;
}

// Keeps the pointer, not a copy: the bristles must outlive this object and stay in place,
// unchanged.
BristleBuckets::BristleBuckets(const TBristlePoint* bristles, int32_t count)
    : bristles(bristles), count(count) {
  side = std::clamp(int(std::sqrt(double(std::max(count, 1)))), 1, kMaxSide);
  cell = 2.0 / side;
  // The clamp puts a place at exactly 1 into the last cell instead of one past it.
  auto cellOf = [this](double u) { return std::clamp(int((u + 1) / cell), 0, side - 1); };
  std::vector<int32_t> home(size_t(std::max(count, 0)), -1);
  first.assign(size_t(side) * side + 1, 0);
  for (int32_t k = 0; k < count; ++k) {
    const TBristlePoint& b = bristles[k];
    if (!InSquare(b.unitX) || !InSquare(b.unitY)) {
      // NaN never wins a search; a place beyond the square is tried every time.
      if (!std::isnan(b.unitX) && !std::isnan(b.unitY)) outside.push_back(k);
      continue;
    }
    home[size_t(k)] = cellOf(b.unitY) * side + cellOf(b.unitX);
    // Counted one entry ahead, so that the running sum gives each cell's start: counts of 2, 0 and
    // 3 become 0, 2, 2, 5.
    ++first[size_t(home[size_t(k)]) + 1];
  }
  for (size_t c = 1; c < first.size(); ++c) first[c] += first[c - 1];
  members.resize(size_t(first.back()));
  std::vector<int32_t> next(first.begin(), first.end() - 1);
  for (int32_t k = 0; k < count; ++k)  // in index order within each cell
    if (home[size_t(k)] >= 0) members[size_t(next[size_t(home[size_t(k)])]++)] = k;
}

// Cells are not visited in index order, so a tie must go to the lower index explicitly.
bool BristleBuckets::Better(int32_t k, double x, double y, double& best, int32_t& found) const {
  const double d2 = SquaredDistance(bristles[k], x, y);
  if (d2 < best || (found >= 0 && d2 == best && k < found)) {
    best = d2, found = k;
    return true;
  }
  return false;
}

int32_t BristleBuckets::Nearest(double x, double y) const {
  if (!InSquare(x) || !InSquare(y)) return nearest_bristle(bristles, count, x, y);
  double best = kSearchFrom;
  int32_t found = -1;
  for (int32_t k : outside) Better(k, x, y, best, found);
  const int cx = std::clamp(int((x + 1) / cell), 0, side - 1),
            cy = std::clamp(int((y + 1) / cell), 0, side - 1);
  for (int r = 0; r < side; ++r) {
    for (int j = cy - r; j <= cy + r; ++j) {
      if (j < 0 || j >= side) continue;
      const bool edgeRow = j == cy - r || j == cy + r;
      for (int i = cx - r; i <= cx + r; i += edgeRow ? 1 : 2 * r) {
        if (i >= 0 && i < side) {
          const size_t c = size_t(j) * side + size_t(i);
          for (int32_t m = first[c]; m < first[c + 1]; ++m) Better(members[size_t(m)], x, y, best, found);
        }
        if (r == 0) break;
      }
    }
    // Every bristle in a farther ring lies at least r cells away: none can be nearer, or tie.
    const double reach = double(r) * cell;
    // With cells 0.2 wide, a squared distance of 0.03 ends the search after ring 1, being below
    // 0.04. Ring 0 never ends it, as a neighbouring cell may hold a nearer bristle.
    if (found >= 0 && best < reach * reach * (1 - 1e-12)) break;
  }
  return found >= 0 ? found : 0;
}
