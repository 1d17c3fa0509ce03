/*
 * Reduces pixel values to evenly spaced levels through a 256-entry table that posterize builds
 * from the level count. The command resolves its target, lets the dialog set posterize_levels,
 * saves an undo frame and only then changes rows; a preview takes the same table but writes to the
 * pane instead. Which bytes are mapped depends on the document's selected row, read anew by ModeOf
 * in each posterize call. The script side carries the count as one short after the token header,
 * and playback stores it in the shared setting before running the command.
 */
#include "effects/tonal/Posterize.h"

#include <algorithm>
#include <cstdio>

#include "effects/core/EffectFrame.h"
#include "effects/core/EffectsHooks.h"
#include "effects/core/EffectsState.h"
#include "effects/core/RowBuffer.h"
#include "effects/tonal/TonalRun.h"
#include "picture/hooks/PictureHooks.h"
#include "picture/model/Canvas.h"
#include "picture/model/Picture.h"
#include "picture/model/UndoRedo.h"
#include "picture/model/UndoSave.h"
#include "picture/pixels/SelectionWrites.h"
#include "picture/records/CanvasRecords.h"
#include "scripting/Recorders.h"
#include "scripting/listeditor/ScriptListElement.h"
#include "scripting/sessions/Sessions.h"
#include "scripting/text/ScriptReaders.h"
#include "scripting/text/ScriptText.h"
#include "scripting/tokens/ScriptRegistry.h"
#include "scripting/tokens/TokenStream.h"
#include "selection/masks/MaskStore.h"

short& posterize_levels = effects::effects_state().tonal.posterize_levels;

namespace {

constexpr short kTitlePosterizing = 168;
constexpr short kUndoText = 23;
constexpr short kLevelsLabel = 232;
constexpr uint32_t kTokenLength = kTokenHeaderSize + 2;
constexpr int kBusyCursor = 4, kArrowCursor = -1;

enum class Mode { colour, channel, selection };

Mode ModeOf(canvas* doc) {
  // Mask mode is tested first, so it wins over the floater test. Without a selected row the
  // colours are the target.
  if (effects::in_mask_mode(doc)) return Mode::channel;
  if (doc && doc->selected_mask && doc->selected_mask->type == kMaskFloater) return Mode::selection;
  return Mode::colour;
}

void MapRow(const unsigned char* table, uint32_t* row, short count, bool top_byte) {
  for (short i = 0; i < count; ++i) {
    const uint32_t p = row[i];
    if (top_byte) {
      // The table value is widened to unsigned before the shift, because 255 moved into the top
      // byte does not fit a signed int.
      row[i] = uint32_t(table[p >> 24]) << 24 | (p & 0x00FFFFFFu);
    } else {
      row[i] = (p & 0xFF000000u) | uint32_t(table[p >> 16 & 0xFF]) << 16 |
               uint32_t(table[p >> 8 & 0xFF]) << 8 | table[p & 0xFF];
    }
  }
}

// The pane's rows: a mask channel's values or the top bytes shown as grey levels.
bool PreviewRows(picture* target, const Rect& r, const unsigned char* table, Mode mode, bool obey) {
  const short count = short(r.right - r.left);
  // The second buffer keeps the row as it was before mapping; it is filled and used only when the
  // selection is obeyed.
  effects::RowBuffer row{size_t(count)}, old{size_t(count)};
  if (!row || !old) {
    host_stop_alert(kAlertEffectOutOfMemory);
    return false;
  }
  const effects::PreviewRows& pane = effects::effects_state().preview_rows;
  uint32_t* start = pane.start ? pane.start() : nullptr;
  if (!start) return false;
  host_set_cursor(kBusyCursor);
  canvas* doc = canvas::main_buffer;
  // Stays null outside channel mode, and then the rows keep the pixels read from the picture.
  user_mask* channel = mode == Mode::channel && doc->selected_mask ? doc->selected_mask->mask : nullptr;
  uint32_t* next = start;
  short written = 0;
  for (short y = r.top; y < r.bottom; ++y) {
    target->color_db->pb_get(y, r.left, count, row.data());
    if (channel) get_mask_span(channel, y, r.left, count, row.data(), 0);
    if (obey) std::copy_n(row.data(), count, old.data());
    // In the pane a channel's values are mapped in the lower bytes and shown from the lowest one.
    // The real run has them in the top bytes, so the two paths pass different top_byte conditions.
    MapRow(table, row.data(), count, mode == Mode::selection);
    // Must follow the mapping and precede the copy to the pane, since it needs both the changed
    // and the unchanged row.
    if (obey) restore_frisket_mask(target, y, r.left, count, row.data(), old.data(), mode == Mode::selection);
    std::copy_n(row.data(), count, next);
    if (mode != Mode::colour)
      for (short i = 0; i < count; ++i) {
        const uint32_t v = mode == Mode::channel ? next[i] & 0xFF : next[i] >> 24;
        next[i] = v << 16 | v << 8 | v;
      }
    // The pane may set its own step to the next row; without one the rows lie tightly packed.
    next += pane.next_scan ? pane.next_scan(next, count) : count;
    ++written;
  }
  if (pane.end) pane.end(start, written);
  host_set_cursor(kArrowCursor);
  return true;
}

}  // namespace

