// The stroke the brush-tool benchmarks replay: a serpentine as a pen reports it, one sample every
// 5 ms while the pen moves 800 pixels a second (4 pixels apart), rows joined at alternate ends.
#pragma once

#include <vector>

struct StrokeSample {
  double x, y;     // pixels
  float pressure;  // 0 .. 1
  double seconds;  // since the stroke began
};

// Where the serpentine runs: its rows span `width` from `left`, `rows` of them `row_gap` apart
// from `top`.
struct SerpentineArea {
  double left, top, width;
  int rows;
  double row_gap;
};

constexpr double kSampleSpacing = 4;       // pixels
constexpr double kSampleInterval = 0.005;  // seconds

// The samples at full pressure.
std::vector<StrokeSample> serpentine_samples(SerpentineArea const& area);

// The throughput stroke on a 4000 x 3000 document: 14 rows of 3800 pixels, 200 apart.
constexpr int kDocWidth = 4000, kDocHeight = 3000;
std::vector<StrokeSample> const& document_serpentine();
