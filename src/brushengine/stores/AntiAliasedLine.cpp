/*
 * Draws one segment of a brush stroke with soft edges, changing width and colour along its length,
 * or averages the colour lying under it. PictureLineTo takes the segment in picture coordinates
 * and walks the touched tiles; for each, LineToTileProc readies the tile, undo copy included, sets
 * it as the low-level target and calls LineTo. LineTo clips and orders the ends, and Inner steps
 * along the longer axis, painting up to three pixels a step, by an inline mix or through Cover.
 * Pick-up sums gather in members across the tiles, and PictureLineTo divides them at the end.
 */
#include "brushengine/stores/AntiAliasedLine.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

#include "brushengine/core/HostRecords.h"
#include "brushengine/core/MixRoutines.h"
#include "brushengine/stores/Stores.h"
#include "brushengine/core/TileWalk.h"
#include "picture/model/Canvas.h"
#include "picture/model/Picture.h"
#include "picture/records/TransparencyWord.h"
#include "picture/model/UndoFrame.h"
#include "picture/records/UserMask.h"
#include "raster/BrushState.h"
#include "raster/Mask8.h"
#include "raster/Picture.h"
#include "raster/tiles/PictureDatabase.h"
#include "base/hooks/HooksRegistry.h"

// A hook may be unset: the code below tests each pointer before calling through it.
JOT_HOOKS_RECORD(AntiAliasedLineHooks, anti_aliased_line_hooks)

namespace {

// ---- 16.16 arithmetic of the inner loops ----

// Far-off points (a bristle run wild) saturate instead of wrapping.
int32_t ToFix(double f) { return int32_t(std::clamp(f * 65536.0, -2147418112.0, 2147418112.0)); }
// The product is formed in double because 1.0 times 1.0 is already 2^32, too large for 32 bits.
// The result is cut towards zero.
int32_t FixMul(int32_t a, int32_t b) { return int32_t(double(a) * double(b) / 65536.0); }
int32_t FixRound(double f) { return int32_t(std::lround(f * 65536.0)); }
// Clearing the low half rounds down for negative values too: -0.25 becomes -1.0.
int32_t FloorFix(int32_t f) { return int32_t(uint32_t(f) & 0xFFFF0000u); }
// Rounds up to a whole pixel: 2.0 gives 2, 2.25 gives 3. As the end of a range it is exclusive.
int32_t CeilPixel(int32_t f) { return (f + 65535) >> 16; }
// The band's half-height over one step along the major axis: at least half a pixel.
int32_t HalfHeight(double length, double major) {
  // A band one pixel thick across its direction is taller when measured along the minor axis: at
  // 45 degrees the half-height is 0.707, or 46341. The stroke's width plays no part here; Finish
  // applies it to the fractions.
  return std::max<int32_t>(32768, FixRound(std::fabs(length / major) * 0.5));
}

// ---- The stroke's target ----

mask_entry* DrawingMask() { return glbTessary.main_drawing_mask ? *glbTessary.main_drawing_mask : nullptr; }
// The range test relies on the mask types being numbered in order from kMaskFloater to kMaskLayer.
bool MaskTarget() {
  const mask_entry* m = DrawingMask();
  return m && m->mask && m->type >= kMaskFloater && m->type <= kMaskLayer;
}

// The walk's record: the segment and the line drawing it.
struct LineToTileData {
  CAntiAliasedLine* line;
  // Ends are in picture pixels; LineToTileProc subtracts the tile's origin.
  float x0, y0, w0;
  CPixel c0;
  float x1, y1, w1;
  CPixel c1;
  bool pickup;
};

// ---- Saving tiles for undo ----

bool StrokeUndo() { return glbTessary.main_drawing_undo && *glbTessary.main_drawing_undo; }

// Readies tile (column, row) of `live` for writing, saved for undo when `save`.
bool Touch(IPictureDatabase* live, const tileinfo* t, bool save, IPictureDatabase* undo) {
  if (!live) return false;
  // Without the hook no undo copy can be made, so the tile counts as ready only if none was asked
  // for.
  if (!glbFunc.touch_tile) return !save;
  return !glbFunc.touch_tile(live, t->column, t->row, save, undo);
}

// The view lies over the tile's own data, so painting the view paints the tile. It spans the full
// tile side even at the picture's border; the clip rectangle keeps drawing inside.
void ViewTile(CPicture& view, ITile* tile) {
  view.Init(kTileSide, kTileSide, reinterpret_cast<CPixel*>(tile->GetData()));
}

// The water plane keeps a float's bits in each 32-bit pixel; these two functions convert without
// changing a bit.
float AsFloat(uint32_t v) {
  float f;
  std::memcpy(&f, &v, sizeof f);
  return f;
}
uint32_t FloatBits(float f) {
  uint32_t v;
  std::memcpy(&v, &f, sizeof v);
  return v;
}

// joint_fraction, inlined into the pixel loops.
inline int JointFraction(int e, int f) {
  // The previous segment has already painted (256 - e) / 256 of f on the shared pixel. This gives
  // the amount which, painted over that, brings the total to f. With e = 128 and f = 128, g is
  // 192, s is 170 and the result 85: a quarter, then a third of the rest, makes one half.
  const int g = 256 - (((256 - e) * f) >> 8);
  // g is 0 only for e = 0 with f = 256; the guard avoids the division and lets f through whole.
  const int s = g == 0 ? 256 : (e * (65536 / g)) >> 8;
  return (s * f) >> 8;
}

// The fractions' common end: width scaling, then the segment's end columns. A forward segment
// joins its previous segment at its first column, a backward one at its last.
inline void Finish(int* f, int n, int32_t start, int32_t end, int32_t width, bool pickup, bool first,
                   bool last, bool forward) {
  // Width thins the line by fading it: 32768, half a pixel, halves each fraction. Widths above one
  // pixel change nothing, and a pick-up ignores width.
  if (!pickup && width <= 65536)
    for (int i = 0; i < n; ++i) f[i] = int((int64_t(f[i]) * width) >> 16);
  if (!first && !last) return;
  // The share of the end columns the segment really covers, in 256ths. A start at 2.25 gives 192.
  // An end at 5.25 gives 64, and the -1 makes an end at exactly 5.0 count as a full column, 256.
  const int e0 = (FloorFix(start + 65536) - start) >> 8;
  const int e1 = (end - FloorFix(end - 1)) >> 8;
  for (int i = 0; i < n; ++i) {
    // A segment that starts and ends within one column gets both factors, one after the other.
    if (first) f[i] = forward ? JointFraction(e0, f[i]) : (e0 * f[i]) >> 8;
    if (last) f[i] = forward ? (e1 * f[i]) >> 8 : JointFraction(e1, f[i]);
  }
}

// The band's share of its top row, 0 to 128: a top at 2.25 gives 96. Callers double it when the
// band lies in one or two rows.
int TopHalf(int32_t top) { return (FloorFix(top + 65536) - top) >> 9; }
// The same for the bottom row; the -1 gives a bottom exactly on a row boundary the whole row above
// it.
int BottomHalf(int32_t bottom) { return (bottom - FloorFix(bottom - 1)) >> 9; }

// One column's fractions for a band from row rt to rb (one, two or three rows); returns the count.
inline int ColumnFractions(int32_t top, int32_t bottom, int32_t rt, int32_t rb, int32_t start, int32_t end,
                           int32_t width, bool pickup, bool first, bool last, bool forward, int* f) {
  int n;
  // The band is at least one pixel high, so it fits a single row only when it is exactly one pixel
  // high and aligned, and the fraction is then 256.
  if (rb <= rt) {
    f[0] = 2 * TopHalf(top);
    n = 1;
  } else if (rb == rt + 1) {
    // A band from 2.25 to 3.25 gives 192 and 64, which add up to 256.
    f[0] = 2 * TopHalf(top), f[1] = 2 * BottomHalf(bottom);
    n = 2;
  } else {
    // Only slanted bands, higher than one pixel, reach three rows. The outer rows get the
    // undoubled halves and the middle one is capped at 255.
    f[0] = TopHalf(top), f[1] = std::min(255, (bottom - top) >> 8), f[2] = BottomHalf(bottom);
    n = 3;
  }
  Finish(f, n, start, end, width, pickup, first, last, forward);
  return n;
}

}  // namespace

