#pragma once
// The transform handles of the current reference layer in a document window: drawn by inverting
// pixels on the window's exclusive-or overlay, found under the pointer, and dragged to scale,
// skew (Ctrl on an edge) or rotate (Ctrl on a corner). Each drag is one undo step and one token.

#include "raster/RasterTypes.h"

struct DocEvent;
class TsryEditArea;

// Draws the current layer's handles, or takes them away when drawn with the same geometry.
void draw_floater_handles(TsryEditArea& area);
// The handle under a window point of a selected, visible, unlocked layer with handles; -1 for none.
short rt_floater_hotspots(TsryEditArea* area, Point local);
// The mouse-down on a handle: sets `hit` and performs the whole drag inside its own tracking, so
// that nothing follows for the tool (false either way).
bool floater_handles_proc(DocEvent& event, bool* hit);

// Installs the two above in the tools' record.
void install_floater_handle_hooks();
