// Impasto relief of a document for display: the depth of all visible items composited into a depth
// row, and the shading of composited colour runs from it in the document's lighting.
#pragma once

#include <cstdint>

#include "picture/model/Picture.h"

// A fresh depth row: full coverage, the flat canvas depth.
constexpr uint32_t kFreshDepth = 0xFF080000u;
// The lift of a stored depth into a composited row (7.5 in 16.16).
constexpr int32_t kDepthScale = 0x78000;

void pb_get_depth_composited(picture* p, cruiser* stop, short v, short h, short n, uint32_t* out);
void pb_get_column_depth_composited(picture* p, cruiser* stop, short v, short h, short n, uint32_t* out);
void pb_get_depth_composited_preview(picture* p, short v, short h, short n, uint32_t* out,
                                     picture* preview_layer, uint32_t* preview);
void pb_get_layer_depth(picture* p, short v, short h, short n, uint32_t* out);
void pb_get_layer_rendered(canvas* doc, picture* p, short v, short h, short n, uint32_t* out);

// The shading step that ends a composited row or column (of the items below `stop`, none for all).
void shade_composited_row(canvas* doc, cruiser* stop, short v, short h, short n, uint32_t* out);
void shade_composited_column(canvas* doc, cruiser* stop, short v, short h, short n, uint32_t* out);
