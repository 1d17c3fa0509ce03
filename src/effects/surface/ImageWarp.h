// Image Warp: the picture distorted by circular vector fields placed by drags in a small view of
// it. Each field pushes the content from where its drag started to where it ended, fading toward
// its rim in one of three profiles; fields compose in the order they were drawn. Positions live in
// a unit frame over the source rectangle (y upward); the dialog and playback use the same frame,
// the source's aspect, so a replay warps as the user saw. Token 113 carries the fields as 2.30
// fixed point.
#pragma once

#include <cstdint>
#include <vector>

#include "raster/RasterTypes.h"
#include "scripting/tokens/ScriptHandler.h"

class picture;

namespace effects {

constexpr uint16_t kTokenImageWarp = 113;
constexpr short kImageWarpDialog = 148;
constexpr short kImageWarpProgressTitle = 274;
constexpr short kImageWarpAmountLabel = 2;  // of the slider labels
constexpr short kAlertNoUndo = 249;
constexpr double kWarpMinAmount = 0.001;

enum WarpFieldType : short { kWarpLinear = 0, kWarpSmooth = 1, kWarpSpherical = 2 };

struct WarpField {
  short type = kWarpSmooth;
  double x = 0, y = 0;  // centre
  double r = 0, r2 = 0, inv_r = 0, inv_r2 = 0;
  double dx = 0, dy = 0;  // displacement at the centre
};

// The unit frame over a source of ncols x nrows: the longer side spans 0 .. 1.
struct WarpFrame {
  double xoff = 0, xmax = 1, yoff = 0, ymax = 1, dw = 1, dh = 1;
};
WarpFrame warp_frame(int ncols, int nrows);

struct ImageWarpSettings {
  double field_amount = 0.5;  // scales the displacement and divides the radius
  short vfield_func = kWarpSmooth;
  std::vector<WarpField> fields;  // for one run of the command
};
ImageWarpSettings& image_warp_settings();

// 2.30 fixed point: trunc(value * 2^30), held within what 32 bits take (just under 2).
int32_t to_fract(double value);
double from_fract(int32_t value);
// A field from 2.30 values with its derived values; the radius taken as it can be recorded.
WarpField pack_field(short type, int32_t x, int32_t y, int32_t dx, int32_t dy, int32_t r);
void get_warp_fields(const WarpField& f, int32_t& x, int32_t& y, int32_t& dx, int32_t& dy, int32_t& r);

// True when (x, y) lies inside the field, with its vector.
bool field_vector_function(const WarpField& f, double x, double y, double& vx, double& vy);
// Every field in order, each seeing the point as the ones before moved it; true when one acted.
bool total_vector_transform(const std::vector<WarpField>& fields, double x, double y, double& ox, double& oy);

// The dialog's view: the transformed point of each of its pixels, row by row from the top.
struct WarpView {
  short left = 0, top = 0, width = 0, height = 0;  // the fitted view within the item
  WarpFrame frame;
  std::vector<float> field_array;  // x', y' a pixel
};
// The view fitted into an item of w x h with the source's shape, centred; false when its array
// cannot be had.
bool fit_warp_view(WarpView& view, short item_left, short item_top, short w, short h, int ncols, int nrows);
void calc_field_array(WarpView& view, const std::vector<WarpField>& fields);
void add_to_field_array(WarpView& view, const WarpField& field);
// The view's pixel (c, r): the source's pixel at the transformed point, white outside the frame.
uint32_t warp_view_pixel(picture* source, const Rect& rect, const WarpView& view, int c, int r);
// A drag in the view from `start` to `end` (dialog coordinates) as a field; false for a drag of no
// length or with the amount at its minimum.
bool field_from_drag(const WarpView& view, Point start, Point end, double amount, short type, WarpField& out);
// The circle a drag shows: its radius in pixels.
int drag_circle_radius(Point start, Point end, double amount);

// What the command is handed: true on OK with the fields in image_warp_settings().
using ImageWarpDialog = bool (*)(picture* source, const Rect& rect);
// Applies the fields to the target's effect rectangle under one undo step (playback too).
void field_dialog(short from_script, ImageWarpDialog dialog = nullptr);
// The warp of the rectangle's rows; false after a stop (rolled back).
bool image_warp_rect(picture* target, const Rect& rect, bool on_layer, bool use_mask);

void rec_image_warp();
bool proc_image_warp(short op, session_channel* channel, token_header* header, char** text, bool alternate);

}  // namespace effects
