/*
 * Divides a stroke's points into equal, slightly overlapping spans, one for each frame.
 */
#include "app/files/MovieStrokePieces.h"

#include <algorithm>
#include <cmath>

std::vector<StrokePiece> stroke_pieces(long points, long frames, std::int32_t overlap) {
  std::vector<StrokePiece> pieces;
  if (points < 1 || frames < 1) return pieces;
  const double f = double(overlap) / 65536.0;
  const double n = double(points), count = double(frames);
  // o is the shared length and s the step, with count * s + o = n. For 100 points, 4 frames and
  // 0.25, o is 3.4 and s 24.1, giving [0, 27), then [23, 51).
  const double o = f * n / ((2.0 - f) * count + f);
  const double s = (n - o) / count;
  const double length = o + s;
  double pos = 0;
  for (long i = 0; i < frames; ++i) {
    // Truncation, as the points are counted.
    const long first = std::max(long(pos) - 1, 0L);
    const long end = std::min(points, long(pos + length));
    pieces.push_back({first, end});
    pos += s;
  }
  return pieces;
}
