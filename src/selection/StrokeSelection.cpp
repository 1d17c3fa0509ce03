/*
 * Answers from the picture's drawing mode and mask flag alone; null gives false.
 */
#include "selection/StrokeSelection.h"

#include "picture/model/Picture.h"

bool paints_outside_plain_selection(picture const* p) {
  return p && p->drawing_mode() == 2 && !p->mask_selection;
}
