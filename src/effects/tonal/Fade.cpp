/*
 * Blends the result of the last pixel change with the pixels its undo frame saved, by a percentage
 * held in the shared effects state. Every entry point looks the frame up again through
 * fadeable_frame, so a frame that cannot be faded is turned down in one place. The interactive
 * command shows the affected rectangle to a dialog, then fades and records; playback goes straight
 * to the fade. The preview does the same blend into the pane's rows and leaves the document alone.
 */
#include "effects/tonal/Fade.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "effects/core/EffectFrame.h"
#include "effects/core/EffectsState.h"
#include "picture/hooks/PictureHooks.h"
#include "picture/model/Canvas.h"
#include "picture/model/LayerKinds.h"
#include "picture/model/Picture.h"
#include "picture/model/UndoFrame.h"
#include "picture/pixels/SelectionWrites.h"
#include "raster/tiles/Tile.h"
#include "scripting/listeditor/ScriptListElement.h"
#include "scripting/text/ScriptReaders.h"
#include "scripting/tokens/ScriptRegistry.h"
#include "scripting/text/ScriptText.h"
#include "scripting/sessions/Sessions.h"
#include "scripting/tokens/TokenStream.h"

short& undo_percentage = effects::effects_state().tonal.undo_percentage;

namespace {

constexpr short kTitleFading = 99;
constexpr short kAmountLabel = 115;
constexpr uint32_t kEmptyPaint = 0x00FFFFFFu;

// Turns a fraction into a weight of 0..65535, rounded to nearest: 0.4 gives 26214. Fractions
// outside 0..1 count as the nearer end.
unsigned Weight(double fraction) { return unsigned(std::clamp(fraction, 0.0, 1.0) * 65535.0 + 0.5); }

bool IsWatercolour(const picture* p) { return p && kind_of(p).medium == LayerMedium::kWatercolour; }

// The pixel `current` faded toward `saved`: colour only (the top byte stays) or all four bytes.
uint32_t FadePixel(uint32_t current, uint32_t saved, unsigned t, bool all) {
  // Starts with the top byte in place when only colour fades, or from zero when the loop fills in
  // all four bytes. The clamp below keeps each result within its own byte, so it cannot spill into
  // the next channel.
  uint32_t out = all ? 0 : current & 0xFF000000u;
  for (int shift = all ? 24 : 16; shift >= 0; shift -= 8) {
    const int c = int((current >> shift) & 0xFF), s = int((saved >> shift) & 0xFF);
    out |= uint32_t(std::clamp(fade_channel(c, s, t), 0, 255)) << shift;
  }
  return out;
}

void FadeRow(uint32_t* row, const uint32_t* saved, int count, unsigned t, bool layer, bool watercolour) {
  for (int i = 0; i < count; ++i) {
    if (watercolour) {
      // A pixel with no paint now is passed over, whatever was saved there.
      if (row[i] == kEmptyPaint) continue;
      // A saved value of 0 is read as empty paint; otherwise the pixel would fade toward black.
      const uint32_t s = saved[i] == 0 ? kEmptyPaint : saved[i];
      row[i] = FadePixel(row[i], s, t, false);
    } else {
      row[i] = FadePixel(row[i], saved[i], t, layer);
    }
  }
}

}  // namespace

undo_stack_entry* fadeable_frame(canvas* doc) {
  if (!doc) return nullptr;
  undo_stack_entry* f = top_undo_frame(doc);
  // Only a pixel frame with a target and valid saved data will do, and not one that belongs to a
  // mask.
  if (!f || f->kind != kUndoPixels || f->mask_owner || !f->target || !f->ud.valid()) return nullptr;
  // Saved pixels are looked up at the layer's own coordinates, so a layer whose size has changed
  // since the save no longer matches them.
  if (f->is_floating && (f->target->height != f->saved_height || f->target->width != f->saved_width))
    return nullptr;
  return f;
}

