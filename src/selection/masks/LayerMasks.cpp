/*
 * Creates, moves, enlarges, resamples and applies the byte masks attached to layers. A mask pairs
 * a tile store with two rectangles: origin, the layer bounds it was last matched to, and extent,
 * its full area relative to that origin. Rows are addressed in document coordinates and shifted by
 * the full rectangle's corner on the way to the store, so store and rectangles have to change
 * together. Operations that enlarge or resample the store therefore finish the new one first and
 * update the rectangles after it.
 */
#include "selection/masks/LayerMasks.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>

#include "picture/model/Canvas.h"
#include "picture/model/Cruiser.h"
#include "picture/model/Picture.h"
#include "picture/model/PictureState.h"
#include "picture/records/CanvasRecords.h"
#include "raster/RIP.h"
#include "selection/SelectionEffectHooks.h"
#include "transform/ResizePic.h"
#include "transform/ResizeScans.h"

namespace {

short Width(Rect const& r) { return short(r.right - r.left); }
short Height(Rect const& r) { return short(r.bottom - r.top); }
bool Same(Rect const& a, Rect const& b) {
  return a.top == b.top && a.left == b.left && a.bottom == b.bottom && a.right == b.right;
}
Rect Union(Rect const& a, Rect const& b) {
  return {std::min(a.top, b.top), std::min(a.left, b.left), std::max(a.bottom, b.bottom),
          std::max(a.right, b.right)};
}
bool Contains(Rect const& outer, Rect const& inner) {
  return inner.top >= outer.top && inner.left >= outer.left && inner.bottom <= outer.bottom &&
         inner.right <= outer.right;
}

// Gives null instead of throwing when memory runs out, and at least one element for a zero or
// negative n. The elements start with no set value.
template <class T>
std::unique_ptr<T[]> Buffer(int n) {
  return std::unique_ptr<T[]>(new (std::nothrow) T[size_t(std::max(n, 1))]);
}

// n mask values of document row y from column x on: the mask's values, fill outside it.
void ReadRun(layer_mask const& lm, int y, int x, int n, uint8_t* out) {
  std::memset(out, lm.fill, size_t(n));
  Rect const f = lm.GetFullRect();
  if (y < f.top || y >= f.bottom || !lm.database.valid()) return;
  // The run is clipped to the mask and written at its own offset. With x = -5, n = 20 and a mask
  // from column 0 to 10, ten values land at out + 5, and the five on either side keep the fill.
  int const from = std::max<int>(x, f.left), to = std::min<int>(x + n, f.right);
  if (from < to)
    lm.database->pb_get_mask_packed(y - f.top, from - f.left, to - from, out + (from - x), false);
}

// The word a new store starts from: the existing store's constant, or the fill byte repeated four
// times, so 0x80 gives 0x80808080.
uint32_t Constant(layer_mask const& m) {
  IPictureDatabase* d = m.database;
  return d ? d->GetConstValue() : uint32_t(m.fill) * 0x01010101u;
}

bool NewStore(picture_database& d, int w, int h, uint32_t fill) {
  // The upper limit keeps the casts to short below from wrapping.
  if (w < 1 || h < 1 || w > 32767 || h > 32767) return false;
  return picture_database::new_database(d, nullptr, packed_mask_width(short(w)), short(h), fill,
                                        kTileDataColour, false, 0, 0) &&
         d.valid();
}

// Makes a store over `to` holding the constant, with the rows of the store over `from` at their
// places; false (nothing changed) when the store or a row buffer cannot be had.
bool Rebuild(layer_mask* m, Rect const& to, Rect const& from) {
  // The new store is complete before the old one is disposed of, which is what lets every failure
  // leave the mask as it was.
  picture_database made;
  if (!NewStore(made, Width(to), Height(to), Constant(*m))) return false;
  auto row = Buffer<uint8_t>(Width(from));
  if (!row) return false;
  for (int i = 0; i < Height(from); ++i) {
    m->database->pb_get_mask_packed(i, 0, Width(from), row.get(), false);
    // The rectangle to has to contain from, or these offsets go negative. With from.top = 10 and
    // to.top = -6, row 0 of the old store becomes row 16 of the new one.
    made->pb_put_mask_packed(from.top - to.top + i, from.left - to.left, Width(from), row.get());
  }
  m->database.dispose();
  m->database = made;
  return true;
}

// Takes full in document coordinates and stores it relative to the corner of bounds; changing
// origin alone later carries the whole mask along.
void SetRect(layer_mask* m, Rect const& bounds, Rect const& full) {
  m->origin = bounds;
  m->extent = full;
  layer_mask_trans_rect(m->extent, bounds.top, bounds.left, false);
}

// Whole units of d needed to cover n: 21 with d = 10 gives 3. Zero or less gives 0, so a side that
// is already covered never shrinks.
int CeilDiv(int n, int d) { return n <= 0 ? 0 : (n + d - 1) / d; }

}  // namespace

