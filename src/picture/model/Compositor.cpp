/*
 * Builds a row or column of a document's composite on demand. The compositing entry points
 * describe their variant in a Mode; composite then reads the document's own pixels, lays the
 * visible items over them in iterator order and finally shades the run if impasto shows.
 * pb_get_composited_over leaves out the first step and works on pixels the caller supplies. The
 * scratch rows are global and reused for every item, so composite_init must have succeeded
 * beforehand, runs cannot be built in parallel, and an item's run must fit in one scratch row.
 */
#include "picture/model/Compositor.h"

#include <algorithm>
#include <new>

#include "picture/model/CruiserIterator.h"
#include "picture/model/DepthCompositor.h"
#include "picture/records/DigitalWet.h"
#include "picture/model/LayerCombineSetup.h"
#include "picture/model/LayerMask.h"
#include "picture/model/PictureComposites.h"
#include "picture/records/RectOps.h"
#include "picture/records/RunAccess.h"
#include "picture/hooks/WindowBackground.h"
#include "raster/combine/BlendChannels.h"
#include "raster/RIP.h"

uint32_t* itembuf = nullptr;
uint32_t* itembuf2 = nullptr;
uint32_t* itemdepth = nullptr;
uint32_t* lastitemdepth = nullptr;
uint8_t* pLMBuf = nullptr;
int32_t lastitemrow = -1;
int32_t lastitemcol = -1;
int32_t lastitemleng = -1;

namespace {
// Room for four rows of kMaxRun pixels, 16384 x 4 = 65536 bytes each, with 4 spare bytes after the
// second and the third. The offsets in composite_init depend on this size.
constexpr size_t kScratchBytes = 262152;
constexpr size_t kMaskBytes = 65538;
unsigned char* scratch_block = nullptr;

// How one member of the compositor family differs from the others.
struct Mode {
  bool column = false;       // the run goes down a column
  bool masks = false;        // layer masks and mask caches are applied
  bool marked_only = false;  // vector items only when marked for rasterising
  bool extended = false;     // the base run may leave the document
  bool full_row = false;     // the display row: wet paint read with the all-dry test
  cruiser* stop = nullptr;   // items from here on are left out
};

// Both the wet-paint record and its plane are needed, since callers use the two together.
bool has_wet(picture* p) { return p->digital_wet && p->plane_valid(kWetPlane); }

void setup_item(picture* p) {
  if (auto* l = dynamic_cast<layer*>(p)) {
    float_combine_setup(l, false);
  } else {
    RIP_float_combine_setup(65535, p->view_mask, 0, false, false, false, false, false);
  }
}

// The base run: the document's own pixels with its wet paint.
void composite_base(canvas* doc, Mode const& md, int v, int h, int n, uint32_t* out) {
  if (md.full_row) {
    get_wet_combined(doc, short(v), short(h), short(n), out);
    return;
  }
  // `across` picks the line and `along` is the position on it, so the same code serves rows and
  // columns.
  int across = md.column ? h : v, along = md.column ? v : h;
  read_run(doc->plane(kColourPlane), md.column, across, along, n, out, md.extended);
  if (has_wet(doc)) {
    // itembuf is free as scratch here because no item has been read yet.
    read_run(doc->plane(kWetPlane), md.column, across, along, n, itembuf, md.extended);
    doc->digital_wet->ApplyWetPaint(out, itembuf, n, global_wet_fringe);
  }
}

void composite_items(canvas* doc, Mode const& md, int v, int h, int n, uint32_t* out) {
  if (!doc->has_members()) return;
  int across = md.column ? h : v, along = md.column ? v : h;
  // Groups are returned too, so that a group given as `stop` ends the walk where it stands.
  CruiserIterator it(&doc->members, true, true);
  // The walk ends at `stop` itself, so neither it nor anything the iterator returns after it is
  // drawn. A null stop takes in all items.
  for (cruiser* item = it.next_item(); item && item != md.stop; item = it.next_item()) {
    if (kind_of(item).group || item->is_hidden()) continue;
    cruiser* src = item;
    // A cached picture that is up to date replaces the item, and from here on bounds, origin and
    // pixels come from it.
    if (md.masks && item->layer_mask && item->layer_mask->enabled && !item->GetCacheDirty()) {
      src = item->GetCachedPicture();
    }
    Rect const& b = src->bounds;
    int across_lo = md.column ? b.left : b.top, across_hi = md.column ? b.right : b.bottom;
    if (across < across_lo || across >= across_hi) continue;
    Span sp;
    // Cuts the run to the item: sp.k is the offset into the run, sp.m the pixel count and sp.src
    // the start within the item. A run of 20 from 10 against bounds 15 to 25 gives k = 5 and m =
    // 10.
    if (!clip_span(along, n, md.column ? b.top : b.left, md.column ? b.bottom : b.right,
                   md.column ? src->origin_v : src->origin_h, sp)) {
      continue;
    }
    int across_src = across - (md.column ? src->origin_h : src->origin_v);

    LayerKind const& kind = kind_of(src);
    if (md.marked_only && kind.vector && !(src->flags & kCruiserRasterizeMark)) continue;
    // A kind with its own composite function does the whole job, so the colour, wet-paint and mask
    // steps below are skipped for it.
    if (kind.composite) {
      kind.composite(src, ItemRun{RunGeometry{md.column, v, h, n}, sp, md.full_row}, out);
      continue;
    }

    auto* pic = dynamic_cast<picture*>(src);
    if (!pic || !pic->plane_valid(kColourPlane)) continue;
    if (md.full_row) {
      get_wet_combined(pic, short(across_src), short(sp.src), short(sp.m), itembuf);
    } else {
      read_run(pic->plane(kColourPlane), md.column, across_src, sp.src, sp.m, itembuf, false);
      if (has_wet(pic)) {
        // itembuf already holds the item's colour, so the wet plane needs the second buffer.
        read_run(pic->plane(kWetPlane), md.column, across_src, sp.src, sp.m, itembuf2, false);
        pic->digital_wet->ApplyWetPaintLayer(itembuf, itembuf2, sp.m, global_wet_fringe);
      }
    }
    // Tested on src rather than item, so a cached picture is not put through the item's mask a
    // second time. The offset sp.k is added to the column, which suits rows only; the modes that
    // set masks are all row modes.
    if (md.masks && src->layer_mask && src->layer_mask->enabled) {
      mask_item_run(src->layer_mask, v, h + sp.k, sp.m, itembuf);
    }
    // run_combine takes no item, so the combine settings must be made for each item just before
    // its run is combined.
    setup_item(pic);
    if (md.column) {
      combine_column(out + sp.k, itembuf, sp.m, across_src, sp.src);
      continue;
    }
    if (md.full_row) RIP_instance()->SetCombineCoordinates(h, v);
    else RIP_instance()->SetCombineCoordinates(sp.src, across_src);
    run_combine(out + sp.k, itembuf, sp.m);
  }
}

bool shows_impasto(canvas* doc) { return doc->plane_valid(kDepthPlane) && doc->show_impasto && doc->impasto; }

// Shading comes last because it works on the finished colours of the run. A null document or an
// empty run leaves out untouched.
void composite(canvas* doc, Mode const& md, int v, int h, int n, uint32_t* out) {
  if (!doc || n <= 0) return;
  composite_base(doc, md, v, h, n, out);
  composite_items(doc, md, v, h, n, out);
  if (!shows_impasto(doc)) return;
  if (md.column) shade_composited_column(doc, md.stop, short(v), short(h), short(n), out);
  else shade_composited_row(doc, md.stop, short(v), short(h), short(n), out);
}

}  // namespace

