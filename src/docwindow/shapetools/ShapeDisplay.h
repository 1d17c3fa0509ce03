// The editing display of shapes under the point tools: each path as a thin polyline, anchors as
// small squares and the wings of selected segments as lines ending in round handles. It is drawn
// at rest into the window after every redraw, and in exclusive-or while a drag follows the pointer
// (drawing the same thing twice takes it away). It keeps no shape data: it reads the points.
#pragma once

#include <cstdint>
#include <vector>

#include "raster/RasterTypes.h"

class TsryEditArea;
class canvas;
class cruiser_group;
class shape;
struct control_point;

// The colours and handle size the display takes from the shape preferences. Colours 0x00RRGGBB.
struct ShapeOverlayLook {
  uint32_t tool_flags = 10;  // kLargeHandles (16): large handles
  uint32_t artwork_color = 0x6060ff;
  uint32_t selected_point_color = 0xff0000;
  uint32_t wing_color = 0x6060ff;
};
// Read from the shape preferences at each drawing, so a change there shows at the next redraw.
ShapeOverlayLook shape_overlay_look();

// Handle styles.
constexpr short kWingHandle = 1;      // round
constexpr short kAnchorHandle = 2;    // hollow square
constexpr short kSelectedAnchor = 3;  // solid square

// True when `point` and `hot` (16.16 picture points) lie less than 5 screen pixels apart in both x
// and y: the one hit test of anchors and wings.
bool shape_pt_in_hotspot(TsryEditArea const* area, int32_t const* point, int32_t const* hot);
// The same with one screen pixel given in 16.16 picture units.
bool pt_in_hotspot(int32_t one_pixel, int32_t const* point, int32_t const* hot);

// The window rectangle a handle of `style` covers around window point (h, v).
Rect hotspot_rect(short h, short v, short style, bool large);
// The window point a handle at a 16.16 picture point centres on (small handles move half a
// screen pixel right and down first).
Point hotspot_window_point(TsryEditArea const* area, int32_t const* point, bool large);

void draw_hotspot(TsryEditArea* area, int32_t const* point, short style, bool xor_form);
// One anchor with its wings: the incoming wing when `prev` shows its wings, the outgoing one when
// `cp` does. `prev` is the record before `cp`, or none.
void draw_slope(TsryEditArea* area, control_point const* cp, control_point const* prev, bool xor_form);
// The segment from `cp` to `next` as a polyline.
void draw_a_curve(TsryEditArea* area, control_point const* cp, control_point const* next, bool xor_form);

// The pen of the polylines: 16.16 window coordinates rounded to whole pixels.
void zMoveTo(int32_t x, int32_t y);
void zLineTo(int32_t x, int32_t y);

// The polyline clipper against a 16.16 window rectangle (left, top, right, bottom); it keeps the
// pen's coordinates in range when a shape reaches far outside the view.
void reset_clip_state(int32_t const* rect);
void clip_firstpoint(int32_t x, int32_t y);
void clip_nextpoint(int32_t x, int32_t y);
// Outcode of a point: 1 left of, 2 right of, 4 above, 8 below the rectangle.
short clip_outcode(int32_t const* rect, int32_t x, int32_t y);
// Runs the clipper over `points` (x, y pairs, 16.16) and answers the window polylines it drew.
struct WindowPoint {
  int h, v;
  friend bool operator==(WindowPoint const&, WindowPoint const&) = default;
};
std::vector<std::vector<WindowPoint>> clip_polyline(int32_t const* rect, std::vector<int32_t> const& points);

// The resting display of every shape of the area's document, bottom layer first.
void shapes_update(TsryEditArea* area);
void bup_proc(TsryEditArea* area, class cruiser* item);
void bup2_proc(TsryEditArea* area, shape* member, shape* owner);
// Whether the resting display outlines the shape: when it is selected, or when nothing of it would
// show otherwise (not filled, and not stroked or stroked with width 0).
bool shape_outlined(shape const* s);

// Invalidates every shape of the list (a selected group as a whole); the tool switch calls it when
// the display comes or goes.
void inval_shapes(cruiser_group* group);
// Invalidates the window area of the outline and wings, marks the cached render and thumbnails.
void inval_shape_with_wings(shape* s);
// 0 with the window rectangle of the outline and wings in `rect`; 1 (rect left alone) when the
// shape has no points or no area.
short bezier_shape_rect(TsryEditArea* area, shape* s, Rect* rect);

// Shows a 16.16 picture point in the Info palette while a tool tracks (the marquee's point through
// the second, a freehand drag's points through the third); a point shown last is not shown again.
void put_dig_point(int32_t const* point);
void put_sel_point(int32_t const* point);
void put_crv_point(int32_t const* point);

// Installs inval_shape_with_wings into the shapes' host hooks.
void install_shape_display_hooks();
