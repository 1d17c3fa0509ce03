// What lies under a plug-in layer, as plug-ins read it: the layers below it composited over the
// document (rows, columns, tiles and single pixels), and the colour of its base picture. A layer
// is a live plug-in layer of its document; where a null layer is allowed the whole current
// document is composited, in document coordinates. The composite beyond the document reads
// 0xFFFFFFFF. Each answers kPluginOK or a result code of PluginResults.h.
#pragma once

#include <cstdint>

#include "plugins/PictureAccess.h"

// `count` composited pixels of a row from column `left`, in the layer's coordinates (its position
// is added). A row outside the document, a start at or right of its width, or a run left empty
// by the document's edges fills the buffer and answers kPluginBadParameter; the parts of a run
// beyond the left or right edge read 0xFFFFFFFF.
int32_t kdwGetCompositeRow(void* layer, short row, short left, short count, uint32_t* out);
// The same for `count` pixels of a column from row `top`.
int32_t kdwGetCompositeColumn(void* layer, short top, short column, short count, uint32_t* out);
// Each row of the tile by kdwGetCompositeRow, packed from the start of the tile's buffer; the
// rows' own answers are not reported.
int32_t kdwGetCompositeTile(void* layer, PictureTile* tile);
// One composited pixel at document column h, row v (the layer's position is not added).
int32_t kdwGetCompositePixel(void* layer, uint32_t* out, short h, short v);
// The composite at the 16.16 document point (h, v), bilinear over its 2 x 2 neighbourhood.
int32_t kdwGetCompositePixelInterp(void* layer, uint32_t* out, int32_t h, int32_t v);
// The colour of the layer's base picture over the tile's rectangle, clamped to the base picture
// (the clamped rectangle is written back into the tile); rows packed from the buffer's start.
// kPluginCannot for a layer without a base picture.
int32_t kdwGetBaseTile(void* layer, PictureTile* tile);
