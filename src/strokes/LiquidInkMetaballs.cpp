// Laying metaballs into a liquid-ink layer: the weight of a metaball at a pixel, the five row
// forms, the frames that save the touched tiles and walk the rows, and the wrap-around loop.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <set>
#include <type_traits>
#include <utility>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "brushengine/clone/PatternSymmetries.h"
#include "brushengine/core/HostRecords.h"
#include "brushengine/core/SoftenLayers.h"
#include "brushengine/core/TileWalk.h"
#include "brushengine/stores/Stores.h"
#include "brushlibrary/BrushDefinition.h"
#include "picture/records/RectOps.h"
#include "raster/colour/TransMixInline.h"
#include "strokes/MediaLayers.h"
#include "strokes/MetaballRuns.h"

const LiquidInkOperations kLiquidInkOperations[10] = {
    {{0, 0, 0}, false},                                   // 0: nothing
    {{kInkAmount, kInkColour, 0}, false},                 // InkPlusColor
    {{kInkAmount, 0, 0}, false},                          // InkOnly
    {{kInkColour, 0, 0}, false},                          // ColorOnly
    {{kInkSoftenAmount, kInkSoftenColour, 0}, false},     // SoftenInkPlusColor
    {{kInkSoftenAmount, 0, 0}, false},                    // SoftenInkOnly
    {{kInkSoftenColour, 0, 0}, false},                    // SoftenColorOnly
    {{kInkAmount, 0, 0}, true},                           // Resist
    {{kInkErase, 0, 0}, false},                           // Erase
    {{kInkSoftenAmount, kInkAmount, kInkColour}, false},  // PresoftenedInkPlusColor
};

