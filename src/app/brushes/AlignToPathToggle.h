// "Align Brush to Path" (legacy command 725): while the switch is on, a brush stroke follows the
// path of the shape it starts near. The switch belongs to the session, not to the variant, and
// scripts do not record it.
#pragma once

#include "app/commands/CommandsTypes.h"

bool get_toggle_to_path();

// Whether the main document can align a stroke now: it holds a shape and the brush draws freehand.
// When it cannot, the switch goes off and its controls say so. This answers can_align_to_path()
// (picture/hooks/AlignToPath.h) once start-up installs it.
bool align_to_path_allowed();

// Flips the switch; its controls show it on only when it came on with a painting tool current.
void toggle_align_to_path();

// The switch as the brush tool reads it: on and possible, so that a stroke never waits for a shape
// the document does not hold.
bool brush_aligns_to_path();

void CMDToggleAlignToPath(const CMDParams& params);
