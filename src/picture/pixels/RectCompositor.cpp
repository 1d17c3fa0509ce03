/*
 * Composites a rectangle of a document into a caller's 32-bit buffer, either as it stands or with
 * a preview in place of one target's pixels. Both entry points work in the same order: the
 * document's own pixels, then its visible members one over another, then the impasto shading on
 * the finished colours. Members whose kind has a composite function draw themselves; the rest are
 * read into the shared row itembuf and merged by run_combine. That merge follows the most recent
 * combine setup, so the setup has to come right before an item's rows.
 */
#include "picture/pixels/RectCompositor.h"

#include <algorithm>
#include <vector>

#include "picture/model/Compositor.h"
#include "picture/model/CruiserIterator.h"
#include "picture/model/DepthCompositor.h"
#include "picture/model/LayerCombineSetup.h"
#include "picture/model/LayerMask.h"
#include "picture/records/RunAccess.h"
#include "picture/hooks/WindowBackground.h"
#include "raster/RIP.h"

namespace {

bool shows_impasto(canvas* doc) { return doc->plane_valid(kDepthPlane) && doc->show_impasto && doc->impasto; }

// Sets up an item's combine; a bitmap never shows the mask view, whatever the item's setting.
void setup_without_mask_view(picture* p) {
  // The layer setup is handed the whole item, so the flag is cleared on the item itself for the
  // duration of the call and put back afterwards.
  bool const view_mask = p->view_mask;
  p->view_mask = false;
  if (auto* l = dynamic_cast<layer*>(p)) float_combine_setup(l, false);
  else RIP_float_combine_setup(65535, false, 0, false, false, false, false, false);
  p->view_mask = view_mask;
}

// One item over every buffer row it covers.
void combine_item(cruiser* src, Rect const& r, short height, short width, uint32_t* out) {
  Rect const& b = src->bounds;
  // Worked out in int, because r.top + height can pass the range of a short.
  int const top = std::max<int>(r.top, b.top), bottom = std::min<int>(r.top + height, b.bottom);
  if (top >= bottom) return;
  Span sp;
  // The span gives the first buffer column (k), the first source column (src) and the count (m) of
  // the part that shows; an item beside the rectangle ends here.
  if (!clip_span(r.left, width, b.left, b.right, src->origin_h, sp)) return;
  LayerKind const& kind = kind_of(src);
  auto* pic = dynamic_cast<picture*>(src);
  if (!kind.composite && (!pic || !pic->plane_valid(kColourPlane))) return;
  // Once is enough for all rows of the item, since nothing else is set up until the next item.
  if (!kind.composite) setup_without_mask_view(pic);
  for (int v = top; v < bottom; ++v) {
    uint32_t* row = out + size_t(v - r.top) * size_t(width);
    if (kind.composite) {
      // A composite function gets the start of the buffer row together with the span, whereas
      // run_combine below is handed the row already moved on by sp.k.
      kind.composite(src, ItemRun{RunGeometry{false, v, r.left, width}, sp, true}, row);
      continue;
    }
    int const across_src = v - src->origin_v;
    // itembuf is shared, so the row has to be read, masked and combined before the next one is
    // read. The mask comes before the combine because it works on the item's own pixels, not on
    // the result.
    get_wet_combined(pic, short(across_src), short(sp.src), short(sp.m), itembuf);
    if (src->layer_mask && src->layer_mask->enabled)
      mask_item_run(src->layer_mask, v, r.left + sp.k, sp.m, itembuf);
    RIP_instance()->SetCombineCoordinates(sp.src, across_src);
    run_combine(row + sp.k, itembuf, sp.m);
  }
}

}  // namespace

