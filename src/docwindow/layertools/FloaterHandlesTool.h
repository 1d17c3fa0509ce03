#pragma once
// The transform handles of the current reference layer in a document window: drawn by inverting
// pixels on the window's exclusive-or overlay, found under the pointer, and dragged to scale,
// skew (Ctrl on an edge) or rotate (Ctrl on a corner). Each drag is one undo step and one token.

#include "raster/RasterTypes.h"

#include <cstdint>

struct DocEvent;
class TsryEditArea;
class cruiser;

// The 16.16 picture points of a layer's eight handles, text layers' included; false for a layer
// without handles.
bool layer_handle_points(cruiser const* item, int32_t points[8][2]);
// Inverts the seven-pixel squares about the handles' window points (by number) on the window's
// exclusive-or overlay, clipped to the image area: a second call takes them off.
void invert_handle_squares(TsryEditArea& area, Point const w[8]);

// The window's redraw: takes away the handles shown before and shows the current layer's handles
// where they now lie, so that redrawing any number of times leaves one set on show.
void draw_floater_handles(TsryEditArea& area);
// Takes away the handles on show in `area` (in any window when null).
void hide_floater_handles(TsryEditArea* area);
bool floater_handles_shown(TsryEditArea const* area);
// The handle under a window point of a selected, visible, unlocked layer with handles; -1 for none.
short rt_floater_hotspots(TsryEditArea* area, Point local);
// The mouse-down on a handle: sets `hit` and performs the whole drag inside its own tracking, so
// that nothing follows for the tool (false either way).
bool floater_handles_proc(DocEvent& event, bool* hit);

// Installs the handles' functions and the layer pointer's press in the tools' record.
void install_floater_handle_hooks();
