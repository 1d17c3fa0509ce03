/*
 * Gives undo and the canvas their way into the mosaic engine: redrawing, measuring, freeing and
 * recolouring tiles, and exchanging a document's whole set. Undo passes pictures or plain queue
 * links, which the hooks turn into documents and mosaic tiles.
 */
#include "app/hooks/MosaicHooks.h"

#include <vector>

#include "mosaic/MosaicChunk.h"
#include "mosaic/MosaicRecords.h"
#include "mosaic/TileRender.h"
#include "picture/hooks/CanvasHooks.h"
#include "picture/hooks/UndoHooks.h"
#include "picture/model/Picture.h"

namespace app {

namespace {

// Undo frames name the picture they changed; the mosaic lives on its document.
canvas* document_of(picture* p) {
  // Null, or a picture that is not itself a document, falls back to main_buffer; the redraw hooks
  // still test the result for null.
  if (auto* doc = dynamic_cast<canvas*>(p)) return doc;
  return canvas::main_buffer;
}

}  // namespace

void install_mosaic_hooks() {
  init_mosaic_allocation();
  UndoHooks& undo = undo_hooks();
  undo.rerender_mosaic_rect = [](picture* p, Rect const& r) {
    canvas* doc = document_of(p);
    if (!doc || r.bottom <= r.top || r.right <= r.left) return;
    // Pixel edges are scaled by 65536, so a left edge of 3 is passed as 196608.
    rerender_mosaic_rect(doc, fixed_bounds{r.left * 65536, r.top * 65536, r.right * 65536, r.bottom * 65536},
                         false);
  };
  undo.mosaic_tile_bounds = [](queue const* tile) {
    return tile_pixel_bounds(static_cast<mosaic_tile const*>(tile));
  };
  undo.free_mosaic_tile = [](queue* tile) { free_mosaic_tile(static_cast<mosaic_tile*>(tile)); };
  undo.swap_mosaic_colours = [](queue* tile, uint32_t* attributes) {
    auto* t = static_cast<mosaic_tile*>(tile);
    // The old colour ends up in attributes[0], so a second call puts it back.
    std::swap(t->color, attributes[0]);
  };
  undo.rerender_mosaic = [](picture* p) {
    canvas* doc = document_of(p);
    if (doc) rerender_mosaic_rect(doc, fixed_bounds{0, 0, doc->width * 65536, doc->height * 65536}, true);
  };
  undo.swap_mosaic_chunk = [](canvas* doc, std::vector<std::uint8_t>& packed) {
    std::vector<std::uint8_t> now;
    // The present tiles are packed before disposal; if packing fails, nothing is disposed of or
    // replaced.
    if (!pack_mosaic_tiles(doc, now)) return;
    dispose_mosaic(doc);
    unpack_mosaic_tiles(doc, packed.data(), packed.size());
    packed = std::move(now);
  };
  canvas_hooks().dispose_mosaic = [](canvas* doc) {
    dispose_mosaic(doc);
    free_td(doc);
  };
}

}  // namespace app
