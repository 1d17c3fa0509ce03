// Custom Strokes (dialog 800, the Auto-Painting card's Custom... button): the stroke and the
// random-stroke ranges of the style in use, edited on a working copy of the settings; OK keeps
// them and makes or updates the custom style when they differ from the style, Cancel keeps the
// style's values.
#pragma once

class DispatcherFunctions;

namespace app {

inline constexpr short kCustomStrokesDialog = 800;

void CustomStrokesDialog();

// "AutoPainting::CustomStrokesDialog" by the dispatcher's name.
void bind_custom_strokes_function(DispatcherFunctions& functions);

}  // namespace app
