// The image hose's choice of item and its placement, and the direct path that lays an upright,
// unscaled item row by row into the picture or into a painted mask.
#include "brushengine/ImageHose.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "brushengine/Animation.h"
#include "brushengine/ImageHoseRows.h"
#include "brushengine/clone/Afro.h"
#include "brushengine/core/BrushEngineState.h"
#include "brushengine/core/HostRecords.h"
#include "brushlibrary/BrushDefinition.h"
#include "picture/model/Picture.h"
#include "picture/records/RectOps.h"
#include "raster/BrushState.h"
#include "raster/combine/CombineSetup.h"
#include "raster/MemoryHelpers.h"

namespace {

constexpr int32_t kOne = 0x10000;
constexpr int32_t kTurnTimesTen = 655360;  // the velocity of a dab laid without a stroke

// Converts radians to 16.16 turns: pi / 2 gives 16384. Nothing wraps here, so a negative angle
// stays negative and a full turn is 65536; compute_animation_angle wraps the sum when it narrows
// it to 16 bits.
int32_t TurnFraction(double radians) { return int32_t(std::lround(radians / (2 * std::numbers::pi) * kOne)); }

const BrushDefinition& Variant() { return *glbTessary.bdef; }

// The document view's rotation as a fraction of a turn.
int32_t ViewTurn() {
  canvas* c = glbTessary.main_buffer ? *glbTessary.main_buffer : nullptr;
  return c ? TurnFraction(c->rotation / 65536.0) : 0;
}

// Sequential ranks return their marker before any expression is evaluated. Other results are held
// below 1.0 because RankIndex multiplies by the item count: with 4 items 65535 gives index 3,
// while 65536 would give 4, one past the last.
int32_t RankSelector(BrushAnimators animator, uint32_t invert_flag, BrushController controller,
                     BrushTrackingState* bts) {
  const BrushDefinition& d = Variant();
  if (animator == kAnimatorSequential) return kSequentialRank;
  const int32_t f = get_animation_fraction(animator, (d.behavior_flags & invert_flag) != 0, d.direction_rank,
                                           kAngleFullTurn, bts, controller);
  return f >= kOne ? kOne - 1 : f;
}

// The rank's index: from its selector, or its sequential counter, stepped first when advancing.
int RankIndex(int32_t selector, uint16_t items, short* counter, bool advance) {
  // The product is taken in 64 bits, as a fraction times a large item count can exceed 32. A
  // selector of 32768 with 5 items gives 163840 / 65536, index 2.
  if (selector != kSequentialRank) return int(int64_t(selector) * items / kOne);
  if (!counter) return 0;
  // The counter is stepped before it is read, so one that stands at 0 yields item 1 first. With 3
  // items, 2 wraps to 0. It belongs to the caller and carries the sequence from dab to dab.
  if (advance) *counter = short(*counter + 1 >= items ? 0 : *counter + 1);
  return *counter;
}

// Rank 1 varies fastest. With 4 items in rank 1 and 3 in rank 2, indices 1, 2 and 1 give (1 * 3 +
// 2) * 4 + 1 = 21. Ranks beyond index_rank are not looked at, so their counters do not step.
long ItemOf(const StructuredCloneParams& params, int32_t r1, int32_t r2, int32_t r3, bool advance) {
  const long i1 = RankIndex(r1, params.rank_1_items, params.last_rank1, advance);
  if (params.index_rank <= 1) return i1;
  const long i2 = RankIndex(r2, params.rank_2_items, params.last_rank2, advance);
  if (params.index_rank == 2) return i2 * params.rank_1_items + i1;
  const long i3 = RankIndex(r3, params.rank_3_items, params.last_rank3, advance);
  return (i3 * params.rank_2_items + i2) * params.rank_1_items + i1;
}

// "Add 0.5 and truncate" of a 16.16 position.
int RoundPosition(long v) { return int((v + kOne / 2) / kOne); }

// One coordinate of the item's top-left corner on the grid of item-sized cells.
int GridCorner(int position, int size, int32_t scale) {
  // An unscaled item takes the edge of the cell holding a non-negative position: 130 with size 50
  // gives 100. A scaled one takes the nearest edge: at scale 1.5 the cell is 75 wide and 130 gives
  // 150.
  if (scale == kOne || scale < 2) return position / size * size;
  const double cell = double(size) * scale / kOne;
  return int(cell * std::floor((position + cell / 2) / cell));
}

bool PaintsMask(mask_entry** mask) {
  const mask_entry* m = mask ? *mask : nullptr;
  return m && m->mask && mask_type_has_store(m->type);
}

// The answer becomes the flag of save_rt_for_undo, which still touches the tiles but asks for no
// undo copy.
bool UndoWithheld() {
  const canvas* c = glbTessary.main_drawing_buffer ? *glbTessary.main_drawing_buffer : nullptr;
  return c && c->undo_suspended;
}

// Grows the three row buffers to `width` pixels. The new ones are had before the old ones go, so
// that a refused allocation leaves the old ones in place.
bool GrowRowBuffers(StructuredCloneParams& params, int width) {
  // The params hold pointers to the owner's buffer pointers and width, so what is grown here stays
  // for later dabs. The buffers never shrink.
  if (!params.buffer_width || !params.buf || !params.buf_2 || !params.buf_3) return false;
  if (*params.buffer_width >= width && *params.buf && *params.buf_2 && *params.buf_3) return true;
  const long bytes = long(width) * long(sizeof(uint32_t));
  // Whichever allocator is used, the block is later released by SMmfree, so a host allocator must
  // hand out blocks that SMmfree accepts.
  auto alloc = brush_engine_state.hose_buffer_alloc ? brush_engine_state.hose_buffer_alloc : SMmalloc;
  char* grown[3] = {alloc(bytes), alloc(bytes), alloc(bytes)};
  if (!grown[0] || !grown[1] || !grown[2]) {
    for (char* g : grown) SMmfree(g);
    if (glbFunc.stop_alert) glbFunc.stop_alert(kAlertHoseOutOfMemory);
    return false;
  }
  uint32_t** slots[3] = {params.buf, params.buf_2, params.buf_3};
  for (int i = 0; i < 3; ++i) {
    SMmfree(reinterpret_cast<char*>(*slots[i]));
    *slots[i] = reinterpret_cast<uint32_t*>(grown[i]);
  }
  *params.buffer_width = short(width);
  return true;
}

// The rectangle is already clipped and `cell` is the matching corner in the nozzle, so both
// advance together. Each item row becomes luminance first, because combine_mask takes its values
// from the low bytes. The first buffer holds the item row, the second the packed mask words.
void LayMaskRows(user_mask* mask, picture* source, Rect r, Point cell, StructuredCloneParams& params,
                 const hose_rows::Compositing& how) {
  IPictureDatabase* store = mask->database;
  uint32_t* item = *params.buf;
  for (int v = r.top; v < r.bottom; ++v) {
    const short width = short(r.right - r.left);
    source->plane(kColourPlane)->pb_get(cell.v + v - r.top, cell.h, width, item);
    hose_rows::to_luminance(item, width, how);
    hose_rows::MaskRow row(store, short(v), r.left, width, *params.buf_2);
    hose_rows::combine_mask(row.bytes(), item, width, how);
    row.put();
  }
}

void LayColourRows(picture* p, picture* source, Rect r, Point cell, StructuredCloneParams& params,
                   const hose_rows::Compositing& how) {
  IPictureDatabase* store = p->plane(kColourPlane);
  uint32_t *item = *params.buf, *row = *params.buf_2, *selection = *params.buf_3;
  const short width = short(r.right - r.left);
  for (int v = r.top; v < r.bottom; ++v) {
    source->plane(kColourPlane)->pb_get(cell.v + v - r.top, cell.h, width, item);
    if (how.grain_varies) hose_rows::mix_towards_background(item, width);
    store->pb_get(v, r.left, width, row);
    // The picture row's own top bytes serve as the selection, so they are copied before blending
    // rewrites the row.
    if (p->drawing_mode() != 0) std::copy(row, row + width, selection);
    if (pBSR->layer_alpha_write) {
      for (int i = 0; i < width; ++i)
        hose_rows::blend_into_layer(row[i], item[i], int(selection[i] >> 24), pBSR->selection_mode);
    } else {
      CombineBuffers(p, row, item, width, how.by_opacity);
    }
    store->pb_put(v, r.left, width, row);
  }
}

}  // namespace