namespace {

// The tiles of the metaball's rectangle that the undo frame could not take: they are not painted,
// so that undo can restore everything that changes.
using RefusedTiles = std::set<std::pair<int, int>>;

float AsFloat(uint32_t v) {
  float f;
  std::memcpy(&f, &v, sizeof f);
  return f;
}
uint32_t Bits(float f) {
  uint32_t v;
  std::memcpy(&v, &f, sizeof v);
  return v;
}

// The metaball's weight at a squared distance, before the selection's; negative: skip the pixel.
float FieldWeight(const metaball& m, float d2) {
  if (d2 > m.outer_sq) return -1;
  float w = 1;
  if (m.outer != m.inner && d2 >= m.inner_sq) {
    const float t = (std::sqrt(d2) - m.inner) * m.band_scale;
    w = 1 - t * t * (3 - 2 * t);
  }
  return w;
}

// The field weight times the selection value of pixel i (or its complement).
float SelectionWeight(float w, const uint32_t* selection, bool complement, int i) {
  if (!selection) return w;
  const int s = int(selection[i] >> 24);
  return w * (float(complement ? 255 - s : s) / 255);
}

// Pixel i's squared distance from the centre: from its corner, or from its centre.
float Distance2(const metaball& m, float x0, float dx, float y, int i, bool centres) {
  const float h = centres ? 0.5f : 0.0f;
  const float ex = x0 + float(i) * dx - m.x + h, ey = y - m.y + h;
  return ex * ex + ey * ey;
}

// FieldWeight(Distance2(...)) of `count` pixels from `first`, four at a time where the machine
// can: the same float operations in the same order, so the same weights.
void FieldWeights(const metaball& m, float x0, float dx, float y, int first, int count, bool centres,
                  float* out) {
  int i = 0;
#if defined(__SSE2__)
  const float h = centres ? 0.5f : 0.0f;
  const float ey = y - m.y + h;
  const __m128 ey2 = _mm_set1_ps(ey * ey), x0s = _mm_set1_ps(x0), dxs = _mm_set1_ps(dx);
  const __m128 mx = _mm_set1_ps(m.x), hs = _mm_set1_ps(h), outer_sq = _mm_set1_ps(m.outer_sq);
  const __m128 inner_sq = _mm_set1_ps(m.inner_sq), inner = _mm_set1_ps(m.inner);
  const __m128 band_scale = _mm_set1_ps(m.band_scale), one = _mm_set1_ps(1), two = _mm_set1_ps(2),
               three = _mm_set1_ps(3), skip = _mm_set1_ps(-1);
  const bool banded = m.outer != m.inner;
  // Pixel numbers stay exact in floats up to 2^24, far beyond any row.
  __m128 fi = _mm_cvtepi32_ps(_mm_setr_epi32(first, first + 1, first + 2, first + 3));
  const __m128 four = _mm_set1_ps(4);
  for (; i + 4 <= count; i += 4, fi = _mm_add_ps(fi, four)) {
    const __m128 ex = _mm_add_ps(_mm_sub_ps(_mm_add_ps(x0s, _mm_mul_ps(fi, dxs)), mx), hs);
    const __m128 d2 = _mm_add_ps(_mm_mul_ps(ex, ex), ey2);
    __m128 w = one;
    if (banded) {
      const __m128 t = _mm_mul_ps(_mm_sub_ps(_mm_sqrt_ps(d2), inner), band_scale);
      const __m128 smooth =
          _mm_sub_ps(one, _mm_mul_ps(_mm_mul_ps(t, t), _mm_sub_ps(three, _mm_mul_ps(two, t))));
      const __m128 in_band = _mm_cmpge_ps(d2, inner_sq);
      w = _mm_or_ps(_mm_and_ps(in_band, smooth), _mm_andnot_ps(in_band, one));
    }
    const __m128 outside = _mm_cmpgt_ps(d2, outer_sq);
    _mm_storeu_ps(out + i, _mm_or_ps(_mm_and_ps(outside, skip), _mm_andnot_ps(outside, w)));
  }
#endif
  for (; i < count; ++i) out[i] = FieldWeight(m, Distance2(m, x0, dx, y, first + i, centres));
}

// The pixels [first, last) of a row of `count` that the field can reach, with a pixel to spare
// each side so that rounding never leaves one out: the weights still decide each pixel.
void FieldReach(const metaball& m, float x0, float dx, float y, int count, bool centres, int& first,
                int& last) {
  first = 0, last = count;
  if (dx != 1.0f) return;
  const float h = centres ? 0.5f : 0.0f;
  const float ey = y - m.y + h;
  const float half = std::sqrt(std::max(0.0f, m.outer_sq - ey * ey)) + 1;
  const float centre = m.x - h - x0;              // pixel i lies i - centre from the middle
  if (!(std::abs(centre) + half < 1e6f)) return;  // also when not a number
  // Truncation moves toward the centre only where the bounds are cut to the row anyway.
  first = std::max(0, int(centre - half));
  last = std::min(count, int(centre + half) + 1);
  // Widened to whole fours where the row allows, so that no pixel is left for a one-at-a-time tail.
  const int span = (last - first + 3) & ~3;
  if (first < last && span <= count) {
    last = std::min(count, first + span);
    first = last - span;
  }
}

// The row's pixels as one array when the iterator holds them in one stretch of memory (pixel
// i ahead lies i places on); null when they are split and must be walked through it.
uint32_t* OneStretch(ScanLineIter& it, int count) {
  if (count <= 0 || it.Exhausted()) return nullptr;
  uint32_t* first = it;
  const uintptr_t span = reinterpret_cast<uintptr_t>(it(count - 1)) - reinterpret_cast<uintptr_t>(first);
  return span == uintptr_t(count - 1) * sizeof(uint32_t) ? first : nullptr;
}

// Changes the row's pixels within the field: `change` a pixel at a time, or `run` (when given
// and no selection weighs the pixels) a stretch of pixels at a time.
template <class Change, class Run = std::nullptr_t>
void Row(metaball* m, float x0, float dx, float y, short count, ScanLineIter& it, const uint32_t* selection,
         bool centres, Change change, Run run = nullptr) {
  constexpr int kChunk = 256;
  float weights[kChunk];
  const bool complement = selection && pBSR && pBSR->selection_mode == 3;
  if (uint32_t* pixels = OneStretch(it, count)) {
    // Only the pixels within the field's reach are weighed.
    int first, last;
    FieldReach(*m, x0, dx, y, count, centres, first, last);
    for (int start = first; start < last; start += kChunk) {
      const int n = std::min<int>(kChunk, last - start);
      FieldWeights(*m, x0, dx, y, start, n, centres, weights);
      if constexpr (!std::is_null_pointer_v<Run>) {
        if (!selection) {
          run(pixels + start, weights, n);
          continue;
        }
      }
      for (int j = 0; j < n; ++j) {
        if (weights[j] < 0) continue;
        const int i = start + j;
        const float w = SelectionWeight(weights[j], selection, complement, i);
        if (w >= 0) change(pixels[i], w, i);
      }
    }
    it += count;
    return;
  }
  // Pixels outside the field are stepped over in runs rather than one at a time.
  int skipped = 0;
  for (int start = 0; start < count; start += kChunk) {
    const int n = std::min<int>(kChunk, count - start);
    FieldWeights(*m, x0, dx, y, start, n, centres, weights);
    for (int j = 0; j < n; ++j) {
      if (weights[j] < 0) {
        ++skipped;
        continue;
      }
      if (skipped) it += skipped;
      skipped = 0;
      const int i = start + j;
      const float w = SelectionWeight(weights[j], selection, complement, i);
      if (w >= 0) {
        uint32_t* v = it;
        change(*v, w, i);
      }
      it++;
    }
  }
  if (skipped) it += skipped;
}

canvas* Document() { return glbTessary.main_drawing_buffer ? *glbTessary.main_drawing_buffer : nullptr; }

// The metaball's rectangle cut to the layer; false when it lies wholly outside.
bool LayerRect(const liquid_ink_layer& l, const metaball& m, Rect& r) {
  const int top = TrueFloor(m.top), left = TrueFloor(m.left), bottom = TrueCeiling(m.bottom),
            right = TrueCeiling(m.right);
  if (right <= 0 || left >= l.width || bottom <= 0 || top >= l.height) return false;
  r = Rect{short(std::max(top, 0)), short(std::max(left, 0)), short(std::min<int>(bottom, l.height)),
           short(std::min<int>(right, l.width))};
  return true;
}

struct TouchContext {
  RefusedTiles* refused;
};

// Saves each tile for undo before it changes; a tile that cannot be saved is noted and left.
void TouchTileProc(contextinfo* c, tileinfo* t) {
  auto* refused = static_cast<TouchContext*>(c->pen)->refused;
  picture* p = c->picture;
  IPictureDatabase* live = c->plane_set == 4   ? static_cast<IPictureDatabase*>(p->depth_db)
                           : c->plane_set == 1 ? static_cast<IPictureDatabase*>(p->mask_db)
                                               : static_cast<IPictureDatabase*>(p->color_db);
  if (!live || !save_plane_tile_for_undo(p, live, t)) refused->insert({t->column, t->row});
}

void TouchRect(liquid_ink_layer* l, const Rect& r, int16_t plane_set, RefusedTiles& refused) {
  Rect walk = r;
  TouchContext context{&refused};
  contextinfo c;
  c.picture = l;
  c.plane_set = plane_set;
  c.rect = &walk;
  c.pen = &context;
  for_all_tiles_touching_rect(&c, TouchTileProc);
}

void TouchForChange(liquid_ink_layer* l, const Rect& r, int16_t plane_set, RefusedTiles& refused) {
  if (glbFunc.set_drawing_buffer) glbFunc.set_drawing_buffer();
  TouchRect(l, r, plane_set, refused);
  TouchRect(l, r, 0, refused);
}

// Walks the rows of r: each row's selection (unless painting is unlimited), the plane's row
// through the iterator, and the row form on the runs between refused tiles.
template <class RowForm>
void WalkRows(liquid_ink_layer* l, IPictureDatabase* plane, const Rect& r, const RefusedTiles& refused,
              RowForm form) {
  canvas* doc = Document();
  const bool limited = pBSR && pBSR->selection_mode != 1 && doc && doc->color_db;
  // One iterator for all the rows: each row's tiles are let go when the next row is read.
  ScanLineIter it;
  for (int row = r.top; row < r.bottom; ++row) {
    uint32_t* selection = nullptr;
    if (limited) {
      doc->color_db->pb_get_extended(row + l->origin_v, r.left + l->origin_h, r.right - r.left,
                                     liquid_ink_layer::gScanBuf);
      selection = liquid_ink_layer::gScanBuf;
    }
    // Runs of the row within one tile column, skipping refused tiles.
    for (int x = r.left; x < r.right;) {
      const int end = std::min<int>(r.right, (x / kTileSide + 1) * kTileSide);
      if (!refused.count({x / kTileSide, row / kTileSide})) {
        plane->pb_get_scanline(row, x, end - x, liquid_ink_layer::gRowVal1, it);
        form(float(x), float(row), short(end - x), it, selection ? selection + (x - r.left) : nullptr,
             x - r.left, row - r.top);
      }
      x = end;
    }
  }
}

}  // namespace

