// canvas::Image and canvas::ImageDepth: the tile walk over every plane a band shows, and what each
// kind of element draws. The wet-paint tiles are in BandImagingWet.cpp.
#include "picture/display/BandImaging.h"

#include <algorithm>
#include <vector>

#include "outside/lumivane/Depth.h"
#include "picture/hooks/BandImagingHooks.h"
#include "picture/model/Canvas.h"
#include "picture/model/CruiserIterator.h"
#include "picture/model/DepthCompositor.h"
#include "picture/records/DigitalWet.h"
#include "picture/model/LayerCombineSetup.h"
#include "picture/model/LayerMask.h"
#include "picture/hooks/PictureHooks.h"
#include "picture/hooks/ToolTrackingHooks.h"
#include "picture/display/KeptComposite.h"
#include "picture/display/Pixmap.h"
#include "picture/display/RasterizeAveraging.h"
#include "picture/display/RasterizeTransfer.h"
#include "picture/records/RectOps.h"
#include "picture/model/Shape.h"
#include "picture/model/TextCruiser.h"
#include "picture/display/TileRasterizer.h"
#include "picture/records/UserMask.h"
#include "picture/hooks/ViewAbort.h"
#include "picture/hooks/WindowBackground.h"
#include "raster/combine/CombineSetup.h"
#include "raster/RIP.h"

namespace {

// Holds a tile in memory while others are loaded; leaves a tile that was locked before locked.
class TileHold {
 public:
  explicit TileHold(ITile* t) : tile_(t), was_locked_(t && t->GetFlag(kTileLocked)) {
    if (tile_) tile_->Lock();
  }
  ~TileHold() {
    if (tile_ && !was_locked_) tile_->Unlock();
  }
  TileHold(TileHold const&) = delete;
  TileHold& operator=(TileHold const&) = delete;

 private:
  ITile* tile_;
  bool was_locked_;
};

// One tile of a plane as the walk hands it to the drawing.
struct TileJob {
  short tx, ty;
  Rect tile_rect;  // in the plane's coordinates
  Rect part;       // the source part, tile-relative
  Rect dest;       // the window rectangle to fill
  int32_t origin[2];
};

// What every tile of one imaging call shares.
struct BandPass {
  canvas* doc;
  picture* pic;
  uint32_t* buffer;
  Rect band;
  CanvasTransforms const& view;
  PixelRegion* undrawn;
  bool depth;    // the depth pass: no visible-area test, interrupted tiles are not collected
  bool stopped;  // the user interrupted the redraw
  Rect area;     // the document area the band shows
  uint32_t* rowbuf;
  int32_t scale;  // the zoom the tiles are sampled at (16.16)

  COffsetAffine2D const& xf() const { return view.window_to_picture; }
};

void add_undrawn(BandPass& bp, Rect const& window_rect) {
  if (!pVisRgn) {
    bp.undrawn->Add(window_rect);
    return;
  }
  for (Rect const& v : pVisRgn->Rects()) {
    Rect r;
    if (sect_rect(v, window_rect, &r)) bp.undrawn->Add(r);
  }
}

// Walks the tiles of a plane of plane_h x plane_w whose picture lies at (oh, ov) in the document,
// calling draw(TileJob) for every tile part the band shows. `grow` widens the window rectangle of
// each part by a pixel on every side (the document's own tiles, so that no seam stays undrawn).
template <typename Draw>
void walk_plane(BandPass& bp, int plane_h, int plane_w, int oh, int ov, bool grow, Draw&& draw) {
  int top = std::max(bp.area.top - ov, 0), left = std::max(bp.area.left - oh, 0);
  int bottom = std::min(bp.area.bottom - ov, plane_h), right = std::min(bp.area.right - oh, plane_w);
  if (top >= bottom || left >= right) return;
  for (int ty = top / kTileSide; ty <= (bottom - 1) / kTileSide; ++ty) {
    for (int tx = left / kTileSide; tx <= (right - 1) / kTileSide; ++tx) {
      int t0 = ty * kTileSide, l0 = tx * kTileSide;
      Rect tile_rect{short(t0), short(l0), short(t0 + kTileSide), short(l0 + kTileSide)};
      Rect part{short(std::max(top, t0)), short(std::max(left, l0)), short(std::min(bottom, t0 + kTileSide)),
                short(std::min(right, l0 + kTileSide))};
      Rect in_document{short(part.top + ov), short(part.left + oh), short(part.bottom + ov),
                       short(part.right + oh)};
      Rect window;
      bp.view.picture_rect_to_window_rect(&in_document, &window);
      if (grow)
        window = {short(window.top - 1), short(window.left - 1), short(window.bottom + 1),
                  short(window.right + 1)};
      if (!bp.depth && pVisRgn && !pVisRgn->Meets(window)) continue;
      TileJob job{short(tx), short(ty), tile_rect, {}, {}, {0, 0}};
      if (!sect_rect(window, bp.band, &job.dest)) continue;
      if (bp.undrawn) {
        if (!bp.stopped && test_view_abort()) bp.stopped = true;
        if (bp.stopped) {
          if (!bp.depth) add_undrawn(bp, window);
          continue;
        }
      }
      job.part = {short(part.top - t0), short(part.left - l0), short(part.bottom - t0),
                  short(part.right - l0)};
      Point p{job.dest.top, job.dest.left};
      bp.view.window_pixel_to_picture_sample(&p, job.origin);
      job.origin[0] -= oh * 65536;
      job.origin[1] -= ov * 65536;
      draw(job);
    }
  }
}

void rasterize(BandPass& bp, short mode, TileJob const& j, uint32_t const* src, RasterExtra extra = {},
               uint8_t const* mask = nullptr) {
  RasterizeTile(mode, bp.xf(), j.dest, j.origin, src, j.tile_rect, kTileSide, j.part, bp.buffer, bp.band,
                bp.rowbuf, extra, mask, bp.scale);
}

void rasterize_mask(BandPass& bp, short mode, TileJob const& j, uint8_t const* mask, uint32_t colour,
                    uint16_t opacity) {
  RasterizeMaskTile(mode, bp.xf(), j.dest, j.origin, mask, j.tile_rect, kTileRowBytes, j.part, bp.buffer,
                    bp.band, bp.rowbuf, colour, opacity);
}

// The mask bytes of tile (tx, ty) of a packed mask plane: four mask tiles share a store tile.
uint8_t const* user_mask_tile(user_mask* m, short tx, short ty) {
  if (!m || !m->database.valid()) return nullptr;
  ITile* t = RIP_load_tile(m->database, short(tx / 4), ty, false, false);
  return t ? reinterpret_cast<uint8_t const*>(t->GetData()) + (tx % 4) * kTileSide : nullptr;
}

// The mask tile of a shown mask: the layer mask's block at the document tile (row, column), whose
// first 240 values of each 960-value row cover the tile, else the mask channel's own tile.
uint8_t const* shown_mask_tile(user_mask* m, layer_mask* lm, int row, int column, short tx, short ty) {
  if (lm) return lm->GetApplyTile(short(row), short(column));
  return user_mask_tile(m, tx, ty);
}

// The shown mask as the layer mask of one of the items, or none when it is a mask channel.
layer_mask* layer_mask_of(user_mask const* m, cruiser const* a, cruiser const* b = nullptr) {
  for (cruiser const* c : {a, b})
    if (m && c && c->layer_mask == m) return c->layer_mask;
  return nullptr;
}

// The blend of a document tile with the same tile of the earlier frames of its frame stack.
class OnionSkin {
 public:
  explicit OnionSkin(canvas* doc) {
    BandImagingHooks const& h = band_imaging_hooks();
    bool tracing = picture_hooks().clone_tracing && picture_hooks().clone_tracing();
    if (!tracing || !h.tracing_frames) return;
    depth_ = h.tracing_frames(doc, frames_);
    proc_ = depth_ >= 2 && depth_ <= 5 ? RIP_get_view_tracing(depth_) : nullptr;
    if (!proc_) return;
    if (tr_pixmap) {
      tr_pixmap->height = tr_pixmap->width = kTileSide;
      tr_pixmap->pixels.resize(size_t(kTileWords));
      pixels_ = tr_pixmap->pixels.data();
    } else {
      own_.resize(size_t(kTileWords));
      pixels_ = own_.data();
    }
  }
  bool active() const { return proc_ != nullptr; }

