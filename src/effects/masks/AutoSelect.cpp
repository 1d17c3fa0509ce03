/*
 * Generates a selection, a mask channel or a layer's transparency from one 8-bit value per pixel,
 * taken from paper grain, colours, luminance or the clone source. Both commands settle the target,
 * choose a usable source, open an undo step and hand a rectangle to gf_rect, which computes and
 * writes it row by row; then they close the step, refresh and record the command. The source, the
 * invert flag and the use of the old selection travel in the shared gf_ settings, which must be
 * set before gf_rect runs. The script handler sets the first two and calls the same commands
 * without a dialog.
 */
#include "effects/masks/AutoSelect.h"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "colour/CurrentColors.h"
#include "effects/core/EffectFrame.h"
#include "effects/core/EffectsHooks.h"
#include "effects/core/RowBuffer.h"
#include "effects/core/EffectsState.h"
#include "picture/commands/LayerBounds.h"
#include "picture/hooks/PictureHooks.h"
#include "picture/model/Canvas.h"
#include "picture/model/Picture.h"
#include "picture/model/PictureState.h"
#include "picture/model/UndoFrame.h"
#include "picture/model/UndoRedo.h"
#include "picture/model/UndoSave.h"
#include "picture/pixels/SelectionWrites.h"
#include "scripting/listeditor/ScriptListElement.h"
#include "scripting/text/ScriptReaders.h"
#include "scripting/tokens/ScriptRegistry.h"
#include "scripting/text/ScriptText.h"
#include "scripting/sessions/Sessions.h"
#include "scripting/tokens/TokenStream.h"
#include "selection/floaters/Drop.h"
#include "selection/paths/FrisketSet.h"
#include "selection/masks/MaskList.h"
#include "selection/masks/MaskStore.h"
#include "selection/SelectionCommands.h"
#include "selection/SelectionEffect.h"

// References into the shared effects state: a value set here, by a script for instance, is still
// in force at the next run.
short& gf_using = effects::effects_state().masks.gf_using;
bool& gf_inverted = effects::effects_state().masks.gf_inverted;
bool& gf_use_mask = effects::effects_state().masks.gf_use_mask;

namespace {

constexpr short kTitleGenerate = 228;
// The script list shows the source with its own menu of the same six items, and the flag.
constexpr short kListedSourceMenu = 127;
constexpr short kInvertedLabel = 103;

// A host that has not installed the hook counts as having no clone source.
bool HasCloneSource() { return effects_hooks().has_clone_source && effects_hooks().has_clone_source(); }
bool CloneSourceHasSelection() {
  picture* source = clone_source;
  return source && (source->selection_rendered || source->mask_selection);
}

// What a source reads besides the target's own row.
enum class Needs : uint8_t { Nothing, Grain, Clone, CloneLuminance };

// `needs` decides which extra row gf_rect fetches, while `needs_clone_source` decides when
// usable_source falls back.
struct SourceRow {
  short source;
  Needs needs;
  bool needs_clone_source;
};
constexpr SourceRow kSources[] = {
    {kSourcePaper, Needs::Grain, false},
    {kSourceCloneColour, Needs::Clone, true},
    {kSourceCloneSelection, Needs::Clone, true},
    {kSourceLuminance, Needs::Nothing, false},
    {kSourceCloneLuminance, Needs::CloneLuminance, true},
    {kSourceCurrentColour, Needs::Nothing, false},
};
// Null for a number outside the table; callers must test for it.
const SourceRow* RowOf(short source) {
  for (const SourceRow& r : kSources)
    if (r.source == source) return &r;
  return nullptr;
}

// `out` may be the same array as `grain`, as gf_rect passes it, because an index is read before it
// is written. The two pixel rows must stay separate from it.
void Values(short source, const uint32_t* a, const uint32_t* other, const uint8_t* grain, short count,
            uint8_t* out) {
  const uint32_t colour = fore_rgb_color;
  for (short i = 0; i < count; ++i) {
    switch (source) {
      case kSourcePaper:
        out[i] = grain[i];
        break;
      case kSourceCloneColour:
        out[i] = clone_difference_of(a[i], other[i]);
        break;
      case kSourceCloneSelection:
        // The top byte of a pixel holds its selection value, the lower three its colour.
        out[i] = uint8_t(other[i] >> 24);
        break;
      case kSourceLuminance:
        out[i] = luminance_of(a[i]);
        break;
      case kSourceCloneLuminance:
        out[i] = luminance_of(other[i]);
        break;
      case kSourceCurrentColour:
        out[i] = colour_distance_of(a[i], colour);
        break;
      default:
        return;  // the row stays as it was
    }
  }
}

// Rectangles that don't meet give one with its edges crossed, which Empty recognises; test the
// result before using it as an area.
Rect Intersect(const Rect& a, const Rect& b) {
  return Rect{std::max(a.top, b.top), std::max(a.left, b.left), std::min(a.bottom, b.bottom),
              std::min(a.right, b.right)};
}
bool Empty(const Rect& r) { return r.right <= r.left || r.bottom <= r.top; }
// Adding a layer's origin takes layer coordinates to document ones, and subtracting it goes back.
Rect Moved(const Rect& r, int dv, int dh) {
  return Rect{short(r.top + dv), short(r.left + dh), short(r.bottom + dv), short(r.right + dh)};
}

// Called after a finished run, so it records the source really used, after any fallback.
void Record(bool selection) { rec_generate_mask(selection, gf_using, gf_inverted ? 1 : 0); }

}  // namespace

