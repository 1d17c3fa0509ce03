#pragma once
// Dialog 39 of Capture Pattern: the source tiled live in the preview as the chosen type (radio
// buttons 4 to 6) and offset (slider 7) will tile it, and the new pattern's name (item 8).

#include "materials/patterns/PatternCapture.h"

namespace platform {
class Dialog;
}

constexpr short kCapturePatternDialog = 39;

// Runs the dialog over `source`: OK keeps the type, offset and name in the capture state (a name
// of 32 characters or more gives alert 335 and the dialog stays); Cancel, or a preview that cannot
// be made (alert 11), keeps the state as it was and answers false.
bool capture_pattern_dialog(const PatternCaptureSource& source);

// The preview follows the dialog's type and slider: the offset in preview pixels made again and
// kept in the capture state, the preview drawn again.
void preview_update(platform::Dialog& dialog);
