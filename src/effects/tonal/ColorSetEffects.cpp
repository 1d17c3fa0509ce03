/*
 * Reads a picture's colours into a new palette, and rewrites pixels through the current colour
 * set. Palettes are built from rows fetched on demand: composited rows for a document,
 * colour-plane rows for another picture. Posterizing resolves the target, saves undo, runs a
 * worker over the rows and then finishes with its token, and script playback enters the same
 * command. The colour swap rewrites the document's own colour plane under an undo step, with no
 * token.
 */
#include "effects/tonal/ColorSetEffects.h"

#include <vector>

#include "colour/ColorSetMapping.h"
#include "colour/ColorSets.h"
#include "effects/core/EffectFrame.h"
#include "effects/core/EffectsHooks.h"
#include "effects/core/EffectsState.h"
#include "picture/hooks/PictureHooks.h"
#include "picture/model/Canvas.h"
#include "picture/model/Compositor.h"
#include "picture/model/PictureState.h"
#include "selection/SelectionEffect.h"
#include "picture/model/Picture.h"
#include "picture/model/UndoRedo.h"
#include "picture/model/UndoSave.h"
#include "raster/tiles/PictureDatabase.h"
#include "scripting/tokens/ScriptRegistry.h"
#include "scripting/text/ScriptText.h"
#include "scripting/tokens/ScriptTokenTable.h"
#include "scripting/tokens/TokenStream.h"

namespace {

// Rows of a picture's colour store (a document: its composited pixels) from `from`.
RowReader rows_of(picture* p, const Rect& from) {
  // The picture pointer and the rectangle are captured by value, so the reader does not depend on
  // the caller's rectangle staying alive. A picture without a colour plane leaves the output row
  // as it was.
  return [p, from](short row, uint32_t* out) {
    const short y = short(from.top + row), count = short(from.right - from.left);
    if (p->is_document) pb_get_composited(static_cast<canvas*>(p), y, from.left, count, out, false);
    else if (IPictureDatabase* db = p->plane(kColourPlane)) db->pb_get(y, from.left, count, out);
  };
}

void colours_of(picture* p, const Rect& r, ColorPalette& palette) {
  if (!p || r.right <= r.left || r.bottom <= r.top) return;
  colors_from_rows(short(r.bottom - r.top), short(r.right - r.left), rows_of(p, r), palette);
}

}  // namespace

// The palette is cleared before the first exit, so a path that finds nothing to read leaves it
// zeroed instead of holding earlier colours.
void create_color_set_from_image(short mode, ColorPalette& palette) {
  palette.fill(0);
  canvas* doc = canvas::main_buffer;
  // Mode 4 reads the clone source, which needs no current document; the other modes do.
  if (!doc && mode != 4) return;
  switch (mode) {
    case 1:
      colours_of(doc, Rect{0, 0, doc->height, doc->width}, palette);
      return;
    case 2: {
      // The answer is ignored here; the rectangle used is the document's effect_rect, read after
      // this call.
      is_selection_effect(doc, nullptr, nullptr, nullptr, nullptr, false);
      colours_of(doc, doc->effect_rect, palette);
      return;
    }
    case 3: {
      effects::EffectTarget t;
      // A group, or a layer that stays uncommitted, gives no colours.
      if (!effects::resolve_target(t, false)) return;
      if (t.layer) colours_of(t.pic, t.rect, palette);
      else colours_of(doc, Rect{0, 0, doc->height, doc->width}, palette);
      return;
    }
    case 4:
      if (clone_source)
        colours_of(clone_source, Rect{0, 0, clone_source->height, clone_source->width}, palette);
      return;
    default:
      return;
  }
}

// An empty set is reported before the target is resolved, so that failure leaves the target
// untouched. Undo must be saved before the first row is rewritten.
void spot_color_separation(bool from_script) {
  if (!canvas::main_buffer || !has_color_set()) return;
  if (color_count() == 0) {
    host_stop_alert(kAlertEmptyColorSet);
    return;
  }
  effects::EffectTarget t;
  if (!effects::resolve_target(t, from_script)) return;
  t.mask_mode = false;  // the set maps colours, never a mask's values
  effects::aborted = false;
  if (!effects::save_target_for_undo(t, t.rect, kTokenPosterizeUsingColorSet)) return;
  // One cache is shared by the rows of this run and dropped with it, so nothing in it outlives a
  // change of the colour set.
  PosterizeCache cache;
  const bool finished = effects::run_row_worker(
      t, kPosterizeProgressTitle,
      [&](uint32_t* row, short, short, short count) { posterize_row(row, count, cache); });
  // Cleared on both outcomes so that a stopped run does not leave the flag raised. A stopped run
  // returns before finish_effect and so hands over no recorder.
  effects::aborted = false;
  if (!finished) return;
  effects::finish_effect(t, rec_posterize_using_color_set);
}

// The command has no parameters: the token is a bare header, and its size field is the header's
// own size.
void rec_posterize_using_color_set() {
  token_header h{kTokenPosterizeUsingColorSet, 0, kTokenHeaderSize};
  token_put(&h, sizeof h, kValueHeader);
}

bool proc_posterize_using_color_set(short mode, session_channel* channel, token_header*, char** text, bool) {
  switch (mode) {
    case kHandlerRegister:
      register_token_row(kTokenPosterizeUsingColorSet, proc_posterize_using_color_set);
      return true;
    case kHandlerParseText: {
      // With no arguments to read, the rest of the script line must be empty or parsing fails.
      if (!assure_eol(text)) return false;
      token_header h{kTokenPosterizeUsingColorSet, 0, kTokenHeaderSize};
      token_put_inner(channel, &h, sizeof h, kValueHeader);
      return true;
    }
    case kHandlerPrintText:
      script_output("posterize_using_color_set\n");
      return true;
    case kHandlerPlayBack:
      spot_color_separation(true);
      return true;
    default:
      return true;
  }
}

// Each row is read, changed and written back in place. An empty or inverted width returns before
// it can be used as the buffer's size.
void swap_rgb_colors(picture* p, const Rect& r) {
  IPictureDatabase* colour = p ? p->plane(kColourPlane) : nullptr;
  const short count = short(r.right - r.left);
  if (!colour || count <= 0) return;
  std::vector<uint32_t> row(std::size_t(count), 0);
  ColorSwapper swapper;
  for (short y = r.top; y < r.bottom; ++y) {
    colour->pb_get(y, r.left, count, row.data());
    swapper.swap_row(row.data(), count);
    colour->pb_put(y, r.left, count, row.data());
  }
}

void swap_colors_in_document() {
  canvas* doc = canvas::main_buffer;
  if (!doc) return;
  effects::aborted = false;
  Rect whole{0, 0, doc->height, doc->width};
  // If undo cannot be saved, the command ends with no pixel changed.
  if (!save_for_undo(doc, &whole, kUndoColorSwap)) return;
  swap_rgb_colors(doc, whole);
  done_with_undo();
  inval_picture_rect(doc, &whole);
  doc->changed = true;
}
