/*
 * Moves a picture's pixels cyclically, one row or column at a time, through a single line buffer.
 * shift_pattern picks the store, reduces the distances and chooses the order of the row and column
 * passes from the repeat type; rotate_line does the turning. shift_pattern_stores applies the same
 * move to colour and depth, and finish_pattern_shift then tidies the selection. Script playback
 * wraps these steps in one undo step and records the token again.
 */
#include "effects/canvas/PatternShift.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "effects/core/EffectFrame.h"
#include "picture/hooks/PictureHooks.h"
#include "picture/model/Canvas.h"
#include "picture/model/Picture.h"
#include "picture/model/PictureWrap.h"
#include "picture/model/UndoSave.h"
#include "raster/tiles/PictureDatabase.h"
#include "scripting/listeditor/ScriptListElement.h"
#include "scripting/sessions/Sessions.h"
#include "scripting/text/ScriptReaders.h"
#include "scripting/text/ScriptText.h"
#include "scripting/tokens/ScriptRegistry.h"
#include "scripting/tokens/TokenStream.h"
#include "selection/SelectionCommands.h"
#include "selection/paths/FrisketSet.h"

namespace {

// The script editor's labels of the two fields (list 24; 106 is the text editor's step).
constexpr short kShiftAcrossLabel = 107;
constexpr short kShiftDownLabel = 116;

constexpr short kRowsShifted = 2;
constexpr short kColumnsShifted = 3;

// (value) brought into -(size / 2)..size / 2 by whole sizes.
short Normalised(int value, int size) {
  while (value > size / 2) value -= size;
  while (value < -(size / 2)) value += size;
  // With size 100, 70 becomes -30, while 50 and -50 both stay as they are. The loops need a
  // positive size, which shift_pattern checks before calling.
  return short(value);
}

// (value) brought into 0..size - 1 by whole sizes.
short Wrapped(int value, int size) {
  // The remainder takes the sign of the value, so a negative one gets one size added: -30 with
  // size 100 gives 70.
  value %= size;
  return short(value < 0 ? value + size : value);
}

// A shift that crosses the wrapped edge of a shifted repeat: the extra shift brought back within
// one size either way.
int PastEdge(int s, int size) {
  // A single step each way is enough while s lies less than two sizes from zero: with size 100,
  // -40 less a shift of 70 is -110, which becomes -10.
  if (s < -size) s += size;
  if (s >= size) s -= size;
  return s;
}

// Reads a whole line, turns it in memory and writes it back, so no pixel is overwritten before it
// has been read. The borrowed buffer must hold the longer of w and h, since rows and columns share
// it.
struct Store {
  IPictureDatabase* db;
  int w, h;
  std::vector<std::uint32_t>& line;

  void Row(int y, int by) {
    if (by == 0) return;
    db->pb_get(y, 0, w, line.data());
    rotate_line(line.data(), w, by);
    db->pb_put(y, 0, w, line.data());
  }
  void Column(int x, int by) {
    if (by == 0) return;
    db->pb_get_column(0, x, h, line.data());
    rotate_line(line.data(), h, by);
    db->pb_put_column(0, x, h, line.data());
  }
};

// Gives null for any other store number, which shift_pattern takes as nothing to do.
IPictureDatabase* StoreOf(picture* pic, short store) {
  if (store == kShiftPatternColourStore) return pic->plane(kColourPlane);
  if (store == kShiftPatternDepthStore) return pic->plane(kDepthPlane);
  return nullptr;
}

}  // namespace

void rotate_line(std::uint32_t* line, int count, int by) {
  // Also keeps the remainder below from dividing by zero.
  if (count <= 0) return;
  by %= count;
  // After the remainder one added count is enough: with 5 pixels, -1 becomes 4, and a b c d e
  // turns into b c d e a.
  if (by < 0) by += count;
  // Two block moves: the last `by` pixels come round to the front.
  std::rotate(line, line + (count - by), line + count);
}

bool shift_pattern(picture* pic, short store, short dx, short dy) {
  IPictureDatabase* db = pic ? StoreOf(pic, store) : nullptr;
  // A missing store or an empty picture counts as success, so callers see false only when memory
  // runs out.
  if (!db || pic->width <= 0 || pic->height <= 0) return true;
  const int w = pic->width, h = pic->height;
  dx = Normalised(dx, w);
  dy = Normalised(dy, h);
  std::vector<std::uint32_t> line;
  try {
    line.resize(size_t(std::max(w, h)));
  } catch (const std::bad_alloc&) {
    host_stop_alert(kAlertEffectOutOfMemory);
    return false;
  }
  const picture_wrap wrap = wrap_of(pic);
  const short type = wrap.mode, shift = wrap.shift;
  Store s{db, w, h, line};
  // The column pass comes first here because the extra shift depends on where a column stands
  // before the row pass moves it. With w 100 and dx 30, columns 70 to 99 are about to come round
  // to the left edge, so they move by dy - shift and the others by dy.
  if (type == kColumnsShifted) {
    for (int x = 0; x < w; ++x) {
      int by = dy;
      if (dx > 0 && x >= w - dx) by = PastEdge(dy - shift, h);
      else if (dx < 0 && x < -dx) by = PastEdge(dy + shift, h);
      s.Column(x, by);
    }
  }
  // With shifted rows this pass runs even when dx is 0, because rows about to cross the top or
  // bottom edge still need the repeat's shift. It must precede the vertical pass, as y is tested
  // against the unmoved rows.
  if (dx != 0 || type == kRowsShifted) {
    for (int y = 0; y < h; ++y) {
      int by = dx;
      if (type == kRowsShifted) {
        if (dy > 0 && y >= h - dy) by = PastEdge(dx - shift, w);
        else if (dy < 0 && y < -dy) by = PastEdge(dx + shift, w);
      }
      s.Row(y, by);
    }
  }
  if (type != kColumnsShifted && dy != 0)
    for (int x = 0; x < w; ++x) s.Column(x, dy);
  return true;
}