  // The blended pixels of the tile's source part; none when a frame's tile cannot be had.
  uint32_t const* Blend(ITile* tile, TileJob const& j) {
    ITile* tiles[5] = {tile, nullptr, nullptr, nullptr, nullptr};
    bool was_locked[5] = {};
    int held = 0;
    bool complete = true;
    for (int k = 0; k < depth_ && complete; ++k) {
      if (k > 0) {
        picture* f = frames_[k - 1];
        tiles[k] = f && f->color_db.valid() ? RIP_load_tile(f->color_db, j.tx, j.ty, false, false) : nullptr;
        if (!tiles[k]) complete = false;
      }
      if (!tiles[k]) break;
      was_locked[k] = tiles[k]->GetFlag(kTileLocked);
      tiles[k]->Lock();
      held = k + 1;
    }
    if (complete) {
      Rect part = j.part;
      proc_(tiles[0], tiles[1], tiles[2], tiles[3], tiles[4], pixels_, kTileSide, kTileSide, 1, &part);
    }
    for (int k = 0; k < held; ++k)
      if (!was_locked[k]) tiles[k]->Unlock();
    return complete ? pixels_ : nullptr;
  }

 private:
  short depth_ = 0;
  picture* frames_[kMaxTracedFrames] = {};
  view_tracing_proc proc_ = nullptr;
  uint32_t* pixels_ = nullptr;
  std::vector<uint32_t> own_;
};

bool previewing_transfer() { return !transfer_tables().unity; }

// The document's colour tile with its wet paint for display: the tile itself, or a scratch copy.
ITile* with_wet_paint(canvas* doc, picture* p, ITile* tile, TileJob const& j, bool layer_form) {
  if (!p->digital_wet) return tile;
  Rect area = j.part;
  auto display = layer_form ? &canvas::DisplayWetDataLayer : &canvas::DisplayWetData;
  if (p->wet_db.valid() && (doc->*display)(p, tile, j.ty, j.tx, &area, false)) tile = wet_tile;
  area = j.part;
  if (p->marker_wet_db.valid() && (doc->*display)(p, tile, j.ty, j.tx, &area, true)) tile = marker_tile;
  return tile;
}

void draw_document_tiles(BandPass& bp) {
  canvas* doc = bp.doc;
  picture* pic = bp.pic;
  BandImagingHooks const& h = band_imaging_hooks();
  bool hidden = pic->is_hidden();
  user_mask* shown = nullptr;
  if (!hidden && doc->view_mask && doc->view_mask_only && !doc->view_mask_overlay && h.get_visible_user_mask)
    shown = h.get_visible_user_mask(doc);
  bool preview = previewing_transfer() && pic == doc && !doc->current_layer;
  OnionSkin onion(doc);
  IPictureDatabase* plane = pic->plane(kColourPlane);
  walk_plane(bp, pic->height, pic->width, 0, 0, true, [&](TileJob const& j) {
    if (hidden) {
      rasterize(bp, kRasterChecker, j, nullptr);
      return;
    }
    if (shown) {
      uint8_t const* m = shown_mask_tile(shown, layer_mask_of(shown, doc, doc->current_layer),
                                         j.tile_rect.top, j.tile_rect.left, j.tx, j.ty);
      if (m) rasterize_mask(bp, preview ? kRasterMaskGreyTransfer : kRasterMaskGrey, j, m, 0xFF0000, 0x8000);
      return;
    }
    ITile* tile = plane ? RIP_load_tile(plane, j.tx, j.ty, false, false) : nullptr;
    if (!tile) return;
    TileHold hold(tile);
    tile = with_wet_paint(doc, pic, tile, j, false);
    uint32_t const* src = tile->GetData();
    if (onion.active() && !(src = onion.Blend(tile, j))) return;
    rasterize(bp, preview ? kRasterTransfer : kRasterCopy, j, src);
  });
}

// The item drawn for an element: its layer-mask cache where one stands for it and is up to date.
picture* drawn_picture(cruiser* el) {
  auto* l = dynamic_cast<layer*>(el);
  LayerKind const& kind = kind_of(el);
  bool plain = kind.real_picture || kind.medium == LayerMedium::kWatercolour;
  bool referenced = kind.real_picture && l && l->floating && l->reference_kind >= 1;
  if ((!plain || referenced) && el->layer_mask && el->layer_mask->enabled && !el->GetCacheDirty() &&
      el->GetCachedPicture()) {
    return el->GetCachedPicture();
  }
  return dynamic_cast<picture*>(el);
}

bool layer_mask_visible(cruiser* el) { return el->layer_mask && el->layer_mask->visible; }

Rect moved(Rect r, int dh, int dv) {
  return {short(r.top + dv), short(r.left + dh), short(r.bottom + dv), short(r.right + dh)};
}

// A layer's extent grown by the area of its wet paint, which may reach beyond its bounds.
Rect with_wet_area(Rect const& extent, picture* p) {
  if (!p->digital_wet || !p->plane_valid(kWetPlane)) return extent;
  Rect wet = p->digital_wet->GetWetRect();
  if (wet.top >= wet.bottom || wet.left >= wet.right) return extent;
  return union_rect(extent, moved(wet, p->origin_h, p->origin_v));
}

// The picture-to-band transform of a vector element: the view's, with the band's corner at the
// origin, and the element moved by the drag displacement when `dragged`.
COffsetAffine2D band_transform(CanvasTransforms const& view, Rect const& band, bool dragged) {
  COffsetAffine2D xf = view.picture_to_window;
  int32_t corner[2] = {-int32_t(band.left) * 65536, -int32_t(band.top) * 65536};
  xf.Translate(corner);
  if (dragged) {
    int32_t back[2] = {-int32_t(drag_delta_x) * 65536, -int32_t(drag_delta_y) * 65536};
    xf.TranslateSource(back);
  }
  return xf;
}

COffsetAffine2D band_transform(BandPass const& bp, bool dragged) {
  return band_transform(bp.view, bp.band, dragged);
}

// The same as the float transform the text code draws through.
DTAffine2D float_band_transform(CanvasTransforms const& view, Rect const& band, bool dragged) {
  COffsetAffine2D xf = band_transform(view, band, dragged);
  int32_t a, b, c, d, dx, dy, sx, sy;
  xf.Fetch(&a, &b, &c, &d, &dx, &dy, &sx, &sy);
  double const u = 65536.0;
  DTAffine2D f;
  f.Init(float(a / u), float(b / u), float(c / u), float(d / u),
         float((dx - (double(a) * sx + double(c) * sy) / u) / u),
         float((dy - (double(b) * sx + double(d) * sy) / u) / u));
  return f;
}

// The band's part that shows the document, in band coordinates: vector elements reaching beyond
// the document stay off the margins around it.
Rect document_clip(BandPass const& bp) {
  // The corners' exact bounds: the rounded form reaches a pixel further.
  int32_t corners[8];
  bp.view.picture_rect_to_window_rect4(&bp.area, corners);
  int32_t left = corners[0], right = corners[0], top = corners[1], bottom = corners[1];
  for (int i = 2; i < 8; i += 2) {
    left = std::min(left, corners[i]), right = std::max(right, corners[i]);
    top = std::min(top, corners[i + 1]), bottom = std::max(bottom, corners[i + 1]);
  }
  auto const floor_px = [](int32_t v) { return short(v >> 16); };
  auto const ceil_px = [](int32_t v) { return short((int64_t(v) + 0xFFFF) >> 16); };
  Rect const shown{floor_px(top), floor_px(left), ceil_px(bottom), ceil_px(right)};
  Rect clip{};
  if (!sect_rect(shown, bp.band, &clip)) return Rect{0, 0, 0, 0};
  return Rect{short(clip.top - bp.band.top), short(clip.left - bp.band.left),
              short(clip.bottom - bp.band.top), short(clip.right - bp.band.left)};
}

void draw_shape(BandPass& bp, shape* s, bool dragged, bool depth) {
  auto render = band_imaging_hooks().screen_render_shape;
  if (!render) return;
  COffsetAffine2D xf = band_transform(bp, dragged);
  short rows = short(bp.band.bottom - bp.band.top), columns = short(bp.band.right - bp.band.left);
  Rect const clip = document_clip(bp);
  if (s->filled()) render(s, xf, bp.buffer, rows, columns, clip, false, depth);
  if (s->stroked()) render(s, xf, bp.buffer, rows, columns, clip, true, depth);
}

void draw_text(BandPass& bp, text_cruiser* t, bool dragged) {
  auto render = text_renderer_hooks().render;
  if (!render) return;
  DTAffine2D const f = float_band_transform(bp.view, bp.band, dragged);
  short rows = short(bp.band.bottom - bp.band.top), columns = short(bp.band.right - bp.band.left);
  Rect clip = document_clip(bp);
  render(t, f, bp.buffer, rows, columns, &clip);
}

void cover_oversize(canvas* doc, cruiser* el) {
  auto* l = dynamic_cast<layer*>(el);
  auto cover = picture_hooks().layer_mask_cover_oversize;
  if (l && !l->bounds_pending && cover) cover(el, doc->bounds, false);
}

void draw_layer(BandPass& bp, cruiser* el, picture* drawn) {
  canvas* doc = bp.doc;
  auto* settings = dynamic_cast<layer*>(drawn) ? dynamic_cast<layer*>(drawn) : dynamic_cast<layer*>(el);
  if (!settings || !drawn->plane_valid(kColourPlane)) return;
  BandImagingHooks const& h = band_imaging_hooks();
  layer_mask* lm = el->layer_mask;
  bool const saved_view_mask = drawn->view_mask;
  bool const selected_mask_shown =
      layer_mask_visible(el) && doc->selected_mask && doc->selected_mask->mask == lm;
  drawn->view_mask = selected_mask_shown && el == doc->current_layer;
  cover_oversize(doc, drawn);
  float_combine_setup(settings, false);
  user_mask* shown = h.get_visible_user_mask ? h.get_visible_user_mask(drawn) : nullptr;
  bool const preview = previewing_transfer() && bp.pic == doc;
  int const oh = drawn->origin_h + (el->selected ? drag_delta_x : 0);
  int const ov = drawn->origin_v + (el->selected ? drag_delta_y : 0);
  IPictureDatabase* plane = drawn->plane(kColourPlane);
  walk_plane(bp, drawn->height, drawn->width, oh, ov, false, [&](TileJob const& j) {
    // The mask apply tiles stand at the stored position, without the drag displacement.
    int row = j.tile_rect.top + drawn->origin_v, column = j.tile_rect.left + drawn->origin_h;
    if (selected_mask_shown && shown) {
      uint8_t const* m = shown_mask_tile(shown, layer_mask_of(shown, el, drawn), row, column, j.tx, j.ty);
      if (m) {
        bool current = preview && drawn == doc->current_layer;
        rasterize_mask(bp, current ? kRasterLayerMaskTransfer : kRasterLayerMask, j, m, 0xFF0000, 0x8000);
      }
      return;
    }
    ITile* tile = RIP_load_tile(plane, j.tx, j.ty, false, false);
    if (!tile) return;
    TileHold hold(tile);
    tile = with_wet_paint(doc, drawn, tile, j, true);
    TileHold wet_hold(tile);
    uint8_t const* mask = nullptr;
    if (lm && lm->enabled) mask = lm->GetApplyTile(short(row), short(column));
    bool current = preview && el == doc->current_layer;
    rasterize(bp, current ? kRasterLayerTransfer : kRasterLayer, j, tile->GetData(), {}, mask);
  });
  drawn->view_mask = saved_view_mask;
}

void draw_elements(BandPass& bp) {
  canvas* doc = bp.doc;
  BandImagingHooks const& h = band_imaging_hooks();
  bool const one_layer_mask = h.is_layer_mask_visible && h.is_layer_mask_visible(doc);
  CruiserIterator it(&bp.pic->members, true, true);
  for (cruiser* el = it.next_item(); el; el = it.next_item()) {
    LayerKind const& kind = kind_of(el);
    bool considered = one_layer_mask ? el == doc->current_layer : !doc->view_mask_only;
    if (!considered) {
      if (!kind.group && !kind.vector) cover_oversize(doc, el);
      continue;
    }
    if (el->is_hidden() || kind.group) continue;
    picture* drawn = kind.vector ? nullptr : drawn_picture(el);
    Rect extent = el->bounds;
    if (drawn && drawn->view_mask && layer_mask_visible(el)) extent = doc->bounds;
    else if (drawn && kind.real_picture) extent = with_wet_area(extent, drawn);
    if (el->selected) extent = moved(extent, drag_delta_x, drag_delta_y);
    if (!sect_rect(extent, bp.area, nullptr)) continue;
    if (kind.shape_item) draw_shape(bp, static_cast<shape*>(el), el->selected, false);
    else if (kind.text_item) draw_text(bp, static_cast<text_cruiser*>(el), el->selected);
    else if (drawn) draw_layer(bp, el, drawn);
  }
}

void draw_mask_overlays(BandPass& bp) {
  canvas* doc = bp.doc;
  auto overlay = band_imaging_hooks().mask_overlay;
  if (!overlay || emptyqueue(&doc->user_masks)) return;
  walk_plane(bp, doc->height, doc->width, 0, 0, true, [&](TileJob const& j) {
    for (queue* q = doc->user_masks.next; q != &doc->user_masks; q = q->next) {
      auto* m = static_cast<user_mask*>(q);
      uint32_t colour = 0;
      uint16_t opacity = 0;
      if (!overlay(m, &colour, &opacity)) continue;
      if (uint8_t const* bytes = user_mask_tile(m, j.tx, j.ty))
        rasterize_mask(bp, kRasterMaskOverlay, j, bytes, colour, opacity);
    }
  });
}

// The document area a band shows; false when it shows none of the document.
bool band_area(canvas* doc, Rect const& band, CanvasTransforms const& view, Rect* area) {
  Rect b = band, r;
  view.window_rect_to_picture_rect(&b, &r);
  return sect_rect(r, Rect{0, 0, doc->height, doc->width}, area);
}

// Finds the rows of the band that repeat the row above, when every plane the band shows is sampled
// by picture position alone: a magnified view that is not turned. Vector elements
// are drawn at window resolution, a hidden document's checkerboard and the patterns of a
// dissolving layer by window position: with any of them no row repeats.
bool find_repeated_rows(BandPass const& bp, RepeatedRows& out) {
  int32_t a, b, c, d;
  bp.view.window_to_picture.Fetch(&a, &b, &c, &d, nullptr, nullptr, nullptr, nullptr);
  if (b != 0 || c != 0 || d <= 0 || d >= 0x10000) return false;
  if (bp.pic->is_hidden()) return false;
  CruiserIterator it(&bp.pic->members, true, true);
  for (cruiser* el = it.next_item(); el; el = it.next_item()) {
    LayerKind const& kind = kind_of(el);
    if (kind.shape_item || kind.text_item) return false;
    if (kind.group || kind.vector || el->is_hidden()) continue;
    picture* drawn = drawn_picture(el);
    auto* settings = dynamic_cast<layer*>(drawn) ? dynamic_cast<layer*>(drawn) : dynamic_cast<layer*>(el);
    if (!settings) continue;
    float_combine_setup(settings, false);
    if (IRIP::set_combine_coords) return false;
  }
  const int rows = bp.band.bottom - bp.band.top;
  out.top = bp.band.top;
  out.rows.assign(std::size_t(std::max(rows, 0)), 0);
  int32_t above = 0;
  bool any = false;
  for (int r = 0; r < rows; ++r) {
    Point const p{short(bp.band.top + r), bp.band.left};
    int32_t position[2];
    bp.view.window_pixel_to_picture_sample(&p, position);
    const int32_t row = position[1] >> 16;
    if (r > 0 && row == above) out.rows[std::size_t(r)] = 1, any = true;
    above = row;
  }
  return any;
}

// Holds a set of repeated rows in force for the rasterizers while a band is drawn.
class RepeatedRowsInForce {
 public:
  explicit RepeatedRowsInForce(RepeatedRows const* rows) : saved_(repeated_rows) { repeated_rows = rows; }
  ~RepeatedRowsInForce() { repeated_rows = saved_; }
  RepeatedRowsInForce(RepeatedRowsInForce const&) = delete;
  RepeatedRowsInForce& operator=(RepeatedRowsInForce const&) = delete;

