/*
 * Keeps one byte per surface pixel and flips it where a drawn line passes, so drawing the same
 * line twice cancels out. A running count of set pixels answers whether anything shows without a
 * scan. The bytes are made only when a pixel is first flipped, so readers must allow for an empty
 * vector.
 */
#include "platform/windows/XorOverlay.h"

#include <algorithm>
#include <cstdlib>

#include "platform/surfaces/LinePixels.h"

namespace platform {

namespace {

void linePixels(Point a, Point b, std::vector<Point>& out) {
  forEachLinePixel(a.x, a.y, b.x, b.y, [&](int x, int y) { out.push_back({x, y}); });
}

}  // namespace

void XorOverlay::resize(int width, int height) {
  width_ = std::max(width, 0);
  height_ = std::max(height, 0);
  bits_.clear();
  count_ = 0;
}

void XorOverlay::clear() {
  bits_.clear();
  count_ = 0;
}

void XorOverlay::drawPolyline(const std::vector<Point>& points, bool closed, const Rect& clip, XorPen pen) {
  if (points.empty() || width_ <= 0 || height_ <= 0) return;
  std::vector<Point> covered;
  for (std::size_t i = 0; i + 1 < points.size(); ++i) linePixels(points[i], points[i + 1], covered);
  // A single point becomes a line from itself to itself, so it still marks its pixel.
  if (closed || points.size() == 1) linePixels(points.back(), points.front(), covered);
  // Corners and crossings list a pixel more than once, and a second flip would undo the first.
  // Sorting brings equal points together, as unique drops only neighbours.
  std::sort(covered.begin(), covered.end(),
            [](Point a, Point b) { return a.y != b.y ? a.y < b.y : a.x < b.x; });
  covered.erase(
      std::unique(covered.begin(), covered.end(), [](Point a, Point b) { return a.x == b.x && a.y == b.y; }),
      covered.end());
  const int left = std::max(clip.x, 0), top = std::max(clip.y, 0);
  const int right = std::min(clip.x + clip.width, width_), bottom = std::min(clip.y + clip.height, height_);
  for (Point p : covered) {
    if (p.x < left || p.x >= right || p.y < top || p.y >= bottom) continue;
    // Comparing with 0 rather than 1 also suits points left of or above the origin, where the
    // remainder can be -1.
    if (pen.grey && ((p.x - pen.patternOrigin.x) + (p.y - pen.patternOrigin.y)) % 2 != 0) continue;
    if (bits_.empty()) bits_.assign(std::size_t(width_) * std::size_t(height_), 0);
    std::uint8_t& bit = bits_[std::size_t(p.y) * std::size_t(width_) + std::size_t(p.x)];
    bit ^= 1;
    count_ += bit ? 1 : -1;
  }
}

bool XorOverlay::at(int x, int y) const {
  if (bits_.empty() || x < 0 || y < 0 || x >= width_ || y >= height_) return false;
  return bits_[std::size_t(y) * std::size_t(width_) + std::size_t(x)] != 0;
}

std::vector<Point> XorOverlay::pixels() const {
  std::vector<Point> out;
  if (count_ == 0) return out;
  for (int y = 0; y < height_; ++y)
    for (int x = 0; x < width_; ++x)
      if (bits_[std::size_t(y) * std::size_t(width_) + std::size_t(x)]) out.push_back({x, y});
  return out;
}

}  // namespace platform
