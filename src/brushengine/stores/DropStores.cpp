/*
 * Prepare turns the stroke direction, grain setting and radius into two step sizes, kept in a
 * DropContext that the row and span procedures receive as their void pointer. The first
 * for_all_pen_spans pass reads each span into the result buffer and replaces its weighted pixels
 * with ones fetched from a displaced position; the second puts the same buffer rows into the
 * picture. Both passes need the same pen, position and clip, because a pixel's place in the buffer
 * is worked out again from the clipped rectangle. The colour store also mixes in the current
 * colour, while the depth store does not.
 */
#include "brushengine/stores/DropStores.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "brushengine/clone/CloneOffsets.h"
#include "brushengine/core/EngineQueries.h"
#include "brushengine/core/HostRecords.h"
#include "brushengine/core/PenSpans.h"
#include "brushengine/stores/CubicSourceWindow.h"
#include "brushlibrary/BrushDefinition.h"
#include "picture/model/Picture.h"
#include "raster/BrushState.h"
#include "raster/colour/ColourMix.h"
#include "raster/math/FixedMath.h"

namespace {

constexpr int kDrop = 17, kGrainDrop = 25, kHardDrop = 26, kHardGrainDrop = 27;
constexpr int32_t kNoDirection = 0x640000;  // 100.0: the stroke has no direction yet
constexpr int32_t kHalf = 0x8000;

bool IsGrainType(int pen_type) { return pen_type == kGrainDrop || pen_type == kHardGrainDrop; }
bool Interpolates(int pen_type) { return pen_type == kDrop || pen_type == kGrainDrop; }

// The largest weight of each case: coverage x grain (grainy types) or coverage x 256, and in
// modes 2 and 3 that times the selection value (or its complement) over 256.
struct DropWeighting {
  bool grain;
  int mode;
  int32_t divisor;
};
// With coverage, grain and selection all 255, grainy mode 2 gives 255 x 255 = 65025, then 65025 x
// 255 / 256 = 64770 after truncation. These numbers must follow Weight: a change to its formula
// alone would change how far a fully weighted pixel reaches.
constexpr DropWeighting kWeightings[] = {
    {true, 1, 65025},  {true, 2, 64770},  {true, 3, 64770},
    {false, 1, 65280}, {false, 2, 65025}, {false, 3, 65025},
};

// Any value other than 2 or 3 counts as 1, so the table lookup in drop_weight_divisor finds a row
// for whatever it is given.
int ModeOf(int selection_mode) { return selection_mode == 2 || selection_mode == 3 ? selection_mode : 1; }

struct DropContext {
  // The clipped dab's width, which is also the row stride of the result buffer.
  int16_t width = 0;
  int16_t row = 0;
  int16_t mode = 1;
  int16_t clip_top = 0, clip_left = 0, clip_bottom = 0, clip_right = 0;
  int16_t dab_top = 0, dab_left = 0;
  int32_t y = 0;
  uint32_t* result_row = nullptr;
  // In the colour pass this may point at the result row itself; in the depth pass it is null when
  // the selection is not used.
  uint32_t* selection_row = nullptr;
  ::picture* picture = nullptr;
  int32_t step_h = 0, step_v = 0;
  uint32_t channel_mask = 0;
  uint32_t* result_buffer = nullptr;
  uint32_t* selection_buffer = nullptr;
  // Besides the record: the dab's pen type and the brush state it reads.
  int pen_type = 0;
  BrushStateRec* state = nullptr;
  // The soft colour drop's source, read once for the dab; null for the other cases.
  const CubicSourceWindow* window = nullptr;
};

DropContext& Ctx(void* c) { return *static_cast<DropContext*>(c); }

// Soft types sample at pixel centres, so column 10 starts as 10.5 in 16.16. Hard types start from
// 10.0, and Source rounds them to the nearest pixel.
int32_t HalfFor(const DropContext& c) { return Interpolates(c.pen_type) ? kHalf : 0; }

// A pixel's weight, or -1 where its selection value makes the pixel stay as it is.
int32_t Weight(const DropContext& c, int coverage, int grain, uint32_t selection_pixel) {
  // For a type without grain, coverage 128 gives 32768, and a selection value of 64 in mode 2 cuts
  // that to 32768 x 64 >> 8 = 8192. The largest product, 65280 x 255, fits in 32 bits.
  const int32_t base = IsGrainType(c.pen_type) ? coverage * grain : coverage * 256;
  if (c.mode == 1) return base;
  const int s = int(selection_pixel >> 24);
  const int by = c.mode == 2 ? s : 255 - s;
  // This must stay distinct from weight 0, which still goes through sampling and mixing with no
  // displacement; -1 makes MoveSpan leave the pixel alone.
  if (by == 0) return -1;
  return (base * by) >> 8;
}

void SetRow(DropContext& c, short dab_row) {
  c.row = int16_t(c.dab_top + dab_row);
  c.y = int32_t(c.row) * 65536 + HalfFor(c);
  // Rows are packed from the first clipped one: if the dab's top 3 rows are off the picture, dab
  // row 3 lands at the start of the buffer.
  c.result_row = c.result_buffer + (dab_row - c.clip_top) * c.width;
}

void ReadSelectionRow(DropContext& c) {
  if (glbFunc.kdwGetPictureRow)
    glbFunc.kdwGetPictureRow(c.picture, kCanvasUnderPicture, c.row, short(c.dab_left + c.clip_left), c.width,
                             c.selection_buffer);
  // The selection buffer holds one row at a time, so it is valid only until the next row is read.
  c.selection_row = c.selection_buffer;
}

// The pixel of `plane` at the 16.16 source position: interpolated for the soft types, the
// nearest for the hard ones.
uint32_t Source(const DropContext& c, PictureLayerType plane, int32_t sx, int32_t sy) {
  uint32_t pixel = 0;
  if (Interpolates(c.pen_type)) {
    // When the window cannot serve the position, Read returns false and the host's interpolating
    // call takes over.
    if (c.window && plane == kColourPlane && c.window->Read(sx, sy, &pixel)) return pixel;
    if (glbFunc.kdwGetPicturePixelInterp) glbFunc.kdwGetPicturePixelInterp(c.picture, plane, &pixel, sx, sy);
  } else if (glbFunc.kdwGetPicturePixel) {
    glbFunc.kdwGetPicturePixel(c.picture, plane, &pixel, short((sx + kHalf) >> 16),
                               short((sy + kHalf) >> 16));
  }
  return pixel;
}

// Mixes the moved colour towards the current colour by the brush's opacity.
uint32_t MixTowardsColour(const DropContext& c, uint32_t pixel, int coverage, int32_t weight) {
  const BrushStateRec& s = *c.state;
  int64_t amount = 0;
  if (IsGrainType(c.pen_type)) {
    if (s.opacity_x258 == 0) return pixel;
    // Grainy types mix by the full weight, so grain and selection also limit the added colour; the
    // other types mix by coverage alone.
    amount = (int64_t(weight) * s.opacity_x258) >> 8;
  } else {
    if (s.opacity_x257 == 0) return pixel;
    amount = int64_t(coverage) * s.opacity_x257;
  }
  // Without the limit the cast would wrap, and an amount of 65536 would become 0, which means no
  // mixing where it should be strongest.
  const auto w = static_cast<unsigned short>(std::min<int64_t>(amount, 0xFFFF));
  // The top byte stays that of the moved pixel; only the three colour bytes are mixed.
  return (mix_colors(pixel, s.cur_color, w) & 0x00FFFFFFu) | (pixel & 0xFF000000u);
}

// The first pass over one span of either plane.
void MoveSpan(DropContext& c, PictureLayerType plane, const uint8_t* coverage, short count,
              short first_column) {
  const short X = short(c.dab_left + first_column);
  int32_t x = int32_t(X) * 65536 + HalfFor(c);
  uint32_t* out = c.result_row + (first_column - c.clip_left);
  const uint32_t* sel = c.selection_row ? c.selection_row + (first_column - c.clip_left) : nullptr;
  // Fills the whole span first, because WriteSpan later puts back every pixel of it, including
  // those skipped below for zero coverage or weight -1. Without this read they would be written
  // from stale buffer contents.
  if (glbFunc.kdwGetPictureRow) glbFunc.kdwGetPictureRow(c.picture, plane, c.row, X, count, out);
  const uint8_t* grain = IsGrainType(c.pen_type) ? brush_get_grain(X, c.row, count) : nullptr;
  const bool colour = plane == kColourPlane;
  for (int i = 0; i < count; ++i, x += 65536) {
    const int cov = coverage[i];
    if (cov == 0) continue;
    // The selection row can be the result row, so the weight has to be taken before out[i] is
    // overwritten.
    const int32_t w = Weight(c, cov, grain ? grain[i] : 0, sel ? sel[i] : 0);
    if (w < 0) continue;
    // The displacement w x step / 65536 truncated towards zero: exact in 64-bit integers.
    const auto sx = int32_t(int64_t(x) - int64_t(w) * c.step_h / 65536);
    const auto sy = int32_t(int64_t(c.y) - int64_t(w) * c.step_v / 65536);
    uint32_t pixel = Source(c, plane, sx, sy);
    if (colour) {
      pixel = MixTowardsColour(c, pixel, cov, w);
      // Bits outside the channel mask keep the destination pixel's own value, which is how its top
      // byte survives when layer alpha is not written.
      out[i] = (out[i] & ~c.channel_mask) | (pixel & c.channel_mask);
    } else {
      out[i] = pixel;
    }
  }
}

void WriteSpan(DropContext& c, PictureLayerType plane, short count, short first_column) {
  if (!glbFunc.kdwPutPictureRow) return;
  glbFunc.kdwPutPictureRow(c.picture, plane, c.row, short(c.dab_left + first_column), count,
                           c.result_row + (first_column - c.clip_left));
}

// The steps shared by both stores up to the two passes: false when nothing is to be drawn.
bool Prepare(DropContext& c, void* pen, Point where, void* pict, BrushStateRec* state, bool depth, Rect* r,
             Rect* clip) {
  c.picture = static_cast<::picture*>(pict);
  c.state = state;
  if (!pen || !c.picture || !state || !glbTessary.bdef) return false;
  c.pen_type = glbTessary.bdef->pen_type;
  c.mode = int16_t(state->selection_mode);
  const int32_t direction = get_stroke_direction();
  // Without a direction there is no way to tell where a pixel should come from, so the dab draws
  // nothing.
  if (direction == kNoDirection) return false;
  if (depth && !c.picture->plane_valid(kDepthPlane)) return false;

  update_clone_offsets(where, false);
  update_grain_offsets();
  get_pen_rect(static_cast<pen_header*>(pen), where, r);
  short rows = 0, columns = 0;
  if (!glbFunc.kdwGetPictureSize || glbFunc.kdwGetPictureSize(c.picture, &rows, &columns) != 0) return false;
  short buffer_rows = 0, buffer_width = 0, composite_width = 0;
  get_brush_buffers(&c.result_buffer, &buffer_rows, &buffer_width, &c.selection_buffer, &composite_width);
  if (!c.result_buffer) return false;
  if (!(r->top < rows && r->bottom >= 0 && r->left < columns && r->right >= 0)) return false;
  // The clipped dab must fit the buffers it is computed in; a dab larger than the buffers were
  // made for would run past them.
  *clip = Rect{0, 0, rows, columns};
  const int height = std::min<int>(r->bottom, rows) - std::max<int>(r->top, 0);
  const int width = std::min<int>(r->right, columns) - std::max<int>(r->left, 0);
  if (height > buffer_rows || width > buffer_width) return false;
  // Mirrors the conditions in drop_rowproc and drop_depth_rowproc: the selection buffer is needed,
  // and its width checked, only when they will read into it.
  const bool reads_selection = depth ? c.mode != 1 : state->separate_source != 0;
  if (reads_selection && (!c.selection_buffer || width > composite_width)) return false;

  if (state->clone_sample && glbFunc.clone_screen_update) glbFunc.clone_screen_update(where);

  const double radius = get_brush_radius();
  // FracSin and FracCos return 2.30 fractions; the shift brings them to 16.16, so 1.0 becomes
  // 65536.
  const int32_t sin16 = FracSin(direction) >> 14, cos16 = FracCos(direction) >> 14;
  const double a = std::trunc(double(state->grain) * radius / 65536.0);
  const double divisor = drop_weight_divisor(c.pen_type, c.mode);
  // The step is scaled so that the largest weight gives the full distance. For 10 pixels across
  // (655360 in 16.16) and divisor 65280, step_h is 657930; weight 65280 then moves 655359, just
  // under 10 pixels, and half coverage, weight 32768, moves about 5.
  c.step_v = int32_t(std::trunc(std::trunc(a * sin16 / 65536.0) / divisor * 65536.0));
  c.step_h = int32_t(std::trunc(std::trunc(a * cos16 / 65536.0) / divisor * 65536.0));

  if (glbFunc.kdwTouchCanvas) glbFunc.kdwTouchCanvas();
  if (glbFunc.kdwTouchRect) glbFunc.kdwTouchRect(r, c.picture, depth ? 4 : 0);
  return true;
}

}  // namespace

