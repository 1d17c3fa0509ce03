/*
 * Does the window-pixel arithmetic for the control points' markers and keeps no state between
 * calls. A press is turned into a marker index. For drawing, a point's reference is worked out
 * first, the reference then decides on which side the number goes, and the digit strokes are laid
 * out around that origin.
 */
#include "docwindow/view/ClonePointMarkers.h"

#include <cmath>
#include <cstdlib>

int nearest_clone_marker(std::span<const Point> markers, Point at) {
  int best = -1, best_distance = kCloneMarkerReach + 1;
  for (std::size_t i = 0; i < markers.size(); ++i) {
    const double dh = double(markers[i].h) - at.h, dv = double(markers[i].v) - at.v;
    const int d = int(std::sqrt(dh * dh + dv * dv));
    // The distance is truncated before the test, so 10.9 counts as 10 and still picks the marker.
    if (d <= best_distance && d <= kCloneMarkerReach) {
      best = int(i);
      best_distance = d;
    }
  }
  return best;
}

Point clone_label_reference(std::span<const Point> markers, std::size_t i) {
  const std::size_t n = markers.size();
  if (n < 2 || i >= n) return Point{0, 0};
  if (i == 0) return markers[1];
  if (i == n - 1) return markers[n - 2];
  const Point a = markers[i - 1], b = markers[i + 1];
  return Point{short((a.v + b.v) / 2), short((a.h + b.h) / 2)};
}

Point clone_label_origin(Point at, Point reference, int s) {
  const int dh = reference.h - at.h, dv = reference.v - at.v;
  if (std::abs(dh) > std::abs(dv)) {
    // With s = 2 and a reference 20 to the right, the origin lands 9 pixels left of the point; a
    // reference straight below puts it 12 pixels above.
    const int across = 4 * s + 1;
    return Point{short(at.v - 1), short(dh >= 1 ? at.h - across : at.h + across)};
  }
  return Point{short(dv < 1 ? at.v + 5 * s : at.v - (5 * s + 2)), at.h};
}

std::vector<DigitStroke> clone_digit_strokes(int number, int s) {
  const short S = short(s), T = short(2 * s), m = short(s - 1);
  switch (number) {
    case 1:
      return {{short(-S), short(-T), 0, short(-T)}, {0, short(-T), 0, T}, {short(-S), T, S, T}};
    case 2:
      return {{short(-S), short(-T), S, short(-T)},
              {S, short(-T), S, 0},
              {S, 0, short(-S), 0},
              {short(-S), 0, short(-S), T},
              {short(-S), T, S, T}};
    case 3:
      return {{short(-S), short(-T), S, short(-T)},
              {S, short(-T), S, T},
              {S, T, short(-S), T},
              {short(-S), 0, m, 0}};
    case 4:
      return {{short(-S), short(-T), short(-S), 0}, {short(-S), 0, m, 0}, {S, short(-T), S, T}};
    default:
      return {};
  }
}
