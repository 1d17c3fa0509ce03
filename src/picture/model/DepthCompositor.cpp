/*
 * Builds runs of relief depth for a layer stack and shades colour runs with them. A depth pixel
 * holds coverage in its top byte and depth in the lower 24 bits. depth_of_stack walks the items
 * from the bottom up, combining their relief and adjusting coverage; the shading functions then
 * light the colour from one run and the run before it. The item buffers are shared scratch space,
 * and record_cache hands a finished run on to the next call, so it comes last.
 */
#include "picture/model/DepthCompositor.h"

#include <algorithm>
#include <utility>

#include "outside/lumivane/Depth.h"
#include "outside/lumivane/Emap.h"
#include "outside/lumivane/Shading.h"
#include "picture/model/Compositor.h"
#include "picture/model/CruiserIterator.h"
#include "picture/records/DigitalWet.h"
#include "picture/records/RectOps.h"
#include "picture/records/RunAccess.h"
#include "raster/colour/ColourRoutines.h"
#include "raster/tiles/PictureDatabase.h"

namespace {
short depth_method_of(picture* p) {
  auto* l = dynamic_cast<layer*>(p);
  return l ? l->depth_method : 0;
}

// True guarantees a picture with a valid depth plane, which is why depth_of_stack casts such an
// item without a null test.
bool carries_relief(cruiser* item) {
  if (!kind_of(item).relief) return false;
  auto* p = dynamic_cast<picture*>(item);
  return p && p->plane_valid(kDepthPlane);
}

// Where an opaque layer with relief of its own covers, its relief shows; where any other item covers,
// the relief below is hidden. Only the coverage byte changes.
void cover(uint32_t* out, uint32_t const* colour, int m, bool own_relief) {
  for (int i = 0; i < m; ++i) {
    uint32_t cov = out[i] >> 24, t = colour[i] >> 24;
    // The colour's top byte is 0 where opaque and 255 where clear. With t = 64 and cov = 100, own
    // relief raises coverage to 191 and any other item lowers it to 64; t = 255 changes nothing
    // either way.
    uint32_t next = own_relief ? std::max(cov, 255 - t) : std::min(cov, t);
    out[i] = (out[i] & 0x00FFFFFF) | (next << 24);
  }
}

void depth_of_stack(picture* p, cruiser* stop, RunGeometry const& g, uint32_t* out, picture* preview_layer,
                    uint32_t* preview) {
  std::fill(out, out + g.n, kFreshDepth);
  if (p->plane_valid(kDepthPlane)) {
    read_run(p->plane(kDepthPlane), g.column, g.across(), g.along(), g.n, itembuf, false);
    Lumivane::depth_composite_add(out, itembuf, nullptr, 0, g.n);
  }
  if (!p->has_members()) return;
  CruiserIterator it(&p->members, true, true);
  // The walk ends before `stop`, so that item and those after it are left out. Groups are returned
  // only to be skipped, since their members arrive as items of their own.
  for (cruiser* item = it.next_item(); item && item != stop; item = it.next_item()) {
    LayerKind const& kind = kind_of(item);
    if (kind.group || item->is_hidden()) continue;
    // Turns the document position into the item's own: row 50 with origin_v 20 reads row 30 of the
    // layer.
    int s_across = g.across() - (g.column ? item->origin_h : item->origin_v);
    int s_along = g.along() - (g.column ? item->origin_v : item->origin_h);
    bool relief = carries_relief(item);
    // Relief is combined over the whole run, before the bounds are tested; only the covering below
    // is clipped. It must also come first because itembuf is reused there for colour.
    if (relief) {
      auto* pic = dynamic_cast<picture*>(item);
      read_run(pic->plane(kDepthPlane), g.column, s_across, s_along, g.n, itembuf, true);
      read_run(pic->plane(kColourPlane), g.column, s_across, s_along, g.n, itembuf2, true);
      Lumivane::depth_combine_setup(depth_method_of(pic));
      Lumivane::call_depth_combine_proc(out, itembuf, itembuf2, kDepthScale, g.n);
    }
    Rect b = item->bounds;
    bool previewed = item == preview_layer && kind.real_picture;
    if (previewed) {
      b = {item->origin_v, item->origin_h, short(item->origin_v + preview_layer->height),
           short(item->origin_h + preview_layer->width)};
    }
    int across_lo = g.column ? b.left : b.top, across_hi = g.column ? b.right : b.bottom;
    if (g.across() < across_lo || g.across() >= across_hi) continue;
    Span sp;
    if (!clip_span(g.along(), g.n, g.column ? b.top : b.left, g.column ? b.bottom : b.right,
                   g.column ? item->origin_v : item->origin_h, sp)) {
      continue;
    }

    if (kind.composite_depth) {
      kind.composite_depth(item, ItemRun{g, sp}, out);
      continue;
    }
    auto* pic = dynamic_cast<picture*>(item);
    if (!pic) continue;
    uint32_t const* colour = itembuf;
    if (previewed) {
      // The preview run has to begin at the first clipped pixel: it is read from index 0 while the
      // output starts at sp.k.
      colour = preview;
    } else {
      if (!pic->plane_valid(kColourPlane)) continue;
      read_run(pic->plane(kColourPlane), g.column, s_across, sp.src, sp.m, itembuf, false);
    }
    // A relief layer whose depth method is 0 hides the relief below it, as a plain layer does.
    cover(out + sp.k, colour, sp.m, relief && depth_method_of(pic) != 0);
  }
}

// Depth rows of the run and of the row (or column) before it, as the shading steps need them.
struct DepthRows {
  uint32_t* cur;
  uint32_t* before;
};

void record_cache(int32_t row, int32_t col, int32_t leng) {
  lastitemrow = row;
  lastitemcol = col;
  lastitemleng = leng;
  // The run just built becomes the previous one and the older buffer is free to be overwritten.
  // Shading must be finished by now, because the buffers behind DepthRows change roles.
  std::swap(itemdepth, lastitemdepth);
}
}  // namespace

