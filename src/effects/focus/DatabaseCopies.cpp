// Copying and swapping rectangles between databases, a rectangle's colour set by median cut, and
// the progress adaptor the effects hand to the kernels.
#include <new>

#include "colour/MedianCut.h"
#include "effects/core/EffectFrame.h"
#include "effects/core/EffectsState.h"
#include "effects/core/RowBuffer.h"
#include "effects/focus/DatabaseConversions.h"
#include "picture/hooks/PictureHooks.h"

// Both names are references into the shared effects state, so a stage set through them and one set
// in the state directly are the same numbers.
float& wk_stepfactor = effects::effects_state().stage_progress.step_factor;
float& wk_offset = effects::effects_state().stage_progress.offset;

namespace {

// The histogram is created, filled and cut with this one value, and the three calls must agree on
// it.
constexpr short kQuantizeBits = 5;

bool Usable(const Rect* rect) { return rect && rect->bottom > rect->top && rect->right > rect->left; }

}  // namespace

void fracproc(float fraction) {
  // The display takes 16.16 fixed point: with a step factor of 0.5 and an offset of 0.25, a
  // fraction of 0.5 gives 0.5 * 65536 = 32768.
  effects::wk_fraction(long((fraction * wk_stepfactor + wk_offset) * 65536.0f), true);
}

void copy_database(picture_database source, picture_database destination, const Rect* rect,
                   DatabaseProgress progress, bool mask) {
  if (!source.valid() || !destination.valid() || !Usable(rect)) return;
  const long w = rect->right - rect->left, h = rect->bottom - rect->top;
  effects::RowBuffer row{size_t(w)};
  if (!row) return;
  for (short y = rect->top; y < rect->bottom; ++y) {
    if (mask) {
      source->pb_get_mask(y, rect->left, int(w), row.data(), 0, false);
      destination->pb_put_mask(y, rect->left, int(w), row.data(), 0, false);
    } else {
      source->pb_get(y, rect->left, int(w), row.data());
      destination->pb_put(y, rect->left, int(w), row.data());
    }
    // The row's index counts from 0, so four rows report 0, 0.25, 0.5 and 0.75.
    if (progress) progress(float(y - rect->top) / float(h));
  }
}

void swap_databases(picture_database first, picture_database second, const Rect* rect,
                    DatabaseProgress progress) {
  if (!first.valid() || !second.valid() || !Usable(rect)) return;
  const long w = rect->right - rect->left, h = rect->bottom - rect->top;
  effects::RowBuffer one{size_t(w)}, two{size_t(w)};
  if (!one || !two) return;
  for (short y = rect->top; y < rect->bottom; ++y) {
    // Both rows are read before either is written; otherwise the second database would get its own
    // pixels back.
    first->pb_get(y, rect->left, int(w), one.data());
    second->pb_get(y, rect->left, int(w), two.data());
    first->pb_put(y, rect->left, int(w), two.data());
    second->pb_put(y, rect->left, int(w), one.data());
    if (progress) progress(float(y - rect->top) / float(h));
  }
}

// At the upper limit 4094 * 8 + 8 = 32760 bytes, which still fits a signed 16-bit size; 4095 would
// give 32768.
void compute_color_set_database(picture_database db, const Rect* rect, short n, unsigned long colours[],
                                DatabaseProgress progress) {
  // The colour table's size is counted in 16 bits: n * 8 + 8 bytes.
  if (!db.valid() || !Usable(rect) || !colours || n < 1 || n > 4094) return;
  const long w = rect->right - rect->left, h = rect->bottom - rect->top;
  {
    // The block ends the row buffer's life before the colour table is allocated. When the row
    // fails, init_quantize is not called.
    effects::RowBuffer row{size_t(w)};
    if (!row || !init_quantize(kQuantizeBits)) {
      host_stop_alert(kAlertEffectOutOfMemory);
      return;
    }
    for (short y = rect->top; y < rect->bottom; ++y) {
      db->pb_get(y, rect->left, int(w), row.data());
      add_popularity(row.data(), w, kQuantizeBits);
      if (progress) progress(float(y - rect->top) / float(h));
    }
  }
  ColorSpec* table = new (std::nothrow) ColorSpec[size_t(n)];
  if (!table) {
    // The histogram exists from here on, so each way out passes term_quantize once.
    term_quantize();
    return;
  }
  for (short i = 0; i < n; ++i) table[i].value = uint16_t(i);
  const bool cut = do_median_cut(table, 0, n, kQuantizeBits);
  term_quantize();
  // The array is written only after a successful cut. The table's channels have 16 bits and their
  // high bytes are kept: 0x8040 gives 0x80.
  if (!cut) host_stop_alert(kAlertEffectOutOfMemory);
  else
    for (short i = 0; i < n; ++i)
      colours[i] = (unsigned long)(table[i].red >> 8) << 16 | (unsigned long)(table[i].green >> 8) << 8 |
                   (unsigned long)(table[i].blue >> 8);
  delete[] table;
}
