/*
 * Keeps the handles in insertion order and looks them up by id or by position, leaving the effect
 * of a move to the derived class.
 */
#include "shapes/float/EditHandle.h"

#include <cstdlib>

void DTEditHandle::AddHandle(int id, Point const& where, int tag) {
  handles.AddElem(DTHandle{where, id, tag});
}

int DTEditHandle::FindIndex(int id) const {
  for (uint32_t i = 0; i < handles.GetElemCount(); ++i)
    if (handles.Pointer(i)->id == id) return int(i);
  return -1;
}

void DTEditHandle::RemoveHandle(int id) {
  const int i = FindIndex(id);
  if (i >= 0) handles.RemoveElem(uint32_t(i), 1);
}

int DTEditHandle::FindHandle(Point const& p) const {
  // Truncated to whole pixels: radius 10 at scale 0.25 gives 2, and the floor of 1 keeps handles
  // reachable at tiny scales.
  int r = int(float(handleRadius) * viewScale);
  if (r < 1) r = 1;
  for (uint32_t i = handles.GetElemCount(); i-- > 0;) {
    DTHandle const& h = *handles.Pointer(i);
    if (std::abs(h.where.h - p.h) <= r && std::abs(h.where.v - p.v) <= r) return h.id;
  }
  return -1;
}

bool DTEditHandle::MoveHandle(int id, Point const& where, bool mirror, bool toggleCorner) {
  const int i = FindIndex(id);
  if (i < 0) return false;
  DTHandle const& h = *handles.Pointer(uint32_t(i));
  // An unchanged position returns before toggleCorner is looked at.
  if (h.where.h == where.h && h.where.v == where.v) return false;
  return MoveHandlePriv(id, where, mirror, toggleCorner);
}