// The weights add up to 100, so white gives 25500 / 100 = 255 and pure green 150. The top byte
// plays no part.
uint8_t luminance_of(uint32_t p) {
  return uint8_t((((p >> 16) & 0xFF) * 30 + ((p >> 8) & 0xFF) * 59 + (p & 0xFF) * 11) / 100);
}
// Zero for an exact match, rising ten for each step of difference over the three channels: 25
// steps give 250, and from 26 on the result stays at 255.
uint8_t colour_distance_of(uint32_t p, uint32_t c) {
  const int d = std::abs(int((p >> 16) & 0xFF) - int((c >> 16) & 0xFF)) +
                std::abs(int((p >> 8) & 0xFF) - int((c >> 8) & 0xFF)) +
                std::abs(int(p & 0xFF) - int(c & 0xFF));
  return uint8_t(std::min(255, d * 10));
}
// The mean difference of the three channels. The largest sum, 765, gives 255, so no clamp is
// needed.
uint8_t clone_difference_of(uint32_t p, uint32_t c) {
  const int d = std::abs(int((p >> 16) & 0xFF) - int((c >> 16) & 0xFF)) +
                std::abs(int((p >> 8) & 0xFF) - int((c >> 8) & 0xFF)) +
                std::abs(int(p & 0xFF) - int(c & 0xFF));
  return uint8_t(d / 3);
}

// Falls back to the target's own luminance, which needs no clone source. A number outside the
// table is returned unchanged.
short usable_source(short source) {
  const SourceRow* row = RowOf(source);
  if (!row) return source;
  if (row->needs_clone_source && !HasCloneSource()) return kSourceLuminance;
  // A clone source may exist without a selection of its own, so this source needs a second test.
  if (source == kSourceCloneSelection && !CloneSourceHasSelection()) return kSourceLuminance;
  return source;
}

