#pragma once
// Impasto depth in the Lumivane rendering layer: how stored relief planes are
// laid into the depth rows that the display shades.
//
// Encoding. A depth word keeps its top byte for its owner: in a composited
// depth row that byte is the coverage of the relief (255 shown, 0 hidden).
// - A stored depth plane holds heights in the low 16 bits, 0..65535, with the
//   flat canvas at kPlaneNeutral; its upper half belongs to the plane's owner.
// - A composited depth row holds a height field in the low 24 bits with the
//   flat canvas at kRowNeutral, so that relief stacked from many layers has room
//   above and below. A stored height h sits at h + kRowLift in a row.
// The relief of a stored word is its height minus kPlaneNeutral.
//
// Coverage of a layer's paint. Where a colour run is given, each pixel's relief
// counts by 255 minus the pixel's transparency byte (an opaque pixel fully, a
// transparent one not at all); without a colour run every pixel counts fully.
//
// Combine methods (depth_combine_setup), a layer's depth method:
//   0  none: the layer adds no relief
//   1  add: the layer's relief is added to the surface below
//   2  carve: the layer's relief is pressed into the surface below (inverted)
//   3  cover: where the layer's paint covers, its own surface replaces the
//      surface below (needs the colour run; without one it covers everywhere)
// All arithmetic saturates at the ends of the depth field; the top byte stays.

#include <cstdint>

namespace Lumivane {

constexpr uint32_t kDepthField = 0x00FFFFFF;
constexpr uint32_t kPlaneHeightField = 0x0000FFFF;
constexpr int32_t kPlaneNeutral = 32768;
constexpr int32_t kRowNeutral = 0x080000;
constexpr int32_t kRowLift = kRowNeutral - kPlaneNeutral;  // 0x78000, 7.5 in 16.16
constexpr uint32_t kFreshDepthRow = 0xFF000000u | uint32_t(kRowNeutral);

enum DepthCombineMethod : short {
  kDepthNone = 0,
  kDepthAdd = 1,
  kDepthCarve = 2,
  kDepthCover = 3,
};

// Adds the relief of n stored depth words into depth_row, one to one, weighted
// by the paint of colour_run when given (may be null). `scale` names the form of
// the destination: 0 for a composited depth row (24-bit field), anything else
// for a stored depth plane (16-bit heights, upper half kept), as when one layer
// is collapsed into another.
void depth_composite_add(uint32_t* depth_row, const uint32_t* depth_run, const uint32_t* colour_run,
                         int32_t scale, int n);

// Chooses the method of the next call_depth_combine_proc calls. Methods other
// than 1..3 add nothing.
void depth_combine_setup(short method);
short current_depth_combine_method();

// Combines a layer's stored relief into a composited depth row by the method of
// depth_combine_setup. `scale` is the lift from a stored height to the row's
// level (kRowLift for composited rows); only the cover method reads it.
void call_depth_combine_proc(uint32_t* depth_row, const uint32_t* depth_run, const uint32_t* colour_run,
                             int32_t scale, int n);

}  // namespace Lumivane