int joint_fraction(int e, int f) { return JointFraction(e, f); }

// These three give the fractions of ColumnFractions for a row count the caller has already worked
// out; a wrong count gives wrong coverage, as it is not tested.
void calc_fractions_1_pixel_case(int32_t top, int32_t, int32_t start, int32_t end, int32_t width, bool pickup,
                                 bool first, bool last, bool forward, int& a) {
  int f[1] = {2 * TopHalf(top)};
  Finish(f, 1, start, end, width, pickup, first, last, forward);
  a = f[0];
}

void calc_fractions_2_pixel_case(int32_t top, int32_t bottom, int32_t start, int32_t end, int32_t width,
                                 bool pickup, bool first, bool last, bool forward, int& a, int& b) {
  int f[2] = {2 * TopHalf(top), 2 * BottomHalf(bottom)};
  Finish(f, 2, start, end, width, pickup, first, last, forward);
  a = f[0], b = f[1];
}

void calc_fractions_3_pixel_case(int32_t top, int32_t bottom, int32_t start, int32_t end, int32_t width,
                                 bool pickup, bool first, bool last, bool forward, int& a, int& m, int& b) {
  int f[3] = {TopHalf(top), std::min(255, (bottom - top) >> 8), BottomHalf(bottom)};
  Finish(f, 3, start, end, width, pickup, first, last, forward);
  a = f[0], m = f[1], b = f[2];
}

// Scales amount by the selection's top byte at (h, v): mode 2 paints inside the selection, mode 3
// outside it. In other modes, or without brush state, a selection or the loader, amount stays as
// it is.
void selection_multiply(picture* selection, short h, short v, long& amount) {
  if (!selection || !glbFunc.load_pixel) return;
  const int s = int(glbFunc.load_pixel(selection, h, v) >> 24);
  const int mode = pBSR ? pBSR->selection_mode : 1;
  int m;
  if (mode == 2) m = s;
  else if (mode == 3) m = 255 - s;
  else return;
  // Divides by 255 without a division, within rounding: m = 128 and amount = 65536 give 32896.
  const long x = m * amount;
  amount = (x + (x >> 8)) >> 8;
}

CAntiAliasedLine::CAntiAliasedLine()
    : pickupColor(nullptr),
      clipRect(0, 0, 0, 0),
      tilePicture(nullptr),
      waterPicture(nullptr),
      maskByteOnly(false),
      tileMask(nullptr),
      procData(nullptr),
      proc(nullptr),
      lineState(nullptr) {
  contextRect.Nullify();
}

