// Select ▸ Stroke Selection: the outline of the current selection painted with the current brush,
// every outline its own stroke, the whole command one undo step.
#pragma once

#include "app/commands/CommandsTypes.h"

struct frisket;
struct queue;

void stroke_all_selections();
// Strokes every rendered path of the queue, group members and holes after their owner.
void stroke_sel_queue(queue* q);
// One path: its points (the closing one included) as a stroke of full pressure, time k at point
// k; false when a cloning brush has no source, which ends the stroking.
bool stroke_selection(frisket* f);

void CMDStrokeSelection(const CMDParams& params);