int32_t drop_weight_divisor(int pen_type, int selection_mode) {
  const bool grain = IsGrainType(pen_type);
  const int mode = ModeOf(selection_mode);
  const auto* row = std::find_if(std::begin(kWeightings), std::end(kWeightings),
                                 [&](const DropWeighting& w) { return w.grain == grain && w.mode == mode; });
  // The result is used unchecked because the table holds modes 1 to 3 for both kinds, and ModeOf
  // yields nothing else.
  return row->divisor;
}

void drop_rectproc(Rect*, Rect* clipped_in_dab, Point corner, short, short, void* context) {
  DropContext& c = Ctx(context);
  c.clip_top = clipped_in_dab->top;
  c.clip_left = clipped_in_dab->left;
  c.clip_bottom = clipped_in_dab->bottom;
  c.clip_right = clipped_in_dab->right;
  c.dab_top = corner.v;
  c.dab_left = corner.h;
  // SetRow and the span procedures address the buffer with these values, so they must be set
  // before any row is handled.
  c.width = int16_t(clipped_in_dab->right - clipped_in_dab->left);
}

void drop_rowproc(short row, void* context) {
  DropContext& c = Ctx(context);
  SetRow(c, row);
  if (c.state->separate_source) {
    ReadSelectionRow(c);
  } else {
    // Without a separate source, the selection value is the top byte of the picture's own pixel.
    // The row is still unfilled here; MoveSpan reads it before using it.
    c.selection_row = c.result_row;
  }
}

