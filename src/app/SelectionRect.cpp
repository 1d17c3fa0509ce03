/*
 * Checks a typed selection rectangle against the document's size, and whether a dropped selection
 * can return.
 */
#include "app/SelectionRect.h"

#include "picture/model/Canvas.h"

bool sel_rect_acceptable(const Rect& r, short doc_height, short doc_width) {
  if (r.bottom - r.top < 1 || r.right - r.left < 1) return false;
  if (r.top < 0 || r.left < 0) return false;
  return r.bottom <= doc_height && r.right <= doc_width;
}

bool can_reselect() {
  canvas* doc = canvas::main_buffer;
  // An active selection leaves nothing to bring back.
  if (!doc || doc->selection_active) return false;
  return !emptyqueue(&doc->friskets) || doc->mask_selection;
}
