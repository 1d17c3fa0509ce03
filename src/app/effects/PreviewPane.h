// The preview pane of effect dialogs: a rectangle of the dialog that shows a pane-sized part of
// the area the effect will change. The effect fills it row by row through start, next row and end
// exactly as it writes the picture; the pane then composes the rows with the document. One pane
// at a time.
#pragma once

#include <cstdint>
#include <vector>

#include "raster/RasterTypes.h"

class picture;
struct _cairo;

namespace platform {
class Dialog;
struct Event;
struct Point;
}  // namespace platform

// Set by an effect that lets the user pick a colour from the pane (preview_init clears it).
extern bool& preview_gets_dropper;

// Sets the pane up over `area` of `pic` in `pane` (dialog coordinates), centred on the area.
// False when its images cannot be had; there is then no previewed picture.
bool preview_init(platform::Dialog* dialog, picture* pic, const Rect* area, const Rect* pane, bool modmask,
                  bool colour_mask, bool whole);
// Which component of a mask the pane shows (3 after each preview_init).
void preview_mask_component(short component);
// The picture and the part of it the pane shows; null picture without one.
void preview_clip_rect(picture** pic, Rect* visible, bool whole);
// Loads the visible source into the work image and gives its first row.
uint32_t* preview_write_start();
// Finishes one row of `count` pixels (white beyond); answers the image's row width.
short preview_write_next_scan(uint32_t* row, short count);
// Finishes the image after `count` rows (white below) and composes what the pane shows.
void preview_write_end(uint32_t* rows, short count);
// Paints the pane (grey without a previewed picture) into a drawing of the dialog.
void draw_preview(_cairo* cr);
// The pixel shown under a point of the dialog; false outside the pane (pixel unchanged).
bool preview_get_pixel(Point where, uint32_t* pixel);
// The pane is drawn again.
void preview_inval();
// Shifts the visible part by a drag of (dh, dv) pixels (the part moves against the pointer), no
// further than the area's edges; while dragged the pane shows the picture's own pixels there.
void preview_scroll(short dh, short dv);
// A drag of the visible part: from its start the effect renders nothing and the pane shows the
// picture as it is; at its end the pane is drawn again, with the effect.
void preview_begin_drag();
void preview_end_drag();
// The whole drag from a press at `start` (screen coordinates) to the release.
void preview_drag(platform::Point start);
// A press on the pane's dialog (screen coordinates): inside the pane it drags the visible part.
void preview_mouse_down(const platform::Event& event);
// The cursor over a point of the dialog: the arrow outside the pane (or without a previewed
// picture), inside it the hand, or the dropper while Command is held when the pane gives colours.
int preview_cursor(Point where, bool command);
// Shows that cursor for a pointer event on the pane's dialog (screen coordinates).
void preview_null_event(const platform::Event& event);
// Whether a point of the dialog lies in the pane of a previewed picture.
bool preview_hit(Point where);
// The part of the area the pane shows (nothing without a previewed picture).
Rect preview_visible();
void preview_term();

// What the pane shows, pane-sized rows of 0x00RRGGBB (tests compare it with reference images).
const std::vector<uint32_t>& preview_displayed();
short preview_width();
short preview_height();