void drop_depth_rowproc(short row, void* context) {
  DropContext& c = Ctx(context);
  SetRow(c, row);
  if (c.mode != 1) {
    ReadSelectionRow(c);
  } else {
    c.selection_row = nullptr;
  }
}

void drop_spanproc(uint8_t* coverage, short count, short first_column, short, void* context) {
  MoveSpan(Ctx(context), kColourPlane, coverage, count, first_column);
}

void drop_depth_spanproc(uint8_t* coverage, short count, short first_column, short, void* context) {
  MoveSpan(Ctx(context), kDepthPlane, coverage, count, first_column);
}

// The selection is already worked into the buffered pixels, so this pass only needs the row's
// address again.
void drop_rowproc2(short row, void* context) { SetRow(Ctx(context), row); }

void drop_storespan(uint8_t*, short count, short first_column, short, void* context) {
  WriteSpan(Ctx(context), kColourPlane, count, first_column);
}

void drop_depth_storespan(uint8_t*, short count, short first_column, short, void* context) {
  WriteSpan(Ctx(context), kDepthPlane, count, first_column);
}

void drop_store(void* pen, Point where, void*, void* pict, BrushStateRec* state) {
  DropContext c;
  Rect r, clip;
  if (!Prepare(c, pen, where, pict, state, false, &r, &clip)) return;
  c.channel_mask = state->layer_alpha_write ? 0xFFFFFFFFu : 0x00FFFFFFu;
  if (Interpolates(c.pen_type)) {
    // The first pass only reads the picture, so one read of all it can reach serves the dab.
    static thread_local CubicSourceWindow window;
    // The window outlives the dab, so it has to be loaded again for each one, before the first
    // pass asks for pixels. The reach covers the dab's rectangle and both steps.
    window.Load(c.picture, cubic_reach(r, c.step_h, c.step_v, kHalf));
    c.window = &window;
  }
  auto* dab = static_cast<pen_header*>(pen);
  for_all_pen_spans(dab, where, &clip, &c, drop_rectproc, drop_rowproc, drop_spanproc);
  for_all_pen_spans(dab, where, &clip, &c, drop_rectproc, drop_rowproc2, drop_storespan);
}

// No source window is set up here, since Source consults it only for the colour plane; soft types
// interpolate depth through the host.
void drop_depth_store(void* pen, Point where, void*, void* pict, BrushStateRec* state) {
  DropContext c;
  Rect r, clip;
  if (!Prepare(c, pen, where, pict, state, true, &r, &clip)) return;
  auto* dab = static_cast<pen_header*>(pen);
  for_all_pen_spans(dab, where, &clip, &c, drop_rectproc, drop_depth_rowproc, drop_depth_spanproc);
  for_all_pen_spans(dab, where, &clip, &c, drop_rectproc, drop_rowproc2, drop_depth_storespan);
}
