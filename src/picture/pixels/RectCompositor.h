// Compositing a whole rectangle of a document into a caller's buffer at once: thumbnails and
// bitmaps of the document. The layer tree is walked once per rectangle and each item is combined
// over all its rows, giving the same pixels as compositing the rows one by one.
#pragma once

#include <cstdint>

#include "raster/RasterTypes.h"

class canvas;
class picture;

// Composites `r` (inside the document) into `out`: `height` rows of `width` pixels, `width` also
// being the row stride; out's first pixel is r's top-left.
void pb_get_composited_bitmap(canvas* doc, uint32_t* out, short height, short width, Rect const* r);

// The same for an effect's live preview: `target` (the document or one of its layers) is shown with
// the pixels of `preview`, laid out like `out`. `r` may reach beyond the document, whose outside
// shows the window background. With `whole_layer` a target layer's whole picture shows the preview
// as combined by the layer; otherwise the preview's colours show through the layer's own
// transparency, or replace the layer's pixels while its mask is viewed or the document's selected
// mask is a layer mask. Layer masks and their caches are not used, nor wet paint.
void pb_get_composited_bitmap_preview(canvas* doc, uint32_t* out, short height, short width, Rect const* r,
                                      uint32_t const* preview, bool whole_layer, picture* target);