void mask_item_run(layer_mask const* lm, int v, int h, int m, uint32_t* px) {
  Rect const r = lm->GetFullRect();
  int const mv = v - r.top, w = r.right - r.left, ht = r.bottom - r.top;
  // pLMBuf holds one run of the longest kind; longer runs go by pieces.
  for (int done = 0; done < m; done += kMaxRun) {
    int const count = std::min(m - done, kMaxRun);
    int const mh = h + done - r.left;
    // The whole piece starts as the fill byte, and the stored mask then overwrites the part it
    // covers.
    std::fill(pLMBuf, pLMBuf + count, lm->fill);
    if (mv >= 0 && mv < ht && lm->database.valid()) {
      // Clips the piece to the mask's width. With mh = -10, count = 50 and w = 100, columns 0 to
      // 40 are read and stored from pLMBuf + 10.
      int const from = std::max(mh, 0), to = std::min(mh + count, w);
      if (from < to) RIP_pb_get_mask_packed(lm->database, mv, from, to - from, pLMBuf + (from - mh), false);
    }
    uint32_t* run = px + done;
    for (int i = 0; i < count; ++i) {
      // The top byte is transparency: 0 is opaque and 255 fully transparent.
      uint32_t const t = run[i] >> 24;
      if (t == 255) continue;
      // The mask scales opacity, not transparency. With mask 128 and t = 55, opacity 200 becomes
      // 100, and 155 is stored.
      uint32_t const shown = uint32_t(div255(int(pLMBuf[i]) * int(255 - t)));
      run[i] = (run[i] & 0x00FFFFFF) | ((255 - shown) << 24);
    }
  }
}