void liquid_ink_layer::Synchronize(metaball* m) {
  m->inner = std::max(0.0f, (1 - m->smoothness) * m->radius);
  m->outer = (1 + m->smoothness) * m->radius;
  m->inner_sq = m->inner * m->inner;
  m->outer_sq = m->outer * m->outer;
  m->band_scale = m->outer > m->inner ? 1 / (m->outer - m->inner) : 0;
  m->left = m->x - m->outer;
  m->top = m->y - m->outer;
  m->right = m->x + m->outer;
  m->bottom = m->y + m->outer;
  m->bounds = Rect{TrueFloor(m->top), TrueFloor(m->left), TrueCeiling(m->bottom), TrueCeiling(m->right)};
}

void liquid_ink_layer::AddHeightMetaballVector(metaball* m, float x0, float dx, float y, short count,
                                               ScanLineIter& it, uint32_t* selection) {
  const float sign = m->negate ? -1.0f : 1.0f;
  Row(
      m, x0, dx, y, count, it, selection, false,
      [m, sign](uint32_t& v, float w, int) { v = Bits(AsFloat(v) + sign * w * m->amount); },
      [m, sign](uint32_t* pixels, const float* weights, int n) {
        AddHeightRun(pixels, weights, n, sign, m->amount);
      });
}