bool partial_undo_rect(Rect* out) {
  canvas* doc = canvas::main_buffer;
  undo_stack_entry* f = fadeable_frame(doc);
  if (!f || !out) return false;
  Rect r = f->ud->GetUndoneRect();
  // A layer's rectangle is in its own coordinates; adding the origin moves it to the document's.
  // Rows 10..50 of a layer with origin_v -30 become -20..20, and the clamp below leaves 0..20.
  if (f->is_floating) {
    r.top = short(r.top + f->target->origin_v);
    r.bottom = short(r.bottom + f->target->origin_v);
    r.left = short(r.left + f->target->origin_h);
    r.right = short(r.right + f->target->origin_h);
  }
  out->top = std::max<short>(r.top, 0);
  out->left = std::max<short>(r.left, 0);
  out->bottom = std::min(r.bottom, doc->height);
  out->right = std::min(r.right, doc->width);
  return true;
}

bool partial_undo(double fraction) {
  canvas* doc = canvas::main_buffer;
  undo_stack_entry* f = fadeable_frame(doc);
  if (!f) return false;
  const unsigned t = Weight(fraction);
  picture* target = f->target;
  const bool onLayer = f->is_floating != 0, watercolour = IsWatercolour(target);
  // Watercolour keeps its paint in the mask plane, so that plane is blended instead of the colour
  // plane.
  IPictureDatabase* live = target->plane(watercolour ? kMaskPlane : kColourPlane);
  IPictureDatabase* saved = f->ud;
  if (!live) return false;
  const int xt = saved->GetXTiles(), yt = saved->GetYTiles();
  long total = 0, done = 0;
  // Counts the tiles the change touched, which gives the progress its total; the pass below visits
  // the same ones.
  for (int ty = 0; ty < yt; ++ty)
    for (int tx = 0; tx < xt; ++tx) total += saved->ControlAt(tx, ty)->IsUndone() ? 1 : 0;
  std::vector<uint32_t> row(kTileSide), old(kTileSide);
  // The previous setting is kept and put back afterwards, since a caller may already have blocked
  // stops.
  const bool blocked = effects::block_abort;
  effects::block_abort = true;  // a fade runs to its end
  effects::wk_start(kTitleFading);
  bool whole = true;
  for (int ty = 0; ty < yt && whole; ++ty)
    for (int tx = 0; tx < xt && whole; ++tx) {
      if (!saved->ControlAt(tx, ty)->IsUndone()) continue;
      // Tiles at the right and bottom edges are cut to the picture's size. Layer and saved tiles
      // share the layer's own coordinates, so no origin is added here.
      const int left = tx * kTileSide, count = std::min<int>(kTileSide, target->width - left);
      const int bottom = std::min<int>((ty + 1) * kTileSide, target->height);
      for (int y = ty * kTileSide; y < bottom && count > 0; ++y) {
        if (!live->pb_get(y, left, count, row.data()) || !saved->pb_get(y, left, count, old.data())) {
          whole = false;  // a tile that cannot be had ends the pass
          break;
        }
        FadeRow(row.data(), old.data(), count, t, onLayer, watercolour);
        // The result goes into the live plane while the saved pixels are only read, so a second
        // fade starts from what the first one left.
        live->pb_put(y, left, count, row.data());
      }
      effects::wk_fraction((++done << 16) / std::max(total, 1L), false);
    }
  effects::wk_done();
  effects::block_abort = blocked;
  // A layer is redrawn through its own call; otherwise the whole canvas is marked.
  if (onLayer) host_inval_floating_selection(doc, target);
  else {
    Rect all{0, 0, doc->height, doc->width};
    inval_picture_rect(doc, &all);
  }
  doc->changed = true;
  host_menu_update();
  return true;
}