void pb_get_composited_bitmap(canvas* doc, uint32_t* out, short height, short width, Rect const* r) {
  if (!doc || !out || !r || height <= 0 || width <= 0) return;
  // The size comes from `height` and `width`; of the rectangle only the top left corner is used.
  for (int v = 0; v < height; ++v)
    get_wet_combined(doc, short(r->top + v), r->left, width, out + size_t(v) * size_t(width));
  if (doc->has_members()) {
    CruiserIterator it(&doc->members, false, true);
    for (cruiser* item = it.next_item(); item; item = it.next_item()) {
      // A group has no pixels to add here, so it is passed over like a hidden item.
      if (kind_of(item).group || item->is_hidden()) continue;
      cruiser* src = item;
      // The cached picture stands in for a masked item while it is up to date. With a dirty cache
      // the live item is drawn, and combine_item applies its mask.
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

namespace {

// Rectangles that do not meet give a result with bottom above top or right before left, which is
// why is_empty tests with <= and not for equality.
Rect intersection(Rect const& a, Rect const& b) {
  Rect r{std::max(a.top, b.top), std::max(a.left, b.left), std::min(a.bottom, b.bottom),
         std::min(a.right, b.right)};
  return r;
}
bool is_empty(Rect const& r) { return r.bottom <= r.top || r.right <= r.left; }

bool selected_mask_is_layer_mask(canvas* doc) {
  return doc->selected_mask && doc->selected_mask->type == kMaskLayer;
}

// Everything of the buffer outside c holds the window background.
void fill_outside(Rect const& r, Rect const& c, short height, short width, uint32_t* out) {
  // `c` must lie within `r`, as an intersection does; otherwise the offsets below would leave the
  // row. With r.left -3 and c.left 0, the first 3 pixels of a row are background.
  for (int v = 0; v < height; ++v) {
    uint32_t* row = out + size_t(v) * size_t(width);
    int const dv = r.top + v;
    if (dv < c.top || dv >= c.bottom) {
      std::fill_n(row, width, window_background_color);
      continue;
    }
    std::fill(row, row + (c.left - r.left), window_background_color);
    std::fill(row + (c.right - r.left), row + width, window_background_color);
  }
}

// State shared by the steps of one preview. `out` and `preview` have the same layout, so a single
// index serves both, and `r` places them in the document.
struct PreviewPass {
  canvas* doc;
  Rect r;
  short width;
  uint32_t* out;
  uint32_t const* preview;

  // Takes document coordinates, which must not lie above or left of `r`, since a negative
  // difference would wrap. With r at top 10, left 20 and a width of 100, (12, 25) is index 205.
  size_t at(int v, int h) const { return size_t(v - r.top) * size_t(width) + size_t(h - r.left); }

  // Unlike setup_without_mask_view this respects the item's mask view, so a preview can show the
  // mask.
  void setup(picture* p) {
    if (auto* l = dynamic_cast<layer*>(p)) float_combine_setup(l, false);
    else RIP_float_combine_setup(65535, p->view_mask, 0, false, false, false, false, false);
  }

  // The target layer's whole picture shows the preview, combined by the layer.
  void whole_layer(layer* l, Rect const& c) {
    // Built from the layer's origin and full size, not its bounds, so the preview may reach parts
    // of the layer that its bounds leave out.
    Rect const all{l->origin_v, l->origin_h, short(l->origin_v + l->height), short(l->origin_h + l->width)};
    Rect const s = intersection(c, all);
    if (is_empty(s)) return;
    setup(l);
    std::vector<uint32_t> row(size_t(s.right - s.left));
    for (int v = s.top; v < s.bottom; ++v) {
      // The combine works on a copy of the row, and the caller's preview stays as it is.
      std::copy_n(preview + at(v, s.left), row.size(), row.begin());
      RIP_instance()->SetCombineCoordinates(c.left, v - r.top);
      run_combine(out + at(v, s.left), row.data(), int(row.size()));
    }
  }

  // The target's own rectangle: the preview's colour through the layer's own transparency, or the
  // preview itself while a mask is what is being shown.
  void target_item(picture* p, Rect const& s) {
    int const n = s.right - s.left;
    // A shown mask has nothing to be blended with, so the preview replaces what the items below
    // have put there.
    if (p->view_mask || selected_mask_is_layer_mask(doc)) {
      for (int v = s.top; v < s.bottom; ++v) std::copy_n(preview + at(v, s.left), n, out + at(v, s.left));
      return;
    }
    setup(p);
    std::vector<uint32_t> row(static_cast<size_t>(n));
    for (int v = s.top; v < s.bottom; ++v) {
      int const sv = v - p->origin_v, sh = s.left - p->origin_h;
      // Read for the top byte alone: a preview pixel 0x00112233 over a layer pixel 0x80445566 is
      // combined as 0x80112233.
      RIP_pb_get(p->plane(kColourPlane), sv, sh, n, itembuf);
      for (int i = 0; i < n; ++i)
        row[size_t(i)] = (preview[at(v, s.left) + size_t(i)] & 0x00FFFFFF) | (itembuf[i] & 0xFF000000);
      RIP_instance()->SetCombineCoordinates(sh, v - r.top);
      run_combine(out + at(v, s.left), row.data(), n);
    }
  }

  void other_item(cruiser* item, Rect const& c) {
    LayerKind const& kind = kind_of(item);
    if (kind.composite) {
      Span sp;
      Rect const s = intersection(c, item->bounds);
      if (!clip_span(c.left, c.right - c.left, item->bounds.left, item->bounds.right, item->origin_h, sp))
        return;
      // The span was clipped against `c`, so its column counts from c.left, but the composite
      // function gets a row that starts at r.left. With r.left -3 and c.left 0, 3 is added.
      sp.k += c.left - r.left;
      for (int v = s.top; v < s.bottom; ++v)
        kind.composite(item, ItemRun{RunGeometry{false, v, r.left, width}, sp, true}, out + at(v, r.left));
      return;
    }
    auto* p = dynamic_cast<picture*>(item);
    if (!p || !p->plane_valid(kColourPlane)) return;
    Rect const s = intersection(c, item->bounds);
    // Positive, because the caller has already skipped items that do not meet `c`.
    int const n = s.right - s.left;
    setup(p);
    for (int v = s.top; v < s.bottom; ++v) {
      int const sv = v - p->origin_v, sh = s.left - p->origin_h;
      RIP_pb_get(p->plane(kColourPlane), sv, sh, n, itembuf);
      RIP_instance()->SetCombineCoordinates(sh, sv);
      run_combine(out + at(v, s.left), itembuf, n);
    }
  }
};

}  // namespace

void pb_get_composited_bitmap_preview(canvas* doc, uint32_t* out, short height, short width, Rect const* r,
                                      uint32_t const* preview, bool whole_layer, picture* target) {
  if (!doc || !out || !r || !preview || height <= 0 || width <= 0) return;
  // Everything after this stays inside the document, so its colour plane is never read past an
  // edge.
  Rect const c = intersection(*r, Rect{0, 0, doc->height, doc->width});
  if (is_empty(c)) {
    std::fill_n(out, size_t(height) * size_t(width), window_background_color);
    return;
  }
  fill_outside(*r, c, height, width, out);
  PreviewPass pass{doc, *r, width, out, preview};
  int const n = c.right - c.left;
  for (int v = c.top; v < c.bottom; ++v) {
    // When the document itself is the target, its preview takes the place of the bottom pixels and
    // the members still go on top.
    if (target == doc) std::copy_n(preview + pass.at(v, c.left), n, out + pass.at(v, c.left));
    else RIP_pb_get(doc->plane(kColourPlane), v, c.left, n, out + pass.at(v, c.left));
  }
  if (doc->has_members()) {
    CruiserIterator it(&doc->members, false, true);
    for (cruiser* item = it.next_item(); item; item = it.next_item()) {
      if (kind_of(item).group || item->is_hidden()) continue;
      // Without a target this compares with null, so every item is drawn as it stands.
      bool const is_target = item == static_cast<cruiser*>(target);
      // Tested before the bounds, because whole_layer does its own clipping against the full
      // layer. Vector kinds are left to other_item, which draws the item itself and not the
      // preview.
      if (is_target && whole_layer && !kind_of(item).vector) {
        if (auto* l = dynamic_cast<layer*>(item)) pass.whole_layer(l, c);
        continue;
      }
      Rect const s = intersection(c, item->bounds);
      if (is_empty(s)) continue;
      if (is_target && !kind_of(item).vector) pass.target_item(static_cast<picture*>(target), s);
      else pass.other_item(item, c);
    }
  }
  if (!shows_impasto(doc)) return;
  composite_start();
  // Shades the part inside the document, leaving the window background around it flat.
  for (int v = c.top; v < c.bottom; ++v)
    shade_composited_row(doc, nullptr, short(v), c.left, short(n), out + pass.at(v, c.left));
}
