/*
 * Carries out the Fill command and its three script forms. do_fill settles which picture and
 * rectangle to fill and leaves them in the shared state, then fill_rect readies the colour,
 * gradient area and row callbacks and hands the work to the mask, plain or selection filler. The
 * script handlers turn text into tokens and back, and replay a token by way of PlayFill and
 * do_fill, so a replay takes the same path as the command. The settings are references into the
 * effects state: a change made here is seen by whatever else reads that state, which is why
 * do_fill saves and restores them.
 */
#include "effects/fill/Fill.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "colour/CurrentColors.h"
#include "effects/core/EffectFrame.h"
#include "effects/core/EffectsHooks.h"
#include "effects/core/EffectsState.h"
#include "picture/hooks/PictureHooks.h"
#include "picture/model/Sampling.h"
#include "picture/model/UndoRedo.h"
#include "picture/model/UndoSave.h"
#include "scripting/Recorders.h"
#include "scripting/text/ScriptReaders.h"
#include "scripting/tokens/ScriptRegistry.h"
#include "scripting/text/ScriptText.h"
#include "scripting/tokens/TokenStream.h"
#include "selection/FillSourceHooks.h"
#include "selection/fills/RegionFills.h"
#include "selection/SelectionEffect.h"

short& fill_with = effects::effects_state().fill.fill_with;
double& fill_opacity = effects::effects_state().fill.fill_opacity;
uint32_t& fill_pix = effects::effects_state().fill.fill_pix;
Rect& totrect = effects::effects_state().fill.totrect;
picture*& pb_picture = effects::effects_state().fill.pb_picture;

namespace {

// The palette update categories told of a new fill source.
constexpr short kUpdateFillWith = 181;
constexpr short kUpdateFillControls = 138;

short& gseedx = effects::effects_state().run.seed_x;
short& gseedy = effects::effects_state().run.seed_y;
// The progress title of a fill, and whether the last fill was stopped by the user (which is no
// failure to report).
constexpr short kProgressFill = 145;
bool& fillStopped = effects::effects_state().run.fill_stopped;

bool RowDone(long fraction) { return effects::wk_fraction(fraction, true); }

// A hook that is not installed reads as false, so without a host the fill treats transparency as
// unprotected.
bool PreserveTransparency() {
  return effects_hooks().preserve_transparency && effects_hooks().preserve_transparency();
}

bool RestoreTransparency(bool saved) {
  if (effects_hooks().set_preserve_transparency) effects_hooks().set_preserve_transparency(saved);
  return saved;
}

}  // namespace

// A pixel counts as inside when its top byte is at most 127, since 0 there means fully covered. In
// a rectangle 10 pixels wide a row takes 2 bytes, and the pixel at x = 9 sets 0x80 >> 1 = 0x40 in
// the second of them.
std::vector<uint8_t> fill_selection_bits(const Rect& r) {
  canvas* doc = canvas::main_buffer;
  const int width = r.right - r.left, rowBytes = (width + 7) / 8;
  // At least one byte is kept, so an empty rectangle still gives a valid pointer to hand on.
  std::vector<uint8_t> bits(size_t(std::max(rowBytes * (r.bottom - r.top), 1)), 0);
  std::vector<uint32_t> row(size_t(std::max(width, 1)));
  for (short y = r.top; y < r.bottom; ++y) {
    doc->color_db->pb_get(y, r.left, width, row.data());
    for (int x = 0; x < width; ++x)
      if ((row[size_t(x)] >> 24) <= 127)
        bits[size_t((y - r.top) * rowBytes + x / 8)] |= uint8_t(0x80 >> (x % 8));
  }
  return bits;
}

