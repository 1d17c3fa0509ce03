/*
 * Reads the pixels below a plug-in layer, or of the whole current document when no layer is given,
 * as rows, columns, tiles or single points. The composite entries resolve the layer through
 * SourceOf, bound the request by the document, call composite_start and then a pb_ reader. Rows,
 * columns and tiles share the clipping in CompositeRun; the two pixel entries test their point in
 * document coordinates themselves. The base tile takes another path and reads a stored picture
 * without compositing.
 */
#include "plugins/PictureComposite.h"

#include <algorithm>

#include "picture/model/Compositor.h"
#include "picture/model/Sampling.h"
#include "plugins/FloaterSuite.h"
#include "plugins/PluginResults.h"
#include "raster/Queue.h"
#include "selection/masks/LayerMasks.h"

namespace {

constexpr uint32_t kBeyondComposite = 0xFFFFFFFF;

// What a composite entry reads: the document, the item compositing stops at (none: every layer)
// and where the caller's coordinates start in the document.
struct CompositeSource {
  canvas* doc = nullptr;
  cruiser* stop = nullptr;
  int dh = 0;
  int dv = 0;
};

// 0 or the entry's answer when there is nothing to read.
int32_t SourceOf(void* layer, CompositeSource& s) {
  // A given layer is read in its own parent document, whichever document is current; a null layer
  // falls back to main_buffer with zero offsets and no stop item.
  if (layer) {
    if (!is_live_pfloater(layer)) return kPluginBadParameter;
    auto* item = static_cast<cruiser_plugin*>(static_cast<cruiser*>(layer));
    s = {item->parent_canvas, item, GetOrgX(item), GetOrgY(item)};
    return kPluginOK;
  }
  s = {canvas::main_buffer, nullptr, 0, 0};
  if (!s.doc) return kPluginNoDocument;
  return emptyqueue(&s.doc->members) ? kPluginBadParameter : kPluginOK;
}

// One run of the composite: `across` is the row of a row run (the column of a column run), the run
// starts at `along`. Clips to the document as the row and column readers do.
int32_t CompositeRun(void* layer, bool column, int across, int along, int count, uint32_t* out) {
  if (!out || count < 0) return kPluginBadParameter;
  CompositeSource s;
  if (int32_t answer = SourceOf(layer, s)) return answer;
  // A layer at dh 30, dv 10 asked for row 2 from column 5 reads document row 12 from column 35;
  // for a column run the two offsets swap.
  across += column ? s.dh : s.dv;
  along += column ? s.dv : s.dh;
  const int across_limit = column ? s.doc->width : s.doc->height;
  const int along_limit = column ? s.doc->height : s.doc->width;
  if (across < 0 || across >= across_limit) {
    std::fill_n(out, count, kBeyondComposite);
    return kPluginBadParameter;
  }
  // With along -5 and count 20 the first 5 words are filled, out moves on by 5 and 15 pixels are
  // read from 0. With along -30 the minimum holds the fill to 20 words, count drops to 0 and the
  // last test before the read answers for it.
  if (along < 0) {
    const int skipped = std::min(-along, count);
    std::fill_n(out, skipped, kBeyondComposite);
    out += skipped;
    count -= skipped;
    along = 0;
  }
  if (along >= along_limit) {
    std::fill_n(out, count, kBeyondComposite);
    return kPluginBadParameter;
  }
  if (along + count > along_limit) {
    std::fill(out + (along_limit - along), out + count, kBeyondComposite);
    count = along_limit - along;
  }
  if (count <= 0) return kPluginBadParameter;
  composite_start();
  if (column)
    pb_get_column_composited_below_floater(s.doc, s.stop, short(along), short(across), short(count), out);
  else pb_get_composited_below_floater(s.doc, s.stop, short(across), short(along), short(count), out);
  return kPluginOK;
}

bool InsideDocument(canvas const* doc, int h, int v) {
  return h >= 0 && v >= 0 && h < doc->width && v < doc->height;
}

}  // namespace

int32_t kdwGetCompositeRow(void* layer, short row, short left, short count, uint32_t* out) {
  return CompositeRun(layer, false, row, left, count, out);
}

int32_t kdwGetCompositeColumn(void* layer, short top, short column, short count, uint32_t* out) {
  return CompositeRun(layer, true, column, top, count, out);
}

int32_t kdwGetCompositeTile(void* layer, PictureTile* tile) {
  if (!tile || !tile->pixels) return kPluginBadParameter;
  // A tile with nothing to read says so, rather than answering 0 over an untouched buffer.
  CompositeSource s;
  if (int32_t answer = SourceOf(layer, s)) return answer;
  const int w = tile->right - tile->left;
  if (w <= 0) return kPluginOK;
  uint32_t* words = tile->pixels;
  for (int r = tile->top; r < tile->bottom; ++r, words += w)
    CompositeRun(layer, false, r, tile->left, w, words);
  return kPluginOK;
}

int32_t kdwGetCompositePixel(void* layer, uint32_t* out, short h, short v) {
  if (!out) return kPluginBadParameter;
  CompositeSource s;
  if (int32_t answer = SourceOf(layer, s)) return answer;
  *out = kBeyondComposite;
  // Unlike a row or column, a point outside is a good answer here: the caller gets the beyond
  // value with kPluginOK.
  if (!InsideDocument(s.doc, h, v)) return kPluginOK;
  composite_start();
  pb_get_composited_below_floater(s.doc, s.stop, v, h, 1, out);
  return kPluginOK;
}

int32_t kdwGetCompositePixelInterp(void* layer, uint32_t* out, int32_t h, int32_t v) {
  if (!out) return kPluginBadParameter;
  CompositeSource s;
  if (int32_t answer = SourceOf(layer, s)) return answer;
  *out = kBeyondComposite;
  // The shift rounds down, so 0x28000 (2.5) tests column 2, and -1 tests column -1 and stays
  // outside, where a division would give 0.
  if (!InsideDocument(s.doc, h >> 16, v >> 16)) return kPluginOK;
  uint32_t upper[2], lower[2];
  unsigned short fx = 0, fy = 0;
  composite_start();
  pb_get_tmap_comp_neighborhood_below_floater(s.doc, s.stop, h, v, upper, lower, &fx, &fy);
  *out = interpolate_neighborhood(upper, lower, fx, fy);
  return kPluginOK;
}

int32_t kdwGetBaseTile(void* layer, PictureTile* tile) {
  if (!tile || !tile->pixels || !is_live_pfloater(layer)) return kPluginBadParameter;
  picture* base = static_cast<cruiser_plugin*>(static_cast<cruiser*>(layer))->base_picture;
  if (!base) return kPluginCannot;
  // The clamped edges also set the row stride: a tile from -10 to 20 comes back as 0 to 20 with
  // its rows packed 20 words apart, not 30, so the caller must index with the returned rectangle.
  tile->top = std::max<int16_t>(tile->top, 0);
  tile->left = std::max<int16_t>(tile->left, 0);
  tile->bottom = std::min<int16_t>(tile->bottom, base->height);
  tile->right = std::min<int16_t>(tile->right, base->width);
  const int w = tile->right - tile->left;
  IPictureDatabase* colour = base->color_db;
  // A rectangle beside the base has no positive width, as left 120 against a base width of 100
  // gives -20; that counts as success with no pixels written.
  if (w <= 0 || !colour) return kPluginOK;
  uint32_t* words = tile->pixels;
  for (int r = tile->top; r < tile->bottom; ++r, words += w) colour->pb_get(r, tile->left, w, words);
  return kPluginOK;
}