 private:
  RepeatedRows const* saved_;
};

void copy_repeated_rows(uint32_t* buffer, Rect const& band, RepeatedRows const& repeats) {
  const std::size_t width = std::size_t(band.right - band.left);
  for (std::size_t r = 1; r < repeats.rows.size(); ++r)
    if (repeats.rows[r]) std::copy_n(buffer + (r - 1) * width, width, buffer + r * width);
}

// The view that draws a document tile into a tile-sized band at the document's own resolution.
CanvasTransforms const& tile_view() {
  static CanvasTransforms const view = [] {
    CanvasTransforms t;
    int32_t const corner[2] = {0, 0};
    int32_t const unit[4] = {0x10000, 0, 0, 0x10000};
    t.Init(corner, corner, 0x10000, unit);
    return t;
  }();
  return view;
}

uint64_t mix(uint64_t h, uint64_t v) { return (h ^ v) * 0x100000001B3ull; }

// Whether the band may show the document through its kept composite: sampling the composite gives
// each window pixel what compositing every plane at it gives only when every plane is sampled by
// picture position alone (no dissolve, no vector or wet elements) and nothing is shown in place of the
// layers (masks, transfer previews, onion skins, layers being dragged). A zoomed-out averaged view
// samples the composite averaged, where compositing every plane averages each plane on its own:
// the two agree where the planes are even across each averaging block (KeptCompositeTest), and
// elsewhere the averaged composite is what the view at 100 % shows, reduced. `signature` sums up
// what the composite is made from.
bool composite_keepable(BandPass const& bp, uint64_t& signature) {
  canvas* doc = bp.doc;
  if (!rasterizer_settings().keep_composite) return false;
  if (bp.pic != doc || doc->is_hidden() || doc->digital_wet || doc->view_mask || doc->view_mask_only)
    return false;
  if (previewing_transfer() || drag_delta_x || drag_delta_y) return false;
  if (picture_hooks().clone_tracing && picture_hooks().clone_tracing()) return false;
  BandImagingHooks const& h = band_imaging_hooks();
  if (h.is_layer_mask_visible && h.is_layer_mask_visible(doc)) return false;
  uint64_t sum = 0xCBF29CE484222325ull;
  for (uint64_t v :
       {uint64_t(doc->width), uint64_t(doc->height), uint64_t(uintptr_t(doc->plane(kColourPlane)))})
    sum = mix(sum, v);
  CruiserIterator it(&doc->members, true, true);
  for (cruiser* el = it.next_item(); el; el = it.next_item()) {
    LayerKind const& kind = kind_of(el);
    sum = mix(mix(sum, uintptr_t(el)), el->is_hidden());
    if (el->is_hidden() || kind.group) continue;
    if (!kind.real_picture || kind.vector || kind.plugin_item || kind.shape_item || kind.text_item ||
        kind.medium != LayerMedium::kNone || el->layer_mask)
      return false;
    auto* l = dynamic_cast<layer*>(el);
    if (!l || l->digital_wet) return false;
    float_combine_setup(l, false);
    if (IRIP::set_combine_coords) return false;
    for (int64_t v :
         {int64_t(l->opacity), int64_t(l->layer_composite_method), int64_t(l->use_mask),
          int64_t(l->background_inverted), int64_t(l->background_mask), int64_t(l->mask_inverted),
          int64_t(l->view_mask), int64_t(l->origin_h), int64_t(l->origin_v), int64_t(l->width),
          int64_t(l->height), int64_t(l->bounds.top), int64_t(l->bounds.left), int64_t(l->bounds.bottom),
          int64_t(l->bounds.right), int64_t(uintptr_t(l->plane(kColourPlane)))})
      sum = mix(sum, uint64_t(v));
  }
  signature = sum;
  return true;
}

// Composites document tile (tx, ty) into the kept composite, drawing it as a band of the tile's
// size at the document's resolution; null without memory for it. The pixels beyond the document
// are the colour plane's own, as the averaging of the plane reads them.
// A tile only part of which is stale (a stroke's dabs) has that part alone composited again, into
// a buffer of its size copied into the tile: each pixel at this resolution is the same either way.
uint32_t const* make_kept_tile(BandPass const& outer, KeptComposite& kept, short tx, short ty) {
  Rect part{0, 0, kTileSide, kTileSide};
  uint32_t* kept_pixels = kept.PartlyStale(tx, ty, KeptComposite::kWhole, &part);
  if (!kept_pixels && !(kept_pixels = kept.Room(tx, ty))) return nullptr;
  bool const whole = part.top == 0 && part.left == 0 && part.bottom == kTileSide && part.right == kTileSide;
  int const width = part.right - part.left, height = part.bottom - part.top;
  static std::vector<uint32_t> scratch;
  if (!whole) scratch.resize(std::size_t(width) * std::size_t(height));
  uint32_t* pixels = whole ? kept_pixels : scratch.data();
  IPictureDatabase* plane = outer.doc->plane(kColourPlane);
  ITile* own = plane ? RIP_load_tile(plane, tx, ty, false, false) : nullptr;
  for (int y = 0; y < height; ++y) {
    uint32_t* row = pixels + std::size_t(y) * std::size_t(width);
    if (own) std::copy_n(own->GetData() + std::size_t(part.top + y) * kTileSide + part.left, width, row);
    else std::fill_n(row, width, window_background_color);
  }
  Rect const tile{short(ty * kTileSide + part.top), short(tx * kTileSide + part.left),
                  short(ty * kTileSide + part.bottom), short(tx * kTileSide + part.right)};
  BandPass bp{outer.doc, outer.pic, pixels, tile,         tile_view(), nullptr,
              false,     false,     {},     outer.rowbuf, 0x10000};
  if (band_area(outer.doc, tile, bp.view, &bp.area)) {
    PixelRegion const* const visible = pVisRgn;
    pVisRgn = nullptr;
    RepeatedRowsInForce every_row(nullptr);
    draw_document_tiles(bp);
    draw_elements(bp);
    pVisRgn = visible;
  }
  if (!whole)
    for (int y = 0; y < height; ++y)
      std::copy_n(pixels + std::size_t(y) * std::size_t(width), width,
                  kept_pixels + std::size_t(part.top + y) * kTileSide + part.left);
  return kept.Made(tx, ty);
}

// The kept tile (tx, ty) at `level` (KeptComposite::kWhole or a reduced_level), made first when it
// is not up to date; null without memory for it.
uint32_t const* kept_tile(BandPass const& bp, KeptComposite& kept, short tx, short ty, int level) {
  if (uint32_t const* t = kept.Find(tx, ty, level)) return t;
  if (level == KeptComposite::kWhole) return make_kept_tile(bp, kept, tx, ty);
  // A reduced tile stale in part has the blocks of that part alone reduced again.
  Rect part;
  uint32_t* partly = kept.PartlyStale(tx, ty, level, &part);
  uint32_t const* whole = kept_tile(bp, kept, tx, ty, KeptComposite::kWhole);
  if (partly && whole) {
    if (!reduce_whole_tile(whole, level, partly, true, &part)) return nullptr;
    uint32_t const* made = kept.Made(tx, ty, level);
    kept.Reduced(tx, ty, true);
    return made;
  }
  const int side = reduced_side(level);
  uint32_t* reduced = whole && side ? kept.Room(tx, ty, level, long(side) * side) : nullptr;
  // The document's colour plane is averaged with every pixel weighed alike (its top byte is the
  // selection's), and so is the composite over it.
  if (!reduced || !reduce_whole_tile(whole, level, reduced, true)) return nullptr;
  uint32_t const* made = kept.Made(tx, ty, level);
  kept.Reduced(tx, ty, false);
  return made;
}

// Draws the band from the document's kept composite, making the tiles it needs that are not up to
// date first, each as the walk reaches it: a click that interrupts the redraw stops the making too.
// False, with the band to be drawn as it stands, when the band cannot be drawn so.
bool draw_kept_composite(BandPass& bp) {
  uint64_t signature = 0;
  // A stopped redraw only collects what it leaves undrawn.
  if (bp.stopped || !composite_keepable(bp, signature)) return false;
  KeptComposite* kept = kept_composite_of(bp.doc);
  if (!kept) return false;
  kept->Update(bp.doc, signature);
  const int level = rasterizer_settings().area_averaging ? reduced_level(bp.scale) : KeptComposite::kWhole;
  kept->Showing(level);
  const int side = level ? reduced_side(level) : kTileSide;
  if (side == 0) return false;
  // A band needing more than can be kept is drawn as it stands.
  BandPass probe = bp;
  probe.undrawn = nullptr;
  long needed = 0;
  walk_plane(probe, bp.doc->height, bp.doc->width, 0, 0, true,
             [&](TileJob const&) { needed += long(side) * side; });
  if (needed > KeptComposite::kMostWords) return false;
  bool made = true;
  walk_plane(bp, bp.doc->height, bp.doc->width, 0, 0, true, [&](TileJob const& j) {
    uint32_t const* tile = made ? kept_tile(bp, *kept, j.tx, j.ty, level) : nullptr;
    if (!tile) {
      made = false;
      return;
    }
    RasterExtra extra;
    if (level) extra.reduced = tile;
    rasterize(bp, kRasterCopy, j, tile, extra);
  });
  // Without memory for a tile the whole band is drawn as it stands, over what was drawn.
  return made;
}

// The scratch row buffer: at least the band's width in each quarter, so that ppof_buf holds twice
// the longest span (a depth span with its colours).
uint32_t* band_row_buffer(Rect const& band) {
  int width = std::max(band.right - band.left, 480);
  return ensure_ppof_buffer(width) ? ppof_buf : nullptr;
}

// Samples the kept tiles (`tiles`, across x down, null where none) for every pixel of `shown`
// straight into `target`: the document pixel at each pixel's sample position, the window background
// where it lies outside the document or on no tile.
class KeptViewSampler {
 public:
  KeptViewSampler(canvas const* doc, CanvasTransforms const& view, Rect const& shown,
                  WindowPixels const& target, std::vector<uint32_t const*> const& tiles, int across)
      : shown_(shown),
        target_(target),
        tiles_(tiles),
        across_(across),
        width_(doc->width),
        height_(doc->height) {
    view.window_to_picture.Fetch(&a_, &b_, &c_, &d_, nullptr, nullptr, nullptr, nullptr);
    Point const corner{shown.top, shown.left};
    view.window_pixel_to_picture_sample(&corner, origin_);
  }

