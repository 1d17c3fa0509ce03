// Saved strokes: the Use Stroke Data switch (reading a saved stroke is the kept stroke's, in
// strokes/StrokeBuffer.h).
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "app/commands/CommandsTypes.h"
#include "brushengine/core/BrushTracking.h"
#include "strokes/StrokeBuffer.h"

// Flips whether new strokes take their pen data from the kept stroke; the menu check follows.
void toggle_use_stroke_data();
void CMDToggleUseStrokeData(const CMDParams& params);