bool copy_transparency_to_layer_mask(picture* from, picture* to, Rect r, bool make_opaque) {
  if (!from || !to) return false;
  // Another picture's old mask is dropped and made anew with fill 0, whereas a picture copying
  // onto itself keeps the mask it has and only has its values overwritten.
  if (from != to && to->layer_mask) dispose_layer_mask(static_cast<cruiser*>(to));
  if (!(from == to && to->layer_mask) && !initialize_layer_mask(to, from->bounds, r, 0)) return false;
  layer_mask* lm = to->layer_mask;
  Rect const b = from->bounds, full = lm->GetFullRect();
  int const w = Width(b);
  if (w <= 0 || Height(b) <= 0) return true;
  auto pixels = Buffer<uint32_t>(w);
  auto bytes = Buffer<uint8_t>(w);
  if (!pixels || !bytes) return false;
  IPictureDatabase* colour = from->color_db;
  for (int y = b.top; y < b.bottom; ++y) {
    if (colour) RIP_pb_get(colour, y - from->origin_v, b.left - from->origin_h, w, pixels.get());
    // The top byte of a pixel counts transparency and the mask counts coverage, hence the
    // inversion: a top byte of 0 becomes 255 and 255 becomes 0.
    for (int i = 0; i < w; ++i) bytes[i] = uint8_t(255 - (pixels[i] >> 24));
    // Only the part inside the mask's rectangle has a place in its store.
    if (y >= full.top && y < full.bottom) {
      int const first = std::max<int>(b.left, full.left), last = std::min<int>(b.right, full.right);
      if (first < last)
        lm->database->pb_put_mask_packed(y - full.top, first - full.left, last - first,
                                         bytes.get() + (first - b.left));
    }
    if (make_opaque && colour) {
      // Pixels with any coverage become fully opaque, since the mask now carries their
      // transparency and keeping it in both would count it twice. Wholly transparent pixels keep
      // their top byte of 255.
      for (int i = 0; i < w; ++i)
        if (bytes[i] != 0) pixels[i] &= 0x00FFFFFFu;
      RIP_pb_put(colour, y - from->origin_v, b.left - from->origin_h, w, pixels.get());
    }
  }
  return true;
}

