/*
 * Copies each element's initial visibility into a global flag after the base `postCreate`; until
 * such an element is created, both flags are false.
 */
#include "framework/controls/DebugLines.h"

namespace Vonti::Tessary::Framework {

bool gDisplayWindowDebugLines = false;
bool gDisplayButtonDebugLines = false;

void WindowDebugLines::postCreate() {
  Object::postCreate();
  gDisplayWindowDebugLines = getInitialVisibility();
}

void ButtonDebugLines::postCreate() {
  Object::postCreate();
  gDisplayButtonDebugLines = getInitialVisibility();
}

}  // namespace Vonti::Tessary::Framework
