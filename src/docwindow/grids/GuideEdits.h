// The guides of a document: moving, re-sorting, deleting and colouring them, pulling a dragged
// rectangle onto them, and the markers in the rulers that a press finds.
#pragma once

#include <cstdint>

#include "picture/records/CanvasRecords.h"
#include "raster/RasterTypes.h"

class canvas;
class TsryEditArea;

// The ruler bands of an edit area whose content rectangle is `bounds` (window coordinates).
struct RulerBands {
  Rect top, left, corner;
};
RulerBands ruler_bands(Rect const& bounds);

// Sets a guide's position from a window coordinate (x of a vertical guide, y of a horizontal one),
// snapped to the ruler ticks when that is on; only while rulers and guides are shown.
void move_guide(TsryEditArea const& area, one_guide_rec* g, bool vertical, short coordinate);
// Moves a guide to its sorted place in its list (after guides of the same position).
void readd_guide(canvas* doc, one_guide_rec* g, bool vertical);
// Unlinks and frees a guide; every guide of the document.
void delete_guide(one_guide_rec* g);
void delete_all_guides(canvas* doc);
void set_all_guide_colors(canvas* doc, uint32_t color);
// Whether a guide's position lies on the picture: 0 to its width (vertical) or height, inclusive.
bool guide_on_picture(canvas const& doc, one_guide_rec const& g, bool vertical);

// The guide whose marker in the ruler `band` holds the window point, in list order; null for none.
one_guide_rec* guide_marker_at(TsryEditArea const& area, bool vertical, Rect const& band, Point p);

// The window point `p` at which a rectangle of `rect`'s size is dragged by a grab point `dh`, `dv`
// from its left and top: its left edge, the point itself or its right edge goes onto the first
// vertical guide within 6 picture pixels, then likewise its top, the point or its bottom.
void snap_rect_to_guides(TsryEditArea& area, Point* p, Rect const& rect, short dh, short dv);
