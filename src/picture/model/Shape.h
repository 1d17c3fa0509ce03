// A vector shape as the layer tree stores it: its outline's control points, its fill and stroke
// settings and the temporary rasters it may carry for output. The geometry (walking the outline,
// bounds, moves) and the renderers belong to the shape code, which installs them in hook records
// at start-up. The layer tree reaches them only through the calls below, so the picture library
// never links the shape code (which builds on the picture library).
#pragma once

#include <cstddef>
#include <cstdint>
#include <new>
#include <vector>

#include "picture/model/Cruiser.h"
#include "picture/model/Picture.h"
#include "picture/records/FloatGeometry.h"
#include "raster/RasterTypes.h"

// Where shapes and their point records take memory: picture_state.shape_memory when set (tests
// make it fail), else the system's. Null when none is left.
void* take_shape_memory(std::size_t bytes);
void give_shape_memory(void* p);

// The point records' allocator: it throws std::bad_alloc when no memory is left, which the
// shape code catches where it makes or copies points.
template <class T>
struct ShapeAllocator {
  using value_type = T;
  ShapeAllocator() = default;
  template <class U>
  ShapeAllocator(ShapeAllocator<U> const&) {}
  T* allocate(std::size_t n) {
    if (void* p = take_shape_memory(n * sizeof(T))) return static_cast<T*>(p);
    throw std::bad_alloc();
  }
  void deallocate(T* p, std::size_t) { give_shape_memory(p); }
  template <class U>
  bool operator==(ShapeAllocator<U> const&) const {
    return true;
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

using control_points = std::vector<control_point, ShapeAllocator<control_point>>;

// How a shape's outline was made (shape::shape_type).
constexpr uint16_t kShapeFreePath = 100;  // pen, quick curve, conversions
constexpr uint16_t kShapeRectangle = 101;
constexpr uint16_t kShapeOval = 102;
constexpr uint16_t kShapeLine = 103;
constexpr uint16_t kShapeFromText = 104;

class shape : public cruiser {
 public:
  shape() {
    kind = kCruiserShape;
    initqueue(&subshapes);
  }
  // A copy is made by copyshape, which gives it points and sub-shapes of its own.
  shape(shape const&) = delete;
  // Copies every field but the links, the sub-shapes (the target keeps its own, empty for a new
  // copy: no two shapes own one sub-shape) and the temporary rasters (the target's are released:
  // they showed its old outline). Points that cannot be copied for want of memory leave the
  // target without points (point_count 0).
  shape& operator=(shape const& other);
  ~shape() override;  // frees its sub-shapes and its temporary rasters

  static void* operator new(std::size_t bytes);
  static void* operator new(std::size_t bytes, std::nothrow_t const&) noexcept;
  static void operator delete(void* p) noexcept;

  bool filled() const { return (flags & kCruiserFilled) != 0; }
  bool stroked() const { return (flags & kCruiserStroked) != 0; }
  bool is_open_path() const { return (flags & kShapeOpen) != 0; }
  bool even_odd() const { return (flags & kShapeEvenOdd) != 0; }
  short line_cap() const { return short(cap_join & 0xF); }  // 0 butt, 1 round, 2 square
  short line_join() const { return short(cap_join >> 4); }  // 0 miter, 1 round, 2 bevel
  // The records are made and hold the closing copy: the outline can be walked.
  bool has_points() const { return point_count > 0 && points.size() > size_t(point_count); }
  short fill_method() const { return short((flags >> 20) & 0x3F); }
  short stroke_method() const { return short((flags >> 26) & 0x3F); }
  bool has_subshapes() const { return !emptyqueue(&subshapes); }

  uint16_t shape_type = 0;
  uint32_t spare_word = 0;  // copied with the shape, never stored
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
  uint8_t reserved_attr = 0;  // kept with the attributes: copied, undone and stored
  int32_t miter_limit = 0;    // 16.16
  uint16_t flatness = 0;      // whole pixels
  short point_count = 0;
  // point_count + 1 records: for a closed shape the last is a copy of the first and closes the
  // outline, and whatever changes the points restores that copy before it lets them go.
  control_points points;
  // The holes and inner outlines of a compound shape, each a shape linked by its own links.
  queue subshapes;
  // Left, top, right, bottom of the outline in 16.16, widened for the stroke (shape_bounds).
  int32_t fixed_bounds[4] = {0, 0, 0, 0};
  layer* fill_floater = nullptr;
  layer* stroke_floater = nullptr;
};

// A shape's outline kept for undo (add_shape_data_swap): exchanged whole with the shape's.
struct shape_outline {
  control_points points;
  int32_t fixed_bounds[4] = {0, 0, 0, 0};
};

// Saves the points and fixed bounds of the shape and of each of its sub-shapes in the current
// document's open undo frame; undo and redo exchange them with the live ones. Nothing is saved
// without an open frame or when memory runs out.
void add_shape_data_swap(shape* s);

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
  void (*render)(shape* s, Rect* src, short reduction, uint32_t* pixels, short height, short width,
                 Rect* dest, bool stroke, bool opaque, bool mask_only) = nullptr;
  void (*bounds)(shape* s) = nullptr;
};
// The one record of the process.
ShapeRendererHooks& shape_renderer_hooks();

// Makes the shape's temporary fill and stroke rasters (none for a part not made); false on failure.
bool rasterize_shape_into_floaters(shape* s, layer** fill, layer** stroke);

// Renders the shape's fill or stroke into a buffer of height x width pixels: the document
// rectangle `src` shows in the buffer rectangle `dest` at 1 / reduction of its size. `opaque`
// writes colour and coverage; `mask_only` lowers the pixels' masks by the coverage; neither
// composites the pass's colour by its method and opacity.
void render_shape(shape* s, Rect* src, short reduction, uint32_t* pixels, short height, short width,
                  Rect* dest, bool stroke, bool opaque, bool mask_only);

// Recomputes the shape's bounds from its points.
void shape_bounds(shape* s);
