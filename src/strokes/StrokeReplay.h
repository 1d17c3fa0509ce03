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

// What a replay readies before its first point: the engine's offsets and jitter, the stroke
// colour, and the paint well (and the pixel wells in use) from the kept stroke's first point.
// False when a cloning brush has no source.
bool prepare_stroke_replay(int32_t ox, int32_t oy, int32_t px, int32_t py, uint32_t colour);

// Plays the kept points first … end − 1 only, the first as a stroke's first point, as prepared
// by prepare_stroke_replay: a movie frame's piece of the stroke. False (nothing played) when the
// range holds no kept point; an end past the last kept point stops there.
bool replay_stroke_range(long first, long end);

// The brush's njitter copies of the kept stroke at random offsets within its jitter, one undo step.
void replay_multi(int32_t ox, int32_t oy, bool busy_cursor);

// Plays the kept stroke at a document point: its bounding-box centre there when `centred`, else
// its first point. False without a drawing target (stop alert 606) or, for a Multi stroke of a
// cloning brush, without a clone source.
bool play_stroke(int32_t const point[2], bool centred, bool abortable, short step, short time_limit);

// The stop alert of a stroke without a drawing target.
constexpr short kAlertNoDrawingTarget = 606;
