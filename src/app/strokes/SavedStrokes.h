// Saved strokes: the Use Stroke Data switch, and reading a saved stroke (a 'STRK' resource) into
// the kept stroke's form.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "app/commands/CommandsTypes.h"
#include "brushengine/core/BrushTracking.h"

// Flips whether new strokes take their pen data from the kept stroke; the menu check follows.
void toggle_use_stroke_data();
void CMDToggleUseStrokeData(const CMDParams& params);

// A saved stroke as the resource loader gives it (in host order; big-endian in the file, which the
// 'STRK' flipper turns): a 16-bit count n, then n points of 32
// bytes (the eight values of a point), or of 28 in the older form without the rotation, which
// becomes 0. A resource is of the newer form exactly when it is 2 + 32 n bytes long. `points`
// takes at most `room` points; a count that is negative, above `room` or beyond the resource's
// bytes loads nothing (false, `count` and `points` untouched), as does any missing argument.
bool set_stroke_array(std::span<const std::uint8_t> resource, short* count, BrushSavePnt* points, short room);
// The same form made from `count` points (the newer form, 2 + 32 count bytes).
std::vector<std::uint8_t> pack_stroke_array(short count, const BrushSavePnt* points);
