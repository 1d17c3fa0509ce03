// A float outline of one contour with its sub-contours (holes, and islands inside holes), as the
// text code builds them from glyph outlines: cubic segments between anchors in single precision,
// with the fill attributes the renderers and the conversion to integer shapes read. Geometric
// questions are answered by one recursive walker (Process) running a set of procedures over the
// records or over the flattened outline.
#pragma once

#include <cstdint>
#include <new>

#include "kvcore/arrays/KVPtrArray.h"
#include "picture/records/FloatGeometry.h"
#include "raster/Pixel.h"

class canvas;
class shape;
class DTFullTransform;

// The segment kind lives in bits 16-19 of a record's flags; 1 is a cubic segment.
inline constexpr uint32_t kShapePointKindMask = 0xF0000;
inline constexpr uint32_t kShapePointCubic = 0x10000;
inline constexpr uint32_t kShapePointCorner = 0x100000;

struct TShapePoint {
  uint32_t flags;
  Vector2D anchor;
  Vector2D wing1;  // first control point of the segment leaving the anchor
  Vector2D wing2;  // second control point of that segment
};

// Shape flag bits, as in the integer shape's flag word.
inline constexpr uint32_t kDTShapeOpen = 0x1;
inline constexpr uint32_t kDTShapeFilled = 0x2;
inline constexpr uint32_t kDTShapeStroked = 0x4;
inline constexpr uint32_t kDTShapeEvenOdd = 0x8;
// The layer composite method of the shape's fill, kept for the conversion to integer shapes.
inline constexpr int kDTShapeMethodShift = 20;
inline constexpr uint32_t kDTShapeMethodMask = 0x3Fu << kDTShapeMethodShift;

class DTShape;

// The procedure set a walk runs; every procedure returns 0 to go on.
class DTShapeProcs {
 public:
  enum : short {
    kStopOnNonZero = 0x1,
    kInvert = 0x2,
    kControlPoints = 0x4,
    kPoints = 0x8,
    kNoSubShapes = 0x20,
    kCloseOpen = 0x40,
  };
  virtual ~DTShapeProcs() = default;
  virtual short fStartProc(DTShape*) { return 0; }
  virtual short fUpProc(DTShape*, DTShape*) { return 0; }
  virtual short fFirstProc(DTShape*, TShapePoint*) { return 0; }
  virtual short fLastProc(DTShape*) { return 0; }
  virtual short fCPProc(TShapePoint*, Vector2D*, Vector2D*, Vector2D*) { return 0; }
  virtual short fFPProc(Vector2D*, TShapePoint*) { return 0; }
  virtual short fNPProc(Vector2D*, TShapePoint*) { return 0; }
  virtual short fEndProc(DTShape*) { return 0; }

  short mode = 0;
  float flatness = 1.0f;
  short hitIndex = 0;
  DTShape* hitShape = nullptr;
};
void StandardShapeProcs(DTShapeProcs& procs, short mode);

class DTShape {
 public:
  DTShape() = default;
  ~DTShape();
  DTShape(DTShape const&) = delete;
  DTShape& operator=(DTShape const&) = delete;
  // Shapes come from the foundation allocator, so that a shortage shows as null.
  static void* operator new(std::size_t bytes, std::nothrow_t const&) noexcept;
  static void operator delete(void* p) noexcept;

  void Init();

  // 0, or 1 when a stopping walk stopped (inverted by kInvert); -1 when the flattener cannot be
  // made.
  short Process(DTShapeProcs& procs);
  short ProcessEdgeList(DTShapeProcs& procs);

  bool PtInside(Vector2D const& p);
  // 0 when the contour runs clockwise on screen (y down), 1 otherwise, -1 on failure.
  short BoundaryOrientation();
  // Gives this contour the wanted orientation and its sub-shapes the other one, recursively.
  bool Orient(short wanted);
  void ReverseBoundary();
  bool Translate(Vector2D const& delta);
  bool ComputeBounds();
  bool QuickOutlineBounds();
  // A new integer shape (not in any list) through the transform, or null.
  shape* ConvertToShape(canvas* doc, DTFullTransform const& transform);

  bool IsOpen() const { return (flags & kDTShapeOpen) != 0; }
  short GetMethodBits() const { return short((flags & kDTShapeMethodMask) >> kDTShapeMethodShift); }
  void SetMethodBits(short method) {
    flags = (flags & ~kDTShapeMethodMask) | ((uint32_t(method) << kDTShapeMethodShift) & kDTShapeMethodMask);
  }

  uint8_t failed = 0;
  uint32_t flags = 0;
  uint8_t complete = 0;
  uint8_t capJoin = 0;
  CPixel fillColor{0};
  CPixel strokeColor{0};
  float strokeWidth = 1;
  float miterLimit = 1;
  int16_t pointCount = 0;
  TShapePoint* points = nullptr;  // pointCount + 1 records; KVfree'd
  TKVPtrArray<DTShape> subShapes;
  DTBounds bounds;
  int16_t orientation = 0;
  float fillOpacity = 1;
  float strokeOpacity = 1;
};

// The adaptive flattener shared by every walk and float render.
class DTBezierEvaluator {
 public:
  ~DTBezierEvaluator();
  bool Init(short depth);
  void Evaluate(Vector2D const& p0, Vector2D const& p1, Vector2D const& p2, Vector2D const& p3,
                float tolerance);
  void GetBezier(short* count, Vector2D** points) {
    *count = count_;
    *points = output_;
  }

 private:
  struct Frame {
    short state;
    Vector2D p[4];
  };
  Vector2D* output_ = nullptr;
  Frame* stack_ = nullptr;
  short count_ = -1;
  short depth_ = -1;
};
// The shared evaluator, made on first use with depth 9; null when it cannot be made.
DTBezierEvaluator* shared_float_evaluator();

void BezierBounds(TShapePoint const* a, TShapePoint const* b, DTBounds* out);
// +1 or -1 when the edge from q to p crosses the ray from t toward +x, else 0.
int findcrossing(Vector2D const& t, Vector2D const& p, Vector2D const& q);
