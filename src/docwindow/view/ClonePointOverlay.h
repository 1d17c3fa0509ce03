// The clone control points shown over their documents while the brush tool holds Alt (the source
// points) or Alt+Shift (the destination points): each kind's points joined by a closed outline,
// numbered, and marked (green for the source, red for the destination). Each kind is an overlay
// window of its own above the window it belongs to, drawn with cairo and taken away by hiding it;
// the windows' pixels are never touched. A press near a marker drags that point.
#pragma once

#include <vector>

#include "raster/RasterTypes.h"

class TsryEditArea;
struct DocEvent;

struct ClonePointMarkersState {
  bool source_visible = false;
  bool dest_visible = false;
  bool dragging_source = false;
  bool dragging_dest = false;
  int source_index = -1;  // the dragged point of each kind
  int dest_index = -1;
  double start_x = 0, start_y = 0;  // the dragged point where the drag began
  short start_h = 0, start_v = 0;   // and its whole-pixel form
};
ClonePointMarkersState& clone_point_markers();

// The edit area a kind's markers show in: the clone source's window for the source points when
// the source is a shown document, else the current one's; none when neither shows.
TsryEditArea* clone_points_area(bool source);
// The placed points of a kind in `area`'s window pixels, in index order.
std::vector<Point> clone_points_in_window(TsryEditArea const& area, bool source);

// The marker under the event's window point, or -1.
int cursor_near_clone_source(DocEvent const& event);
int cursor_near_clone_dest(DocEvent const& event);

// Shows the markers of the kinds asked for and hides the others (both false: none show).
void show_clone_control_points(bool source, bool dest);
// Draws the visible kinds again, their points having moved.
void draw_clone_control_points();

// A press near marker `index` of a kind starts its drag; the moves place the point at the event's
// picture point; the release leaves it there as one recorded move of the point.
void clone_point_drag_start(bool source, int index);
void clone_source_move(DocEvent const& event);
void clone_dest_move(DocEvent const& event);
void clone_source_up();
void clone_dest_up();