void pb_get_depth_composited(picture* p, cruiser* stop, short v, short h, short n, uint32_t* out) {
  depth_of_stack(p, stop, RunGeometry{false, v, h, n}, out, nullptr, nullptr);
}

void pb_get_column_depth_composited(picture* p, cruiser* stop, short v, short h, short n, uint32_t* out) {
  depth_of_stack(p, stop, RunGeometry{true, v, h, n}, out, nullptr, nullptr);
}

void pb_get_depth_composited_preview(picture* p, short v, short h, short n, uint32_t* out,
                                     picture* preview_layer, uint32_t* preview) {
  depth_of_stack(p, nullptr, RunGeometry{false, v, h, n}, out, preview_layer, preview);
}

// Position is in the picture's own coordinates, as no origin is subtracted. Without a depth plane
// the row stays flat; a document's depth is added by itself, a layer's is combined with its
// colour.
void pb_get_layer_depth(picture* p, short v, short h, short n, uint32_t* out) {
  std::fill(out, out + n, kFreshDepth);
  if (!p->plane_valid(kDepthPlane)) return;
  if (p->is_document) {
    RIP_pb_get(p->plane(kDepthPlane), v, h, n, itembuf);
    Lumivane::depth_composite_add(out, itembuf, nullptr, 0, n);
    return;
  }
  RIP_pb_get_extended(p->plane(kDepthPlane), v, h, n, itembuf);
  RIP_pb_get_extended(p->plane(kColourPlane), v, h, n, itembuf2);
  Lumivane::depth_combine_setup(depth_method_of(p));
  Lumivane::call_depth_combine_proc(out, itembuf, itembuf2, kDepthScale, n);
}

