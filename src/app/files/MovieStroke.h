// Movie ▸ Apply Brush Stroke To Movie: the last recorded stroke spread over the frames of the
// current movie so that it grows from frame to frame, each frame painted with its piece and stored.
#pragma once

#include <cstdint>

#include "app/commands/CommandsTypes.h"

// Paints every frame with its piece of the kept stroke at the place it was drawn (`overlap` 16.16,
// see stroke_pieces), the grain moving between frames; the frame shown before comes back. False,
// with nothing painted, without a movie, a kept stroke or a target, or when the current frame
// cannot be stored first; false too when a frame's store fails (the frames before stay painted).
bool multiframe_play_stroke(std::int32_t overlap);

void CMDApplyBrushStrokeToMovie(const CMDParams& params);
