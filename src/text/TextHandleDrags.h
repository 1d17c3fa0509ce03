// What the handles of a text layer do to its text: instead of resampling pixels, a drag changes
// the text's own point size, ratio, slant, angle and centre, so the text stays editable and sharp.
// Each step starts from the values at the press; the tracking belongs to the caller.
#pragma once

#include "picture/records/FloatGeometry.h"
#include "raster/RasterTypes.h"

class CTextObject;

// Handles run clockwise from the bottom-left corner, as the layer handles number them.
struct TextDragStart {
  short handle = 0;
  bool shift = false;  // held at the press
  Vector2D press{0, 0};
  Vector2D anchor{0, 0};
  Vector2D center{0, 0};
  float point_size = 0, ratio = 0, slant = 0, angle = 0;
  float width = 0, height = 0;  // of the layer's rectangle at the press
  // The width and height shares of the size.
  float width_share() const { return point_size * ratio; }
  float height_share() const { return point_size * (1 - ratio); }
};

enum class TextDrag { kAdjust, kSkew, kRotate };

// The values at the press for a drag of `handle` on a text whose layer rectangle is `rect`; the
// anchor (or the pivot of a rotation) by the drag's table. The cursor of the drag is returned.
short text_drag_start(CTextObject const& text, TextDrag drag, short handle, Rect const& rect, Vector2D press,
                      bool shift, TextDragStart* start);

// One pass of a drag with the pointer at `m` (picture pixels). False when the pass changes
// nothing: the pointer on the anchor, a zero factor, or values that would give no size.
bool text_adjust_step(CTextObject& text, TextDragStart const& start, Vector2D m);
bool text_skew_step(CTextObject& text, TextDragStart const& start, Vector2D m);
// `previous` is the angle the last pass set (the start's angle at first); `turn_curve` turns a
// curved text's path along (every modifier set but Shift alone).
bool text_rotate_step(CTextObject& text, TextDragStart const& start, Vector2D m, float* previous,
                      bool turn_curve);
