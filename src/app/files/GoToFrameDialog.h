// Movie ▸ Go To Frame…: dialog 168 asks for a frame number of the current document's movie.
#pragma once

#include "app/commands/CommandsTypes.h"

namespace platform {
class DialogHost;
}

inline constexpr short kGoToFrameDialog = 168;
// The dialog could not be loaded.
inline constexpr short kAlertGoToFrameMissing = 652;

// Runs the dialog on the current stack: OK with a number from 1 to the frame count goes there
// (the clone-source movie following); another number beeps and the dialog stays; Cancel closes.
void goto_a_frame(platform::DialogHost& host);
void goto_a_frame();

void CMDGoToFrame(const CMDParams& params);
