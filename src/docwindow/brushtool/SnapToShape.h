// Pulls the points of a stroke onto the outline of a vector shape when the user paints along it.
// Points too far from the shape are dropped; the stroke restarts (m_bNeedDrawStart) when it comes
// back within reach. Points are 16.16 picture coordinates.
#pragma once

#include <cstdint>

#include "brushengine/core/BrushTracking.h"

class cruiser;
class shape;
struct control_point;

namespace Vonti::Tessary::Tools {

// The shape preferences' snap settings, read at each use; the program installs the readers at
// start-up. Without them the preferences' defaults hold: 20 pixels, the switch off.
struct SnapPrefsHooks {
  int32_t (*snap_distance)() = nullptr;  // 16.16 picture distance
  bool (*snap_switch)() = nullptr;       // hidden shapes may be snapped to too
};
SnapPrefsHooks& snap_prefs_hooks();

class SnapToShape {
 public:
  // The first, each further and the last point of a stroke: true when the point (moved onto the
  // shape when `snap`) is to be drawn.
  static bool Begin(BrushSavePnt& point, bool snap);
  static bool Move(BrushSavePnt& point, bool snap);
  static bool End(BrushSavePnt& point, bool snap);

  static void SetPreferredShape(shape* s);
  // Chooses the shape to follow from the point: the preferred one when it is in reach, else the
  // shape under the point in the current document.
  static void SetSnapShape(BrushSavePnt& point);
  static void ResetSnapShape();
  // Moves the point onto the snap shape's nearest segment within reach; false when none is.
  static bool SnapPoint(BrushSavePnt& point);
  // Wraps a segment index of the snap shape into 0 .. n - 1.
  static int AdjustControlPointIndex(int index);
  // The distance of two points in 16.16, rounded.
  static int32_t GetDistance(BrushSavePnt const& a, BrushSavePnt const& b);
  // The point of the segment a-b nearest `p` (x and y; the other fields are 0).
  static BrushSavePnt GetClosestPointSegment(BrushSavePnt const& a, BrushSavePnt const& b,
                                             BrushSavePnt const& p);
  // The point of the curve from control point a to control point b nearest `p`.
  static BrushSavePnt GetClosestPointBezier(control_point const& a, control_point const& b,
                                            BrushSavePnt const& p);

  // When the current document's current layer is a shape, it becomes the preferred shape.
  static void set_preferred_snap_path();
  // The layer still belongs to the current document (groups searched too).
  static bool CheckCruiserValid(cruiser* layer);

  static shape* m_pShape;                 // the shape being followed; none
  static shape* m_pPreferredShape;        // tried first at a stroke's start
  static int m_nCurrentPoint;             // the segment followed; -1 none
  static uint64_t m_nLastTimeShapeUsage;  // ticks
  static bool m_bNeedDrawStart;           // the next accepted point starts a new stroke
};

}  // namespace Vonti::Tessary::Tools