namespace {
// Shading needs the pixel to the left and the row above. For h = 10 and n = 100 the run starts at
// column 9 with 101 values and skip 1; for h = 0 there is no extra value. When rows are shaded
// downwards with the same h and n, the run recorded for v - 1 is reused, so a row costs one depth
// run instead of two.
template <typename DepthRow>
DepthRows row_depths(short v, short h, short n, DepthRow depth_row) {
  short c0 = short(std::max(h - 1, 0));
  short n1 = short(h > 0 ? n + 1 : n);
  if (v > 0 && (lastitemrow != v - 1 || lastitemcol != c0 || lastitemleng < n))
    depth_row(short(v - 1), c0, n1, lastitemdepth);
  depth_row(v, c0, n1, itemdepth);
  int skip = h > 0 ? 1 : 0;
  uint32_t* cur = itemdepth + skip;
  // Row 0 has nothing above it, so it stands in as its own predecessor.
  return {cur, v == 0 ? cur : lastitemdepth + skip};
}
}  // namespace

void shade_composited_row(canvas* doc, cruiser* stop, short v, short h, short n, uint32_t* out) {
  DepthRows rows = row_depths(v, h, n, [&](short rv, short rh, short rn, uint32_t* buf) {
    pb_get_depth_composited(doc, stop, rv, rh, rn, buf);
  });
  Lumivane::apply_impasto(doc->impasto, out, rows.cur, rows.before, n);
  record_cache(v, std::max(h - 1, 0), n);
}

// Works like shade_composited_row turned on its side: the previous run is the column to the left,
// and the extra leading value is the pixel above. doc->impasto must be set, as the loops call it
// directly.
void shade_composited_column(canvas* doc, cruiser* stop, short v, short h, short n, uint32_t* out) {
  short r0 = short(std::max(v - 1, 0));
  short n1 = short(v > 0 ? n + 1 : n);
  if (h > 0 && (lastitemcol != h - 1 || lastitemrow != r0 || lastitemleng < n)) {
    pb_get_column_depth_composited(doc, stop, r0, short(h - 1), n1, lastitemdepth);
  }
  pb_get_column_depth_composited(doc, stop, r0, h, n1, itemdepth);
  int skip = v > 0 ? 1 : 0;
  uint32_t* cur = itemdepth + skip;
  uint32_t* beside = h == 0 ? cur : lastitemdepth + skip;
  CEmap const* light = doc->impasto;
  for (int i = 0; i < n; ++i) {
    // At i = 0, itemdepth[0] is the extra pixel above when v > 0 and the pixel itself when v is 0.
    uint32_t const* above = i == 0 ? itemdepth : &cur[i - 1];
    light->compute_normals(&cur[i], above, &itembuf[i], beside[i], 1);
  }
  // itembuf holds the normals and is turned into shaded colours in place.
  for (int i = 0; i < n; ++i) light->render_shaded(&out[i], &itembuf[i], &itembuf[i], 1);
  for (int i = 0; i < n; ++i) {
    uint32_t a = cur[i] >> 24;
    if (a == 0) continue;
    uint32_t shaded = itembuf[i];
    uint32_t top = out[i] & 0xFF000000u;
    // Multiplying by 257 widens the coverage byte to 16 bits, 128 to 32896 and 255 to 65535. The
    // pixel keeps its own top byte, so only its colour changes.
    out[i] =
        top | ((a == 255 ? shaded : RIP_mix_colors(out[i], shaded, (unsigned short)(a * 257))) & 0x00FFFFFF);
  }
  record_cache(r0, h, n);
}

void pb_get_layer_rendered(canvas* doc, picture* p, short v, short h, short n, uint32_t* out) {
  get_wet_combined(p, v, h, n, out);
  if (!doc || !p->plane_valid(kDepthPlane) || !doc->plane_valid(kDepthPlane) || !doc->show_impasto ||
      !doc->impasto) {
    return;
  }
  // A picture that is not a layer also has depth method 0, so the document is let through by the
  // identity test.
  if (p != doc && depth_method_of(p) == 0) return;
  DepthRows rows = row_depths(
      v, h, n, [&](short rv, short rh, short rn, uint32_t* buf) { pb_get_layer_depth(p, rv, rh, rn, buf); });
  Lumivane::apply_impasto_alpha(doc->impasto, out, rows.cur, rows.before, n, p->is_document);
  record_cache(v, std::max(h - 1, 0), n);
}
