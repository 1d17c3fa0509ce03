// The strokes the brush-tool benchmarks replay: serpentines as a pen reports them, one sample every
// 5 ms (4 pixels apart while the pen moves 800 pixels a second, unless the area says otherwise),
// rows joined at alternate ends.
#pragma once

#include <vector>

struct StrokeSample {
  double x, y;     // pixels
  float pressure;  // 0 .. 1
  double seconds;  // since the stroke began
};

// Where the serpentine runs: its rows span `width` from `left`, `rows` of them `row_gap` apart
// from `top`, its samples `spacing` pixels apart.
struct SerpentineArea {
  double left, top, width;
  int rows;
  double row_gap;
  double spacing = 4;
};

constexpr double kSampleInterval = 0.005;  // seconds

// The samples at full pressure.
std::vector<StrokeSample> serpentine_samples(SerpentineArea const& area);

// The throughput stroke on a 4000 x 3000 document: 14 rows of 3800 pixels, 200 apart.
constexpr int kDocWidth = 4000, kDocHeight = 3000;
std::vector<StrokeSample> const& document_serpentine();
