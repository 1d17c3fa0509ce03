// What a shape item does as a kind of layer-tree item: the functions of its row in the kinds table.
// Shapes are drawn by the shape code's renderers; for output they carry temporary fill and stroke
// rasters, which stand for them wherever present.
#pragma once

#include <cstdint>

#include "picture/model/LayerKinds.h"

class cruiser;
struct ItemRun;

void composite_shape(cruiser* item, ItemRun const& run, uint32_t* out);
void composite_shape_depth(cruiser* item, ItemRun const& run, uint32_t* out);
void sample_shape(cruiser* item, long x, long y, uint32_t* upper, uint32_t* lower);
void shape_item_bounds(cruiser* item);
bool shape_has_transparency(cruiser* item);
RasterOutcome rasterize_shape_for_output(cruiser* item);
void release_shape_rasters(cruiser* item);
