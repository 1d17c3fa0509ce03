// A vector shape as the layer tree stores it: its outline's control points, its fill and stroke
// settings and the temporary rasters it may carry for output. The geometry (walking the outline,
// bounds, moves) and the renderers belong to the shape code, which installs them in hook records
// at start-up. The layer tree reaches them only through the calls below, so the picture library
// never links the shape code (which builds on the picture library).
#pragma once

#include <cstdint>
#include <vector>

#include "picture/model/Cruiser.h"
#include "picture/model/Picture.h"
#include "raster/RasterTypes.h"

// A float affine transform of the shapes' geometry: x' = a x + c y + tx, y' = b x + d y + ty.
struct DTAffine2D {
  float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
  void Init(float a_, float b_, float c_, float d_, float tx_, float ty_) {
    a = a_, b = b_, c = c_, d = d_, tx = tx_, ty = ty_;
  }
};

// Bits of cruiser::flags with a shape's meaning (0x2 and 0x4 are kCruiserFilled and kCruiserStroked).
constexpr uint32_t kShapeOpen = 0x1;           // no closing segment
constexpr uint32_t kShapeEvenOdd = 0x8;        // clear: non-zero winding
constexpr uint32_t kShapePointsLocked = 0x20;  // a walk or an edit holds the points

// control_point::flags: the segment kind in bits 16-19 and the point's state.
constexpr uint32_t kSegmentKindMask = 0xF0000;
constexpr uint32_t kSegmentBezier = 0x10000;  // a segment leaves this anchor; 0 ends an open path
constexpr uint32_t kCornerPoint = 0x100000;   // the two wings move independently
constexpr uint32_t kAnchorSelected = 0x200000;
constexpr uint32_t kWingsShown = 0x800000;

// One record of a shape's outline, 16.16 document pixels. Segment i runs from record i's anchor
// through its wing1 and wing2 to record i + 1's anchor; the incoming wing of anchor i is therefore
// wing2 of record i - 1. Stored shapes swap it as ten words.
struct control_point {
  uint32_t flags = 0;
  int32_t anchor[2] = {0, 0};
  int32_t wing1[2] = {0, 0};
  int32_t wing2[2] = {0, 0};
  int32_t spare[3] = {0, 0, 0};  // kept with the point, no meaning here
};
static_assert(sizeof(control_point) == 40);

class shape : public cruiser {
 public:
  shape() { kind = kCruiserShape; }
  ~shape() override {  // frees its temporary rasters
    dispose_cruiser(fill_raster);
    dispose_cruiser(stroke_raster);
  }

  bool filled() const { return (flags & kCruiserFilled) != 0; }
  bool stroked() const { return (flags & kCruiserStroked) != 0; }
  bool is_open_path() const { return (flags & kShapeOpen) != 0; }
  short line_cap() const { return short(cap_join & 0xF); }  // 0 butt, 1 round, 2 square
  short line_join() const { return short(cap_join >> 4); }  // 0 miter, 1 round, 2 bevel
  // The records are made and hold the closing copy: the outline can be walked.
  bool has_points() const { return point_count > 0 && points.size() > size_t(point_count); }
  short fill_method() const { return short((flags >> 20) & 0x3F); }
  short stroke_method() const { return short((flags >> 26) & 0x3F); }

  uint16_t fill_opacity = 65535;
  uint16_t stroke_opacity = 65535;
  // The colours a shape without rasters is composited with where a point hits its fill or
  // stroke, and whether each is switched on.
  uint32_t fill_color = 0;
  uint32_t stroke_color = 0;
  uint8_t fill_on = 0;
  uint8_t stroke_on = 0;
  int32_t stroke_width = 0;  // 16.16
  uint8_t cap_join = 0;
  int32_t miter_limit = 0;  // 16.16
  short point_count = 0;
  // point_count + 1 records: for a closed shape the last is a copy of the first and closes the
  // outline, and whatever changes the points restores that copy before it lets them go.
  std::vector<control_point> points;
  // Left, top, right, bottom of the outline in 16.16, widened for the stroke (shape_bounds).
  int32_t fixed_bounds[4] = {0, 0, 0, 0};
  layer* fill_raster = nullptr;
  layer* stroke_raster = nullptr;
};

// The point lock. lock_shape takes it when it is free and says whether this caller took it;
// unlock_shape gives it back only then, so nested users leave it to the outermost one.
inline bool lock_shape(shape* s) {
  if (s->flags & kShapePointsLocked) return false;
  s->flags |= kShapePointsLocked;
  return true;
}
inline void unlock_shape(shape* s, bool took) {
  if (took) s->flags &= ~kShapePointsLocked;
}

// The shape library's hooks: its renderers. None installed means shapes are not drawn or rasterised.
struct ShapeRendererHooks {
  bool (*rasterize)(shape* s, layer** fill, layer** stroke) = nullptr;
  void (*render)(shape* s, Rect* area, short mode, uint32_t* buffer, short rows, short columns, Rect* clip,
                 bool stroke, bool antialias, bool depth) = nullptr;
  void (*bounds)(shape* s) = nullptr;
};
// The one record of the process.
ShapeRendererHooks& shape_renderer_hooks();

// Makes the shape's temporary fill and stroke rasters (none for a part not made); false on failure.
bool rasterize_shape_into_floaters(shape* s, layer** fill, layer** stroke);

// Renders the shape's fill or stroke into a buffer of rows x columns over `area`, clipped to `clip`;
// in depth mode into a depth row.
void render_shape(shape* s, Rect* area, short mode, uint32_t* buffer, short rows, short columns, Rect* clip,
                  bool stroke, bool antialias, bool depth);

// Recomputes the shape's bounds from its points.
void shape_bounds(shape* s);