uint16_t compute_animation_angle(BrushTrackingState* bts) {
  const BrushDefinition& d = Variant();
  const int32_t v = ViewTurn();
  // With nothing to animate and no base angle, the item only counters the view's rotation. A view
  // turned by 16384 gives 49152, a quarter turn back, through the 16-bit wrap.
  if (d.angle_animator == kAnimatorNone && d.base_angle == 0) return uint16_t(-v);
  const int32_t f =
      get_animation_fraction(BrushAnimators(d.angle_animator), (d.behavior_flags & kAngleInvert) != 0,
                             d.direction_angle, kAngleFullTurn, bts, kControllerAngle);
  int32_t a = int32_t(int64_t(f) * TurnFraction(d.delta_angle) / kOne);
  // Snaps the animated part to whole steps of q turns. With q = 0.125, an angle of 0.2 turn is 1.6
  // steps, rounds to 2 and becomes 16384. The base angle is added afterwards, so the steps count
  // from it.
  if (d.min_angle * 2 * std::numbers::pi > 0.001) {
    const double q = d.min_angle / (2 * std::numbers::pi);
    a = int32_t(std::lround(q * std::floor(a / 65536.0 / q + 0.5) * kOne));
  }
  return uint16_t(a + TurnFraction(d.base_angle) - v);
}