bool apply_layer_mask(cruiser* item) {
  if (!item || !item->layer_mask) return false;
  auto* l = dynamic_cast<layer*>(item);
  bool const reference = l && l->reference_pyramid && l->reference_kind >= 1;
  // The mask is worked into the item's own pixels only when its kind asks for that and it is not a
  // reference layer; otherwise the cached picture receives it. Either way the target's own origin,
  // not the item's, converts rows and columns below.
  picture* target = kind_of(item).layer_mask_on_pixels && !reference ? dynamic_cast<picture*>(item)
                                                                     : item->GetCachedPicture();
  IPictureDatabase* colour = target ? static_cast<IPictureDatabase*>(target->color_db) : nullptr;
  if (!colour) return false;
  Rect const b = item->bounds;
  int const w = Width(b);
  if (w <= 0 || Height(b) <= 0) return true;
  auto pixels = Buffer<uint32_t>(w);
  auto values = Buffer<uint8_t>(w);
  if (!pixels || !values) return false;
  for (int y = b.top; y < b.bottom; ++y) {
    RIP_pb_get(colour, y - target->origin_v, b.left - target->origin_h, w, pixels.get());
    ReadRun(*item->layer_mask, y, b.left, w, values.get());
    for (int i = 0; i < w; ++i) {
      uint32_t const t = pixels[i] >> 24;
      if (t == 255) continue;
      // Scales the opacity, 255 - t, by the mask value and turns it back into transparency. With t
      // = 55 and a value of 128, 200 * 128 >> 8 is 100, so the new top byte is 155. The result is
      // written back, so a second call would reduce the opacity again.
      uint32_t const scaled = 255 - (((255 - t) * values[i]) >> 8);
      pixels[i] = (pixels[i] & 0x00FFFFFFu) | (scaled << 24);
    }
    RIP_pb_put(colour, y - target->origin_v, b.left - target->origin_h, w, pixels.get());
  }
  return true;
}

void load_layer_mask(canvas* doc, layer_mask* mask) {
  IPictureDatabase* colour = doc ? static_cast<IPictureDatabase*>(doc->color_db) : nullptr;
  if (!colour || !mask || doc->width < 1) return;
  auto values = Buffer<uint8_t>(doc->width);
  auto words = Buffer<uint32_t>(doc->width);
  if (!values || !words) return;
  for (int y = 0; y < doc->height; ++y) {
    ReadRun(*mask, y, 0, doc->width, values.get());
    // The mask value goes into the top byte as it is, without the inversion used for colour
    // pixels. Document pixels outside the mask receive its fill.
    for (int i = 0; i < doc->width; ++i) words[i] = uint32_t(values[i]) << 24;
    RIP_pb_put_alpha(colour, y, 0, doc->width, words.get());
  }
}

bool layer_mask_cover_oversize(cruiser* item, Rect const& r, bool force) {
  layer_mask* m = item ? item->layer_mask : nullptr;
  if (!m || !m->database.valid()) return false;
  Rect const bounds = item->bounds;
  // An unforced call with unchanged bounds returns before r is looked at; force is what lets the
  // mask grow to r under a layer that has not moved.
  if (!force && Same(m->origin, bounds)) return true;
  Rect const full = m->GetFullRect();
  short const dv = short(bounds.top - m->origin.top), dh = short(bounds.left - m->origin.left);
  // Equal sizes mean the layer was only moved, so the stored values stay valid and just their
  // place changes.
  if (Width(bounds) == Width(m->origin) && Height(bounds) == Height(m->origin)) {
    Rect moved = full;
    layer_mask_trans_rect(moved, dv, dh, true);
    if (Contains(moved, r)) {
      m->origin = bounds;  // the mask moves with its layer
      if (dv || dh) mark_layer_mask_thumbnail_stale(m);
      return true;
    }
    // The moved mask must also cover r: a store over both, the values at their moved places.
    Rect const needed = Union(moved, r);
    if (!Rebuild(m, needed, moved)) return false;
    SetRect(m, bounds, needed);
    mark_layer_mask_thumbnail_stale(m);
    return true;
  }
  // The layer changed size: the mask keeps its place in the document and is enlarged to take in
  // the new bounds. Either helper may round needed outwards, so SetRect has to use the value it
  // hands back.
  Rect needed = Union(bounds, full);
  if (!Same(needed, full)) {
    bool const grown = needed.left < full.left
                           ? layer_mask_update_pixel_database_size_to_the_left(m, needed, full)
                           : layer_mask_update_pixel_database_size(m, needed, full);
    if (!grown) return false;
  }
  SetRect(m, bounds, needed);
  return true;
}