// Needs totrect set beforehand as well as `rect`: the seed and the gradient area come from
// totrect, while the fillers work on `rect`. A preview opens no progress display and touches no
// undo step.
bool fill_rect(picture* pic, Rect* rect, bool preview) {
  canvas* doc = canvas::main_buffer;
  if (!doc || !pic || !rect) return false;
  // The top byte holds coverage rather than colour in a pixel, so it is cleared here.
  fill_pix = fore_rgb_color & 0x00FFFFFFu;
  gseedx = short((totrect.left + totrect.right) / 2);
  gseedy = short((totrect.top + totrect.bottom) / 2);
  bool plain = false, layer = false, mask = false;
  is_selection_effect(doc, &plain, &layer, &mask, nullptr, false);
  // Editing a mask overrides the kind of selection: from here on the mask filler is chosen even
  // when the selection is plain.
  mask = mask || effects::in_mask_mode(doc);
  const FillSource source{fill_with, fill_pix};
  const FillSourceHooks& sources = fill_source_hooks();
  if (preview) {
    const effects::PreviewRows& pane = effects::effects_state().preview_rows;
    // The sink has to be in place before a filler runs, because that is where the preview rows go.
    fill_preview_sink = FillPreviewSink{pane.start, pane.next_scan, pane.end};
  }
  fill_preserve_transparency = PreserveTransparency;
  // With no row callback a preview reports no progress and cannot be stopped through it.
  fill_row_done = preview ? nullptr : RowDone;
  fillStopped = false;
  if (!preview) effects::wk_start(kProgressFill);
  bool ok;
  if (plain || mask) {
    // The gradient area is set first and measured afterwards. Here the target is measured as a
    // rectangle; the selection branch below prefers the selection's real shape.
    if (fill_with == kFillGradient && sources.set_gradient_area && sources.rectextents) {
      sources.set_gradient_area(totrect, gseedx, gseedy);
      sources.rectextents();
    }
    ok = mask ? fillmask(pic, rect, fill_opacity, preview, kMenuTextFill, !plain, source)
              : fillselection(pic, rect, fill_opacity, preview, kMenuTextFill, source);
  } else {
    if (fill_with == kFillGradient && sources.set_gradient_area) {
      sources.set_gradient_area(totrect, gseedx, gseedy);
      if (sources.bitsetextents) {
        // The bits are local to this block, so the hook may use them during the call but must not
        // keep the pointer.
        const std::vector<uint8_t> bits = fill_selection_bits(doc->effect_rect);
        sources.bitsetextents(bits.data(), (doc->effect_rect.right - doc->effect_rect.left + 7) / 8);
      } else if (sources.rectextents) {
        sources.rectextents();
      }
    }
    ok = fillfrisket(pic, rect, false, fill_opacity, preview, kMenuTextFill, source);
  }
  // The callback is global, so it is taken away before anything else can run a filler and report
  // to a progress display that is closed.
  fill_row_done = nullptr;
  if (!preview) {
    effects::wk_done();
    if (fill_stopped) {
      // Stopped by the user: what was filled goes back, and the frame with it.
      undo(true);
      // do_fill reads this flag to tell a stop from a failure. `aborted` is cleared with it, so
      // the stop is not left standing in the shared state for the next effect.
      fillStopped = true;
      effects::aborted = false;
      return false;
    }
    done_with_undo();
    if (layer) host_inval_floating_selection(doc, doc->current_layer);
  }
  if (!ok && effects::aborted) effects::aborted = false;
  return ok;
}

// The second argument is unnamed because the opacity comes from fill_opacity; a caller with its
// own opacity has to store it there first, as PlayFill does. The transparency setting is saved at
// the start and put back on each exit that could follow a change to it.
void do_fill(short with, double, bool record, FillDialog dialog) {
  canvas* doc = canvas::main_buffer;
  if (!doc) return;
  const bool savedPreserve = PreserveTransparency();
  bool plain = false, layer = false, mask = false, whole = false;
  is_selection_effect(doc, &plain, &layer, &mask, &whole, false);
  if (!layer) {
    pb_picture = doc;
    totrect = doc->effect_rect;
  } else {
    cruiser* item = doc->current_layer;
    // With no current layer, or with a group, the command ends quietly: nothing has been changed
    // yet, so there is nothing to restore.
    if (!item || kind_of(item).group) return;
    if (effects::needs_commit(item)) {
      if (!effects::commit_layer(item, true)) return;
      // The committed layer keeps the transparency it had.
      if (effects_hooks().set_preserve_transparency) effects_hooks().set_preserve_transparency(true);
      // Committing can put another object in the layer's place, so the pointer is read again and
      // checked to be a real picture before the cast below relies on it.
      item = doc->current_layer;
      if (!item || !kind_of(item).real_picture) {
        RestoreTransparency(savedPreserve);
        return;
      }
      // The answers taken before the commit may no longer hold for the new layer, so they are
      // asked for again.
      is_selection_effect(doc, &plain, &layer, &mask, &whole, false);
    }
    auto* l = static_cast<picture*>(item);
    pb_picture = l;
    // The layer's store coordinates: the document's moved by the layer's position.
    const Rect source = (!whole || mask) ? doc->effect_rect : Rect{0, 0, doc->height, doc->width};
    // With the whole document as source, 500 wide, and a 300-wide layer at origin_h 40, the
    // columns become -40 to 460, and the clamps below cut them to 0 to 300. Without those clamps
    // the fill would run outside the layer's store.
    totrect = Rect{short(source.top - l->origin_v), short(source.left - l->origin_h),
                   short(source.bottom - l->origin_v), short(source.right - l->origin_h)};
    totrect.top = std::max<short>(totrect.top, 0);
    totrect.left = std::max<short>(totrect.left, 0);
    totrect.bottom = std::min(totrect.bottom, l->height);
    totrect.right = std::min(totrect.right, l->width);
  }
  // Saved before the dialog runs, because the dialog writes its choice straight into the shared
  // settings and a cancel has to take it back.
  const short savedWith = fill_with;
  const double savedOpacity = fill_opacity;
  // A missing dialog counts as a cancel. With -1 and no recording the dialog is skipped and the
  // current settings are used as they are.
  if (with == -1 && record) {
    if (!dialog || !dialog()) {
      fill_with = savedWith;
      fill_opacity = savedOpacity;
      RestoreTransparency(savedPreserve);
      return;
    }
  } else if (with != -1) {
    fill_with = with;
  }
  if (fill_rect(pb_picture, &totrect, false)) {
    // Recording reads fill_with, so it has to come before the restore further down, while the
    // source really used is still there.
    if (record) rec_p3_fill_with_opacity();
    Rect shown = doc->effect_rect;
    inval_picture_rect(doc, &shown);
    doc->changed = true;
    host_menu_update();
  } else if (!fillStopped) {
    host_stop_alert(kAlertEffectOutOfMemory);
  }
  // A source named by the caller is lent for this fill alone. The notices below therefore go out
  // when the dialog changed the source, not when a caller named one.
  if (with != -1) fill_with = savedWith;
  if (fill_with != savedWith) {
    if (effects_hooks().update_short_dispatcher)
      effects_hooks().update_short_dispatcher(kUpdateFillWith, fill_with, false);
    if (effects_hooks().update_void_dispatcher)
      effects_hooks().update_void_dispatcher(kUpdateFillControls, true);
  }
  RestoreTransparency(savedPreserve);
}