  void Sample() {
    if (b_ == 0 && c_ == 0) Straight();
    else Turned();
  }

 private:
  static constexpr uint32_t kOpaque = 0xFF000000u;

  uint32_t const* tile(int tx, int ty) const {
    return tiles_[std::size_t(ty) * std::size_t(across_) + std::size_t(tx)];
  }

  // A view that is not turned: every row samples the same columns, so each column's tile and place
  // in the tile's row are found once; a row showing the picture row of the row above repeats it.
  void Straight() {
    struct Run {
      int first, count, tx;  // tx -1: outside the document
    };
    std::vector<Run> runs;
    const int columns = shown_.right - shown_.left;
    std::vector<int32_t> place(std::size_t(std::max(columns, 0)));  // the column's pixel in its tile row
    const int64_t right = int64_t(width_) << 16;
    for (int i = 0; i < columns; ++i) {
      const int64_t x = int64_t(origin_[0]) + int64_t(i) * a_;
      const int tx = x >= 0 && x < right ? int(x >> 16) / kTileSide : -1;
      if (tx >= 0) place[std::size_t(i)] = int32_t((x >> 16) - int64_t(tx) * kTileSide);
      if (!runs.empty() && runs.back().tx == tx) {
        ++runs.back().count;
        continue;
      }
      runs.push_back(Run{i, 1, tx});
    }
    const uint32_t background = window_background_color | kOpaque;
    const int64_t bottom = int64_t(height_) << 16;
    int64_t above = 0;
    for (int v = shown_.top; v < shown_.bottom; ++v) {
      const int64_t y = int64_t(origin_[1]) + int64_t(v - shown_.top) * d_;
      uint32_t* out = target_.row(v);
      if (v > shown_.top && (y >> 16) == above) {
        std::copy_n(target_.row(v - 1), columns, out);
        continue;
      }
      above = y >> 16;
      const bool inside = y >= 0 && y < bottom;
      const int row = inside ? int(y >> 16) : 0;
      for (Run const& r : runs) {
        uint32_t const* t = inside && r.tx >= 0 ? tile(r.tx, row / kTileSide) : nullptr;
        if (!t) {
          std::fill_n(out + r.first, r.count, background);
          continue;
        }
        sampleRow(t + std::size_t(row % kTileSide) * kTileSide, place.data() + r.first, r.count,
                  out + r.first);
      }
    }
  }

