// The crop tool's rectangle: one per document, dragged out and adjusted by its corners and edges
// (optionally to a ratio, or square with Shift), shown as marching ants while the tool is current,
// its numbers published to the tool's property bar, and cropped to with a click inside it.
#pragma once

#include <cstdint>

#include "raster/RasterTypes.h"

class canvas;
class picture;
class TsryEditArea;
struct DocEvent;

constexpr short kCropTool = 7;
// A frame stack is never cropped.
constexpr short kAlertCropFrameStack = 586;
// Property-bar controls of the crop tool.
enum : short {
  kCropAspectControl = 124,
  kCropRatioHeightControl = 125,
  kCropRatioWidthControl = 126,
  kCropBottomControl = 127,
  kCropHeightControl = 128,
  kCropLeftControl = 129,
  kCropRightControl = 130,
  kCropTopControl = 131,
  kCropWidthControl = 132,
};

struct crop_info {
  Rect rect{0, 0, 0, 0};        // picture pixels, right and bottom exclusive; all 0: none
  Rect windowRect{0, 0, 0, 0};  // the same in window coordinates
  uint8_t drawn = 0;            // the marching ants are on screen
};

// The ratio settings, program-wide and not saved.
struct CropSettings {
  bool use_crop_aspect_ratio = false;
  double crop_ratio_width = 1.0, crop_ratio_height = 1.0;
  double crop_aspect_ratio = 1.0;                        // width / height; 1 when either is 0
  long slider_width = 0x10000, slider_height = 0x10000;  // the numbers as the sliders edit them
  uint64_t last_crop_marquee_ticks = 0;
};
CropSettings& crop_settings();

crop_info* create_crop_info(canvas* doc);  // made cleared on first use; null without memory
void destroy_crop_info(canvas* doc);
crop_info* crop_info_of(canvas const* doc);  // as it is, none made

void init_crop_tool();
void update_crop_info();
void toggle_crop_aspect_ratio(bool on);
void set_crop_ratio_width(long v);  // 16.16
void set_crop_ratio_height(long v);

// Where a drag of handle `handle` (point_near_rect's numbers 0 to 8) is anchored, and the side it
// keeps: an edge handle keeps the length of the edges beside it.
struct CropAnchor {
  Point anchor{0, 0};
  short keptWidth = 0, keptHeight = 0;
};
CropAnchor crop_anchor(short handle, Rect const& r, Point press);
// The rectangle a drag from `a` to the picture point `pointer` makes on `pic` at the view scale
// (16.16): kept inside the picture, the pixel under the pointer included, square with `square`,
// else to the ratio when it is on.
Rect crop_drag_rect(CropAnchor const& a, Point pointer, picture const* pic, int32_t scale, bool square);

void crop_tool_mouse_down(DocEvent const& e);
// The rubber band while dragging: the one shown goes; unless `eraseOnly` the current rectangle
// is drawn with the next phase.
void xor_crop_rect(TsryEditArea& area, bool eraseOnly);
// One marching-ants step, drawn over the picture (at most every 4 ticks); true when the document
// has a rectangle to animate.
bool animate_crop(TsryEditArea& area);
// Takes the ants off the screen: the window under them is drawn again.
void remove_crop_rect(TsryEditArea& area);
