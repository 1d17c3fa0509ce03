// What a text item does as a kind of layer-tree item: the functions of its row in the kinds table.
// Text is drawn by the text code's renderer straight into colour and depth runs.
#pragma once

#include <cstdint>

class cruiser;
class text_cruiser;
struct ItemRun;
struct RunGeometry;

// Draws a text item into the run's buffer where the run meets the item's bounds.
void render_text_run(text_cruiser* t, RunGeometry const& g, uint32_t* out);

void composite_text(cruiser* item, ItemRun const& run, uint32_t* out);
bool text_has_transparency(cruiser* item);
// Blurs and blurred shadows are drawn only in rasters.
bool text_needs_raster(cruiser* item);
