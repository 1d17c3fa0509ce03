// Zooming and turning the view of a document: the zoom menu's steps, the mouse wheel (zoom, the
// selected layer, brush size and opacity), the magnifier and the page rotation. Only the view
// changes; the picture's pixels are never touched. Scales are 16.16 (1.0 = 100 %).
#pragma once

#include <cstdint>

struct DocEvent;
class TsryEditArea;
class canvas;

// The zoom menu: 21 items, item 11 (index 0) 100 %.
constexpr short kZoomMenuItems = 21;
constexpr short kZoomMenuActualSize = 11;
// The magnifier's step: a click adds this less one to the scale (or takes it off).
constexpr double magnifier_step = 1.25;
// The limits of every zoom.
constexpr int32_t kLargestScale = 16 << 16;
constexpr int32_t kSmallestScale = 65536 / 100;

// The scale of zoom menu index (item - 11), -11 .. 9; any other index gives 1.
double convert_zoom(short index);
// The zoom menu item that shows the current scale (11 without a document).
short current_zoom_item();
void set_zoom_factor(short item);
// Finds the menu item of the current document's scale; the item stays when none matches.
void update_zoom_menus();
// The zoom menu changed: its scale applied to the current document.
void zoom_respond_proc();

// The scale after `delta` wheel notches: 10/9 a notch up to 16, 9/10 a notch down to 1/100.
int32_t wheel_zoom_scale(int32_t scale, long delta);
// Where a view's wheel notches count from: the scale before the first of a run of notches, the
// notches since and the scale they gave.
struct WheelSteps {
  int32_t from = 0, shown = 0;
  long notches = 0;
};
// The scale the wheel shows after `delta` more notches over a view now at `scale`: counted from
// the scale before the run (never from the truncated scale of the last notch), so that a notch in
// and one out give that scale back exactly; a scale the run did not give starts a new run.
int32_t wheel_zoom_from(WheelSteps& steps, int32_t scale, long delta);

// What a wheel turn does with these modifiers (the tools' bits); anything else zooms.
enum class WheelAction : std::uint8_t { kZoom, kBrushSize, kLayerStep, kLayerOpacity, kBrushOpacity };
WheelAction wheel_action(std::uint32_t modifiers);

// The wheel turned `delta` whole notches (up positive) over `global` (a screen point).
void HandleMouseWheel(int globalX, int globalY, std::uint32_t modifiers, long delta);
// The brush-resize keys released: the size the wheel showed becomes the brush's.
void CompleteBrushResizeWheel();
// A brush resize by the wheel shows its circle.
bool brush_resize_scrolling();

// The magnifier (and Ctrl+Space): a click zooms one step keeping the clicked point under the
// pointer, a drag zooms to the rectangle, a press held still zooms on while it is held.
void mag_tool_hit(DocEvent const& e, bool zoomIn);
// The scale after one magnifier click from `scale`; `brushLab` holds it to 1/4 .. 8.
int32_t magnifier_click_scale(int32_t scale, bool zoomIn, bool brushLab);
// The scale for a magnifier rectangle of w x h window pixels in a port of pw x ph; 0 when the
// rectangle is too small to be meant (at most 14 pixels each way).
int32_t magnifier_rect_scale(int w, int h, int pw, int ph);

// Page rotation: a drag about the view centre (Alt+Space, the rotate tool); Shift keeps to
// quarter turns; a quick click on a turned page turns it back.
void rotate_page_hit(DocEvent const& e);
// The page angle of a drag that started at page angle r0 with the pointer at angle a0 and is now
// at a (radians); wrapped into 0 .. 2 pi, snapped to 0 near it, to quarter turns with Shift.
double dragged_page_angle(double r0, double a0, double a, bool quarterTurns);
// Sets a document's view rotation (radians) and its matrix.
void set_page_rotation(canvas* doc, double radians);
void rotate_canvas(double radians);
// The rotation field: the current angle in 0 .. 2 pi (16.16), shown in update item 96.
int32_t rotation_field_angle();
void rot_angle_update_proc(bool record);
void rotation_changeproc();
