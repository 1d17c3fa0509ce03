/*
 * Flips the global use_stroke_data and then has the host refresh its menus.
 */
#include "app/strokes/SavedStrokes.h"

#include <cstring>

#include "picture/hooks/PictureHooks.h"
#include "strokes/StrokeBuffer.h"

void toggle_use_stroke_data() {
  use_stroke_data = !use_stroke_data;
  host_menu_update();
}

void CMDToggleUseStrokeData(const CMDParams&) { toggle_use_stroke_data(); }