void rec_p3_fill_with_opacity() {
  // The length counts the stored form, 2 bytes for the source and kSaneDoubleSize for the opacity,
  // not the size of a double in memory. The order of the values must match what
  // proc_p3_fill_with_opacity reads.
  token_header h{kTokenOpacityFill3, 0, kTokenHeaderSize + 2 + kSaneDoubleSize};
  token_put(&h, sizeof h, kValueHeader);
  const short with = fill_with;
  token_put(&with, sizeof with, kValueShorts);
  const double opacity = fill_opacity;
  token_put(&opacity, sizeof opacity, kValueExtended);
}

// Writes pixel by pixel, with no undo step and no redraw of its own. The added 1 shortens the
// first cell: with size 8, x from 0 to 6 gives 0 and x from 7 to 14 gives 1, so the first column
// of cells is 7 wide and the next 8.
void fill_with_checkerboard(picture* pic, PictureLayerType store, long colour1, long colour2, short size) {
  if (!pic || size <= 0) return;
  for (short x = 0; x < pic->width; ++x)
    for (short y = 0; y < pic->height; ++y) {
      const bool same = ((x + 1) / size) % 2 == ((y + 1) / size) % 2;
      save_pixel_layer(pic, store, x, y, uint32_t(same ? colour1 : colour2));
    }
}

namespace {

// A source a token names: 0 to 3, and only one that can paint now.
bool PlayableSource(short with) {
  // The range is tested first, so availability is asked only about a source number that exists.
  return with >= 0 && with < kFillSourceCount && fill_source_available(with);
}

// Reads "with <value>" (optional when `optional`) into `with`: only the four sources are taken.
bool ReadWith(char** text, short* with, bool optional) {
  *with = 0;
  // An absent optional keyword is a success and leaves source 0, the current colour.
  if (optional && !kw_optional(text, "with")) return true;
  if (!optional && !kw_next(text, "with")) return false;
  if (!kw_short(text, nullptr, with, 1, 0)) return false;
  if (*with < 0 || *with >= kFillSourceCount) {
    set_script_parse_error(kParseErrorSizeOutOfRange);
    return false;
  }
  return true;
}

// Plays a fill of source `with`; a source that is no fill source or cannot paint now fails the
// token and leaves everything as it was.
bool PlayFill(short with, double opacity) {
  if (!PlayableSource(with)) return false;
  // Set before do_fill takes its saved copy, so do_fill restores to these same values and the
  // played source and opacity stay in force afterwards.
  fill_with = with;
  fill_opacity = opacity;
  // A named source means no dialog, and recording is on, so replaying any of the three tokens
  // records the opacity form. do_fill returns nothing and shows its own alert, so a fill that
  // fails there still counts as played.
  do_fill(with, opacity, true);
  return true;
}

}  // namespace

