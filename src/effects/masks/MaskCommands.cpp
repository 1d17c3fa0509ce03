/*
 * Runs each mask command on the pixels that the entry's type points to: the top bytes of the
 * document or of a layer, or a mask's own store. An undo frame is opened before pixels change, the
 * views are refreshed afterwards, and a token is recorded only once the work has succeeded. The
 * wrappers take the entry from the open document's selected_mask, and the script handlers play
 * back through those same wrappers. Calls share effects::aborted, which is cleared once a stop has
 * been dealt with, and feather_amount, which dialog, playback and recording use.
 */
#include "effects/masks/MaskCommands.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>

#include "effects/core/EffectFrame.h"
#include "effects/core/EffectsHooks.h"
#include "effects/masks/Feather.h"
#include "effects/core/RowBuffer.h"
#include "picture/commands/LayerBounds.h"
#include "picture/hooks/PictureHooks.h"
#include "picture/model/Canvas.h"
#include "picture/model/Picture.h"
#include "picture/model/UndoRedo.h"
#include "picture/model/UndoSave.h"
#include "picture/pixels/SelectionWrites.h"
#include "effects/core/ListedRadius.h"
#include "effects/core/EffectsState.h"
#include "scripting/listeditor/ScriptListElement.h"
#include "scripting/text/ScriptReaders.h"
#include "scripting/tokens/ScriptRegistry.h"
#include "scripting/text/ScriptText.h"
#include "scripting/sessions/Sessions.h"
#include "scripting/tokens/TokenStream.h"
#include "selection/floaters/Drop.h"
#include "selection/floaters/FloatSelection.h"
#include "selection/paths/FrisketSet.h"
#include "selection/masks/MaskList.h"
#include "selection/masks/MaskStore.h"
#include "selection/SelectionCommands.h"
#include "selection/SelectionEffect.h"

// A reference into the effects state, not a copy: the width written by the dialog or by playback
// is the one rec_feather_mask stores and the next dialog starts from.
long& feather_amount = effects::effects_state().masks.feather_amount;

namespace {

constexpr short kTitleInvert = 393;

// For a command without parameters the header is the whole token, so the length is just
// kTokenHeaderSize.
void RecordPlain(uint16_t token) {
  token_header h{token, 0, kTokenHeaderSize};
  token_put(&h, sizeof h, kValueHeader);
}

Rect WholeCanvas(const canvas* doc) { return Rect{0, 0, doc->height, doc->width}; }
Rect WholeOf(const picture* p) { return Rect{0, 0, p->height, p->width}; }

}  // namespace

