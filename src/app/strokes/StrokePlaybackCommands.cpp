/*
 * Paints the kept stroke at random points of an area as one undo step and records how many were
 * painted as a script token. The menu command and the script handler meet in inner_auto_playback,
 * which chooses the target and the area, calls auto_stroker and records the count it returns. From
 * the command the number of strokes is worked out from auto-painting; from a script it is the
 * recorded one. auto_stroker sets global state for the run (the cursor, undo_suspended,
 * stroke_playback) and resets it at its end, so an added early return has to do the same.
 */
#include "app/strokes/StrokePlaybackCommands.h"

#include <array>
#include <cstdio>

#include "app/strokes/PlaybackChecks.h"
#include "app/strokes/AutoPaintingPlay.h"
#include "autopaint/AutoPainting.h"
#include "brushengine/wet/DigitalWet.h"
#include "brushlibrary/BrushVariables.h"
#include "brushengine/stores/PenTypes.h"
#include "docwindow/view/TsryEditArea.h"
#include "picture/hooks/PictureHooks.h"
#include "picture/model/Canvas.h"
#include "picture/model/PictureState.h"
#include "picture/model/UndoSave.h"
#include "raster/RandomStreams.h"
#include "scripting/ScriptingHooks.h"
#include "scripting/listeditor/ScriptListElement.h"
#include "scripting/sessions/Sessions.h"
#include "scripting/text/ScriptReaders.h"
#include "scripting/text/ScriptText.h"
#include "scripting/tokens/ScriptTokenTable.h"
#include "scripting/tokens/TokenHeader.h"
#include "scripting/tokens/TokenStream.h"
#include "strokes/DrawingTarget.h"
#include "strokes/EmapImpasto.h"
#include "strokes/StrokeBuffer.h"
#include "strokes/StrokeDriver.h"
#include "strokes/StrokeModes.h"
#include "strokes/StrokeReplay.h"
#include "strokes/UserCancel.h"

namespace {

constexpr short kUndoAutoPlayback = 72;
// The whole token: its header and one 4-byte count. Reading refuses any other length.
constexpr std::uint32_t kLength = kTokenHeaderSize + 4;
constexpr long kMaxCount = 1000000000;
constexpr short kCountLabel = 97;
constexpr int kBusyCursor = 4, kArrowCursor = -1;
constexpr std::uint16_t kDrawsDepth = 0x2;  // z-drawing-mask bit

// A random 16.16 place in [low, high) of one axis.
int32_t RandomAlong(short low, short high) {
  // The 64-bit products keep large spans from overflowing. From 10 to 20 the span is 655360, and a
  // random value of 32768 adds half of it: 655360 + 327680 = 983040, which is 15.0.
  const int64_t span = int64_t(high - low) * 65536;
  return int32_t(int64_t(low) * 65536 + int64_t(FixRand()) * span / 65536);
}

// The run's undo frame over `changed` (document coordinates): false when it cannot be opened.
bool OpenFrame(canvas* doc, picture* pict, Rect const& changed) {
  if (pict == doc) {
    if (!init_undo(doc, false, kUndoAutoPlayback, nullptr)) return false;
    background_undo_save(doc, &changed, false);
    return true;
  }
  // Any target other than the document itself is taken to be a layer, so the caller must not pass
  // another kind of picture.
  auto* item = static_cast<cruiser*>(pict);
  // A layer's pixels count from its own origin: with origin_v 100, document row 130 is row 30 of
  // the layer.
  const Rect local{short(changed.top - item->origin_v), short(changed.left - item->origin_h),
                   short(changed.bottom - item->origin_v), short(changed.right - item->origin_h)};
  if (!init_floating_undo(doc, pict, false, kUndoAutoPlayback, nullptr)) return false;
  save_pixels_for_undo(doc, pict, &local, false);
  return true;
}

// Shared by recording, which passes no channel, and by the text parser, which passes its own. The
// header goes first because the reader checks its length before it takes the count.
void WriteCount(session_channel* channel, std::int32_t count) {
  const token_header header{kTokenAutoPlayback, 0, kLength};
  token_put_to(channel, &header, sizeof header, kValueHeader);
  token_put_to(channel, &count, sizeof count, kValueLongs);
}

}  // namespace