// The picture, canvas and mask are kept as pointers and must outlive the drawing. The rectangle is
// copied; LineToRect cuts each segment's box to it.
void CAntiAliasedLine::SetContext(picture* p, canvas* c, mask_entry* mask, CRect& r) {
  picture_ = p;
  canvas_ = c;
  maskEntry = mask;
  contextRect = r;
}

void CAntiAliasedLine::SetLowLevelContext(CPicture* p, bool maskOnly, CRect& r) {
  SetLowLevelContext(p, nullptr, maskOnly, r);
}

// Each overload clears the targets it does not set, because Inner and Cover choose the pixel's
// treatment by which pointers are non-null.
void CAntiAliasedLine::SetLowLevelContext(CPicture* p, CPicture* water, bool maskOnly, CRect& r) {
  tilePicture = p;
  waterPicture = water;
  tileMask = nullptr;
  maskByteOnly = maskOnly;
  clipRect = r;
}

void CAntiAliasedLine::SetLowLevelContext(CMask8* m, CRect& r) {
  tileMask = m;
  tilePicture = waterPicture = nullptr;
  maskByteOnly = false;
  clipRect = r;
}

// Drawing answers true even when no pixel was touched. A pick-up answers false when nothing was
// read and then leaves *pickupColor alone; pickupColor must be set beforehand, since the
// constructor leaves it null. The box of what was covered, wrap-around copies included, comes back
// in changed.
bool CAntiAliasedLine::PictureLineTo(float x0, float y0, float w0, CPixel c0, float x1, float y1, float w1,
                                     CPixel c1, CRect& changed, bool pickup) {
  changed.Nullify();
  // A segment with an end that is not a number touches nothing.
  if (!std::isfinite(x0) || !std::isfinite(y0) || !std::isfinite(x1) || !std::isfinite(y1) ||
      !std::isfinite(w0) || !std::isfinite(w1))
    return !pickup;
  // Where a bristle's polyline turns between shallow and steep running up-right or down-left, the
  // shared pixel would be covered twice: start the new segment one pixel on.
  if (lineState && lineState->x1 == x0 && lineState->y1 == y0) {
    const float pdx = lineState->x1 - lineState->x0, pdy = lineState->y1 - lineState->y0;
    const float dx = x1 - x0, dy = y1 - y0;
    const bool was_shallow = std::fabs(pdx) > std::fabs(pdy), shallow = std::fabs(dx) > std::fabs(dy);
    const bool up_right = pdx > 0 && pdy < 0 && dx > 0 && dy < 0;
    const bool down_left = pdx < 0 && pdy > 0 && dx < 0 && dy > 0;
    if (was_shallow != shallow && (up_right || down_left)) {
      if (shallow) {
        x0 += 1;
        y0 += dy / dx;
      } else {
        y0 += 1;
        x0 += dx / dy;
      }
    }
  }

  const bool mask_target = MaskTarget();
  const bool sums = pickup || pickAndDraw;
  // Cleared once a call, not once a tile: every tile the segment crosses adds to the same sums.
  if (sums) {
    if (override_depth) sumDepth = 0;
    else if (mask_target) sumByte = 0;
    else sumRed = sumGreen = sumBlue = 0;
    sumWeight = 0;
  }

  // Depth goes before mask and mask before watercolour. The sums above and the result below follow
  // the same order, so the sum that is read is the one that was filled.
  int16_t plane_set = kPlaneSetColour;
  if (override_depth) plane_set = kPlaneSetDepth;
  else if (mask_target) plane_set = kPlaneSetMask;
  else if (picture_ && picture_ != canvas_ && kind_of(picture_).medium == LayerMedium::kWatercolour)
    plane_set = kPlaneSetWet;

  const AntiAliasedLineHooks& hooks = anti_aliased_line_hooks();
  short wrap = 0;
  // The first pass draws the segment where it was given; each further pass draws it at the next
  // wrap-around position, until the hook has none left.
  for (;;) {
    CRect r;
    LineToRect(x0, y0, x1, y1, r);
    if (!r.Null()) changed.Add(r);
    if (!r.Null() && picture_) {
      LineToTileData data{this, x0, y0, w0, c0, x1, y1, w1, c1, pickup};
      Rect walk{short(r.top), short(r.left), short(r.bottom), short(r.right)};
      // The walk gets its own zeroed brush state instead of the stroke's; LineToTileProc reads
      // mask_step from it.
      BrushStateRec scratch{};
      contextinfo c;
      c.picture = picture_;
      c.plane_set = plane_set;
      c.rect = &walk;
      c.brush_state = &scratch;
      c.pen = &data;
      for_all_tiles_touching_rect(&c, LineToTileProc);
    }
    if (!hooks.next_wrap_around_alias) break;
    // Copied before the hook sees wrap, so that both ends of the segment are moved by the same
    // alias.
    short end_wrap = wrap;
    if (!hooks.next_wrap_around_alias(wrap, x0, y0, picture_)) break;
    hooks.next_wrap_around_alias(end_wrap, x1, y1, picture_);
  }

  if (!sums) return true;
  // No pixel had any weight, so there is no mean to form and no division by zero.
  if (sumWeight == 0) return false;
  // Turns the sums into a weighted mean: red 200 at weight 0.5 and 100 at weight 0.25 sum to 125,
  // and 125 / 0.75 gives 167.
  const float k = 1 / sumWeight;
  if (override_depth) {
    *pickupColor = uint32_t(int32_t(k * sumDepth));
  } else if (mask_target) {
    *pickupColor = uint32_t(int32_t(k * sumByte));
  } else {
    auto channel = [](float v) {
      const int16_t low = int16_t(std::lround(v));
      return uint32_t(std::clamp<int>(low, 0, 255));
    };
    *pickupColor = channel(k * sumRed) << 16 | channel(k * sumGreen) << 8 | channel(k * sumBlue);
  }
  return true;
}

