// Snapping a moving palette flush to the screen's edges and to other palettes within 16 pixels,
// and the group of palettes snapped together that a Shift-drag moves as one.
#pragma once

#include <vector>

#include "base/Geometry.h"
#include "palettes/PaletteRecords.h"

namespace palettes {

// How near an edge must come to snap.
constexpr int kSnapReach = 16;
// At most this many palettes move together.
constexpr int kMaxSnappedGroup = 25;

// The best horizontal and vertical candidates found so far (65535: none) and their offsets.
struct SnapCandidates {
  int best_h = 65535, best_v = 65535;
  int offset_h = 0, offset_v = 0;
};

// Weighs `target` for `rect` (both structure bounds, screen coordinates): with `inside` the rect
// snaps to the inside of the target's edges (a screen), else to its outside (another palette).
void snap_rect_to_rect(const platform::Rect& rect, const platform::Rect& target, bool inside,
                       SnapCandidates& best);
// Snaps to the screens and to every visible palette; false (rect untouched) when nothing is in reach.
bool rect_snap_to(platform::Rect& rect);

// The structure widths of a floating window and the gap kept between windows.
struct PaletteFrame {
  int top = 0, left = 0, bottom = 0, right = 0;
  int h_gap = 1, v_gap = 1;
};
PaletteFrame palette_frame();

// The two palettes' content rectangles lie flush, one frame and one gap apart, with an edge aligned.
bool palettes_are_snapped_together(const palette* a, const palette* b);
// The palette and every palette snapped to it, directly or through others; at most 25.
std::vector<palette*> compute_palettes_already_snapped_to(palette* p);

}  // namespace palettes