bool shift_pattern_stores(canvas* doc, short dx, short dy) {
  bool done = shift_pattern(doc, kShiftPatternColourStore, dx, dy);
  // The depth call stands to the left of `done`, so depth is shifted even when the colour store
  // failed.
  if (doc->plane_valid(kDepthPlane)) done = shift_pattern(doc, kShiftPatternDepthStore, dx, dy) && done;
  return done;
}

void finish_pattern_shift(canvas* doc) {
  // The path list is circular: a head that points to itself means there are none to delete.
  if (doc->friskets.next != &doc->friskets) delete_all_friskets(doc);
  dirty_selection(nullptr);
  Rect& b = doc->selection_bounds;
  b.top = std::max<short>(b.top, 0);
  b.left = std::max<short>(b.left, 0);
  b.bottom = std::min(b.bottom, doc->height);
  b.right = std::min(b.right, doc->width);
  fri_reset(true);
}

void rec_shift_pattern(short dx, short dy) {
  // The length counts the header plus 4 bytes for the two shorts that follow, in the order dx, dy
  // that playback reads.
  token_header h{kTokenShiftPattern, 0, kTokenHeaderSize + 4};
  const short v[2] = {dx, dy};
  token_put(&h, sizeof h, kValueHeader);
  token_put(v, sizeof v, kValueShorts);
}

namespace {

// Playback: the shift brought into the picture, one undo step, the token recorded again.
void PlayShift(short dx, short dy) {
  canvas* doc = canvas::main_buffer;
  if (!doc || doc->width <= 0 || doc->height <= 0) return;
  // The recorded distances are never negative: -30 on a width of 100 is recorded as 70, and
  // shift_pattern brings it back to -30 for the actual move.
  dx = Wrapped(dx, doc->width);
  dy = Wrapped(dy, doc->height);
  const Rect all{0, 0, doc->height, doc->width};
  save_for_undo(doc, &all, kMenuTextShiftPattern);
  shift_pattern_stores(doc, dx, dy);
  done_with_undo();
  host_inval_floating_selection(doc, nullptr);
  doc->Invalidate();
  finish_pattern_shift(doc);
  rec_shift_pattern(dx, dy);
}

}  // namespace

bool proc_shift_pattern(short op, session_channel* channel, token_header*, char** text, bool) {
  switch (op) {
    case kHandlerRegister:
      register_keyword("shift_pattern", proc_shift_pattern);
      register_token(short(kTokenShiftPattern), proc_shift_pattern, kNeedsDocument);
      return true;
    case kHandlerParseText: {
      short v[2] = {0, 0};
      if (!kw_short(text, "dx", &v[0], -32767, 32767) || !kw_short(text, "dy", &v[1], -32767, 32767) ||
          !assure_eol(text))
        return false;
      token_header h{kTokenShiftPattern, 0, kTokenHeaderSize + 4};
      token_put_inner(channel, &h, sizeof h, kValueHeader);
      token_put_inner(channel, v, sizeof v, kValueShorts);
      return true;
    }
    case kHandlerEditorElement:
      for (short label : {kShiftAcrossLabel, kShiftDownLabel}) {
        // Each label is tied to the current stream offset. The read with a null buffer then steps
        // over that short, so the second label gets the offset of dy.
        add_sl_short(label, get_session_offset(channel), -32767, 32767);
        if (session_get_bytes(channel, nullptr, 2, kValueShorts) != kReadOk) return false;
      }
      return true;
    case kHandlerPrintText:
    case kHandlerPlayBack: {
      short v[2] = {0, 0};
      if (session_get_bytes(channel, v, sizeof v, kValueShorts)) return false;
      if (op == kHandlerPrintText) {
        char line[64];
        // Prints the same keywords in the same order as the parser above expects, so the printed
        // line can be read back.
        std::snprintf(line, sizeof line, "shift_pattern dx %d dy %d\n", v[0], v[1]);
        script_output(line);
        return true;
      }
      PlayShift(v[0], v[1]);
      return true;
    }
    default:
      return true;
  }
}