// Tells whether one pass may read and paint together. The tests mirror the conditions under which
// Inner takes its fused branch, so a condition added there belongs here too.
bool CAntiAliasedLine::CanPickUpAndDraw() const {
  if (!picture_ || proc || override_depth || MaskTarget()) return false;
  if (picture_ != canvas_ && kind_of(picture_).medium == LayerMedium::kWatercolour) return false;
  const BrushStateRec* state = pBSR;
  if (state && (state->pick_up_underlying || state->layer_alpha_write)) return false;
  const AntiAliasedLineHooks& hooks = anti_aliased_line_hooks();
  if (!hooks.new_brush_mix || !hooks.plain_mix_mode || !hooks.plain_mix_mode()) return false;
  if (hooks.next_wrap_around_alias) {
    // Asks for the first alias with throwaway coordinates; if there is one, the single pass is
    // refused.
    short wrap = 0;
    float x = 0, y = 0;
    if (hooks.next_wrap_around_alias(wrap, x, y, picture_)) return false;
  }
  return true;
}

// To be called when CanPickUpAndDraw agrees. The colour found reaches *pickupColor only after the
// segment has been painted with c0 and c1, so it can serve the next segment but not this one.
bool CAntiAliasedLine::PickUpAndDraw(float x0, float y0, float w0, CPixel c0, float x1, float y1, float w1,
                                     CPixel c1, CRect& changed) {
  // A pixel read after its own painting would pick up the new paint: no alias may come back.
  pickAndDraw = true;
  const bool any = PictureLineTo(x0, y0, w0, c0, x1, y1, w1, c1, changed, false);
  // The flag must not outlast the call, or later plain drawing would go on summing.
  pickAndDraw = false;
  return any;
}

// Gives the pixel box the segment can touch, cut to the context rectangle; null when the segment
// has no length or lies outside. It uses the same half-height and column rounding as Inner, so
// that no tile Inner would paint is missed.
void CAntiAliasedLine::LineToRect(float x0, float y0, float x1, float y1, CRect& r) const {
  r.Nullify();
  const float dx = x1 - x0, dy = y1 - y0;
  // Equal lengths count as steep, as they do in LineTo.
  const bool steep = !(std::fabs(dx) > std::fabs(dy));
  float a0 = steep ? y0 : x0, a1 = steep ? y1 : x1, b0 = steep ? x0 : y0, b1 = steep ? x1 : y1;
  const float da = a1 - a0, db = b1 - b0;
  // The major axis is the longer one, so 0 here means both ends coincide.
  if (da == 0) return;
  const double length = std::sqrt(double(dx) * dx + double(dy) * dy);
  // Half a pixel on the minor axis puts a line at coordinate 5 in the middle of row 5, which spans
  // 5.0 to 6.0.
  b0 += 0.5f, b1 += 0.5f;
  if (a0 > a1) std::swap(a0, a1), std::swap(b0, b1);
  const int32_t H = HalfHeight(length, da);
  const int32_t A0 = ToFix(a0), A1 = ToFix(a1), B0 = ToFix(b0), B1 = ToFix(b1);
  if ((A0 >> 16) >= CeilPixel(A1)) return;
  // Inner starts at the left edge of the first column, before the segment's own start, so the
  // minor position is carried back along the slope to that edge.
  const int32_t Bs = B0 + FixMul(ToFix(double(db) / da), FloorFix(A0) - A0);
  const int32_t lo = A0 >> 16, hi = CeilPixel(A1);
  int32_t mlo, mhi;
  if (B1 <= Bs) mlo = (B1 - H) >> 16, mhi = (Bs + H + 65535) >> 16;
  else mlo = (Bs - H) >> 16, mhi = (B1 + H + 65535) >> 16;
  // CRect takes top, left, bottom, right; on a steep line the major range is the vertical one.
  r = steep ? CRect(lo, mlo, hi, mhi) : CRect(mlo, lo, mhi, hi);
  if (r.Outside(contextRect)) {
    r.Nullify();
    return;
  }
  r.Intersect(contextRect);
}

