// Which bristle of a brush lies nearest to a place of the unit disc, by the bristles' unit
// positions: the first among equals, and only one nearer than a squared distance of 10 (the first
// bristle when none is). One search for a single place, and buckets over the unit square for the
// many places of a grid, which find the same bristle.
#pragma once

#include <cstdint>
#include <vector>

#include "brushengine/stores/BristlePoints.h"

int32_t nearest_bristle(const TBristlePoint* bristles, int32_t count, double x, double y);

class BristleBuckets {
 public:
  BristleBuckets(const TBristlePoint* bristles, int32_t count);
  int32_t Nearest(double x, double y) const;

 private:
  bool Better(int32_t k, double x, double y, double& best, int32_t& found) const;

  const TBristlePoint* bristles;
  int32_t count;
  int side = 1;                // cells along each axis over -1 ... 1
  double cell = 2;             // a cell's width
  std::vector<int32_t> first;  // each cell's first entry in `members`, and one past the last cell
  std::vector<int32_t> members;
  std::vector<int32_t> outside;  // bristles beyond the unit square, tried for every place
};
