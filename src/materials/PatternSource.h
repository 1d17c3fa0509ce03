// A picture as the clone source and as a pattern: the pattern controls' shared state (the offset
// as a fraction of the tile, the origin of the palette's pattern square) and the call that makes a
// picture the source the cloning brushes and fills copy from.
#pragma once

#include <cstdint>

class picture;

struct PatternSourceState {
  // The offset as a 16.16 fraction of the tile's width (type 2) or height (type 3); 0 for type 1.
  std::int32_t pattern_offset = 0;
  // Where the palette's pattern square starts in the clone source.
  short pat_x_org = 0;
  short pat_y_org = 0;
};

extern PatternSourceState pattern_source_state;

// Makes `p` the clone source: the Clone Source menu checks its pattern item, tracing paper goes,
// the source points move to its corners, the impasto reflection follows, and `p` is marked a
// pattern with `pattern_offset` taken from its offset. A null picture leaves no clone source.
void set_clone_to_pattern(picture* p);

// The offset of `p` as a 16.16 fraction of its width (type 2) or height (type 3); 0 otherwise.
std::int32_t pattern_offset_fraction(const picture* p);
