// Movie ▸ Set Grain Position…: dialog 172 chooses how the paper grain moves between the frames a
// script or a stroke is applied to.
#pragma once

#include "app/commands/CommandsTypes.h"

namespace platform {
class DialogHost;
}

inline constexpr short kGrainPositionDialog = 172;

// OK stores the motion type and the two advances (column from item 6, row from item 7); Cancel
// changes nothing. The advance fields show only while advancing is chosen.
void get_frame_grain_position(platform::DialogHost& host);

void CMDSetGrainPosition(const CMDParams& params);
