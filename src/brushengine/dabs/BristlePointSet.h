// The bristle point set of the program's resources ('PST2' 1): points spread over the unit square,
// each with the distance to its nearest neighbour. The speckle dab and the bristle brush both
// repeat it.
#pragma once

#include <cstdint>
#include <vector>

struct BristlePointSet {
  std::vector<double> xy;    // x and y of each point, in [0, 1)
  double mean_distance = 0;  // the mean nearest-neighbour distance
  int16_t count = 0;
};

// Reads the set from the program's resource file. False (and `out` untouched) without the file or
// the resource, or when its count claims more records than it holds.
bool load_bristle_point_set(BristlePointSet& out);