void liquid_ink_layer::AddEraseMetaballVector(metaball* m, float x0, float dx, float y, short count,
                                              ScanLineIter& it, uint32_t* selection) {
  Row(m, x0, dx, y, count, it, selection, false, [m](uint32_t& v, float w, int) {
    const float a = AsFloat(v);
    v = Bits(a + (-0.5f - a) * w * m->amount);
  });
}

void liquid_ink_layer::AddColorMetaballVector(metaball* m, unsigned long colour, float amount, float x0,
                                              float dx, float y, short count, ScanLineIter& it,
                                              uint32_t* selection) {
  Row(
      m, x0, dx, y, count, it, selection, true,
      [colour, amount](uint32_t& v, float w, int) {
        v = TransMixInline(uint32_t(colour), v, InkMixWeight(w, amount));
      },
      [colour, amount](uint32_t* pixels, const float* weights, int n) {
        MixColourRun(pixels, weights, n, uint32_t(colour), amount);
      });
}

void liquid_ink_layer::AddSoftenMetaballVector(metaball* m, float x0, float dx, float y, short count,
                                               ScanLineIter& it, float* soft, uint32_t* selection) {
  const float sign = m->negate ? -1.0f : 1.0f;
  Row(m, x0, dx, y, count, it, selection, false, [soft, sign](uint32_t& v, float w, int i) {
    const float a = AsFloat(v);
    v = Bits(a + sign * (soft[i] - a) * w);
  });
}

void liquid_ink_layer::AddColorSoftenMetaballVector(metaball* m, float amount, float x0, float dx, float y,
                                                    short count, ScanLineIter& it, uint32_t* soft,
                                                    uint32_t* selection) {
  Row(m, x0, dx, y, count, it, selection, true, [soft, amount](uint32_t& v, float w, int i) {
    v = TransMixInline(soft[i], v, InkMixWeight(w, amount));
  });
}

void liquid_ink_layer::AddHeightMetaball(metaball* m) {
  Rect r;
  if (!LayerRect(*this, *m, r)) return;
  RefusedTiles refused;
  TouchForChange(this, r, 4, refused);
  WalkRows(this, depth_db, r, refused,
           [m](float x, float y, short n, ScanLineIter& it, uint32_t* s, int, int) {
             AddHeightMetaballVector(m, x, 1.0f, y, n, it, s);
           });
}

void liquid_ink_layer::AddEraseMetaball(metaball* m) {
  Rect r;
  if (!LayerRect(*this, *m, r)) return;
  RefusedTiles refused;
  TouchForChange(this, r, 4, refused);
  WalkRows(this, depth_db, r, refused,
           [m](float x, float y, short n, ScanLineIter& it, uint32_t* s, int, int) {
             AddEraseMetaballVector(m, x, 1.0f, y, n, it, s);
           });
}

void liquid_ink_layer::AddColorMetaball(metaball* m, unsigned long colour, float amount) {
  m->radius += 0.5f;
  Synchronize(m);
  Rect r;
  if (!m->negate && LayerRect(*this, *m, r)) {
    RefusedTiles refused;
    TouchForChange(this, r, 1, refused);
    WalkRows(this, mask_db, r, refused,
             [m, colour, amount](float x, float y, short n, ScanLineIter& it, uint32_t* s, int, int) {
               AddColorMetaballVector(m, colour, amount, x, 1.0f, y, n, it, s);
             });
  }
  m->radius -= 0.5f;
  Synchronize(m);
}

