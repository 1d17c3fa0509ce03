// The path adjuster's press and what it starts: the hot spots of the selected paths (shown,
// hidden, hit), the pick of a path under the pointer with Shift toggling, the rubber band that
// picks the paths it touches, and the move drag of the picked set (Option moves copies). The
// selection tools come here with hot spots off when a press falls inside the selection.
#pragma once

#include <cstdint>

#include "raster/RasterTypes.h"

struct DocEvent;
class TsryEditArea;

// 1 when a scale drag has started (the tool then hands the pointer's moves to
// frisket_adjust_move and the release to std_terminate); 0 when the press is over.
short frisket_pointer_down(DocEvent const& event, bool use_hotspots);

// The hot spot (0-7) of the selected paths under a picture point, or -1.
short rt_frisket_hotspots(TsryEditArea* area, Point doc);
// The same for a 16.16 picture point.
short frisket_hotspot_under(TsryEditArea* area, int32_t const* p);
// Shows or takes away the selected paths' hot spots; nothing when already so.
void set_frisket_hotspot_display(TsryEditArea* area, bool show);
void toggle_frisket_hotspot_display(TsryEditArea* area);
bool frisket_hotspots_shown();
// After the window was drawn again: the hot spots on show move to where the paths now lie.
void refresh_frisket_hotspots(TsryEditArea& area);

// The last rubber band (picture pixels).
Rect* frisket_rubber_band_rect();

// The pointer's 16.16 picture point under a window point, snapped to the guides when they pull.
void adjuster_picture_point(DocEvent const& event, Point window, int32_t* out);