bool proc_fill(short op, session_channel* channel, token_header* header, char** text, bool) {
  switch (op) {
    case kHandlerRegister:
      register_keyword("fill", proc_fill);
      register_token(kTokenFill, proc_fill, kNeedsDocument);
      return true;
    case kHandlerParseText: {
      short with = 0;
      const bool given = kw_optional(text, "with");
      if (given) {
        if (!kw_short(text, nullptr, &with, 1, 0)) return false;
        if (with < 0 || with >= kFillSourceCount) {
          set_script_parse_error(kParseErrorSizeOutOfRange);
          return false;
        }
      }
      if (!assure_eol(text)) return false;
      // The token is 2 bytes longer when a source was given; reading it back relies on this length
      // to know whether a value follows.
      token_header h{kTokenFill, 0, kTokenHeaderSize + (given ? 2u : 0u)};
      token_put_inner(channel, &h, sizeof h, kValueHeader);
      if (given) token_put_inner(channel, &with, sizeof with, kValueShorts);
      return true;
    }
    case kHandlerPrintText:
    case kHandlerPlayBack: {
      short with = 0;
      // A token without a value keeps source 0 and is printed as "fill with 0". A non-zero result
      // from session_get_bytes is a failed read.
      if (header->length >= kTokenHeaderSize + 2 &&
          session_get_bytes(channel, &with, sizeof with, kValueShorts))
        return false;
      if (op == kHandlerPrintText) {
        script_output(("fill with " + std::to_string(with) + "\n").c_str());
        return true;
      }
      // This token carries no opacity, so it plays at whatever fill_opacity holds at the time.
      return PlayFill(with, fill_opacity);
    }
    default:
      return true;
  }
}

// Unlike "fill", the source is required, so the token has one fixed length and needs no header to
// be read. It plays at full opacity, and PlayFill leaves that 1.0 in fill_opacity.
bool proc_tessary3_fill(short op, session_channel* channel, token_header*, char** text, bool) {
  switch (op) {
    case kHandlerRegister:
      register_keyword("fill_3", proc_tessary3_fill);
      register_token(kTokenFill3, proc_tessary3_fill, kNeedsDocument);
      return true;
    case kHandlerParseText: {
      short with = 0;
      if (!ReadWith(text, &with, false) || !assure_eol(text)) return false;
      token_header h{kTokenFill3, 0, kTokenHeaderSize + 2};
      token_put_inner(channel, &h, sizeof h, kValueHeader);
      token_put_inner(channel, &with, sizeof with, kValueShorts);
      return true;
    }
    case kHandlerPrintText:
    case kHandlerPlayBack: {
      short with = 0;
      if (session_get_bytes(channel, &with, sizeof with, kValueShorts)) return false;
      if (op == kHandlerPrintText) {
        script_output(("fill_3 with " + std::to_string(with) + "\n").c_str());
        return true;
      }
      return PlayFill(with, 1.0);
    }
    default:
      return true;
  }
}

bool proc_p3_fill_with_opacity(short op, session_channel* channel, token_header*, char** text, bool) {
  switch (op) {
    case kHandlerRegister:
      register_keyword("opac_fill_3", proc_p3_fill_with_opacity);
      register_token(kTokenOpacityFill3, proc_p3_fill_with_opacity, kNeedsDocument);
      return true;
    case kHandlerParseText: {
      short with = 0;
      double opacity = 1.0;
      if (!ReadWith(text, &with, false) || !kw_double(text, "opacity", &opacity, 0.0, 1.0) ||
          !assure_eol(text))
        return false;
      token_header h{kTokenOpacityFill3, 0, kTokenHeaderSize + 2 + kSaneDoubleSize};
      token_put_inner(channel, &h, sizeof h, kValueHeader);
      token_put_inner(channel, &with, sizeof with, kValueShorts);
      token_put_inner(channel, &opacity, sizeof opacity, kValueExtended);
      return true;
    }
    case kHandlerPrintText:
    case kHandlerPlayBack: {
      short with = 0;
      double opacity = 1.0;
      // Both values are read, in the order they were written, before the choice between printing
      // and playing.
      if (session_get_bytes(channel, &with, sizeof with, kValueShorts) ||
          session_get_bytes(channel, &opacity, sizeof opacity, kValueExtended))
        return false;
      if (op == kHandlerPrintText) {
        char line[80];
        std::snprintf(line, sizeof line, "opac_fill_3 with %d opacity %8.5f\n", with, opacity);
        script_output(line);
        return true;
      }
      // The parser's limits do not cover a token that came from elsewhere, so the range is tested
      // again. Written as a negated test it also turns away NaN, which fails both comparisons.
      if (!(opacity >= 0.0 && opacity <= 1.0)) return false;
      return PlayFill(with, opacity);
    }
    default:
      return true;
  }
}