// Runs once for each tile the walk visits. A plane that is absent or cannot be saved for undo ends
// the call before anything is painted on the tile.
void CAntiAliasedLine::LineToTileProc(contextinfo* c, tileinfo* t) {
  auto* d = static_cast<LineToTileData*>(c->pen);
  picture* p = c->picture;
  CAntiAliasedLine* line = d->line;
  // Border tiles reach past the picture: a tile at 256 in a picture 300 wide gets at most 44
  // columns.
  CRect rect(0, 0, std::min<int>(t->height, p->height - t->origin_v),
             std::min<int>(t->width, p->width - t->origin_h));
  CPicture colour, second;
  CMask8 mask;
  bool mask8 = false;
  switch (c->plane_set) {
    case kPlaneSetColour:
      if (!t->tile[0] || !save_plane_tile_for_undo(p, t->database[0], t)) return;
      ViewTile(colour, t->tile[0]);
      line->SetLowLevelContext(&colour, false, rect);
      break;
    case kPlaneSetWet:
      // All three planes must be saved before any is painted, although only 2, the dye, and 1, the
      // water, are drawn on.
      for (int slot : {0, 2, 1})
        if (!t->tile[slot] || !save_plane_tile_for_undo(p, t->database[slot], t)) return;
      ViewTile(colour, t->tile[2]);
      ViewTile(second, t->tile[1]);
      line->SetLowLevelContext(&colour, &second, false, rect);
      break;
    case kPlaneSetMask:
      if (!t->tile[0]) return;
      // Step 1 is a plane of single mask bytes. Otherwise the mask is the top byte of 32-bit
      // pixels, and the colour below it has to stay.
      if (c->brush_state && c->brush_state->mask_step == 1) {
        // A mask channel's own plane: the stroke's frame keeps it as its colour copy.
        if (!Touch(t->database[0], t, StrokeUndo(), nullptr)) return;
        mask.Init(t->height, t->width, reinterpret_cast<unsigned char*>(t->tile[0]->GetData()));
        line->SetLowLevelContext(&mask, rect);
        mask8 = true;
      } else {
        if (!save_plane_tile_for_undo(p, t->database[0], t)) return;
        ViewTile(colour, t->tile[0]);
        line->SetLowLevelContext(&colour, true, rect);
      }
      break;
    case kPlaneSetDepth:
      if (!t->tile[0] || !t->tile[2]) return;
      if (!save_plane_tile_for_undo(p, p->depth_db, t)) return;
      ViewTile(colour, t->tile[2]);
      line->SetLowLevelContext(&colour, false, rect);
      break;
    default:
      return;
  }
  picture* selection = nullptr;
  short dh = 0, dv = 0;
  // The canvas doubles as the selection. It is left out when colour is painted on the canvas
  // itself; otherwise dh and dv turn tile positions into canvas positions.
  if (p != line->canvas_ || override_depth || mask8) {
    selection = line->canvas_;
    dh = short(p->origin_h + t->origin_h);
    dv = short(p->origin_v + t->origin_v);
  }
  // From here on the segment is in tile coordinates, matching the clip rectangle.
  const float h = t->origin_h, v = t->origin_v;
  CRect bounds;
  line->LineTo(d->x0 - h, d->y0 - v, d->w0, d->c0, d->x1 - h, d->y1 - v, d->w1, d->c1, bounds, d->pickup, dh,
               dv, selection);
  // The views die with this frame: leave no target behind.
  line->tilePicture = line->waterPicture = nullptr;
  line->tileMask = nullptr;
}

// Works in the coordinates of the low-level target, which must be set before the call.
void CAntiAliasedLine::LineTo(float x0, float y0, float w0, CPixel c0, float x1, float y1, float w1,
                              CPixel c1, CRect& bounds, bool pickup, short dh, short dv, picture* selection) {
  bounds.Nullify();
  // t runs from 0 at the given start to 1 at the given end. It is swapped along with the ends, so
  // its direction still tells Inner which way the stroke went.
  float t0 = 0, t1 = 1;
  if (!Clip(x0, y0, w0, t0, c0, x1, y1, w1, t1, c1)) return;
  if (std::fabs(x0 - x1) > std::fabs(y0 - y1)) {
    y0 += 0.5f, y1 += 0.5f;
    if (x0 == x1) return;
    // Inner steps upwards along the major axis, so the lower end must come first.
    if (x0 > x1)
      std::swap(x0, x1), std::swap(y0, y1), std::swap(w0, w1), std::swap(t0, t1), std::swap(c0, c1);
    Inner(false, x0, y0, w0, t0, c0, x1, y1, w1, t1, c1, bounds, pickup, dh, dv, selection);
  } else {
    x0 += 0.5f, x1 += 0.5f;
    // Both ends coincide; Inner would divide by zero.
    if (y0 == y1) return;
    if (y0 > y1)
      std::swap(x0, x1), std::swap(y0, y1), std::swap(w0, w1), std::swap(t0, t1), std::swap(c0, c1);
    Inner(true, x0, y0, w0, t0, c0, x1, y1, w1, t1, c1, bounds, pickup, dh, dv, selection);
  }
}

namespace {

// Holds references to the caller's variables, so moving an end here changes the segment itself.
struct ClipEnd {
  float& x;
  float& y;
  float& w;
  float& t;
  CPixel& c;
};

// One bit for each side passed: 1 right, 2 left, 4 top, 8 bottom. A point on an edge counts as
// inside.
int Outcode(float x, float y, float L, float T, float R, float B) {
  int code = 0;
  if (x > R) code |= 1;
  else if (x < L) code |= 2;
  if (y > B) code |= 8;
  else if (y < T) code |= 4;
  return code;
}

// Moves P to the edge `e` of the axis (x when `vertical`), interpolating towards Q.
void ClipTo(ClipEnd& p, const ClipEnd& q, float e, bool vertical) {
  float& pa = vertical ? p.x : p.y;
  float& pb = vertical ? p.y : p.x;
  const float qa = vertical ? q.x : q.y, qb = vertical ? q.y : q.x;
  // Equal coordinates leave nothing to interpolate and would divide by zero.
  if (pa != qa) {
    // f is the part of the way towards q: from -10 to 30 with the edge at -2 it is 0.2, which
    // becomes 51 of 256 in the colour mix.
    const float f = (e - pa) / (qa - pa);
    pb += (qb - pb) * f;
    p.w += (q.w - p.w) * f;
    p.t += (q.t - p.t) * f;
    p.c.v = LocalMix(q.c.v, p.c.v, int32_t(f * 65536) >> 8);
  }
  // Set to the edge itself rather than computed, so rounding cannot leave the point just outside
  // and its outcode set.
  pa = e;
}

}  // namespace

