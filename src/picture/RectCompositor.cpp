/*
 * Writes the document's own pixels into the buffer first, then combines the visible items over
 * them in iterator order, and shades the rows last when impasto shows. Groups are skipped as items
 * of their own. Each item is clipped to the rectangle and set up once, before its rows are walked;
 * the rows of plain pictures go through itembuf.
 */
#include "picture/RectCompositor.h"

#include "picture/Compositor.h"
#include "picture/CruiserIterator.h"
#include "picture/DepthCompositor.h"
#include "picture/LayerCombineSetup.h"
#include "picture/LayerMask.h"
#include "picture/LayerMaskRun.h"
#include "picture/RunAccess.h"
#include "raster/RIP.h"

namespace {

bool shows_impasto(canvas* doc) { return doc->plane_valid(kDepthPlane) && doc->show_impasto && doc->impasto; }

// Sets up an item's combine; a bitmap never shows the mask view, whatever the item's setting.
void setup_without_mask_view(picture* p) {
  // The setting is cleared only for the set-up and then put back, so the item itself stays
  // unchanged.
  bool const view_mask = p->view_mask;
  p->view_mask = false;
  if (auto* l = dynamic_cast<layer*>(p)) float_combine_setup(l, false);
  else RIP_float_combine_setup(65535, false, 0, false, false, false, false, false);
  p->view_mask = view_mask;
}

// One item over every buffer row it covers.
void combine_item(cruiser* src, Rect const& r, short height, short width, uint32_t* out) {
  Rect const& b = src->bounds;
  // For a rectangle of 50 rows from row 100 and an item covering rows 120 to 200, this gives 120
  // to 150, and the first row goes to buffer row 20.
  int const top = std::max<int>(r.top, b.top), bottom = std::min<int>(r.top + height, b.bottom);
  if (top >= bottom) return;
  Span sp;
  if (!clip_span(r.left, width, b.left, b.right, src->origin_h, sp)) return;
  LayerKind const& kind = kind_of(src);
  auto* pic = dynamic_cast<picture*>(src);
  if (!kind.composite && (!pic || !pic->plane_valid(kColourPlane))) return;
  if (!kind.composite) setup_without_mask_view(pic);
  for (int v = top; v < bottom; ++v) {
    uint32_t* row = out + size_t(v - r.top) * size_t(width);
    // A kind's own compositor gets the start of the row together with the span, while the path
    // below adds sp.k itself.
    if (kind.composite) {
      kind.composite(src, ItemRun{RunGeometry{false, v, r.left, width}, sp, true}, row);
      continue;
    }
    int const across_src = v - src->origin_v;
    get_wet_combined(pic, short(across_src), short(sp.src), short(sp.m), itembuf);
    // The mask is applied to the item's pixels before they are combined, so what already lies in
    // the row is not masked. It takes document coordinates, unlike the source positions used for
    // reading.
    if (src->layer_mask && src->layer_mask->enabled)
      apply_mask_to_run(src->layer_mask, v, r.left + sp.k, sp.m, itembuf);
    RIP_instance()->SetCombineCoordinates(sp.src, across_src);
    run_combine(row + sp.k, itembuf, sp.m);
  }
}

}  // namespace

void pb_get_composited_bitmap(canvas* doc, uint32_t* out, short height, short width, Rect const* r) {
  if (!doc || !out || !r || height <= 0 || width <= 0) return;
  for (int v = 0; v < height; ++v)
    get_wet_combined(doc, short(r->top + v), r->left, width, out + size_t(v) * size_t(width));
  if (doc->has_members()) {
    CruiserIterator it(&doc->members, false, true);
    for (cruiser* item = it.next_item(); item; item = it.next_item()) {
      if (kind_of(item).group || item->is_hidden()) continue;
      cruiser* src = item;
      // A masked item whose cache is up to date is replaced by its cached picture. With a dirty
      // cache the item itself is combined, and combine_item applies the mask of a plain picture.
      if (item->layer_mask && item->layer_mask->enabled && !item->GetCacheDirty())
        src = item->GetCachedPicture();
      combine_item(src, *r, height, width, out);
    }
  }
  if (!shows_impasto(doc)) return;
  composite_start();
  for (int v = 0; v < height; ++v)
    shade_composited_row(doc, nullptr, short(r->top + v), r->left, width, out + size_t(v) * size_t(width));
}