namespace {

// The metaball, or a private copy shrunk about its centre, whose rectangle fits the soften buffer
// twice (the soften pass's scratch takes the second half).
bool SoftenRect(liquid_ink_layer& l, metaball& m, Rect& r) {
  if (!LayerRect(l, m, r)) return false;
  const long size = liquid_ink_layer::gSoftenBufSize;
  if (2L * (r.right - r.left) * (r.bottom - r.top) <= size) return true;
  const int16_t side = TrueFloor(std::sqrt(float(size / 2)));
  const int16_t half = int16_t((side - 1) / 2);
  m.radius *= float(half) / m.outer;
  liquid_ink_layer::Synchronize(&m);
  return LayerRect(l, m, r) && 2L * (r.right - r.left) * (r.bottom - r.top) <= size;
}

template <class Layer, class Plane, class RowForm>
void SoftenFrame(liquid_ink_layer* l, metaball* original, int16_t plane_set, IPictureDatabase* plane,
                 float soften, RowForm form) {
  if (!liquid_ink_layer::gSoftenBuf || !plane) return;
  metaball m = *original;
  Rect r;
  if (!SoftenRect(*l, m, r)) return;
  RefusedTiles refused;
  TouchForChange(l, r, plane_set, refused);
  const short h = short(r.bottom - r.top), w = short(r.right - r.left);
  auto* buffer = reinterpret_cast<Plane*>(liquid_ink_layer::gSoftenBuf);
  Layer layer;
  layer.Init(h, w, buffer, buffer + long(w) * h);
  for (int row = 0; row < h; ++row)
    plane->pb_get(r.top + row, r.left, w, reinterpret_cast<uint32_t*>(layer.RowPointer(row)));
  layer.Soften(soften);
  WalkRows(l, plane, r, refused,
           [&](float x, float y, short n, ScanLineIter& it, uint32_t* s, int column, int row) {
             form(&m, x, y, n, it, layer.RowPointer(row) + column, s);
           });
}

}  // namespace

void liquid_ink_layer::AddSoftenMetaball(metaball* m, float soften) {
  SoftenFrame<CFloatLayer, float>(
      this, m, 4, depth_db, soften,
      [](metaball* b, float x, float y, short n, ScanLineIter& it, float* soft, uint32_t* s) {
        AddSoftenMetaballVector(b, x, 1.0f, y, n, it, soft, s);
      });
}

void liquid_ink_layer::AddColorSoftenMetaball(metaball* m, float soften, float amount) {
  SoftenFrame<CPixelLayer, CPix>(
      this, m, 1, mask_db, soften,
      [amount](metaball* b, float x, float y, short n, ScanLineIter& it, CPix* soft, uint32_t* s) {
        AddColorSoftenMetaballVector(b, amount, x, 1.0f, y, n, it, soft, s);
      });
}

void liquid_ink_layer::LayMetaball(metaball* m, int type, const InkArguments& a, Rect& changed, bool first) {
  const LiquidInkOperations& kind = kLiquidInkOperations[type];
  m->negate = kind.negate ? 1 : 0;
  short alias = 0;
  do {
    Synchronize(m);
    for (uint8_t op : kind.operations) {
      switch (op) {
        case kInkAmount:
          AddHeightMetaball(m);
          break;
        case kInkColour:
          AddColorMetaball(m, a.colour, a.colour_amount);
          break;
        case kInkSoftenAmount:
          AddSoftenMetaball(m, a.soften_amount);
          break;
        case kInkSoftenColour:
          AddColorSoftenMetaball(m, a.soften_colour, a.colour_amount);
          break;
        case kInkErase:
          AddEraseMetaball(m);
          break;
        default:
          break;
      }
    }
    changed = first ? m->bounds : union_rect(changed, m->bounds);
    first = false;
  } while (next_wrap_around_alias_float(alias, m->x, m->y, Document()));
}

void liquid_ink_layer::RenderLiquidInk(float x, float y, float radius, unsigned long colour, float amount,
                                       Rect& changed) {
  const BrushDefinition* d = glbTessary.bdef;
  const int type = d ? d->liquid_ink_type : 0;
  metaball m;
  m.x = x, m.y = y, m.radius = radius;
  m.smoothness = d ? d->smoothness : 0;
  m.amount = amount * (d ? d->volume : 0);
  Synchronize(&m);
  if (type < 1 || type > 9) {
    changed = kEmptyInkRect;
    return;
  }
  LayMetaball(&m, type, InkArguments{colour, amount, 10 * amount, 10 * amount}, changed, true);
}
