// The test that rebuilds the dab after a setting changed, and the brush preview refresh that the
// settings call.
#pragma once

#include "scripting/tokens/ScriptHandler.h"

// Building may be held off (while the brush-size shortcut repeats); every build test then
// answers 1 at once.
bool get_build_brush_enabled();
void set_build_brush_enabled(bool enabled);

// Builds the dab when `bdef` differs from the built one (recording the "build" parameter on
// success) and disables the Build Brush button; 0, 1 when building is held off, or the engine's
// error code.
short standard_build_test(bool interactive);

// Refreshes the brush preview objects (update category 23) and the brush ghost.
void draw_brush_preview(bool force);

// The update categories of the brush preview and of the Build Brush button.
constexpr short kBrushPreviewCategory = 23;
constexpr short kBuildButtonCategory = 19;
// The "build" parameter.
constexpr short kParameterBuild = 33;

// "build" (parameter 33): played back, the dab is built as the user's build built it, and the
// token recorded again.
bool proc_build(short mode, session_channel* channel, token_header* header, char** text, bool alternate);
