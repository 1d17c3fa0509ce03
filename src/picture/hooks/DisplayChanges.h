// What changed in a document since its display last looked: the areas whose pixels, layers or
// selection were changed. Every path that marks a document area for redisplay notes it here, so that
// what the display keeps from earlier redraws (the composited document) is made afresh where it
// changed, whichever tool, command, undo step or script made the change.
#pragma once

#include <memory>
#include <vector>

#include "raster/RasterTypes.h"

class canvas;

// The changes of one document taken by the display.
struct DisplayChanges {
  bool everything = false;  // the whole document (then `areas` is empty)
  std::vector<Rect> areas;  // document rectangles
};

// Notes a change of `area` (document coordinates) of `doc`; a null area: the whole document; a null
// document: every document.
void note_display_change(canvas const* doc, Rect const* area);
// Hands over the changes noted for `doc` since the last call and forgets them.
DisplayChanges take_display_changes(canvas const* doc);
// What the display keeps of a document between redraws (its kept composite); it goes with the
// document.
std::shared_ptr<void>& kept_display_state(canvas const* doc);
// Forgets a document and what the display keeps of it (when it goes away), so that a later one at its
// address starts clean.
void forget_display_changes(canvas const* doc);