// Turns each value v into 255 - v, row by row. Unless `plain` is set, a copy of the unflipped row
// is kept and handed to restore_frisket_mask with the flipped one before the row is written back.
void invert_this_mask(mask_entry* entry) {
  canvas* doc = canvas::main_buffer;
  if (!doc || !entry) return;
  bool plain = false, onLayer = false;
  is_selection_effect(doc, &plain, &onLayer, nullptr, nullptr, false);
  const int kind = entry->type;
  auto* l = onLayer ? dynamic_cast<layer*>(doc->current_layer) : nullptr;
  picture* target = doc;
  Rect r = doc->effect_rect;
  bool saved;
  // Only these two kinds move the work to the current layer and its local rectangle; other kinds
  // stay with the document even while a layer is current.
  if (l && (kind == kMaskFloater || kind == kMaskLayer)) {
    target = l;
    r = doc->effect_rect_local;
    // A layer mask is inverted over the whole layer, not just over the effect rectangle.
    if (kind == kMaskLayer) r = WholeOf(l);
    saved = save_floating_for_undo_inner(doc, l, &r, false, short(kTokenInvertMask));
  } else {
    saved = save_for_undo_inner(doc, &r, true, short(kTokenInvertMask));
  }
  if (!saved) return;
  const short width = short(r.right - r.left);
  effects::RowBuffer row(size_t(std::max<short>(width, 1))), copy(size_t(std::max<short>(width, 1)));
  // The undo frame is already open here, so running out of memory has to take it back rather than
  // just return.
  if (!row || !copy) {
    host_stop_alert(kAlertEffectOutOfMemory);
    undo(true);
    return;
  }
  effects::aborted = false;
  effects::wk_start(kTitleInvert);
  // Both halves matter: the span calls below are given entry->mask, so an entry without one must
  // take the other branch.
  const bool ownStore = mask_type_has_store(kind) && entry->mask;
  for (short y = r.top; y < r.bottom; ++y) {
    if (!ownStore) {
      target->color_db->pb_get(y, r.left, width, row.data());
      if (!plain) std::copy_n(row.data(), width, copy.data());
      // Only the top byte flips and the colour stays: 0x40112233 becomes 0xBF112233, and a second
      // inversion restores it.
      for (short i = 0; i < width; ++i) row[size_t(i)] ^= 0xFF000000u;
      if (!plain) restore_frisket_mask(target, y, r.left, width, row.data(), copy.data(), true);
      target->color_db->pb_put(y, r.left, width, row.data());
    } else {
      // The selection rides in the top bytes, the channel in the low ones.
      if (!plain) doc->color_db->pb_get(y, r.left, width, row.data());
      get_mask_span(entry->mask, y, r.left, width, row.data(), 0);
      if (!plain) std::copy_n(row.data(), width, copy.data());
      // In this branch the mask value is the low byte, so 0x40 turns into 0xBF while the top byte
      // is left alone.
      for (short i = 0; i < width; ++i) row[size_t(i)] ^= 0xFFu;
      if (!plain) restore_frisket_mask(doc, y, r.left, width, row.data(), copy.data(), false);
      put_mask_span(entry->mask, y, r.left, width, row.data(), 0);
    }
    // Progress is a 16.16 fraction: after 25 of 100 rows it is (25 << 16) / 100 = 16384, a
    // quarter. A true answer means stop, and the undo makes sure no half-inverted mask remains.
    if (effects::wk_fraction((long(y - r.top + 1) << 16) / std::max(1, r.bottom - r.top), true)) {
      effects::wk_done();
      undo(true);
      effects::aborted = false;
      return;
    }
  }
  effects::wk_done();
  done_with_undo();
  // The target differs from the document only when `l` was set, so `l` needs no test here.
  if (target != doc) {
    // Pixels that were clear may hold paint now: the layer's bounds follow.
    recompute_mask_bounds(l, false);
    l->painted_mask = true;
    l->changed = true;
    host_inval_floating_selection(doc, l);
  } else {
    inval_picture_rect(doc, &r);
  }
  // Reached only after a full run: the failed and stopped paths return earlier and leave no token.
  RecordPlain(kTokenInvertMask);
  doc->changed = true;
  host_menu_update();
}

// Clearing means something different for each kind, so each case saves its own undo and the shared
// tail refreshes what it touched. An unknown kind returns before anything is saved or recorded.
void clear_this_mask(mask_entry* entry) {
  canvas* doc = canvas::main_buffer;
  if (!doc || !entry) return;
  effects::aborted = false;
  const int kind = entry->type;
  Rect r = WholeCanvas(doc);
  layer* floater = nullptr;
  switch (kind) {
    case kMaskFloater: {
      // The layer's own transparency: every pixel of the layer made opaque.
      floater = dynamic_cast<layer*>(doc->current_layer);
      // Reference layers and items that are no image layer are refused before the undo save, so
      // there is no frame to take back.
      if (!floater || !kind_of(floater).real_picture || floater->reference_kind != 0) return;
      r = WholeOf(floater);
      if (!save_floating_for_undo_inner(doc, floater, &r, false, short(kTokenClearMask))) return;
      if (!clear_floating_selection_mask(doc, nullptr)) {
        undo(true);
        return;
      }
      break;
    }
    case kMaskLayer: {
      auto* l = dynamic_cast<layer*>(doc->current_layer);
      if (!l) return;
      r = WholeOf(l);
      if (!save_for_undo_inner(doc, &r, true, short(kTokenClearMask))) return;
      clear_mask_rect(entry, &r);
      break;
    }
    case kMaskUser:
    case kMaskFloaterUser:
      if (!save_for_undo_inner(doc, &r, true, short(kTokenClearMask))) return;
      clear_mask_rect(entry, &r);
      break;
    case kMaskCanvas: {
      if (!save_selection_undo(doc, nullptr, short(kTokenClearMask)) || effects::aborted) {
        effects::aborted = false;
        return;
      }
      // Copied before clear_selection runs, because dirty_selection needs the area the selection
      // covered until now.
      const Rect bounds = doc->selection_bounds;
      clear_selection(doc);
      dirty_selection(&bounds);
      doc->selection_active = 0;
      doc->mask_selection = 0;
      break;
    }
    default:
      return;
  }
  // A stop during the clearing ends here: the saved state comes back, and the flag is reset so
  // that it does not reach the next command.
  if (effects::aborted) {
    undo(true);
    effects::aborted = false;
    return;
  }
  if (floater) {
    host_mask_list_reset();
    host_flo_reset(false);
    host_inval_floating_selection(doc, floater);
  } else if (kind == kMaskCanvas) {
    fri_reset(false);
    do_selection_none(doc);
    Rect all = WholeCanvas(doc);
    inval_picture_rect(doc, &all);
  } else {
    inval_picture_rect(doc, &r);
  }
  done_with_undo();
  doc->changed = true;
  RecordPlain(kTokenClearMask);
  external_set_pencil(0);
  host_menu_update();
}

