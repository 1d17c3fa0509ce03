// Shapes > Set Shape Attributes…: every attribute of the selected shapes, applied as it changes
// and undone as one step on Cancel (dialog 305), or of the shapes made next (dialog 316).
#pragma once

#include <cstdint>

inline constexpr short kShapeAttributesDialog = 305;
inline constexpr short kShapeDefaultsDialog = 316;

// The dialog for the defaults of new shapes (`defaults`) or for the selected shapes of the
// current document. False when it was cancelled, could not be shown, or another modal menu state
// is active.
bool shape_name_dialog(bool defaults);