bool CAntiAliasedLine::Clip(float& x0, float& y0, float& w0, float& t0, CPixel& c0, float& x1, float& y1,
                            float& w1, float& t1, CPixel& c1) const {
  // The two extra pixels put a cut end, with its partial column and the band's height, outside the
  // rectangle. Without them the end treatment of Finish would show as a seam at every tile border.
  const float L = float(clipRect.left - 2), T = float(clipRect.top - 2), R = float(clipRect.right + 2),
              B = float(clipRect.bottom + 2);
  ClipEnd s{x0, y0, w0, t0, c0}, e{x1, y1, w1, t1, c1};
  int cs = Outcode(x0, y0, L, T, R, B), ce = Outcode(x1, y1, L, T, R, B);
  for (int step = 0; step <= 8; ++step) {
    // Both ends lie beyond the same side, so no part can be inside.
    if (cs & ce) return false;
    if (!(cs | ce)) return true;
    // After eight moves without a result the segment is given up, which bounds the loop whatever
    // the input.
    if (step == 8) return false;
    // The start is brought inside first; the end moves only once the start's outcode is 0.
    const bool start = cs != 0;
    ClipEnd& p = start ? s : e;
    const ClipEnd& q = start ? e : s;
    const int code = start ? cs : ce;
    if (code & 2) ClipTo(p, q, L, true);
    else if (code & 1) ClipTo(p, q, R, true);
    else if (code & 8) ClipTo(p, q, B, false);
    else ClipTo(p, q, T, false);
    (start ? cs : ce) = Outcode(p.x, p.y, L, T, R, B);
  }
  return false;
}

