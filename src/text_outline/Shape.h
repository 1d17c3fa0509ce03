// CShape: one closed contour of cubic segments in 16.16, with the contours nested inside it as
// children (holes of an outer contour, islands of a hole). Filled regions lie to the right of the
// direction of travel (clockwise on the raster, y down): outer contours clockwise, holes
// counter-clockwise, alternating with depth, as QueueInsert leaves them.
#pragma once

#include <cstdint>

#include "raster/math/Geometry.h"
#include "raster/Pixel.h"
#include "text_outline/ControlPoint.h"
#include "text_outline/Queue.h"

class CShape;

// CShape::flags.
inline constexpr uint32_t kShapeBuilding = 1;  // open: being built, not closed yet
inline constexpr uint32_t kShapeFillEvenOdd = 8;
inline constexpr uint32_t kShapeOutOfMemory = 16;

// TShapeProcs::options.
inline constexpr short kProcsStopOnNonZero = 1;
inline constexpr short kProcsInvertResult = 2;
inline constexpr short kProcsFlatten = 8;
inline constexpr short kProcsNoChildren = 32;
inline constexpr short kProcsRepeatFirstOfOpen = 64;

// The callbacks of a contour walk; a null callback counts as returning 0.
struct TShapeProcs {
  short options;
  short (*shapeStart)(void* context, CShape* shape);
  short (*childDone)(void* context, CShape* child, CShape* parent);
  void* reserved1;
  short (*edgeListEnd)(void* context, CShape* shape);
  void* reserved2;
  short (*firstPoint)(void* context, CFixedPoint2 const& point, TControlPoint* cp);
  short (*nextPoint)(void* context, CFixedPoint2 const& point, TControlPoint* cp);
  short (*shapeEnd)(void* context, CShape* shape);
  int32_t flatness;
  short stopIndex;  // the point at which a walk stopped, -1 when not at a point
  CShape* stopShape;
};

// Clears every field, sets the options and a flatness of one unit (0x10000).
void StandardShapeProcs(TShapeProcs* procs, short options);

class CShape : public CQueue {
 public:
  CShape() = default;
  ~CShape() override;  // deletes every child, frees the points

  void AddStart();
  void AddMoveTo(CFixedPoint2 const& point);
  void AddCurveTo(CFixedPoint2 const& c1, CFixedPoint2 const& c2, CFixedPoint2 const& point);
  bool Grow();
  void ClosePath();
  void AddEnd();  // closes and computes the bounds

  TControlPoint& operator[](short index) { return points[index]; }

  void ComputeBounds();
  // 0: clockwise on the raster (filled positively by the scan converter), 1: counter-clockwise.
  short BoundaryOrientation();
  void ReverseBoundary();
  // A closed contour takes the orientation, its children the other one, and so on down.
  void Orient(short orientation);
  bool PtInside(CFixedPoint2 const& point);
  // Every anchor of this contour lies inside the other contour tree.
  bool Inside(CShape* other);
  // Every anchor lies inside the other contour itself, its holes not counted: what nesting asks,
  // so that an island lands in the hole of a contour that has its holes already.
  bool InsideContour(CShape* other);
  short Process(TShapeProcs* procs, void* context);
  short ProcessEdgeList(TShapeProcs* procs, void* context);

  bool Open() const { return (flags & kShapeBuilding) != 0; }
  bool HasPoints() const { return points && count > 0; }

  TControlPoint* points = nullptr;
  short capacity = 0;
  short count = 0;
  uint32_t flags = 0;
  CPixel colour{0};
  CQueue children;
  CBounds bounds{1, 1, 0, 0};
  int32_t opacity = 0x10000;

 private:
  bool Truncate();
  bool PtInsideWalk(CFixedPoint2 const& point, short extraOptions);
};

// Puts a finished contour into a contour tree: inside the first contour of the list whose outline
// holds it
// (one level down, the other orientation), else at the end of the list, taking in every contour
// of the list that its outline holds. Orientation is 0 at the top level.
void QueueInsert(CQueue* list, CShape* shape, short orientation);

// The crossing of the segment from `previous` to `next` with the ray from `test` towards +x:
// +1 running upwards, -1 downwards, 0 none. A segment's bottom end counts, its top end does not.
short findcrossing(CFixedPoint2 const& test, CFixedPoint2 const& next, CFixedPoint2 const& previous);
