/*
 * Supplies the stages an effect run passes through. resolve_target settles whether the document or
 * the current layer changes and within which rectangle, converting the layer first if needed.
 * run_in_undo_frame then brackets the worker between saving and, on failure, taking the save back.
 * run_row_worker is one such worker, going row by row through read, change, selection blend and
 * write. The stop flag ties them together: wk_fraction latches it, the worker returns false on it,
 * and run_in_undo_frame reads it and clears it.
 */
#include "effects/core/EffectFrame.h"

#include <algorithm>
#include <vector>

#include "effects/core/RowBuffer.h"

#include "framework/IndexString.h"
#include "kvcore/strings/KVStringUTF8.h"
#include "effects/core/EffectsState.h"
#include "picture/commands/LayerListCommands.h"
#include "picture/hooks/PictureHooks.h"
#include "picture/model/Picture.h"
#include "picture/model/UndoFrame.h"
#include "picture/model/UndoRedo.h"
#include "picture/model/UndoSave.h"
#include "picture/pixels/SelectionWrites.h"
#include "picture/records/CanvasRecords.h"
#include "selection/masks/MaskStore.h"
#include "selection/SelectionEffect.h"

namespace effects {

bool& aborted = effects_state().aborted;
bool& block_abort = effects_state().block_abort;

void wk_start(short title) {
  aborted = false;
  TKVStringUTF8 text;
  GetIndexString(text, kProgressTitles, title);
  host_progress_start(text.ToUTF8().c_str());
}

bool wk_fraction(long fraction, bool test_abort) {
  if (fraction < 0) fraction = 0;
  if (fraction > 0x10000) fraction = 0x10000;
  // Once latched, the stop is answered again on every later testing call, even if the host no
  // longer reports it. While block_abort is set neither the host nor the latch is looked at.
  if (test_abort && !block_abort) {
    if (host_test_abort()) aborted = true;
    if (aborted) return true;
  }
  host_progress_report(float(fraction) / 65536.0f);
  return false;
}

void wk_done() { host_progress_done(); }

bool in_mask_mode(canvas* doc) {
  return doc && doc->selected_mask && mask_type_has_store(doc->selected_mask->type) &&
         doc->selected_mask->mask;
}

bool needs_commit(cruiser* item) {
  if (!item) return false;
  if (kind_of(item).group) return false;
  if (!kind_of(item).real_picture) return true;
  auto* l = dynamic_cast<layer*>(item);
  return l && l->reference_kind > 0;
}

bool commit_layer(cruiser* item, bool ask) {
  if (!needs_commit(item)) return true;
  LayerCommandHooks& hooks = layer_command_hooks();
  canvas* doc = canvas::main_buffer;
  // A missing dialog hook skips the question, while a missing conversion hook below counts as a
  // refusal.
  if (ask && hooks.commit_all_dialog && !hooks.commit_all_dialog(item)) return false;
  auto* l = dynamic_cast<layer*>(item);
  if (kind_of(item).real_picture && l && l->reference_kind > 0) {
    if (!hooks.reference_to_floater) return false;
    hooks.reference_to_floater(item);
  } else {
    if (!hooks.commit_to_floater) return false;
    hooks.commit_to_floater(item);
  }
  // Committing replaces the layer: what counts is the current layer afterwards.
  return doc && doc->current_layer && !needs_commit(doc->current_layer);
}

bool resolve_target(EffectTarget& t, bool from_script) {
  t = EffectTarget{};
  canvas* doc = canvas::main_buffer;
  if (!doc) return false;
  t.doc = doc;
  t.entry = doc->selected_mask;
  t.mask_mode = in_mask_mode(doc);
  is_selection_effect(doc, &t.plain, &t.layer, &t.mask, &t.whole, false);
  if (t.layer) {
    cruiser* item = doc->current_layer;
    if (!item || kind_of(item).group) return false;
    if (needs_commit(item)) {
      if (!commit_layer(item, !from_script)) return false;
      // Converting can put another layer in the current one's place, so the flags and the item
      // pointer are fetched again before use.
      is_selection_effect(doc, &t.plain, &t.layer, &t.mask, &t.whole, false);
      item = doc->current_layer;
      if (!item || needs_commit(item)) return false;
    }
    t.pic = static_cast<picture*>(item);
    // A layer is worked on in its own store coordinates, the document in canvas coordinates; pic
    // and rect must be taken as a pair.
    t.rect = doc->effect_rect_local;
  } else {
    t.pic = doc;
    t.rect = doc->effect_rect;
  }
  return t.rect.right > t.rect.left && t.rect.bottom > t.rect.top;
}

void grow_layer_rects(canvas* doc, picture* layer, int by) {
  grow_layer_rects(doc, layer, Rect{short(by), short(by), short(by), short(by)});
}

void grow_layer_rects(canvas* doc, picture* layer, const Rect& by) {
  // Moves each edge outwards and stops it at the same edge of `within`: top 3 grown by 5 inside a
  // store starting at 0 becomes 0, while bottom 50 grown by 5 in a height of 52 becomes 52. The
  // sums are made in int and narrowed only after clamping.
  const auto grown = [&by](const Rect& r, const Rect& within) {
    return Rect{short(std::max<int>(r.top - by.top, within.top)),
                short(std::max<int>(r.left - by.left, within.left)),
                short(std::min<int>(r.bottom + by.bottom, within.bottom)),
                short(std::min<int>(r.right + by.right, within.right))};
  };
  const Rect store{0, 0, layer->height, layer->width};
  const Rect placed{layer->origin_v, layer->origin_h, short(layer->origin_v + layer->height),
                    short(layer->origin_h + layer->width)};
  layer->effect_rect_local = grown(layer->effect_rect_local, store);
  layer->effect_rect = grown(layer->effect_rect, placed);
  layer->bounds = grown(layer->bounds, placed);
  doc->effect_rect = grown(doc->effect_rect, Rect{0, 0, doc->height, doc->width});
}

bool save_target_for_undo(const EffectTarget& t, const Rect& rect, short text) {
  if (t.layer) return save_floating_for_undo_inner(t.doc, t.doc->current_layer, &rect, t.mask_mode, text);
  return save_for_undo_inner(t.doc, &rect, t.mask_mode, text);
}

bool run_in_undo_frame(canvas* doc, const std::function<bool()>& save, const std::function<bool()>& worker) {
  aborted = false;
  if (!save()) return false;
  // Remembered so that the end of the run can tell whether this very frame is still on top.
  undo_stack_entry* opened = top_undo_frame(doc);
  const bool done = worker();
  // Read before the flag is cleared; a worker that returns true although a stop was latched still
  // counts as stopped.
  const bool stopped = aborted;
  aborted = false;
  if (done && !stopped) return true;
  // A stopped worker has taken its frame back; one that failed leaves it to be taken back here.
  if (opened && top_undo_frame(doc) == opened) undo(true);
  return false;
}

namespace {

// The mask row's store in the target's coordinates: a layer mask lies at its own origin.
user_mask* MaskOf(const EffectTarget& t) { return t.entry ? t.entry->mask : nullptr; }

}  // namespace

// Needs an undo frame already open, since a stop calls undo(true) here. An empty rectangle counts
// as success, and running out of memory returns false with the frame left for the caller to take
// back.
bool run_row_worker(const EffectTarget& t, short title, const RowChange& change, bool alpha) {
  const Rect r = t.rect;
  const short count = short(r.right - r.left);
  if (count <= 0 || r.bottom <= r.top) return true;
  RowBuffer row(static_cast<size_t>(count)), kept(static_cast<size_t>(count)),
      sel(static_cast<size_t>(count));
  if (!row || !kept || !sel) {
    host_stop_alert(kAlertEffectOutOfMemory);
    return false;
  }
  IPictureDatabase* colour = t.pic->plane(kColourPlane);
  user_mask* mask = t.mask_mode ? MaskOf(t) : nullptr;
  // Where the target's pixel (y, x) lies in the document, whose top bytes are the selection.
  const short dv = t.layer ? t.pic->origin_v : 0, dh = t.layer ? t.pic->origin_h : 0;
  wk_start(title);
  for (short y = r.top; y < r.bottom; ++y) {
    if (mask) get_mask_span(mask, y, r.left, count, row.data(), 3);
    else if (colour) colour->pb_get(y, r.left, count, row.data());
    // The old values must be copied before `change` overwrites the row in place; a plain rectangle
    // has nothing to restore and skips this.
    if (!t.plain) std::copy_n(row.data(), count, kept.data());
    change(row.data(), y, r.left, count);
    if (!t.plain) {
      if (mask) {
        // Outside the selection the old value comes back, weighed by the document's mask byte.
        t.doc->color_db->pb_get(short(y + dv), short(r.left + dh), count, sel.data());
        for (short i = 0; i < count; ++i) {
          const uint32_t m = sel[size_t(i)] >> 24, fresh = row[size_t(i)] >> 24, old = kept[size_t(i)] >> 24;
          // Weighted mean, rounded by the 127: m 0 gives the fresh value and m 255 the old one.
          // With fresh 200, old 100 and m 64 it is (38200 + 6400 + 127) / 255 = 175.
          row[size_t(i)] = ((fresh * (255 - m) + old * m + 127) / 255) << 24;
        }
      } else {
        restore_frisket_mask(t.pic, y, r.left, count, row.data(), kept.data(), alpha);
      }
    }
    if (mask) put_mask_span(mask, y, r.left, count, row.data(), 3);
    else if (colour) colour->pb_put(y, r.left, count, row.data());
    // Counts the row just written, so the last row reports exactly 0x10000; the first of 10 rows
    // reports 6553. The stop is tested after the write, and undo(true) then takes back every row
    // written so far.
    if (wk_fraction(((long(y) - r.top + 1) << 16) / (r.bottom - r.top), true)) {
      wk_done();
      undo(true);
      return false;
    }
  }
  wk_done();
  return true;
}

// Call only after a successful run: it closes the undo frame, so the changes can no longer be
// dropped as a failed run's are. The recorder comes last and may be null.
void finish_effect(const EffectTarget& t, void (*record)()) {
  done_with_undo();
  if (t.layer) host_inval_floating_selection(t.doc, t.doc->current_layer);
  else {
    Rect r = t.rect;
    inval_picture_rect(t.doc, &r);
  }
  t.doc->changed = true;
  host_menu_update();
  if (record) record();
}

}  // namespace effects
