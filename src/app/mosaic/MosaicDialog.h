// Canvas ▸ Make Mosaic: the mosaic dialog, which stays up while the user lays, erases, colours and
// selects tiles in the document window behind it, sets the tile sizes and their randomness on two
// pages of sliders, picks the grout colour and runs the mosaic's commands.
#pragma once

#include "app/commands/CommandsTypes.h"

namespace platform {
class DialogHost;
}

constexpr short kMosaicDialog = 301;

// The whole dialog on the current edit area's document; a position other than (-1, -1) is where
// the dialog opens. 0 without an edit area; 11 when it could not be built.
short do_mosaic(platform::DialogHost& host, int left, int top);

void CMDMakeMosaic(const CMDParams& params);
