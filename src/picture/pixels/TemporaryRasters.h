// Temporary rasters of shapes and text for output: which vector items must be rasterised, and the
// fill and stroke rasters attached to shapes while a document is printed or written.
#pragma once

#include "picture/model/Cruiser.h"

class picture;
class text_cruiser;

// Whether the item cannot be drawn as an opaque, normally combined object.
bool cruiser_has_transparency(cruiser* item);
// Sets or clears rasterize_mark on every item; with `release`, also frees the visible shapes'
// temporary rasters. Answers the number of items left unmarked.
short mark_cruisers_needing_rasterization(picture* p, bool release);
short rasterize_needed_shapes_temporary(picture* p);
short rasterize_all_shapes_temporary(picture* p, bool include_hidden);
short release_all_shapes_temporary(picture* p);
short rasterize_shape_list(picture* p, bool marked_only, bool include_hidden);
// The shapes of a text item, generated into `into` without leaving an undo step.
void convert_text_to_shapes_temporary(text_cruiser* text, cruiser_group* into);

// Lets the raster engine make the desired free memory available.
void resume_mem_with_mainbuf();
