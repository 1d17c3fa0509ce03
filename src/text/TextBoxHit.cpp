#include "picture/model/TextCruiser.h"

bool CText::PointInsideTextBox(short h, short v) const {
  // The box is the item's bounds until the text layout keeps a box of its own.
  if (!owner) return false;
  const Rect& box = owner->bounds;
  return box.left <= h && h < box.right && box.top <= v && v < box.bottom;
}