  // One row's part in one tile: no pointer here aliases another, so the loop runs several at once.
  static void sampleRow(uint32_t const* __restrict from, int32_t const* __restrict place, int count,
                        uint32_t* __restrict out) {
    for (int i = 0; i < count; ++i) out[i] = from[place[i]] | kOpaque;
  }

  // A turned view: each row's span across the document is walked tile by tile, each part as far as
  // its positions stay in the tile.
  void Turned() {
    const uint32_t background = window_background_color | kOpaque;
    const int columns = shown_.right - shown_.left;
    constexpr int64_t kSide = int64_t(kTileSide) << 16;
    for (int v = shown_.top; v < shown_.bottom; ++v) {
      const int j = v - shown_.top;
      const int32_t x0 = int32_t(uint32_t(origin_[0]) + uint32_t(j) * uint32_t(c_));
      const int32_t y0 = int32_t(uint32_t(origin_[1]) + uint32_t(j) * uint32_t(d_));
      uint32_t* out = target_.row(v);
      uint32_t* first = out;
      short count = 0, walk = 0;
      int32_t fx = 0, fy = 0;
      DetermineRotatedPixelExtents(out, out + columns, x0, y0, a_, b_, 0, 0, height_ << 16, width_ << 16,
                                   first, count, fx, fy, walk);
      const int skip = count > 0 ? int(first - out) : columns;
      std::fill_n(out, skip, background);
      int64_t x = fx, y = fy;
      for (int i = 0; i < count;) {
        const int64_t tx = (x >> 16) / kTileSide, ty = (y >> 16) / kTileSide;
        const int64_t left = tx * kSide, top = ty * kSide;
        int64_t n = count - i;
        if (a_ > 0) n = std::min(n, (left + kSide - x + a_ - 1) / a_);
        if (a_ < 0) n = std::min(n, (x - left + 1 - a_ - 1) / -int64_t(a_));
        if (b_ > 0) n = std::min(n, (top + kSide - y + b_ - 1) / b_);
        if (b_ < 0) n = std::min(n, (y - top + 1 - b_ - 1) / -int64_t(b_));
        uint32_t const* t = tile(int(tx), int(ty));
        if (!t) {
          std::fill_n(first + i, n, background);
        } else {
          int32_t px = int32_t(x - left), py = int32_t(y - top);
          for (int k = 0; k < n; ++k, px += a_, py += b_)
            first[i + k] = t[(py >> 16) * kTileSide + (px >> 16)] | kOpaque;
        }
        x += n * a_;
        y += n * b_;
        i += int(n);
      }
      std::fill(first + std::max<int>(count, 0), out + columns, background);
    }
  }

