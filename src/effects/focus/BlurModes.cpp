/*
 * Gives the blurs their common beginning and end: how to read a pixel's top byte, rows that
 * continue past a rectangle's edge, and where finished rows go. A BlurRowOutput is built, given
 * rows by put, and closed by finish. Outside a preview the rows wait in the scratch buffer until
 * finish, so the blur goes on reading unblurred pixels.
 */
#include "effects/focus/BlurModes.h"

#include <algorithm>

#include "effects/core/EffectFrame.h"
#include "effects/core/EffectsHooks.h"
#include "effects/core/EffectsState.h"
#include "effects/core/RowBuffer.h"
#include "picture/commands/LayerBounds.h"
#include "picture/hooks/PictureHooks.h"
#include "picture/model/UndoRedo.h"
#include "selection/masks/MaskStore.h"
#include "picture/model/Canvas.h"
#include "picture/model/Picture.h"
#include "picture/records/UserMask.h"

namespace effects {

// Mask editing returns early and leaves coverage and inversion at their defaults. `coverage` can
// be true only for a real layer, which is what makes reading mask_inverted through `l` possible.
BlurModes blur_modes(picture* pic) {
  BlurModes m;
  canvas* doc = canvas::main_buffer;
  if (doc && in_mask_mode(doc) && doc->selected_mask) {
    m.mask_editing = true;
    m.mask = doc->selected_mask->mask;
    return m;
  }
  const bool preserve = effects_hooks().preserve_transparency && effects_hooks().preserve_transparency();
  auto* l = dynamic_cast<layer*>(pic);
  m.coverage = l && !pic->is_document && l->floating && !preserve && l->use_mask;
  m.inverted = m.coverage && l->mask_inverted;
  return m;
}

// `bounds` must not be empty. With bounds from 10 to 20, left 8 and count 15, ten words land at
// row[2], row[0] and row[1] repeat row[2], and row[12] to row[14] repeat row[11], with their top
// bytes at 255.
void read_bounded_row(picture* pic, const Rect& bounds, short y, short left, short count, uint32_t* row) {
  if (count <= 0) return;
  const bool outside_rows = y < bounds.top || y >= bounds.bottom;
  const short ry = std::clamp<short>(y, bounds.top, short(bounds.bottom - 1));
  const short from = std::max(left, bounds.left), to = std::min<short>(short(left + count), bounds.right);
  if (to <= from) {
    uint32_t edge = 0;
    pic->color_db->pb_get(ry, left < bounds.left ? bounds.left : short(bounds.right - 1), 1, &edge);
    std::fill_n(row, count, edge | 0xFF000000u);
    return;
  }
  pic->color_db->pb_get(ry, from, short(to - from), row + (from - left));
  // A row above or below the bounds borrows the nearest row's colours but counts as clear.
  if (outside_rows)
    for (short i = short(from - left); i < to - left; ++i) row[i] |= 0xFF000000u;
  std::fill(row, row + (from - left), row[from - left] | 0xFF000000u);
  std::fill(row + (to - left), row + count, row[to - left - 1] | 0xFF000000u);
}

namespace {
constexpr int kBusyCursor = 4, kArrowCursor = -1;
}  // namespace

BlurRowOutput::BlurRowOutput(picture* pic, const Rect& r, const BlurModes& modes, bool preview,
                             RowBuffer* scratch, short title)
    : pic_(pic),
      r_(r),
      modes_(modes),
      preview_(preview),
      scratch_(scratch),
      pane_(effects_state().preview_rows) {
  host_set_cursor(kBusyCursor);
  if (!preview_) {
    wk_start(title);
    return;
  }
  first_scan_ = scan_ = pane_.start ? pane_.start() : nullptr;
  // Without a pane buffer put has nowhere to write, so the caller must check for this failure
  // before the first row.
  if (!scan_) {
    host_set_cursor(kArrowCursor);
    ok_ = false;
  }
}

// Returns false once the user has stopped the work. Progress is then closed and the step undone
// already, so the caller must leave without calling finish.
bool BlurRowOutput::put(short y, const uint32_t* row) {
  const short width = short(r_.right - r_.left);
  if (preview_) {
    std::copy_n(row, width, scan_);
    if (modes_.mask_editing)
      for (short x = 0; x < width; ++x) {
        // A mask value sits in the low byte; copying it to all three channels shows it as grey,
        // 0x40 as 0x404040.
        const uint32_t v = scan_[x] & 0xFF;
        scan_[x] = v | v << 8 | v << 16;
      }
    scan_ += pane_.next_scan ? pane_.next_scan(scan_, width) : width;
    return true;
  }
  std::copy_n(row, width, scratch_->data() + size_t(y - r_.top) * size_t(width));
  // The share of rows done in 16.16: row 50 of 200 gives 16384, a quarter.
  if (!wk_fraction(((long(y) - r_.top) << 16) / (r_.bottom - r_.top), true)) return true;
  wk_done();
  host_set_cursor(kArrowCursor);
  undo(true);
  return false;
}

void BlurRowOutput::finish() {
  host_set_cursor(kArrowCursor);
  if (preview_) {
    if (pane_.end) pane_.end(first_scan_, short(r_.bottom - r_.top));
    return;
  }
  wk_done();
  const short width = short(r_.right - r_.left);
  for (short y = r_.top; y < r_.bottom; ++y) {
    uint32_t* done = scratch_->data() + size_t(y - r_.top) * size_t(width);
    if (modes_.mask_editing) put_mask_span(modes_.mask, y, r_.left, width, done, 0);
    else pic_->color_db->pb_put(y, r_.left, width, done);
  }
}

// The undo step saves `work` before the worker runs. The worker gets its own copy of the
// rectangle, so changing it does not alter what was saved.
bool finish_spreading_blur(const EffectTarget& t, layer* l, bool coverage, const Rect& work, short token,
                           const std::function<bool(Rect*)>& worker) {
  Rect r = work;
  // The step keeps what the worker writes: the target, grown where the coverage spreads.
  if (!run_in_undo_frame(
          t.doc, [&] { return save_target_for_undo(t, work, token); }, [&] { return worker(&r); }))
    return false;
  finish_effect(t, nullptr);
  if (!l) {
    Rect shown = t.doc->effect_rect;
    inval_picture_rect(t.doc, &shown);
  }
  // The blur has altered the layer's coverage, so the bounds derived from it are out of date.
  if (coverage) recompute_mask_bounds(l, false);
  return true;
}

}  // namespace effects