// `rect` is in the target's own coordinates. The caller must have opened the undo step already,
// because a stop by the user takes back the newest step from in here. An empty rectangle succeeds
// without work; false means the memory alert was shown or the user stopped.
bool gf_rect(picture* target, Rect* rect, bool to_selection) {
  canvas* doc = canvas::main_buffer;
  if (!doc || !target || !rect) return false;
  const short width = short(rect->right - rect->left);
  if (width <= 0 || rect->bottom <= rect->top) return true;
  const size_t n = size_t(width);
  // The value row is held in 32-bit words, rounded up: 5 pixels take 2 words.
  effects::RowBuffer a(n), b(n), other(n), bytes((n + 3) / 4);
  if (!a || !b || !other || !bytes) {
    host_stop_alert(kAlertEffectOutOfMemory);
    return false;
  }
  auto* values = reinterpret_cast<uint8_t*>(bytes.data());
  mask_entry* entry = doc->selected_mask;
  // Mask mode redirects the writing to the selected channel, except when a selection is being
  // made, which goes to the document's pixels.
  const bool channelMode = !to_selection && effects::in_mask_mode(doc);
  user_mask* channel = channelMode ? entry->mask : nullptr;
  const bool ownTransparency = entry && entry->type == kMaskFloater;
  const bool isLayer = target != doc;
  // For a layer these offsets turn its rows and columns into document ones; for the document they
  // are zero.
  const short dv = isLayer ? target->origin_v : 0, dh = isLayer ? target->origin_h : 0;
  EffectsHooks& host = effects_hooks();
  const SourceRow* source = RowOf(gf_using);
  effects::wk_start(kTitleGenerate);
  for (short y = rect->top; y < rect->bottom; ++y) {
    // The target's row is read whatever the source is, since the write below also has to keep its
    // colours.
    target->color_db->pb_get(y, rect->left, width, a.data());
    if (source) {
      if (source->needs == Needs::Grain) {
        // Cleared first, so that without the hook the row reads as zeros and not as what the
        // previous row left.
        std::fill_n(values, width, uint8_t(0));
        if (host.grain_get) host.grain_get(short(y + dv), short(rect->left + dh), width, values);
      } else if (source->needs == Needs::Clone) {
        std::fill_n(other.data(), width, 0u);
        if (host.clone_get) host.clone_get(y, rect->left, width, other.data());
      } else if (source->needs == Needs::CloneLuminance) {
        std::fill_n(other.data(), width, 0u);
        if (host.clone_get_lum)
          host.clone_get_lum(short(y + dv), short(rect->left + dh), width, other.data());
      }
      // The grain goes in and the values come out through the same buffer.
      Values(gf_using, a.data(), other.data(), values, width, values);
    }
    // Inversion is applied as a value is taken, leaving the buffer itself alone: 200 is written as
    // 55.
    auto value = [&](short i) { return uint32_t(gf_inverted ? 255 - values[i] : values[i]); };
    if (to_selection) {
      if (!isLayer) {
        // Replaces the selection byte and keeps the colour below it.
        for (short i = 0; i < width; ++i) a[size_t(i)] = (a[size_t(i)] & 0x00FFFFFFu) | value(i) << 24;
        doc->color_db->pb_put(y, rect->left, width, a.data());
      } else {
        // Transparent parts of the layer stay unselected: the larger of the value and the layer's
        // transparency.
        doc->color_db->pb_get(short(y + dv), short(rect->left + dh), width, b.data());
        // In the top byte 255 is fully unselected, so a value of 40 over a layer transparency of
        // 255 stays 255.
        for (short i = 0; i < width; ++i)
          b[size_t(i)] = (b[size_t(i)] & 0x00FFFFFFu) | std::max(value(i), a[size_t(i)] >> 24) << 24;
        doc->color_db->pb_put(short(y + dv), short(rect->left + dh), width, b.data());
      }
    } else {
      // `b` keeps the row as it was, and must be filled before `a` takes the new values, because
      // restore_frisket_mask is given both. For a channel it has the same layout as `a` below.
      if (gf_use_mask) {
        if (channel) {
          doc->color_db->pb_get(short(y + dv), short(rect->left + dh), width, b.data());
          get_mask_span(channel, short(y + dv), short(rect->left + dh), width, b.data(), 0);
        } else {
          std::copy_n(a.data(), width, b.data());
        }
      }
      if (channel) {
        // The document's selection rides in the top bytes, the new values in the low ones.
        doc->color_db->pb_get(short(y + dv), short(rect->left + dh), width, a.data());
        for (short i = 0; i < width; ++i) a[size_t(i)] = (a[size_t(i)] & 0xFFFFFF00u) | value(i);
      } else {
        // Here the new value becomes the pixel's top byte, and the colour is kept.
        for (short i = 0; i < width; ++i) a[size_t(i)] = (a[size_t(i)] & 0x00FFFFFFu) | value(i) << 24;
      }
      // This has to come before the row is written, as it works on the row in `a`.
      if (gf_use_mask)
        restore_frisket_mask(target, y, rect->left, width, a.data(), b.data(), ownTransparency);
      if (channel) put_mask_span(channel, short(y + dv), short(rect->left + dh), width, a.data(), 0);
      else target->color_db->pb_put(y, rect->left, width, a.data());
    }
    // Progress is a 16.16 fraction: row 50 of 200 reports 3276800 / 200 = 16384, a quarter.
    if (effects::wk_fraction((long(y - rect->top) << 16) / (rect->bottom - rect->top), true)) {
      effects::wk_done();
      // Takes back the step the caller opened, rows already written included, so a caller has no
      // undoing left to do after a stop.
      undo(true);
      return false;
    }
  }
  effects::wk_done();
  return true;
}