  Rect shown_;
  WindowPixels const& target_;
  std::vector<uint32_t const*> const& tiles_;
  int across_;
  int width_, height_;
  int32_t a_ = 0, b_ = 0, c_ = 0, d_ = 0;
  int32_t origin_[2] = {0, 0};
};

}  // namespace

StraightRedraw draw_kept_view(canvas* doc, CanvasTransforms const& view, Rect const& area,
                              WindowPixels const& target, PixelRegion* undrawn) {
  Rect shown;
  if (!doc || !target.first || !sect_rect(area, target.writable, &shown)) return StraightRedraw::kNotDrawn;
  if (rasterizer_settings().area_averaging && reduced_level(doc->zoom) != KeptComposite::kWhole)
    return StraightRedraw::kNotDrawn;
  uint32_t* rowbuf = band_row_buffer(shown);
  if (!rowbuf) return StraightRedraw::kNotDrawn;
  // What a stopped walk collects is of no use: nothing is written then.
  PixelRegion left_undrawn;
  BandPass bp{doc,   doc,   nullptr, shown,  view,     undrawn ? &left_undrawn : nullptr,
              false, false, {},      rowbuf, doc->zoom};
  uint64_t signature = 0;
  if (!composite_keepable(bp, signature)) return StraightRedraw::kNotDrawn;
  KeptComposite* kept = kept_composite_of(doc);
  if (!kept) return StraightRedraw::kNotDrawn;
  kept->Update(doc, signature);
  kept->Showing(KeptComposite::kWhole);
  const int across = (doc->width + kTileSide - 1) / kTileSide,
            down = (doc->height + kTileSide - 1) / kTileSide;
  std::vector<uint32_t const*> tiles(std::size_t(std::max(across, 0)) * std::size_t(std::max(down, 0)),
                                     nullptr);
  if (band_area(doc, shown, view, &bp.area)) {
    BandPass probe = bp;
    probe.undrawn = nullptr;
    long needed = 0;
    walk_plane(probe, doc->height, doc->width, 0, 0, true, [&](TileJob const&) { needed += kTileWords; });
    if (needed > KeptComposite::kMostWords) return StraightRedraw::kNotDrawn;
    bool made = true;
    walk_plane(bp, doc->height, doc->width, 0, 0, true, [&](TileJob const& j) {
      if (made && !kept_tile(bp, *kept, j.tx, j.ty, KeptComposite::kWhole)) made = false;
    });
    if (bp.stopped) return StraightRedraw::kStopped;
    if (!made) return StraightRedraw::kNotDrawn;
    walk_plane(probe, doc->height, doc->width, 0, 0, true, [&](TileJob const& j) {
      uint32_t const*& t = tiles[std::size_t(j.ty) * std::size_t(across) + std::size_t(j.tx)];
      if (!(t = kept->Find(j.tx, j.ty))) made = false;
    });
    if (!made) return StraightRedraw::kNotDrawn;
  }
  KeptViewSampler(doc, view, shown, target, tiles, across).Sample();
  return StraightRedraw::kDrawn;
}

