// Playing the kept stroke again: once at a point (playback mode, a played-back click), as the
// jittered copies of a Multi stroke, and as the strokes of auto-playback. Points are 16.16.
#pragma once

#include <cstdint>

// Plays the kept stroke once, the engine moving every point by (ox, oy) and its dabs by the
// jitter (px, py), in `colour`. False when a cloning brush has no source, when an abortable
// replay is cancelled, or when a time-limited replay falls too far behind. With no kept point the
// stroke is one all-zero point, played as its first and last.
bool replay_stroke(int32_t ox, int32_t oy, int32_t px, int32_t py, uint32_t colour, bool abortable,
                   short step, short time_limit);

// The brush's njitter copies of the kept stroke at random offsets within its jitter, one undo step.
void replay_multi(int32_t ox, int32_t oy, bool busy_cursor);

// Plays the kept stroke at a document point: its bounding-box centre there when `centred`, else
// its first point. False without a drawing target (stop alert 606) or, for a Multi stroke of a
// cloning brush, without a clone source.
bool play_stroke(int32_t const point[2], bool centred, bool abortable, short step, short time_limit);

// The stop alert of a stroke without a drawing target.
constexpr short kAlertNoDrawingTarget = 606;
