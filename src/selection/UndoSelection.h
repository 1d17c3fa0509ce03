// The selection engine's part in undo: deep copies of selection paths for undo frames and their
// release. Installed into the picture model's undo hooks at start-up.
#pragma once

#include "raster/Queue.h"

// Appends deep copies of the selection paths of `from` (groups with their members) to `to`;
// false, with nothing appended, when memory runs out.
bool copy_frisket_queue(queue const* from, queue* to);
// Frees every selection path of `q` (groups with their members) and leaves it empty.
void free_frisket_queue(queue* q);
