/*
 * Turns a short text recipe into a grey paper texture. read_paper_recipe fills and checks a
 * PaperRecipe; synthesize_paper then evaluates Pattern at every pixel, with coordinates scaled to
 * 0..1, and stretches the results over the recipe's grey range in a second pass. The patterns
 * build on Fractal, which sums layers of PeriodicNoise over hashed lattice values. Nothing here
 * draws on a random source, so the same recipe gives the same bytes.
 */
#include "PaperSynth.h"

#include <algorithm>
#include <cmath>
#include <sstream>

namespace {

constexpr double kPi = 3.14159265358979323846;

uint32_t Hash(uint32_t x, uint32_t y, uint32_t seed) {
  uint32_t h = x * 374761393u + y * 668265263u + seed * 2246822519u;
  h = (h ^ (h >> 13)) * 1274126177u;
  return h ^ (h >> 16);
}

// The double remainder brings negative coordinates into range too, since % keeps the sign: with 16
// cells, -1 becomes 15 and 16 becomes 0. That makes opposite edges share their values. The result
// lies in 0..1, both ends included.
double Lattice(int x, int y, int cells, uint32_t seed) {
  const int cx = ((x % cells) + cells) % cells, cy = ((y % cells) + cells) % cells;
  return double(Hash(uint32_t(cx), uint32_t(cy), seed) & 0xFFFF) / 65535.0;
}

// The slope is 0 at both ends, so neighbouring cells meet without a visible crease.
double Smooth(double t) { return t * t * (3 - 2 * t); }

// Value noise whose lattice wraps every `cells` cells across the texture: periodic in u, v (0..1).
double PeriodicNoise(double u, double v, int cells, uint32_t seed) {
  const double x = u * cells, y = v * cells;
  const int x0 = int(std::floor(x)), y0 = int(std::floor(y));
  const double fx = Smooth(x - x0), fy = Smooth(y - y0);
  const double a = Lattice(x0, y0, cells, seed), b = Lattice(x0 + 1, y0, cells, seed);
  const double c = Lattice(x0, y0 + 1, cells, seed), d = Lattice(x0 + 1, y0 + 1, cells, seed);
  return (a + (b - a) * fx) * (1 - fy) + (c + (d - c) * fx) * fy;
}

double Fractal(double u, double v, const PaperRecipe& r) {
  double sum = 0, weight = 1, total = 0;
  int cells = r.cells;
  // Each octave doubles the cells and halves the weight: 16 cells and 3 octaves give 16, 32 and 64
  // cells weighted 1, 0.5 and 0.25. Dividing by their total, 1.75, keeps the sum in 0..1.
  for (int o = 0; o < r.octaves; ++o, cells *= 2, weight *= 0.5) {
    sum += weight * PeriodicNoise(u, v, cells, r.seed + uint32_t(o) * 101u);
    total += weight;
  }
  return sum / total;
}

double Pattern(double u, double v, const PaperRecipe& r) {
  const double n = Fractal(u, v, r);
  if (r.pattern == "pressed") return 0.55 * n + 0.45 * (1 - std::fabs(2 * Fractal(v, u, r) - 1));
  if (r.pattern == "laid") {
    // Fine laid lines across, chain lines down, on a light tooth.
    const double laid = 0.5 + 0.5 * std::cos(2 * kPi * v * (r.height / 4.0));
    // The high power narrows each cosine peak to a thin line. A width of 128 gives 4 such lines,
    // 32 pixels apart.
    const double chain = std::pow(0.5 + 0.5 * std::cos(2 * kPi * u * (r.width / 32.0)), 24);
    return 0.45 * laid + 0.25 * (1 - chain) + 0.30 * n;
  }
  if (r.pattern == "canvas") {
    // Threads over and under: a plain weave of period 8 pixels.
    const double tx = 2 * kPi * u * (r.width / 8.0), ty = 2 * kPi * v * (r.height / 8.0);
    // Squares of 4 by 4 pixels alternate like a checkerboard, and each shows the thread running
    // one way or the other.
    const bool over = (int(std::floor(u * r.width / 4.0)) + int(std::floor(v * r.height / 4.0))) % 2 == 0;
    const double thread = over ? std::fabs(std::sin(ty)) : std::fabs(std::sin(tx));
    return 0.7 * thread + 0.3 * n;
  }
  if (r.pattern == "charcoal") {
    // Long fibres across: noise stretched along the rows, with ridges.
    const double fibre = PeriodicNoise(u, v, std::max(2, r.cells / 8), r.seed) * 0.3 +
                         std::fabs(2 * PeriodicNoise(u * 1, v, r.cells, r.seed + 7) - 1) * 0.7;
    return 0.6 * fibre + 0.4 * n;
  }
  return n;  // tooth
}

}  // namespace

bool read_paper_recipe(const std::string& text, PaperRecipe& r, std::string& error) {
  std::istringstream lines(text);
  std::string line;
  int number = 0;
  while (std::getline(lines, line)) {
    ++number;
    if (line.empty() || line[0] == '#') continue;
    std::istringstream in(line);
    std::string key;
    in >> key;
    bool ok = true;
    if (key == "name") {
      std::getline(in >> std::ws, r.name);
      ok = !r.name.empty() && r.name.size() < 32;
    } else if (key == "pattern") ok = bool(in >> r.pattern);
    else if (key == "size")
      ok = bool(in >> r.width >> r.height) && r.width > 0 && r.height > 0 && r.width <= 1024 &&
           r.height <= 1024;
    else if (key == "cells") ok = bool(in >> r.cells) && r.cells > 0;
    else if (key == "octaves") ok = bool(in >> r.octaves) && r.octaves > 0 && r.octaves < 8;
    else if (key == "seed") ok = bool(in >> r.seed);
    else if (key == "levels")
      ok = bool(in >> r.low >> r.high) && r.low >= 0 && r.high <= 255 && r.low < r.high;
    else ok = false;
    if (!ok) {
      error = "line " + std::to_string(number) + ": " + line;
      return false;
    }
  }
  // A name is the one required line; the other fields keep their defaults when the text leaves
  // them out.
  if (r.name.empty()) error = "no name";
  return !r.name.empty();
}

std::vector<uint8_t> synthesize_paper(const PaperRecipe& r) {
  std::vector<double> values(size_t(r.width) * size_t(r.height));
  double lo = 1e9, hi = -1e9;
  for (int y = 0; y < r.height; ++y)
    for (int x = 0; x < r.width; ++x) {
      const double v = Pattern(double(x) / r.width, double(y) / r.height, r);
      values[size_t(y) * r.width + x] = v;
      lo = std::min(lo, v);
      hi = std::max(hi, v);
    }
  std::vector<uint8_t> grey(values.size());
  // A texture of one single value would divide by zero, so its span becomes 1 and every pixel gets
  // the low grey.
  const double span = hi > lo ? hi - lo : 1;
  // The lowest value found maps to low and the highest to high. With 40 and 255, a value halfway
  // between gives 147.5, rounded to 148.
  for (size_t i = 0; i < values.size(); ++i)
    grey[i] = uint8_t(std::lround(r.low + (values[i] - lo) / span * (r.high - r.low)));
  return grey;
}
