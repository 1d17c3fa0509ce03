// Apply Brush Stroke To Movie spreads the last recorded stroke over the frames so that it grows
// from frame to frame: each frame replays the next piece of the stroke's points, the pieces
// overlapping a little so that no gap shows between frames.
#pragma once

#include <cstdint>
#include <vector>

// The points [first, end) one frame replays.
struct StrokePiece {
  long first = 0;
  long end = 0;
};

// The menu passes 0.25 (16.16).
inline constexpr std::int32_t kStrokeMovieOverlap = 16384;

// The pieces of a stroke of `points` points over `frames` frames with `overlap` (16.16): the last
// piece ends at the last point. None without points or frames.
std::vector<StrokePiece> stroke_pieces(long points, long frames, std::int32_t overlap);
