// The geometry of the clone control points' markers: which marker a window point picks, where a
// point's number goes, and the strokes of the digits 1 to 4. All in window pixels; the overlay
// that draws them is ClonePointOverlay.
#pragma once

#include <cstddef>
#include <span>
#include <vector>

#include "raster/RasterTypes.h"

// How far (window pixels, truncated) a press may lie from a marker and still pick it.
constexpr int kCloneMarkerReach = 10;

// The index of the marker nearest `at` within the reach, the later one of equal distances; -1
// when none is that near.
int nearest_clone_marker(std::span<const Point> markers, Point at);

// What point i's number keeps away from: the next point for the first, the middle of its
// neighbours for an inner one, the previous point for the last, and the window origin when it
// is the only one.
Point clone_label_reference(std::span<const Point> markers, std::size_t i);

// The origin of the number of the point `at`, whose digits are 2s wide and 4s high, on the side
// away from `reference`: beside it when the reference lies more across than up or down, else
// above or below.
Point clone_label_origin(Point at, Point reference, int s);

// One straight stroke of a digit, relative to the label origin.
struct DigitStroke {
  short h0, v0, h1, v1;
};
// The strokes of the digit `number` at size s; none for a number outside 1 to 4.
std::vector<DigitStroke> clone_digit_strokes(int number, int s);