// The width comes from feather_amount, which the dialog fills in or, with `from_script`, the
// caller has set beforehand. Unlike a stopped inversion, a stopped feather closes its frame
// instead of undoing it: the lines already filtered stay, and the user can still undo them.
void feather_this_mask(mask_entry* entry, bool from_script, bool selection, FeatherDialog dialog) {
  canvas* doc = canvas::main_buffer;
  if (!doc) return;
  if (!from_script && (!dialog || !dialog(&feather_amount, selection))) return;
  effects::aborted = false;
  bool recorded = false;
  if (selection) {
    // A copy, since the feather writes the changed area back into it; dirty_selection below is
    // given that area.
    Rect r = doc->selection_bounds;
    if (!save_selection_undo(doc, &r, short(kTokenFeatherMask))) return;
    delete_all_friskets(doc);
    feather_frisket_rendering(&r, feather_amount, doc, false, false);
    if (effects::aborted) {
      effects::aborted = false;
      done_with_undo();
      return;
    }
    done_with_undo();
    // A softened edge can no longer be described as a rectangle, so the selection counts as a mask
    // from here on.
    doc->rectangle_selection = 0;
    doc->mask_selection = 1;
    Rect all = WholeCanvas(doc);
    inval_picture_rect(doc, &all);
    dirty_selection(&r);
    doc->changed = true;
  }
  // No entry counts as the document's selection, which leads to the early return below and not to
  // feather_user_mask.
  const int kind = entry ? entry->type : kMaskCanvas;
  auto* l = dynamic_cast<layer*>(doc->current_layer);
  if (kind == kMaskFloater && l) {
    Rect r = WholeOf(l);
    if (!save_floating_for_undo_inner(doc, l, &r, false, short(kTokenFeatherMask))) return;
    save_frisket_undo(doc);
    derender_all_friskets(l);
    feather_frisket_rendering(&r, feather_amount, l, false, true);
    done_with_undo();
    if (effects::aborted) {
      effects::aborted = false;
      return;
    }
    host_inval_floating_selection(doc, l);
    doc->changed = true;
    recompute_mask_bounds(l, false);
    l->painted_mask = true;
    rec_feather_mask(selection);
    return;
  }
  // kMaskFloater gets this far only when there is no current layer or it is no image layer.
  if (kind == kMaskCanvas || kind == kMaskFloater) {
    // Feathering the document's selection alone records nothing.
    (void)recorded;
    return;
  }
  // Saving the whole document covers whatever the feather changes, because its grown rectangle is
  // clipped to the document.
  Rect r = WholeCanvas(doc);
  if (!save_for_undo_inner(doc, &r, true, short(kTokenFeatherMask))) return;
  feather_user_mask(doc, &r, feather_amount);
  done_with_undo();
  if (effects::aborted) {
    effects::aborted = false;
    return;
  }
  doc->changed = true;
  Rect all = WholeCanvas(doc);
  inval_picture_rect(doc, &all);
  rec_feather_mask(selection);
}

// The unnamed flag lets this serve as PlainToken's play callback; the result is the same with
// either value.
void invert_the_mask(bool) {
  if (canvas* doc = canvas::main_buffer) invert_this_mask(doc->selected_mask);
}
void clear_the_mask(bool) {
  if (canvas* doc = canvas::main_buffer) clear_this_mask(doc->selected_mask);
}
void feather_mask(bool from_script, bool selection, FeatherDialog dialog) {
  if (canvas* doc = canvas::main_buffer)
    feather_this_mask(doc->selected_mask, from_script, selection, dialog);
}

