/*
 * Flattens one cubic into the shared point buffer on request; bezeval itself does not test the
 * lock flag.
 */
#include "shapes/BezierBuffer.h"

namespace {
bool bez_locked = false;
}

bool lock_bez() {
  if (bez_locked) return false;
  bez_locked = true;
  return true;
}

void unlock_bez() { bez_locked = false; }

short bezeval(int32_t const* p0, int32_t const* p1, int32_t const* p2, int32_t const* p3, int32_t flatness) {
  bezeval_t(p0, p1, p2, p3, flatness);
  return bezcount;
}
