#pragma once
// The commands that change the paper and gradient libraries: another library file, or the
// shipped one back (after alert 322). The gradient library's path is kept in the preferences.

#include "app/commands/CommandsTypes.h"

void CMDOpenPaperLibrary(const CMDParams& params);
void CMDOpenDefaultPaperLibrary(const CMDParams& params);
void CMDOpenGradLibrary(const CMDParams& params);
void CMDOpenDefaultGradLibrary(const CMDParams& params);
// Load Nozzle: a nozzle document chosen in the open dialog becomes the image hose's nozzle.
void CMDLoadNozzle(const CMDParams& params);

// The gradient library the preferences keep, opened at start-up in place of the user's copy of the
// shipped one; nothing when none is kept or it cannot be opened.
void open_kept_gradient_library();

// The library movers of papers, gradients and weaves: the current library on
// the left; after a change the icons and the selector (or the portfolio's list) are made again.
void CMDPaperMover(const CMDParams& params);
void CMDGradMover(const CMDParams& params);
void CMDWeaveMover(const CMDParams& params);