// The second header field tells the two commands apart: 0 for the selection, 1 for a mask, as
// proc_feather_mask writes it when parsing. The amount goes out as int32_t because the length
// promises 4 bytes, while a long may have 8.
void rec_feather_mask(bool selection) {
  token_header h{kTokenFeatherMask, uint16_t(selection ? 0 : 1), kTokenHeaderSize + 4};
  token_put(&h, sizeof h, kValueHeader);
  const int32_t amount = int32_t(feather_amount);
  token_put(&amount, sizeof amount, kValueLongs);
}

namespace {

bool PlainToken(short op, session_channel* channel, char** text, uint16_t token, const char* keyword,
                script_handler self, void (*play)(bool)) {
  switch (op) {
    case kHandlerRegister:
      register_keyword(keyword, self);
      register_token(short(token), self, kNeedsDocument);
      return true;
    case kHandlerParseText: {
      // Anything left over on the line fails the parse before a token is written.
      if (!assure_eol(text)) return false;
      token_header h{token, 0, kTokenHeaderSize};
      token_put_inner(channel, &h, sizeof h, kValueHeader);
      return true;
    }
    case kHandlerPrintText:
      script_output((std::string(keyword) + "\n").c_str());
      return true;
    case kHandlerPlayBack:
      play(true);
      return true;
    default:
      return true;
  }
}

}  // namespace

bool proc_invert_mask(short op, session_channel* channel, token_header*, char** text, bool) {
  return PlainToken(op, channel, text, kTokenInvertMask, "invert_the_mask", proc_invert_mask,
                    invert_the_mask);
}
bool proc_clear_mask(short op, session_channel* channel, token_header*, char** text, bool) {
  return PlainToken(op, channel, text, kTokenClearMask, "clear_the_mask", proc_clear_mask, clear_the_mask);
}

bool proc_feather_mask(short op, session_channel* channel, token_header* header, char** text,
                       bool alternate) {
  switch (op) {
    case kHandlerRegister:
      // Two keywords share one token; the flag given here is what separates the spellings, and the
      // parser carries it into the header.
      register_keyword_alternate("feather_selection", proc_feather_mask, false);
      register_keyword_alternate("feather_mask", proc_feather_mask, true);
      register_token(kTokenFeatherMask, proc_feather_mask, kNeedsDocument);
      return true;
    case kHandlerParseText: {
      // The dialog takes up to 50 pixels and the script editor up to 127: the text form takes both.
      int32_t amount = 0;
      // The amount is 16.16: `feather 3.5` is stored as 229376, and printing divides by 65536 to
      // show 3.500 again.
      if (!kw_fixed(text, "feather", &amount, 0.0, 127.0) || !assure_eol(text)) return false;
      token_header h{kTokenFeatherMask, uint16_t(alternate ? 1 : 0), kTokenHeaderSize + 4};
      token_put_inner(channel, &h, sizeof h, kValueHeader);
      token_put_inner(channel, &amount, sizeof amount, kValueLongs);
      return true;
    }
    case kHandlerEditorElement:
      // The offset is taken before the read below, so the slider is tied to the amount itself.
      add_sl_slider_fixed(kFeatherRadiusLabel, get_session_offset(channel), 0, kListedRadiusMax,
                          kListedRadiusStep, kListedRadiusDisplay);
      return session_get_bytes(channel, nullptr, 4, kValueLongs) == kReadOk;
    case kHandlerPrintText:
    case kHandlerPlayBack: {
      int32_t amount = 0;
      if (!header || session_get_bytes(channel, &amount, sizeof amount, kValueLongs)) return false;
      const bool mask = (header->second & kTokenAlternateSpelling) != 0;
      if (op == kHandlerPrintText) {
        char line[64];
        std::snprintf(line, sizeof line, "%s feather %7.3f\n", mask ? "feather_mask" : "feather_selection",
                      double(amount) / 65536.0);
        script_output(line);
        return true;
      }
      // A token can hold any 32-bit number, so the parser's limits are applied again: at most 127
      // * 65536 = 8323072, and a negative width becomes 0.
      feather_amount = std::clamp<int32_t>(amount, 0, 127 * 0x10000);
      feather_mask(true, !mask);
      return true;
    }
    default:
      return true;
  }
}