long auto_stroker(canvas* doc, picture* pict, Rect const* area, Rect* changed, bool fixed_count, long count) {
  if (!doc || !pict || !area || !changed) return 0;
  reset_clone_offsets();
  // Tested before the cursor changes and the undo frame opens, so a refusal has nothing to put
  // back.
  if (!image_hose_ready()) return 0;
  host_set_cursor(kBusyCursor);
  // The media the brush paints into: a digital wet state, a depth plane for an impasto brush.
  if (bdef.is_digital_wet_brush()) brush_wet::ensure_digital_wet(pict);
  if (bdef.z_drawing_mask & kDrawsDepth) create_impasto_db(pict);
  AutoPainting& painting = AutoPainting::instance();
  // Outside auto-painting the margin is the reach of the stroke; during it the margin stays zero
  // and the area grows by one pixel on each side. Margins of -20 and 20 turn rows 50 to 90 into 29
  // to 111.
  Rect margin{0, 0, 0, 0};
  if (!painting.isPlaying()) stroke_max_rect(&margin);
  *changed = Rect{short(area->top + margin.top - 1), short(area->left + margin.left - 1),
                  short(area->bottom + margin.bottom + 1), short(area->right + margin.right + 1)};
  if (!OpenFrame(doc, pict, *changed)) {
    host_set_cursor(kArrowCursor);
    return 0;
  }
  // While the mark is set no stroke opens a frame of its own: the run is one undo step.
  doc->undo_suspended = 1;
  const bool saved_playback = stroke_playback;
  stroke_playback = true;  // every replay ends its own engine stroke

  long played = 0;
  auto at = [&] {
    // Horizontal place first, then vertical. The braces fix the order of the two random draws, so
    // the same random state gives the same places.
    return std::array<std::int32_t, 2>{RandomAlong(area->left, area->right),
                                       RandomAlong(area->top, area->bottom)};
  };
  if (fixed_count) {
    // A recorded count is played out in full, with no test of the result or for an abort; a count
    // of 0 paints nothing.
    for (; played < count; ++played) {
      const auto p = at();
      play_stroke(p.data(), true, true, 1, 0);
    }
  } else if (painting.isPlaying() && painting.SmartStrokesActive()) {
    // Smart strokes belong to an auto-painting run; Auto Playback by itself lays random strokes.
    played = do_smart_strokes(painting.SmartSettingsActive());
  } else {
    // An auto-painting run lays its density's strokes over the clone source's size.
    const picture* source = clone_source ? clone_source : pict;
    // The target may be a fraction: 2.5 gives three strokes, since the loop goes on while 0, 1 and
    // 2 are below it.
    const float target = painting.isPlaying()
                             ? AutoPainting::RandomStrokeCount(painting.GetSettings().numberOfStrokes,
                                                               source->width, source->height)
                             : float(painting.NumberOfRandomStrokes());
    while (float(played) < target) {
      const auto p = at();
      // The next stroke has to be generated before it is played; outside auto-painting the kept
      // stroke is simply repeated.
      if (painting.isPlaying()) painting.generateNextStroke();
      // A stroke that fails is not counted. The speed and abort tests come after the increment, so
      // the stroke just painted still is.
      if (!play_stroke(p.data(), true, true, painting.isPlaying() ? 3 : 1, 0)) break;
      ++played;
      if (painting.isPlaying() && !painting.YeldToSpeedSettings()) break;
      if (test_stroke_abort()) break;
    }
  }

  host_set_cursor(kArrowCursor);
  // The mark is cleared before the frame is closed, so later strokes open frames of their own
  // again.
  doc->undo_suspended = 0;
  done_with_undo();
  stroke_playback = saved_playback;
  return played;
}

void inner_auto_playback(bool from_script, long count) {
  canvas* doc = canvas::main_buffer;
  if (!doc) return;
  set_pen_type();
  if (!media_layer_checks(doc)) return;
  picture* pict = get_drawing_buffer();
  if (!pict) return;
  Rect area{0, 0, doc->height, doc->width};
  const Rect& s = doc->selection_bounds;
  // The selection's rectangle replaces the whole document only when it has some height and width
  // and the drawing mode is not 1.
  if (doc->selection_active && doc->drawing_mode() != 1 && s.bottom > s.top && s.right > s.left) area = s;
  Rect changed{0, 0, 0, 0};
  // from_script doubles as fixed_count: only a script's count is binding.
  const long n = auto_stroker(doc, pict, &area, &changed, from_script, count);
  // Records what was really played, which is also done when the run itself came from a script.
  rec_stroke_auto_playback(n);
  if (TsryEditArea* edit = doc->GetEditArea()) edit->Invalidate();
  doc->changed = true;
  host_menu_update();
}

void do_auto_playback() { inner_auto_playback(false, 0); }

void rec_stroke_auto_playback(long count) { WriteCount(nullptr, std::int32_t(count)); }

bool proc_stroke_auto_playback(short mode, session_channel* channel, token_header* header, char** text,
                               bool) {
  std::int32_t count = 0;
  switch (mode) {
    case kHandlerRegister:
      register_token_row(kTokenAutoPlayback, proc_stroke_auto_playback);
      return true;
    case kHandlerParseText:
      // Exactly one number and then the end of the line; otherwise nothing is written to the
      // channel.
      if (!kw_long(text, nullptr, &count, 1, 0) || !assure_eol(text)) return false;
      WriteCount(channel, count);
      return true;
    case kHandlerPrintText:
    case kHandlerPlayBack:
    case kHandlerEditorElement: {
      if (!header || header->length != kLength) {
        // The damaged token is skipped by its own header, so the channel moves past it before the
        // error is reported.
        if (header) skip_token(channel, header);
        scripting_error("An auto playback in this script is damaged: its length is not that of its count.");
        return false;
      }
      // The offset has to be taken before the read below, which moves the channel past the count
      // the editor element refers to.
      if (mode == kHandlerEditorElement) add_sl_long(kCountLabel, get_session_offset(channel), 1, kMaxCount);
      if (session_get_bytes(channel, &count, sizeof count, kValueLongs) != kReadOk) return false;
      if (mode == kHandlerPrintText) {
        char line[48];
        std::snprintf(line, sizeof line, "auto_playback %ld\n", long{count});
        script_output(line);
      } else if (mode == kHandlerPlayBack) {
        inner_auto_playback(true, count);
      }
      return true;
    }
    default:
      // Any other mode only steps over the token.
      return skip_token(channel, header) == kReadOk;
  }
}

void CMDRecordStroke(const CMDParams&) { record_a_stroke(); }
void CMDTogglePlaybackStroke(const CMDParams&) { toggle_playback_stroke(); }
void CMDAutoPlayback(const CMDParams&) { do_auto_playback(); }