bool compute_posterize_table(unsigned char* table, short levels) {
  // One level would divide by zero below. With 4 levels, inputs 0, 64, 128 and 192 start the steps
  // 0, 85, 170 and 255.
  if (!table || levels < 2) return false;
  for (int i = 0; i < 256; ++i)
    table[i] = static_cast<unsigned char>(((i * levels) / 256) * 255 / (levels - 1));
  return true;
}

bool posterize(picture* target, Rect* rect, short levels, bool obey_selection, bool preview) {
  canvas* doc = canvas::main_buffer;
  if (!doc || !target || !rect || !target->color_db.valid()) return false;
  unsigned char table[256];
  if (!compute_posterize_table(table, levels)) return false;
  const Rect r = *rect;
  // An empty rectangle counts as done, so the caller does not treat it as a failure and undo.
  if (r.right <= r.left || r.bottom <= r.top) return true;
  const Mode mode = ModeOf(doc);
  if (preview) return PreviewRows(target, r, table, mode, obey_selection);
  // The frame's worker brings a mask channel's values in the top bytes.
  effects::EffectTarget t;
  t.doc = doc;
  t.entry = doc->selected_mask;
  t.mask_mode = mode == Mode::channel;
  t.layer = target != doc;
  t.plain = !obey_selection;
  t.pic = target;
  t.rect = r;
  return effects::run_row_worker(
      t, kTitlePosterizing,
      [&table, mode](uint32_t* row, short, short, short count) {
        MapRow(table, row, count, mode != Mode::colour);
      },
      mode == Mode::selection);
}

void do_posterize(short playback, PosterizeDialog dialog) {
  canvas* doc = canvas::main_buffer;
  if (!doc) return;
  effects::TonalRun run;
  // Undo text 0 resolves the target without opening a frame, so a cancelled dialog leaves no undo
  // step behind. The frame is saved further down, once the levels are known.
  if (!effects::open_tonal_run(run, playback != 0, 0)) return;
  effects::EffectTarget& t = run.t;
  const bool obey = !t.plain;
  if (!playback && (!dialog || !dialog(t.pic, t.rect, obey))) return;
  if (posterize_levels < kPosterizeFewest || posterize_levels > 255) return;
  // Cleared here because opening a run without undo text leaves the flag alone, and an old stop
  // would be mistaken for one in this run.
  effects::aborted = false;
  // The layer's transparency is the selection there: its undo brings the top bytes back too.
  const bool saved = t.layer ? save_floating_for_undo_inner(t.doc, t.doc->current_layer, &t.rect,
                                                            t.mask_mode || run.transparency, kUndoText)
                             : effects::save_target_for_undo(t, t.rect, kUndoText);
  if (!saved) return;
  Rect r = t.rect;
  if (!posterize(t.pic, &r, posterize_levels, obey, false) || effects::aborted) {
    // A stopped run has already lost its frame; only the other failures still have one to remove.
    if (!effects::aborted) undo(true);  // rows short: the empty step goes
    effects::aborted = false;
    return;
  }
  effects::finish_effect(t, rec_posterize);
}

void rec_posterize() {
  // The length covers the header and one short, so it must change together with the values written
  // below.
  token_header h{kTokenPosterize, 0, kTokenLength};
  token_put(&h, sizeof h, kValueHeader);
  token_put(&posterize_levels, sizeof posterize_levels, kValueShorts);
}

bool proc_posterize(short op, session_channel* channel, token_header*, char** text, bool) {
  switch (op) {
    case kHandlerRegister:
      register_keyword("posterize", proc_posterize);
      register_token(kTokenPosterize, proc_posterize, kNeedsDocument);
      return true;
    case kHandlerParseText: {
      short levels = 0;
      if (!kw_short(text, "levels", &levels, 1, 255) || !assure_eol(text)) return false;
      // One level has no spacing between levels: the line is refused rather than divide by zero.
      if (levels < kPosterizeFewest) return false;
      token_header h{kTokenPosterize, 0, kTokenLength};
      token_put_inner(channel, &h, sizeof h, kValueHeader);
      token_put_inner(channel, &levels, sizeof levels, kValueShorts);
      return true;
    }
    case kHandlerEditorElement:
      // The offset is taken before the two bytes are read, so it marks where the count lies in the
      // token.
      add_sl_short(kLevelsLabel, get_session_offset(channel), kPosterizeFewest, kPosterizeMost);
      return session_get_bytes(channel, nullptr, 2, kValueShorts) == kReadOk;
    case kHandlerPrintText:
    case kHandlerPlayBack: {
      short levels = 0;
      // A nonzero result means the read failed; kReadOk is the success value.
      if (session_get_bytes(channel, &levels, sizeof levels, kValueShorts)) return false;
      if (op == kHandlerPrintText) {
        char line[64];
        std::snprintf(line, sizeof line, "posterize levels %d\n", levels);
        script_output(line);
        return true;
      }
      // Checks the range again, since a token being played need not have come through the text
      // parser.
      if (levels < kPosterizeFewest || levels > 255) return false;
      // The command reads its count from the shared setting, so it must be stored before the call.
      posterize_levels = levels;
      do_posterize(1);
      return true;
    }
    default:
      return true;
  }
}
