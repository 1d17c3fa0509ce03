/*
 * Runs an effect's row routine over a rectangle, either for real or for the dialog's preview pane.
 * RunRows fetches a row, lets the effect compute it, blends the unselected part back and hands it
 * to a RowSink, which writes to a store or to the pane. effect_rows writes straight into the
 * picture, while effect_rows_via_scratch collects the results in a second store first, for effects
 * that read neighbouring rows.
 */
#include "effects/core/EffectRows.h"

#include <algorithm>

#include "effects/core/EffectFrame.h"
#include "effects/core/EffectsState.h"
#include "effects/core/RowBuffer.h"
#include "picture/hooks/PictureHooks.h"
#include "picture/model/Picture.h"
#include "picture/model/UndoRedo.h"
#include "picture/pixels/SelectionWrites.h"
#include "selection/masks/MaskStore.h"

namespace effects {

namespace {

constexpr int kBusyCursor = 4, kArrowCursor = -1;

// Where the computed rows go: the target (or the scratch store) with progress, or the pane.
class RowSink {
 public:
  RowSink(bool preview, short title) : preview_(preview) {
    host_set_cursor(kBusyCursor);
    if (preview_) {
      const PreviewRows& pane = effects_state().preview_rows;
      start_ = next_ = pane.start ? pane.start() : nullptr;
    } else {
      wk_start(title);
    }
  }
  // Only a preview can be unready, when the pane gave no buffer to write to.
  bool ready() const { return !preview_ || start_; }
  // Hands on one finished row; false when the user stopped the run.
  bool put(IPictureDatabase* store, const EffectRowsOn& on, short y, short left, short count,
           const uint32_t* row, long done, long rows) {
    if (preview_) {
      if (on.mask || on.alpha) {
        // The values that change, as grey.
        for (short i = 0; i < count; ++i) {
          // A mask value travels in the low byte of the word, a layer's transparency in the top
          // byte. Either is spread over the three colour bytes, so 0x80 is shown as 0x808080.
          const uint32_t v = on.mask ? row[i] & 0xFFu : row[i] >> 24;
          next_[i] = v << 16 | v << 8 | v;
        }
      } else {
        std::copy_n(row, count, next_);
      }
      const PreviewRows& pane = effects_state().preview_rows;
      // The pane decides how far apart its rows lie; without its hook they are packed, count words
      // each.
      const short step = pane.next_scan ? pane.next_scan(next_, count) : count;
      next_ += step;
      ++written_;
      return true;
    }
    if (on.mask && store) put_mask_span(on.mask, y, left, count, const_cast<uint32_t*>(row), 0);
    else if (store) store->pb_put(y, left, count, row);
    return !wk_fraction((done << 16) / rows, true);
  }
  // Must follow every constructed sink, also one that is not ready or was stopped, because the
  // constructor has already changed the cursor and, outside a preview, started the progress run.
  void end() {
    if (preview_) {
      if (start_ && effects_state().preview_rows.end) effects_state().preview_rows.end(start_, written_);
    } else {
      wk_done();
    }
    host_set_cursor(kArrowCursor);
  }

 private:
  bool preview_;
  uint32_t* start_ = nullptr;
  uint32_t* next_ = nullptr;
  short written_ = 0;
};

bool RunRows(picture* pic, const Rect& rect, bool use_mask, bool preview, short title, IPictureDatabase* into,
             const EffectSourceRowProc& compute, const EffectRowsOn& on = {}) {
  // Also catches the null picture that effect_rows passes on with a null store.
  if (!pic || !pic->color_db.valid()) return false;
  const short count = short(rect.right - rect.left);
  const long rows = rect.bottom - rect.top;
  if (count <= 0 || rows <= 0) return true;
  RowBuffer row{size_t(count)}, old{size_t(count)};
  if (!row || !old) {
    host_stop_alert(kAlertEffectOutOfMemory);
    return false;
  }
  IPictureDatabase* source = pic->color_db;
  RowSink sink(preview, title);
  if (!sink.ready()) {
    sink.end();
    return false;
  }
  for (short y = rect.top; y < rect.bottom; ++y) {
    if (!on.mask || use_mask) source->pb_get(y, rect.left, count, row.data());
    if (on.mask) get_mask_span(on.mask, y, rect.left, count, row.data(), 0);
    // Taken after the mask values are fetched and before compute changes the row, so
    // restore_frisket_mask gets the true old values.
    if (use_mask) std::copy_n(row.data(), count, old.data());
    compute(source, row.data(), y, rect.left, count);
    if (use_mask) restore_frisket_mask(pic, y, rect.left, count, row.data(), old.data(), on.alpha);
    if (!sink.put(into, on, y, rect.left, count, row.data(), y - rect.top + 1, rows)) {
      sink.end();
      // Reached only in a real run, as a preview's put always answers true; a preview therefore
      // never touches the undo stack.
      undo(true);
      return false;
    }
  }
  sink.end();
  return true;
}

}  // namespace

bool effect_rows(picture* pic, const Rect& rect, bool use_mask, bool preview, short title,
                 const EffectRowProc& compute, EffectRowsOn on) {
  return RunRows(
      pic, rect, use_mask, preview, title, pic ? static_cast<IPictureDatabase*>(pic->color_db) : nullptr,
      [&](IPictureDatabase*, uint32_t* row, short y, short left, short count) {
        compute(row, y, left, count);
      },
      on);
}

// The effect reads the picture's own store while its results go to the scratch one, so a row
// computed late still sees its upper neighbours unchanged. The picture is written only after the
// last row has been computed.
bool effect_rows_via_scratch(picture* pic, const Rect& rect, bool use_mask, bool preview, short title,
                             const EffectSourceRowProc& compute) {
  // The pane's rows never reach the target, so a preview needs no scratch store.
  if (preview || !pic) return RunRows(pic, rect, use_mask, preview, title, nullptr, compute);
  picture_database scratch;
  // As large as the whole picture, not just the rectangle, so that the same row and column numbers
  // fit both stores.
  if (!picture_database::new_database(scratch, nullptr, pic->width, pic->height, 0, kTileDataColour, false, 0,
                                      0) ||
      !scratch.valid()) {
    host_stop_alert(kAlertEffectOutOfMemory);
    return false;
  }
  const bool done = RunRows(pic, rect, use_mask, false, title, scratch, compute);
  if (done) {
    const short count = short(rect.right - rect.left);
    // RunRows answers true for an empty rectangle too, so the count may be zero or less here; the
    // buffer then holds one word and the copy loop does not run.
    RowBuffer row{size_t(count > 0 ? count : 1)};
    if (!row) {
      scratch.dispose();
      host_stop_alert(kAlertEffectOutOfMemory);
      // Takes the frame back itself; run_in_undo_frame then finds another frame on top and does
      // not undo a second time.
      undo(true);
      return false;
    }
    for (short y = rect.top; y < rect.bottom && count > 0; ++y) {
      scratch->pb_get(y, rect.left, count, row.data());
      pic->color_db->pb_put(y, rect.left, count, row.data());
    }
  }
  // Reached after a stopped run as well, where the scratch rows are dropped without being copied.
  scratch.dispose();
  return done;
}

}  // namespace effects
