/*
 * Holds the last point set in one function-local static, (0, 0) until then.
 */
#include "palettes/InfoReadout.h"

namespace palettes {
namespace {
Point& mouse_point() {
  static Point shown{0, 0};
  return shown;
}
}  // namespace

void InfoPal_SetMousePt(Point p) { mouse_point() = p; }
Point InfoPal_GetMousePt() { return mouse_point(); }

}  // namespace palettes