namespace {

// The target of both commands: the document, or its current layer made an image layer.
picture* TargetOf(canvas* doc, bool onLayer, bool from_script) {
  // Answers null when the command can't run: on a group, or when a layer that needs committing is
  // not committed.
  if (!onLayer || !doc->current_layer) return doc;
  cruiser* item = doc->current_layer;
  if (kind_of(item).group) return nullptr;
  if (effects::needs_commit(item)) {
    if (!effects::commit_layer(item, !from_script)) return nullptr;
    // Committing may put another object in the layer's place, so the pointer is fetched again and
    // tested once more.
    item = doc->current_layer;
    if (!item || effects::needs_commit(item)) return nullptr;
  }
  return static_cast<picture*>(item);
}

}  // namespace

// Builds a new document selection from the document or its current layer. The old selection is not
// used as a limit, so the mask flag is cleared at once for gf_rect.
void do_generate_selection(bool from_script, AutoSelectDialog dialog) {
  gf_use_mask = false;
  canvas* doc = canvas::main_buffer;
  if (!doc) return;
  picture* target = doc->current_layer ? TargetOf(doc, true, from_script) : doc;
  if (!target) return;
  // Settled before the dialog opens, so that it starts from a source that can be used; a script
  // gets the same fallback.
  gf_using = usable_source(gf_using);
  // An interactive call without a dialog function does nothing.
  if (!from_script && (!dialog || !dialog(true))) return;
  const bool isLayer = target != doc;
  const Rect own = isLayer ? static_cast<layer*>(target)->bounds : Rect{0, 0, doc->height, doc->width};
  // Parts of a layer outside the canvas have no document pixel to hold a selection, so they are
  // cut off here.
  Rect r = Intersect(Rect{0, 0, doc->height, doc->width}, own);
  if (Empty(r)) return;
  effects::aborted = false;
  // The saving can fail or be stopped by the user; in both cases the old selection is still
  // untouched.
  if (!save_selection_undo(doc, &r, short(kTokenGenerateMask)) || effects::aborted) {
    effects::aborted = false;
    return;
  }
  // Cleared after it was saved and before the new one is written, since the new rectangle may
  // cover less than the old selection did.
  clear_selection(doc);
  // gf_rect wants the target's coordinates: with the layer's origin at 30 down, document row 50
  // becomes row 20.
  Rect work = isLayer ? Moved(r, -target->origin_v, -target->origin_h) : r;
  if (!gf_rect(target, &work, true)) {
    effects::aborted = false;
    return;
  }
  done_with_undo();
  // The selection is marked as a rendered mask and not a rectangle. Its bounds are the whole area
  // worked on, even where the values left pixels unselected.
  doc->selection_active = 1;
  doc->rectangle_selection = 0;
  doc->mask_selection = 1;
  doc->selection_bounds = r;
  external_set_pencil(2);
  dirty_selection(&r);
  doc->changed = true;
  Record(true);
  host_menu_update();
}

