// Dragging layers from one document window into another: the other document window under the
// pointer, the frame of the dragged layers shown there while the pointer is over it, and the copy
// of the selected layers into its document when they are released there.
#pragma once

#include "raster/RasterTypes.h"

namespace platform {
class Screen;
struct Point;
}  // namespace platform

class TsryEditArea;
class canvas;
class cruiser_group;

// The undo text of a layer added to a document.
constexpr short kMenuTextLayerAdded = 39;

// The edit area of the document window whose content lies under the screen point, when it shows
// another document than `own`; none over `own`'s window, a palette, a window's frame or nothing.
TsryEditArea* get_other_edit_area(platform::Screen const& screen, platform::Point screenPoint,
                                  canvas const* own);

// Toggles on `area`'s window overlay a grey frame two pixels wide, of the size the picture
// rectangle `r` has on that window's screen, centred on the window point `p`: drawn twice it is
// gone and the window is as it was.
void xor_other_edit_win_rect(TsryEditArea* area, Point p, Rect const& r);

// Copies the selected layers of `source` into the document `target`, open groups searched: each
// copy lies at its layer's picture coordinates, on top of the target's list, selected (the last
// current), and is its own undo step there. A copy that cannot be made ends the copying; the copies
// made before stay. Nothing with either missing or both the same. The number of copies made.
int copy_all_selected_floaters(cruiser_group* source, canvas* target);
