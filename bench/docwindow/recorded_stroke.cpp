/*
 * Builds a serpentine row by row, reversing direction on every second row and timing samples by
 * their index.
 */
#include "recorded_stroke.h"

std::vector<StrokeSample> serpentine_samples(SerpentineArea const& area) {
  std::vector<StrokeSample> samples;
  auto add = [&](double x, double y) {
    samples.push_back({x, y, 1.0f, double(samples.size()) * kSampleInterval});
  };
  double const right = area.left + area.width;
  for (int row = 0; row < area.rows; ++row) {
    double const y = area.top + row * area.row_gap;
    bool const forward = row % 2 == 0;
    for (double t = 0; t <= area.width; t += area.spacing) add(forward ? area.left + t : right - t, y);
    if (row + 1 == area.rows) break;
    double const x = forward ? right : area.left;
    // The next row adds its own first sample, so the join stops short of it: spacing 4 and gap 200
    // give offsets 4 to 196, 49 samples.
    for (double t = area.spacing; t < area.row_gap; t += area.spacing) add(x, y + t);
  }
  return samples;
}

std::vector<StrokeSample> const& document_serpentine() {
  static std::vector<StrokeSample> const samples =
      serpentine_samples({.left = 100, .top = 100, .width = 3800, .rows = 14, .row_gap = 200});
  return samples;
}