// Walks the segment one column at a time, a column being one pixel step along the major axis, so
// on a steep line it is a pixel row. The ends must rise along that axis, and the minor coordinates
// must already carry their half pixel.
void CAntiAliasedLine::Inner(bool steep, float x0, float y0, float w0, float t0, CPixel c0, float x1,
                             float y1, float w1, float t1, CPixel c1, CRect& bounds, bool pickup, short dh,
                             short dv, picture* selection) {
  const float a0 = steep ? y0 : x0, a1 = steep ? y1 : x1, b0 = steep ? x0 : y0, b1 = steep ? x1 : y1;
  const float da = a1 - a0, db = b1 - b0, k = 1 / da;
  const int32_t slopeB = ToFix(double(db) * k), slopeW = ToFix(double(w1 - w0) * k),
                slopeT = ToFix(double(t1 - t0) * k);
  const int32_t H = db != 0 ? HalfHeight(std::sqrt(double(da) * da + double(db) * db) * k, 1.0) : 32768;
  const int32_t A0 = ToFix(a0), A1 = ToFix(a1), B0 = ToFix(b0), B1 = ToFix(b1);

  // Colours run in 16.16 per channel; depths in units of 1/16384.
  int32_t channel[3] = {}, channelSlope[3] = {};
  int64_t depth = 0;
  float depthSlope = 0;
  const uint32_t D0 = c0.v, D1 = c1.v;
  if (!pickup) {
    if (override_depth) {
      // The factor 0.25 * 65536 is 16384, the unit of depth.
      depthSlope = float(std::trunc(double(k) * (double(D1) - double(D0)) * 0.25 * 65536));
    } else {
      for (int i = 0; i < 3; ++i) {
        const int shift = 16 - 8 * i;
        const int v0 = int((c0.v >> shift) & 255), v1 = int((c1.v >> shift) & 255);
        channelSlope[i] = int32_t(double(v1 - v0) * k * 65536);
      }
    }
  }

  const int32_t lo = steep ? clipRect.top : clipRect.left, hi = steep ? clipRect.bottom : clipRect.right;
  const int32_t mlo = steep ? clipRect.left : clipRect.top, mhi = steep ? clipRect.right : clipRect.bottom;
  // These are the segment's own end columns and decide where Finish treats an end; first and end
  // below are the part inside the rectangle. A column cut off by the rectangle is therefore not
  // taken for an end.
  const int32_t firstColumn = A0 >> 16, lastColumn = CeilPixel(A1) - 1;
  const int32_t first = std::max(firstColumn, lo), end = std::min(CeilPixel(A1), hi);
  if (first >= end) return;

  // The way from the segment's start to the left edge of the first column walked: a start at 2.25
  // and column 2 give -0.25. It is positive when the rectangle cuts columns off. All running
  // values are moved by it.
  const int32_t d = first * 65536 - A0;
  int32_t B = B0 + FixMul(slopeB, d), W = ToFix(w0) + FixMul(slopeW, d), T = ToFix(t0) + FixMul(slopeT, d);
  for (int i = 0; i < 3; ++i) {
    const int shift = 16 - 8 * i;
    channel[i] = int32_t((c0.v >> shift) & 255) * 65536 + FixMul(channelSlope[i], d);
  }
  if (override_depth && !pickup)
    depth = int64_t(D0) * 16384 +
            int64_t(std::clamp(std::trunc(double(depthSlope) * d / 65536.0), -65536.0, 65536.0));

  int32_t top, bottom;
  if (B < B1) top = (B - H) >> 16, bottom = (B1 + H + 65535) >> 16;
  else top = (B1 - H) >> 16, bottom = (B + H + 65535) >> 16;
  bounds = steep ? CRect(first, top, end, bottom) : CRect(top, first, bottom, end);
  // Rows are tested one by one only when the band leaves the rectangle sideways; along the major
  // axis first and end already hold it.
  bool testMinor = false;
  if (!bounds.Inside(clipRect)) {
    if (bounds.Outside(clipRect)) {
      bounds.Nullify();
      return;
    }
    bounds.Intersect(clipRect);
    testMinor = true;
  }

  const bool forward = t1 - t0 > 0;
  // The column walk, with the pixel's treatment chosen once a segment: the common cases (colour
  // pick-up, the plain colour mix) inline, the rest through Cover.
  auto run = [&](auto pick, auto fuse, auto&& cover) {
    constexpr bool kPickup = decltype(pick)::value, kFused = decltype(fuse)::value;
    // The running values are copied, so a second run over the same segment starts from the same
    // place.
    int32_t b = B, w = W, t = T;
    int32_t ch[3] = {channel[0], channel[1], channel[2]};
    int64_t z = depth;
    for (int32_t c = first; c < end; ++c) {
      CPixel colour = c0;
      if (!kPickup) {
        if (override_depth) {
          // Adding half of 16384 rounds the depth to the nearest whole value.
          colour.v = uint32_t((z + 8192) >> 14);
        } else if (c != firstColumn) {
          colour.v = 0;
          for (int i = 0; i < 3; ++i)
            colour.v |= uint32_t(std::clamp((ch[i] + 32768) >> 16, 0, 255)) << (16 - 8 * i);
        }
      }
      int32_t width = w;
      // Called for every column, before the width is tested, so the width and colour it leaves
      // behind are the ones used.
      if (proc) proc(procData, t, colour, width);
      if (width > 0 || kPickup || kFused) {
        const int32_t Ytop = b - H, Ybot = b + H;
        // Rounding up and taking one off keeps a bottom exactly on a boundary from adding an empty
        // row.
        const int32_t rt = Ytop >> 16, rb = ((Ybot + 65535) >> 16) - 1;
        int f[3] = {}, g[3] = {};
        const int n = ColumnFractions(Ytop, Ybot, rt, rb, A0, A1, width, kPickup, c == firstColumn,
                                      c == lastColumn, forward, f);
        if (kFused)
          ColumnFractions(Ytop, Ybot, rt, rb, A0, A1, width, true, c == firstColumn, c == lastColumn, forward,
                          g);
        // In the fused walk g holds the pick-up fractions, free of the width, and f the drawing
        // fractions. A column without width is therefore still read but not painted.
        for (int i = 0; i < n; ++i) {
          const int32_t row = rt + i;
          if (testMinor && (row < mlo || row >= mhi)) continue;
          // Turns column and row back into horizontal and vertical positions.
          const short h = short(steep ? row : c), v = short(steep ? c : row);
          if constexpr (kFused) cover(h, v, g[i], width > 0, f[i], colour);
          else cover(h, v, f[i], colour);
        }
      }
      b += slopeB, w += slopeW, t += slopeT;
      // Picking up reads no colour; a zero slope leaves the depth as it is.
      if (!kPickup)
        for (int i = 0; i < 3; ++i) ch[i] += channelSlope[i];
      if (depthSlope != 0) z = int64_t(double(z) + depthSlope);
    }
  };
  const BrushStateRec* state = pBSR;
  const bool plainPickup =
      tilePicture && !override_depth && !(state && (state->pick_up_underlying || state->layer_alpha_write));
  // Summed in locals, in the same order as SumColor.
  float red = sumRed, green = sumGreen, blue = sumBlue, weight = sumWeight;
  auto sum = [&](uint32_t pixel, int fraction) {
    // Fractions reach 256, so the weights are small; only their ratio counts, since PictureLineTo
    // divides by their sum.
    const float k = float(fraction) / 65536;
    red += float(pixel_red(pixel)) * k;
    green += float(pixel_green(pixel)) * k;
    blue += float(pixel_blue(pixel)) * k;
    weight += k;
  };
  const AntiAliasedLineHooks& hooks = anti_aliased_line_hooks();
  // Mode 0 stands for no plain mix and sends the pixels through Cover.
  const int mode = !pickup && hooks.plain_mix_mode && !override_depth ? hooks.plain_mix_mode() : 0;
  const bool plainMix =
      mode && tilePicture && !waterPicture && !maskByteOnly && !tileMask && hooks.new_brush_mix;
  auto mix = [&](CPixel& p, short h, short v, int fraction, CPixel colour) {
    // Stretches the fraction to 16 bits: 255 becomes 65535, and a full 256 becomes 65792.
    long amount = long(fraction) * 257;
    if (selection) selection_multiply(selection, short(h + dh), short(v + dv), amount);
    p = plain_brush_mix(colour, p, amount, mode);
  };

  if (pickAndDraw && !pickup && plainPickup && plainMix) {
    const CPicture& view = *tilePicture;
    run(std::false_type{}, std::true_type{},
        [&](short h, short v, int pick, bool draw, int fraction, CPixel colour) {
          CPixel& p = view.RowPointer(v)[h];
          // The pixel must be read before it is mixed, and the walk meets it only once, so the sum
          // holds the paint from before this segment.
          sum(p.v, pick);
          if (draw) mix(p, h, v, fraction, colour);
        });
    sumRed = red, sumGreen = green, sumBlue = blue, sumWeight = weight;
    return;
  }
  // Without the fused walk two runs are needed. The first reads the tile's pixels and stores its
  // sums; for a pure pick-up the work ends there.
  if (pickup || pickAndDraw) {
    // Otherwise the pick-up reads the whole tile's share before the drawing paints it.
    if (plainPickup) {
      const CPicture& view = *tilePicture;
      run(std::true_type{}, std::false_type{},
          [&](short h, short v, int fraction, CPixel) { sum(view.RowPointer(v)[h].v, fraction); });
      sumRed = red, sumGreen = green, sumBlue = blue, sumWeight = weight;
    } else {
      run(std::true_type{}, std::false_type{}, [&](short h, short v, int fraction, CPixel colour) {
        Cover(h, v, fraction, colour, true, dh, dv, selection);
      });
    }
    if (pickup) return;
  }
  if (plainMix) {
    const CPicture& view = *tilePicture;
    run(std::false_type{}, std::false_type{}, [&](short h, short v, int fraction, CPixel colour) {
      mix(view.RowPointer(v)[h], h, v, fraction, colour);
    });
    return;
  }
  run(std::false_type{}, std::false_type{}, [&](short h, short v, int fraction, CPixel colour) {
    Cover(h, v, fraction, colour, false, dh, dv, selection);
  });
}