// Can be called again: only a missing block is allocated, so a later call can complete one that
// failed halfway. The row pointers are set only once both blocks exist.
bool composite_init() {
  if (!scratch_block) scratch_block = new (std::nothrow) unsigned char[kScratchBytes];
  if (!pLMBuf) pLMBuf = new (std::nothrow) uint8_t[kMaskBytes];
  if (!scratch_block || !pLMBuf) return false;
  itembuf = reinterpret_cast<uint32_t*>(scratch_block);
  itembuf2 = reinterpret_cast<uint32_t*>(scratch_block + 65536);
  itemdepth = reinterpret_cast<uint32_t*>(scratch_block + 131076);
  lastitemdepth = reinterpret_cast<uint32_t*>(scratch_block + 196616);
  composite_start();
  return true;
}

void composite_start() {
  lastitemrow = -1;
  lastitemcol = -1;
  lastitemleng = -1;
}

void get_wet_combined(picture* p, short v, short h, short n, uint32_t* out) {
  RIP_pb_get(p->plane(kColourPlane), v, h, n, out);
  // With all paint dry, the second plane read is saved.
  if (!has_wet(p) || p->digital_wet->AllDry()) return;
  // The wet plane goes into itemdepth because out may be itembuf, as it is when composite_items
  // calls this.
  RIP_pb_get(p->plane(kWetPlane), v, h, n, itemdepth);
  if (p->is_document) p->digital_wet->ApplyWetPaint(out, itemdepth, n, global_wet_fringe);
  else p->digital_wet->ApplyWetPaintLayer(out, itemdepth, n, global_wet_fringe);
}

void get_wet_combined(canvas* doc, short v, short h, short n, uint32_t* out) {
  RIP_pb_get(doc->plane(kColourPlane), v, h, n, out);
  if (!has_wet(doc) || doc->digital_wet->AllDry()) return;
  RIP_pb_get(doc->plane(kWetPlane), v, h, n, itemdepth);
  doc->digital_wet->ApplyWetPaint(out, itemdepth, n, global_wet_fringe);
}

void pb_get_composited(canvas* doc, short v, short h, short n, uint32_t* out, bool marked_only) {
  Mode md;
  md.masks = true;
  md.marked_only = marked_only;
  md.full_row = true;
  composite(doc, md, v, h, n, out);
}

void pb_get_composited_over(canvas* doc, short v, short h, short n, uint32_t* out) {
  if (!doc || n <= 0) return;
  Mode md;
  md.masks = true;
  md.full_row = true;
  composite_items(doc, md, v, h, n, out);
  if (shows_impasto(doc)) shade_composited_row(doc, md.stop, v, h, n, out);
}

// masks stays false, so layer masks are not applied here, and extended lets the base run leave the
// document.
void pb_get_composited_below_floater(canvas* doc, cruiser* stop, short v, short h, short n, uint32_t* out) {
  Mode md;
  md.extended = true;
  md.stop = stop;
  composite(doc, md, v, h, n, out);
}

void pb_get_column_composited(canvas* doc, short v, short h, short n, uint32_t* out, bool marked_only) {
  Mode md;
  md.column = true;
  md.marked_only = marked_only;
  composite(doc, md, v, h, n, out);
}

void pb_get_column_composited_below_floater(canvas* doc, cruiser* stop, short v, short h, short n,
                                            uint32_t* out) {
  Mode md;
  md.column = true;
  md.extended = true;
  md.stop = stop;
  composite(doc, md, v, h, n, out);
}

void pb_get_composited_extended(canvas* doc, short v, short h, short n, uint32_t* out) {
  int w = doc->width;
  // A run wholly outside the document is background only. The document must not be null here, as
  // its size is read before composite can test it.
  if (v < 0 || v >= doc->height || h >= w || h + n <= 0) {
    std::fill(out, out + n, window_background_color);
    return;
  }
  int col = h, count = n;
  if (col < 0) {
    std::fill(out, out + -col, window_background_color);
    out += -col;
    count -= -col;
    col = 0;
  }
  // What is left of the run is cut at the right edge. With w = 100, h = -5 and n = 120, 5
  // background pixels come first, 100 are composited and the last 15 are background again.
  if (col + count > w) {
    std::fill(out + (w - col), out + count, window_background_color);
    count = w - col;
  }
  pb_get_composited(doc, v, short(col), short(count), out, false);
}

void pb_get_tmap_comp_neighborhood_below_floater(canvas* doc, cruiser* stop, long x, long y, uint32_t* upper,
                                                 uint32_t* lower, unsigned short* fx, unsigned short* fy) {
  composite_neighborhood(doc, x, y, upper, lower, fx, fy,
                         {.stop = stop, .wet_paint = true, .mask_as_grey = true});
}
