// A set of numbered handles at whole document pixels, hit-tested within a radius given in screen
// pixels. The path that text follows is edited through one; the derived set says what moving a
// handle does.
#pragma once

#include <cstdint>

#include "kvcore/arrays/KVArray.h"
#include "raster/RasterTypes.h"

struct DTHandle {
  Point where{0, 0};
  int32_t id = 0;
  int32_t tag = 0;
};

class DTEditHandle {
 public:
  DTEditHandle() = default;
  virtual ~DTEditHandle() = default;
  DTEditHandle(DTEditHandle const&) = delete;
  DTEditHandle& operator=(DTEditHandle const&) = delete;

  void AddHandle(int id, Point const& where, int tag = 0);
  // The index of the first handle with the id, or -1.
  int FindIndex(int id) const;
  void RemoveHandle(int id);
  void ClearHandles() { handles.SetElemCount(0); }
  uint32_t HandleCount() const { return handles.GetElemCount(); }
  DTHandle const* HandleAt(uint32_t i) const {
    return i < handles.GetElemCount() ? handles.Pointer(i) : nullptr;
  }
  // The id of the handle within the radius of `p` (at least one pixel), the last added first;
  // -1 when none.
  int FindHandle(Point const& p) const;
  // Moves a handle: false when `where` is its point already or no handle has the id. `mirror`
  // makes a smooth point's other wing the exact reflection; `toggleCorner` switches the point
  // between corner and smooth first.
  bool MoveHandle(int id, Point const& where, bool mirror, bool toggleCorner);

  // Document pixels per screen pixel; the owner sets it around a hit test.
  float GetViewScale() const { return viewScale; }
  void SetViewScale(float scale) { viewScale = scale; }
  // While set, moving handle 0 carries the whole path.
  void SetMoveCurveTextFlag(bool on) { moveCurveText = on; }
  bool GetMoveCurveTextFlag() const { return moveCurveText; }

 protected:
  virtual bool MoveHandlePriv(int id, Point const& where, bool mirror, bool toggleCorner) = 0;

  float viewScale = 1.0f;
  uint8_t moveCurveText = 0;
  TKVArray<DTHandle> handles;
  int16_t handleRadius = 10;
};