// Handles one pixel for any kind of target. The order of the tests matters: maskByteOnly and
// waterPicture come with a tilePicture too, so the plain colour case has to be last.
void CAntiAliasedLine::Cover(short h, short v, int fraction, CPixel colour, bool pickup, short dh, short dv,
                             picture* selection) {
  if (pickup) {
    if (tilePicture) SumColor(tilePicture->RowPointer(v)[h].v, fraction, short(h + dh), short(v + dv));
    else if (tileMask) SumColor8(tileMask->RowPointer(v)[h], fraction);
    return;
  }
  long amount = long(fraction) * 257;
  selection_multiply(selection, short(h + dh), short(v + dv), amount);
  const AntiAliasedLineHooks& hooks = anti_aliased_line_hooks();
  if (tileMask) {
    if (!hooks.new_brush_mask_mix) return;
    uint8_t& byte = tileMask->RowPointer(v)[h];
    byte = hooks.new_brush_mask_mix(uint8_t(colour.v), byte, amount);
  } else if (tilePicture && maskByteOnly) {
    if (!hooks.new_brush_mask_mix) return;
    CPixel& p = tilePicture->RowPointer(v)[h];
    const uint8_t top = hooks.new_brush_mask_mix(uint8_t(colour.v), uint8_t(p.v >> 24), amount);
    // Replaces the top byte, the mask, and keeps the three colour bytes.
    p.v = (p.v & 0x00FFFFFFu) | uint32_t(top) << 24;
  } else if (tilePicture && waterPicture) {
    CPixel& dye = tilePicture->RowPointer(v)[h];
    CPixel& water = waterPicture->RowPointer(v)[h];
    // Dye and water take the same amount but lie in separate planes, the water as a float.
    dye.v = WCDyeAdd(colour.v, dyePixel(dye.v), int32_t(amount)).Get();
    water.v = FloatBits(WCWaterAdd(AsFloat(water.v), int32_t(amount)));
  } else if (tilePicture) {
    if (!hooks.new_brush_mix) return;
    CPixel& p = tilePicture->RowPointer(v)[h];
    p = hooks.new_brush_mix(colour, p, amount);
  }
}

// h and v are moved by the canvas offset and are used only for fetching what lies below. The pixel
// itself has been read already.
void CAntiAliasedLine::SumColor(uint32_t pixel, long weight, short h, short v) {
  const float w = float(weight) / 65536;
  if (override_depth) {
    sumWeight += w;
    // Depth is read as a signed number, unlike the colour bytes.
    sumDepth += float(int32_t(pixel)) * w;
    return;
  }
  const BrushStateRec* state = pBSR;
  // A pixel with a top byte of 0 is not composited over what lies below.
  if (state && state->pick_up_underlying && (pixel >> 24) != 0) {
    if (glbFunc.load_pixel_composited_below_floater && glbFunc.pixel_combine) {
      uint32_t below = glbFunc.load_pixel_composited_below_floater(canvas_, picture_, h, v);
      glbFunc.pixel_combine(picture_, &below, &pixel);
      pixel = below;
    }
  } else if (state && state->layer_alpha_write) {
    // Unpacks the layer's own encoding so that plain colour values enter the sums.
    short alpha, red, green, blue;
    trans_mask_decode(pixel, alpha, red, green, blue);
    pixel = uint32_t(red) << 16 | uint32_t(green) << 8 | uint32_t(blue);
  }
  sumRed += float(pixel_red(pixel)) * w;
  sumGreen += float(pixel_green(pixel)) * w;
  sumBlue += float(pixel_blue(pixel)) * w;
  sumWeight += w;
}

// The single-byte counterpart for mask planes, read back by PictureLineTo as sumByte over
// sumWeight.
void CAntiAliasedLine::SumColor8(uint8_t value, long weight) {
  const float w = float(weight) / 65536;
  sumWeight += w;
  sumByte += float(value) * w;
}
