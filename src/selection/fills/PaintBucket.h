// The paint bucket's fill: what a click fills follows from the document's state (the region
// around the point, the region between line art, the selection or what lies outside it, the
// rectangle selection or what lies outside it, the selected mask channel), and what it fills with
// is the fill source. The settings live while the program runs.
#pragma once

#include <cstdint>

#include "raster/RasterTypes.h"

class canvas;
class picture;
struct slider;

// What the next fill fills.
enum WhatToFill : short {
  kFillWholeTarget = 0,
  kFillSelection = 1,
  kFillRegion = 2,
  kFillCel = 3,
  kFillRectSelection = 4,
  kFillChannelInSelection = 5,
  kFillChannelInRect = 6,
};

// Property-bar items of the bucket.
constexpr short kBucketAntialiasItem = 91;
constexpr short kBucketFeatherItem = 92;
constexpr short kBucketToleranceItem = 93;
constexpr short kBucketPreviewItem = 138;
constexpr short kBucketWhatItem = 180;
constexpr short kBucketWithItem = 181;
constexpr short kBucketSelectorItem = 375;
// Stop alerts: no memory, no clone source.
constexpr short kBucketNoMemoryAlert = 11;
constexpr short kBucketNoCloneAlert = 52;

struct BucketSettings {
  short fill_tolerance = 32;
  short fill_feather = 0;
  long slider_fill_tolerance = 32L << 16;
  long slider_fill_feather = 0;
  short fill_total_tolerance = 32;
  bool fill_antialias = true;
  short fill_with = 0;      // 0 colour, 1 gradient, 2 clone source, 3 weave
  short layer_to_fill = 0;  // 0 image, 1 cels
  short what_to_fill = kFillRegion;
  long mask_threshold = 0;  // 16.16, 0 .. 1.0
  short match_luminance_min = 0;
  bool do_lockout = false;
  uint32_t lockout_pix = 0;
  Rect rt_limit{0, 0, 0, 0};  // target coordinates
  bool rt_limit_yet = false;  // a played-back limit holds for the next click
  Point bucketloc{0, 0};      // target coordinates
};
BucketSettings& bucket_settings();

// The picture a click on the document fills: its current image layer, or the document itself
// when it has none; none for groups and other kinds of layer.
picture* bucket_target(canvas* doc);
// Decides what to fill for a click on `doc` (the mask channel, the selection, the cel setting).
short decide_what_to_fill(canvas* doc);
// The value a colour fill compares at target point (x, y) and the search mode it sets; false
// when the lock-out colour was clicked (nothing is to happen).
bool prepare_region_click(canvas* doc, picture* target, short x, short y);

// The fill at target picture coordinates; `from_tool` is false only for the legacy click token.
// False only when the fill is refused for want of a clone source.
bool fillmain(short x, short y, bool from_tool);

void set_bucket_color_feather(long value);  // 16.16
void set_bucket_tolerance(long value);      // 16.16
void toggle_bucket_antialias(bool on);
void external_set_what_to_fill(short n);  // 0 image, 1 cels
void external_set_fill_with(short n);
// The settings in the property bar (when the tool is chosen).
void init_bucket_palette();
// Point a property-bar slider at the setting's slider value.
void bucket_color_feather_stuffer(slider* s);
void bucket_tolerance_stuffer(slider* s);
void bucket_color_feather_changeproc();
void bucket_tolerance_changeproc();
// The legacy options: what (legacy code), with (legacy code), gradient direction 0 .. 7.
void set_fill_parms(short what, short with, short direction);
// The gradient angle (16.16 radians) of a legacy direction; other values give -1 (unchanged).
long legacy_direction_angle(short direction);
// Sets the cel threshold (16.16) and its byte form.
void set_mask_threshold(long value);