// Writes into one of three places: the transparency of a layer whose own mask is selected, the
// channel selected in mask mode, or a new channel made for the purpose. The first has its own undo
// path; the other two share the later steps.
void do_generate_mask(bool from_script, AutoSelectDialog dialog) {
  canvas* doc = canvas::main_buffer;
  if (!doc) return;
  bool plain = false, onLayer = false;
  is_selection_effect(doc, &plain, &onLayer, nullptr, nullptr, false);
  picture* target = TargetOf(doc, onLayer, from_script);
  if (!target) return;
  // Asked again for a layer, because committing it may have changed the rectangles and flags the
  // first call found.
  if (target != doc) is_selection_effect(doc, &plain, &onLayer, nullptr, nullptr, false);
  mask_entry* entry = doc->selected_mask;
  const bool channelMode = effects::in_mask_mode(doc);
  const bool isLayer = target != doc;
  Rect r = isLayer ? doc->effect_rect_local : doc->effect_rect;
  // Without a plain target the existing selection takes part, and gf_rect passes the old row along
  // with the new one.
  gf_use_mask = !plain;
  gf_using = usable_source(gf_using);
  if (!from_script && (!dialog || !dialog(false))) return;
  effects::aborted = false;
  const Rect canvasBounds{0, 0, doc->height, doc->width};
  auto* l = isLayer ? static_cast<layer*>(target) : nullptr;

  if (l && entry && entry->type == kMaskFloater) {
    // The rectangle is in layer coordinates, so it is moved into the document before being
    // compared with the canvas.
    if (Empty(Intersect(Moved(r, l->origin_v, l->origin_h), canvasBounds))) return;
    const bool opened = save_floating_for_undo_inner(doc, l, &r, channelMode, short(kTokenGenerateMask));
    undo_stack_entry* frame = top_undo_frame(doc);
    // Checks that the newest step is the one just opened. Otherwise a stop in gf_rect would take
    // back some earlier command.
    if (!opened || !frame || frame->menu_text_id != short(kTokenGenerateMask)) {
      host_stop_alert(kAlertNoUndo);
      return;
    }
    // The friskets are saved before they are derendered, so that the undo step holds their earlier
    // state.
    save_frisket_undo(doc);
    derender_all_friskets(l);
    if (!gf_rect(l, &r, false)) {
      effects::aborted = false;
      return;
    }
    done_with_undo();
    // The layer's transparency has just changed, so bounds worked out from the old one can't be
    // kept.
    recompute_mask_bounds(l, false);
    host_inval_floating_selection(doc, l);
    l->painted_mask = true;
  } else {
    bool newChannel = false;
    if (channelMode) {
      // The call takes a pointer, so it gets a copy and the document's own rectangle stays as it
      // is.
      Rect saved = doc->effect_rect;
      if (!save_for_undo_inner(doc, &saved, true, short(kTokenGenerateMask))) return;
    } else {
      if (Empty(Intersect(isLayer ? Moved(r, l->origin_v, l->origin_h) : r, canvasBounds))) return;
      // The frame that takes the new channel back opens first, so that a stop removes only the
      // channel and never touches the step before it.
      if (!init_other_undo(doc, kUndoMaskAdded, kMenuTextNewChannel, false)) {
        host_stop_alert(kAlertNoUndo);
        return;
      }
      undo_stack_entry* frame = top_undo_frame(doc);
      user_mask* channel = new_user_mask(doc, doc, nullptr);
      mask_entry* row = channel ? new_mask(doc, doc, kMaskUser, channel->name, channel) : nullptr;
      if (!channel || !row || !frame) {
        // `row` may have failed after the channel was made, so the channel is deleted first and
        // the empty step is then taken back.
        if (channel) delete_user_mask(doc, channel);
        undo(true);
        return;
      }
      // Ties the channel to its step, so that undoing the step can find what to remove.
      frame->mask_link = channel;
      // gf_rect looks up the selected mask and the mask mode afresh, so the new channel must be
      // selected before it runs.
      select_mask(doc, row);
      set_mask_visibility(doc, row, true);
      newChannel = true;
    }
    do_selection_none(doc);
    if (!gf_rect(target, &r, false)) {
      effects::aborted = false;
      return;
    }
    done_with_undo();
    (void)newChannel;
    // A layer is redrawn by itself, the document as a whole canvas.
    if (l) host_inval_floating_selection(doc, l);
    else {
      Rect all = canvasBounds;
      inval_picture_rect(doc, &all);
    }
  }
  doc->changed = true;
  Record(false);
  host_menu_update();
}