// The tools under which an edited text shows its caret, box and path handles: text, direct
// selection, add point and remove point.
bool shows_text_decorations(short tool) { return tool == 13 || tool == 14 || tool == 16 || tool == 17; }

void draw_text_selection(canvas* doc, CanvasTransforms const& view, Rect const& band, uint32_t* buffer,
                         long stride) {
  auto render = text_renderer_hooks().render_selection;
  auto current_tool = tool_tracking_hooks().current_tool;
  if (!doc || !buffer || !render || !current_tool || !shows_text_decorations(current_tool())) return;
  short const rows = short(band.bottom - band.top), columns = short(band.right - band.left);
  if (rows <= 0 || columns <= 0 || stride < columns) return;
  Rect window = band, shown;
  view.window_rect_to_picture_rect(&window, &shown);
  CruiserIterator it(&doc->members, true, true);
  for (cruiser* el = it.next_item(); el; el = it.next_item()) {
    if (el->is_hidden() || !el->selected || !kind_of(el).text_item) continue;
    auto* t = static_cast<text_cruiser*>(el);
    if (!t->text) continue;
    if (!sect_rect(moved(el->bounds, drag_delta_x, drag_delta_y), shown, nullptr)) continue;
    Rect clip{0, 0, rows, columns};
    render(t, float_band_transform(view, band, true), buffer, rows, stride, &clip);
  }
}