bool compute_image_hose_animators(BrushTrackingState* bts, ih_data* out) {
  const BrushDefinition& d = Variant();
  const BrushAnimators animators[3] = {BrushAnimators(d.rank1_animator), BrushAnimators(d.rank2_animator),
                                       BrushAnimators(d.rank3_animator)};
  // A dab without a stroke has no direction for a rank that follows the angle, so none is laid and
  // `out` keeps its old values.
  if (bts->velocity == kTurnTimesTen && std::find(animators, animators + 3, kAnimatorAngle) != animators + 3)
    return false;
  out->rank1 = RankSelector(animators[0], kRank1Invert, kControllerRank1, bts);
  out->rank2 = RankSelector(animators[1], kRank2Invert, kControllerRank2, bts);
  out->rank3 = RankSelector(animators[2], kRank3Invert, kControllerRank3, bts);
  out->angle = compute_animation_angle(bts);
  const int32_t f = variant_expression(kControllerSize, kAngleAlignment, bts);
  // `out->params` must be set before this call, since the scale comes from the item's mean side.
  // Radius 50, minimum fraction 0.2 and a size expression of 0.5 give a diameter of 100 * 0.6 =
  // 60; a 40 by 20 item has mean side 30, so the scale is 2.0. A mean below 1 would divide by zero
  // and takes scale 1.0 instead.
  const int a = out->params ? (out->params->item_width + out->params->item_height) / 2 : 0;
  if (a < 1) {
    out->scale = kOne;
  } else {
    const double m = d.min_radius_fraction;
    out->scale = int32_t(std::lround(2.0 * d.radius * (m + (1 - m) * f / double(kOne)) / a * kOne));
  }
  return true;
}

