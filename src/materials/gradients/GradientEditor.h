// The Edit Gradient dialog's working state: the current gradient as up to 24 colour points with a
// transition between neighbours, the selected point or transition, and what clicks on the bar,
// drags, keys, the slope slider, the colour-mix pop-up and the Straight box do to it. Every change
// is written back into the current gradient at once, so that the bar shows it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "materials/gradients/Gradient.h"
#include "raster/RasterTypes.h"

constexpr std::uint16_t kNoneSelected = 65535;
// The bar inside the editor's picture item.
constexpr Rect kRampRect{16, 7, 32, 192};
constexpr int kRampWidth = kRampRect.right - kRampRect.left;
constexpr std::int32_t kSliderFull = 65536;

struct GradientEditorState {
  std::vector<GradientPoint> points;  // sorted by position: the first at 0, the last at 1.0
  std::vector<GradientTransition> interps;
  std::uint16_t point_selected = kNoneSelected;
  std::uint16_t interp_selected = kNoneSelected;
  bool global_linear = false;  // Straight: every transition straight
  bool slider_visible = false;
  bool popup_visible = false;
  std::int32_t slider_value = kSliderFull;
  // What Cancel puts back when the library holds no gradient of that name.
  std::vector<std::uint8_t> kept_record;
  std::string kept_name;
};

extern GradientEditorState eg_state;

// Fills the points from the current gradient (two colours: background to current colour; a table
// of at most 23 colours: one point each; more: 24 points sampled from it; points: copied), keeps
// a copy of the gradient for Cancel, and writes the definition back.
void load_new_ramp();
// The points into the current gradient (kind 3), its type, order, angle and spirality kept.
void save_new_ramp_definition();
// A kind-3 record into the editor's points (choosing a point gradient).
bool load_new_ramp_definition(const std::vector<std::uint8_t>& record);

// The bar's column of a position, and the position of a column (16.16).
short eg_column_of(std::int32_t position);
std::int32_t eg_position_of(short column);
// The column of transition i's marker.
short eg_marker_column(int i);

// What a click in the editor picture did.
enum class EditorHit { kNothing, kPoint, kTransition, kNewPoint };
// A click at (h, v) of the picture item; `option` takes the current colour for a new point.
// A point hit or a new point is selected; `dragIndex` is then the point a drag moves (interior
// points only), else -1.
EditorHit grad_editor_hit(Point where, bool option, int& dragIndex);
// The dragged point follows the pointer's column; it is moved along the points until they are in
// order again, the selection following it. Returns its new index.
int grad_editor_drag(int index, short column);
// Tab, Home, End, the arrows and Delete while the dialog is open; true when the key was used.
bool grad_editor_key(std::uint32_t key);

void select_eg_point(int i);
void select_eg_interp(int i);
// The slope slider (only with a point selected and Straight off): the value 0 .. 65536.
void slope_update(std::int32_t value);
// The colour-mix pop-up (1 RGB, 2 HSV rising, 3 HSV falling) of the selected transition.
void set_eg_mix(std::int16_t mix);
void toggle_eg_straight();
// The selected point takes a colour (the colour picker's, or a changed current colour).
void set_eg_point_colour(std::uint32_t rgb);

// OK keeps the edits. Cancel puts back the gradient stored under the current name, or the copy
// kept at opening when the library holds none of that name.
void grad_editor_cancel();