bool canvas::Image(uint32_t* buffer, Rect const& band, CanvasTransforms const& view, bool aborted,
                   PixelRegion* undrawn, picture* pic) {
  if (!pic) pic = this;
  uint32_t* rowbuf = band_row_buffer(band);
  if (!rowbuf) return true;
  size_t const pixels = size_t(band.bottom - band.top) * size_t(band.right - band.left);
  if (!aborted) std::fill_n(buffer, pixels, window_background_color);
  BandPass bp{this, pic, buffer, band, view, undrawn, false, aborted && undrawn, {}, rowbuf, zoom};
  if (!band_area(this, band, view, &bp.area)) return bp.stopped;
  // Rows that repeat the one above are drawn once.
  RepeatedRows repeats;
  const bool repeating = !aborted && find_repeated_rows(bp, repeats);
  {
    RepeatedRowsInForce in_force(repeating ? &repeats : nullptr);
    if (!draw_kept_composite(bp)) {
      draw_document_tiles(bp);
      draw_elements(bp);
    }
    bool overlays = !pic->is_hidden() && view_mask && view_mask_overlay && !view_mask_only;
    if (overlays) draw_mask_overlays(bp);
  }
  if (repeating) copy_repeated_rows(buffer, band, repeats);
  return bp.stopped;
}

bool canvas::ImageDepth(uint32_t* buffer, Rect const& band, CanvasTransforms const& view, bool aborted,
                        PixelRegion* undrawn, picture* pic) {
  if (!pic) pic = this;
  uint32_t* rowbuf = band_row_buffer(band);
  if (!rowbuf) return true;
  size_t const pixels = size_t(band.bottom - band.top) * size_t(band.right - band.left);
  if (!aborted) std::fill_n(buffer, pixels, kFreshDepth);
  BandPass bp{this, pic, buffer, band, view, undrawn, true, aborted && undrawn, {}, rowbuf, zoom};
  if (!band_area(this, band, view, &bp.area)) return bp.stopped;

  IPictureDatabase* depth = pic->plane(kDepthPlane);
  bool hidden = pic->is_hidden();
  if (depth) {
    walk_plane(bp, pic->height, pic->width, 0, 0, true, [&](TileJob const& j) {
      ITile* tile = hidden ? nullptr : RIP_load_tile(depth, j.tx, j.ty, false, false);
      if (hidden || tile) rasterize(bp, kRasterDocumentDepth, j, tile ? tile->GetData() : nullptr);
    });
  }

  CruiserIterator it(&pic->members, true, true);
  for (cruiser* el = it.next_item(); el; el = it.next_item()) {
    LayerKind const& kind = kind_of(el);
    if (el->is_hidden() || kind.group || kind.text_item) continue;
    Rect extent = el->selected ? moved(el->bounds, drag_delta_x, drag_delta_y) : el->bounds;
    if (!sect_rect(extent, bp.area, nullptr)) continue;
    if (kind.shape_item) {
      draw_shape(bp, static_cast<shape*>(el), true, true);
      continue;
    }
    auto* l = dynamic_cast<layer*>(el);
    if (!l || !l->plane_valid(kDepthPlane)) continue;
    Lumivane::depth_combine_setup(l->depth_method);
    bool with_colour = l->depth_method == 3;
    int oh = l->origin_h + (el->selected ? drag_delta_x : 0),
        ov = l->origin_v + (el->selected ? drag_delta_y : 0);
    walk_plane(bp, l->height, l->width, oh, ov, false, [&](TileJob const& j) {
      ITile* tile = RIP_load_tile(l->plane(kDepthPlane), j.tx, j.ty, false, false);
      if (!tile) return;
      TileHold hold(tile);
      RasterExtra extra;
      if (with_colour) {
        ITile* colour = l->plane_valid(kColourPlane)
                            ? RIP_load_tile(l->plane(kColourPlane), j.tx, j.ty, false, false)
                            : nullptr;
        if (!colour) return;
        extra.colour = colour->GetData();
      }
      rasterize(bp, kRasterLayerDepth, j, tile->GetData(), extra);
    });
  }
  return bp.stopped;
}