bool structured_clone_store(picture* p, long* pos, int32_t rank1, int32_t rank2, int32_t rank3,
                            uint32_t angle, int32_t scale, Rect* out, bool advance,
                            StructuredCloneParams& params) {
  picture* source = params.source;
  if (!source || !p || params.cols <= 0 || params.item_width <= 0 || params.item_height <= 0) return false;
  // Sequential counters step here, ahead of the clipping tests, so a dab that misses the picture
  // still uses up its turn.
  const long item = ItemOf(params, rank1, rank2, rank3, advance);
  const int w = params.item_width, h = params.item_height;
  // Items fill the nozzle row by row. Item 7 with 3 columns of cells 40 wide and 30 high starts at
  // row 60, column 40.
  const Point cell{short(item / params.cols * h), short(item % params.cols * w)};

  const int x = RoundPosition(pos[0]), y = RoundPosition(pos[1]);
  int top = y - h / 2, left = x - w / 2;
  if (params.grid) {
    top = GridCorner(y, h, scale);
    left = GridCorner(x, w, scale);
  }
  if (cell.v < 0 || cell.h < 0 || cell.v + h > source->height || cell.h + w > source->width) {
    if (glbFunc.stop_alert) glbFunc.stop_alert(kAlertNozzleCellOutside);
    return false;
  }

  const BrushStateRec& s = *pBSR;
  const BrushDefinition& d = Variant();
  hose_rows::Compositing how;
  // Compositing by opacity is chosen when opacity is animated or below its full 65535; otherwise
  // the maximum procedures are used.
  how.by_opacity = d.opacity_animator != kAnimatorNone || s.opacity_clamped < 65535;
  how.grain_varies = d.grain_animator != kAnimatorNone || s.grain_clamped < 65535;
  // This shared static is read while rows are combined, so it has to be set before any are laid.
  if (how.by_opacity) IRIPCombine::float_combine_opacity = s.opacity_clamped;
  const Rect whole{0, 0, p->height, p->width};

  if (angle != 0 || scale != kOne) {
    Rect item_cell{0, 0, short(h), short(w)};
    // The centre lands on the position, or on the middle of the grid cell.
    const double laid_w = double(w) * scale / kOne, laid_h = double(h) * scale / kOne;
    const int32_t dst_x = params.grid ? int32_t(std::lround((left + laid_w / 2) * kOne)) : int32_t(pos[0]);
    const int32_t dst_y = params.grid ? int32_t(std::lround((top + laid_h / 2) * kOne)) : int32_t(pos[1]);
    // Shifting a whole size left by 15 gives its half in 16.16: a width of 40 becomes 20.0, the
    // item's centre.
    const Rect bounds = Afro::Prepare(g_afro, &item_cell, dst_x, dst_y, int32_t(w) << 15, int32_t(h) << 15,
                                      scale, int32_t(angle));
    Rect laid;
    if (!sect_rect(bounds, whole, &laid)) return false;
    // The tiles are saved before any pixel changes; saved later, the undo copy would already
    // contain the new paint.
    save_rt_for_undo(p->plane(kColourPlane), &laid, UndoWithheld(), false);
    Afro::RotatePictureClip(g_afro, p, source, &item_cell, nullptr, how.grain_varies, how.by_opacity, item,
                            params);
    *out = laid;
  } else {
    const Rect placed{short(top), short(left), short(top + h), short(left + w)};
    Rect r;
    if (!sect_rect(placed, whole, &r)) return false;
    // Moves the nozzle corner by whatever clipping cut off. An item placed at left -10 is clipped
    // to 0, so reading starts 10 columns into its cell.
    const Point trimmed{short(cell.v + r.top - placed.top), short(cell.h + r.left - placed.left)};
    if (!GrowRowBuffers(params, r.right - r.left + 3)) return false;
    if (PaintsMask(glbTessary.main_drawing_mask)) {
      user_mask* mask = (*glbTessary.main_drawing_mask)->mask;
      save_rt_for_undo(mask->database, &r, UndoWithheld(), true);
      LayMaskRows(mask, source, r, trimmed, params, how);
    } else {
      save_rt_for_undo(p->plane(kColourPlane), &r, UndoWithheld(), false);
      LayColourRows(p, source, r, trimmed, params, how);
    }
    *out = r;
  }
  if (glbFunc.kdwTouchCanvas) glbFunc.kdwTouchCanvas();
  return true;
}

void ihs_proc(picture* p, long* pos, void* context) {
  auto* d = static_cast<ih_data*>(context);
  Rect r;
  if (!d->params) return;
  if (structured_clone_store(p, pos, d->rank1, d->rank2, d->rank3, d->angle, d->scale, &r, true,
                             *d->params) &&
      glbFunc.output_point_update)
    glbFunc.output_point_update(&r, 1, false);
}

// Passes false for advancing, so repeated dabs leave the sequential counters where they stand.
void ihd_proc(picture* p, long* pos, void* context) {
  auto* c = static_cast<ihd_context*>(context);
  const ih_data& d = c->data;
  Rect r;
  if (!d.params) return;
  if (!structured_clone_store(p, pos, d.rank1, d.rank2, d.rank3, d.angle, d.scale, &r, false, *d.params))
    return;
  // The first rectangle replaces the empty one; uniting with it could stretch the result to the
  // picture's origin.
  c->laid = c->laid.left == c->laid.right ? r : union_rect(c->laid, r);
}

void install_image_hose_span() { image_hose_span_proc = output_image_hose_span; }