void partial_undo_preview(picture* pic, const Rect& rect, double fraction) {
  canvas* doc = canvas::main_buffer;
  undo_stack_entry* f = fadeable_frame(doc);
  const effects::PreviewRows& pane = effects::effects_state().preview_rows;
  // The start hook is required; next_scan and end are optional and are tested where they are used.
  if (!f || !pic || !pane.start) return;
  const unsigned t = Weight(fraction);
  const bool layer = f->is_floating != 0, watercolour = IsWatercolour(pic);
  const short count = short(rect.right - rect.left);
  if (count <= 0) return;
  uint32_t* start = pane.start();
  if (!start) return;
  uint32_t* out = start;
  std::vector<uint32_t> saved(size_t(count), 0);
  short rows = 0;
  IPictureDatabase* live = pic->plane(watercolour ? kMaskPlane : kColourPlane);
  for (short y = rect.top; y < rect.bottom && live; ++y) {
    // A layer's rows lie at its own coordinates.
    const short v = layer ? short(y - pic->origin_v) : y,
                h = layer ? short(rect.left - pic->origin_h) : rect.left;
    // The pane may reach past the layer's edges, where its own coordinates turn negative or exceed
    // its size, hence the extended read.
    if (layer) live->pb_get_extended(v, h, count, out);
    else live->pb_get(v, h, count, out);
    // Where no saved row can be had, the current one stands in for it, so there is no other colour
    // to fade toward.
    if (!pb_get_xundo(doc, v, h, count, saved.data())) std::copy_n(out, count, saved.data());
    FadeRow(out, saved.data(), count, t, layer, watercolour);
    // The hook returns how far to move on to the next row; without it the rows lie one after
    // another. `start` keeps the first position for the end call.
    out += pane.next_scan ? pane.next_scan(out, count) : count;
    ++rows;
  }
  if (pane.end) pane.end(start, rows);
}

void do_fade(FadeDialog dialog) {
  canvas* doc = canvas::main_buffer;
  undo_stack_entry* f = fadeable_frame(doc);
  if (!f) return;
  Rect r{0, 0, 0, 0};
  if (!partial_undo_rect(&r)) return;
  // The dialog writes straight into the shared percentage, so the next use starts with the last
  // value.
  if (!dialog || !dialog(r, f->target, &undo_percentage)) return;
  if (partial_undo(double(float(undo_percentage) / 100.0f))) rec_fade();
}

void rec_fade() {
  token_header h{kTokenFade, 0, kTokenHeaderSize + 2};
  token_put(&h, sizeof h, kValueHeader);
  // Takes the shared percentage, so it must be set before this is called, as both callers do.
  token_put(&undo_percentage, sizeof undo_percentage, kValueShorts);
}

bool proc_fade(short op, session_channel* channel, token_header*, char** text, bool) {
  switch (op) {
    case kHandlerRegister:
      register_keyword("fade", proc_fade);
      register_token(kTokenFade, proc_fade, kNeedsDocument);
      return true;
    case kHandlerParseText: {
      short v = 0;
      if (!kw_short(text, nullptr, &v, 0, 100) || !assure_eol(text)) return false;
      token_header h{kTokenFade, 0, kTokenHeaderSize + 2};
      token_put_inner(channel, &h, sizeof h, kValueHeader);
      token_put_inner(channel, &v, sizeof v, kValueShorts);
      return true;
    }
    case kHandlerEditorElement:
      // The offset is taken before the value is read past, so that the control refers to the
      // amount itself.
      add_sl_short(kAmountLabel, get_session_offset(channel), 0, 100);
      return session_get_bytes(channel, nullptr, 2, kValueShorts) == kReadOk;
    case kHandlerPrintText:
    case kHandlerPlayBack: {
      short v = 0;
      if (session_get_bytes(channel, &v, sizeof v, kValueShorts)) return false;
      if (op == kHandlerPrintText) {
        char line[32];
        std::snprintf(line, sizeof line, "fade %d\n", v);
        script_output(line);
        return true;
      }
      // Without a change that can be faded the token is passed over.
      undo_percentage = std::clamp<short>(v, 0, 100);
      if (partial_undo(double(float(undo_percentage) / 100.0f))) rec_fade();
      return true;
    }
    default:
      return true;
  }
}