// Writes a header and two shorts, the source and then the flag; the 4 in the length is their size.
// The handler below reads them back in this order, so both must change together.
void rec_generate_mask(bool selection, short source, int inverted) {
  token_header h{kTokenGenerateMask, uint16_t(selection ? 0 : 1), kTokenHeaderSize + 4};
  token_put(&h, sizeof h, kValueHeader);
  const short values[2] = {source, short(inverted ? 1 : 0)};
  token_put(values, sizeof values, kValueShorts);
}

// One handler serves both script commands. They share a token and differ in the header's second
// field, which says whether a mask or a selection is meant.
bool proc_generate_mask(short op, session_channel* channel, token_header* header, char** text,
                        bool alternate) {
  switch (op) {
    case kHandlerRegister:
      register_keyword_alternate("generate_selection", proc_generate_mask, false);
      register_keyword_alternate("generate_mask", proc_generate_mask, true);
      register_token(kTokenGenerateMask, proc_generate_mask, kNeedsDocument);
      return true;
    case kHandlerParseText: {
      short values[2] = {0, 0};
      // Refuses a source outside the six while the script is being read. The word "inverted" may
      // follow, and anything after that fails the line.
      if (!kw_short(text, nullptr, &values[0], kSourcePaper, kSourceCurrentColour)) return false;
      values[1] = kw_optional(text, "inverted") ? 1 : 0;
      if (!assure_eol(text)) return false;
      token_header h{kTokenGenerateMask, uint16_t(alternate ? 1 : 0), kTokenHeaderSize + 4};
      token_put_inner(channel, &h, sizeof h, kValueHeader);
      token_put_inner(channel, values, sizeof values, kValueShorts);
      return true;
    }
    case kHandlerEditorElement:
      // The offset is taken before the two bytes are read past, so the menu points at the source
      // and the check box at the flag after it.
      add_sl_popup(kListedSourceMenu, get_session_offset(channel), 0);
      if (session_get_bytes(channel, nullptr, 2, kValueShorts)) return false;
      add_sl_check_box(kInvertedLabel, get_session_offset(channel));
      return session_get_bytes(channel, nullptr, 2, kValueShorts) == kReadOk;
    case kHandlerPrintText:
    case kHandlerPlayBack: {
      short values[2] = {0, 0};
      // A nonzero answer from the read means failure, so a cut-off token is neither printed nor
      // played.
      if (!header || session_get_bytes(channel, values, sizeof values, kValueShorts)) return false;
      const bool mask = (header->second & kTokenAlternateSpelling) != 0;
      if (op == kHandlerPrintText) {
        // Printed in the form the parser accepts, so the line can be read back.
        std::string line =
            std::string(mask ? "generate_mask " : "generate_selection ") + std::to_string(values[0]);
        if (values[1]) line += " inverted";
        script_output((line + "\n").c_str());
        return true;
      }
      // Checked again, because a stored token may not have come through the parser.
      if (values[0] < kSourcePaper || values[0] > kSourceCurrentColour) return false;
      gf_using = values[0];
      gf_inverted = values[1] != 0;
      // Passing true skips the dialog. The commands return nothing, so the token counts as played
      // even when they found nothing to do.
      if (mask) do_generate_mask(true);
      else do_generate_selection(true);
      return true;
    }
    // Other requests need no work here and are answered as handled.
    default:
      return true;
  }
}
