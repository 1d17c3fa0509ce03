// Canvas ▸ Annotations: Show/Hide Annotations flips whether the labels are drawn; Annotate runs
// the labelling loop under dialog 119 until its Done: a press on a label's text selects it, Delete
// removes the selected one, a drag from a pixel to elsewhere makes a label naming that pixel's
// colour, and with the space bar held the grabber scrolls (Ctrl zooms in, Ctrl+Alt out).
#pragma once

#include "app/commands/CommandsTypes.h"
#include "raster/RasterTypes.h"

class TsryEditArea;
class picture;
struct annotation_record;

void CMDToggleAnnotations(const CMDParams& params);
void CMDAnnotate(const CMDParams& params);

void do_annotation();
// A label from `src` to `dest` (document points) on the picture the start point chooses, selected
// in place of the one before; null when none was made (equal points, no memory).
annotation_record* annotate_drag(TsryEditArea& area, Point src, Point dest);