bool layer_mask_update_pixel_database_size(layer_mask* mask, Rect& needed, Rect const& current) {
  if (!mask || !mask->database.valid()) return false;
  // Growth is counted in whole tiles for each side separately, because the store is resized by
  // tiles.
  int const up = CeilDiv(current.top - needed.top, kTileSide);
  int const down = CeilDiv(needed.bottom - current.bottom, kTileSide);
  int const left = CeilDiv(current.left - needed.left, kTileRowBytes);
  int const right = CeilDiv(needed.right - current.right, kTileRowBytes);
  if (!RIP_resize_database(mask->database, short(up), short(left), short(down), short(right))) return false;
  // Reports the area really covered, which can exceed the request: one missing row above moves the
  // top up by a full kTileSide. On failure needed is left as it was passed.
  needed = {short(current.top - up * kTileSide), short(current.left - left * kTileRowBytes),
            short(current.bottom + down * kTileSide), short(current.right + right * kTileRowBytes)};
  return true;
}

bool layer_mask_update_pixel_database_size_to_the_left(layer_mask* mask, Rect& needed, Rect const& current) {
  if (!mask || !mask->database.valid()) return false;
  Rect u = Union(needed, current);
  // The top left corner stays exactly where the union puts it and the rounding to whole tiles goes
  // to the bottom and right. The old values are then copied to their shifted places by Rebuild.
  u.bottom = short(u.top + CeilDiv(Height(u), kTileSide) * kTileSide);
  u.right = short(u.left + CeilDiv(Width(u), kTileRowBytes) * kTileRowBytes);
  if (!Rebuild(mask, u, current)) {
    // Unlike the tile-wise resize, a failure here resets needed to the rectangle still in force.
    needed = current;
    return false;
  }
  needed = u;
  return true;
}

bool layer_mask::Resample(float sx, float sy) {
  Rect const full = GetFullRect();
  int const w = Width(full), h = Height(full);
  // Rounds to the nearest pixel: 101 at a scale of 0.5 gives 51. A size that rounds to 0 is
  // refused below.
  int const nw = int(w * sx + 0.5f), nh = int(h * sy + 0.5f);
  auto const resample = selection_effect_hooks().resizepic;
  if (!resample || w < 1 || h < 1 || nw < 1 || nh < 1 || !database.valid()) return false;
  picture_database made;
  if (!NewStore(made, nw, nh, Constant(*this))) return false;
  resize_vars source, target;
  static_cast<picture_database&>(source) = database;
  source.height = short(h);
  source.width = short(w);
  static_cast<picture_database&>(target) = made;
  target.height = short(nh);
  target.width = short(nw);
  target.progressBase = 0;
  target.progressStep = 1.0f / float(nh);
  short const result =
      resample(true, h, w, nh, nw, getmaskscan, &source, putmaskscan, &target, false, kResizeMask, 0, 255);
  // A failed pass would leave only the constant: the mask keeps its values and rectangles.
  if (result != kResizeDone) return false;
  // source was set from this same store, so it lets go before the store is disposed of and
  // replaced. The rectangles are scaled last, once the resized store is in place.
  static_cast<picture_database&>(source).release();
  database.dispose();
  database = made;
  scale(sx, sy);
  return true;
}

namespace {
layer_mask* PaintedLayerMask() {
  mask_entry* row = main_drawing_mask;
  // The type is tested before the cast, since only a kMaskLayer entry may be read as a layer_mask.
  return row && row->type == kMaskLayer && row->mask ? static_cast<layer_mask*>(row->mask) : nullptr;
}
}  // namespace

int GetOrgX(cruiser* item) {
  cruiser const* holder = item ? item : main_drawing_picture;
  if (!holder) return 0;
  // While a layer mask is being painted its left edge wins over the holder's origin, even when an
  // item is passed in. GetOrgY follows the same order, so both coordinates come from the same
  // source.
  if (layer_mask* m = PaintedLayerMask()) return m->GetFullRect().left;
  return holder->origin_h;
}

int GetOrgY(cruiser* item) {
  cruiser const* holder = item ? item : main_drawing_picture;
  if (!holder) return 0;
  if (layer_mask* m = PaintedLayerMask()) return m->GetFullRect().top;
  return holder->origin_v;
}
