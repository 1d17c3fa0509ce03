/*
 * Blurs the colour of a target by running box filters over lines of the picture, rows first and
 * then columns, and offers this as an undoable, scriptable command. soften turns the radius into
 * boxes and rectangles; its sweeps read a line, filter it with soften_1d and write it back in
 * place, so each sweep builds on the one before. soften_selection saves the target for undo before
 * any pixel changes and records the step unless the user stopped it. The radius and wrap flag live
 * in the shared effects state, which both the dialog and script playback write.
 */
#include "effects/focus/SuperSoften.h"

#include <algorithm>
#include <cstdio>

#include "effects/core/BoxMean.h"
#include "effects/core/EffectFrame.h"
#include "effects/core/RowAccess.h"
#include "effects/core/RowBuffer.h"
#include "picture/hooks/PictureHooks.h"
#include "picture/model/Canvas.h"
#include "picture/model/Picture.h"
#include "picture/model/UndoRedo.h"
#include "picture/model/UndoSave.h"
#include "raster/RIP.h"
#include "effects/core/ListedRadius.h"
#include "effects/core/EffectsState.h"
#include "scripting/listeditor/ScriptListElement.h"
#include "scripting/text/ScriptReaders.h"
#include "scripting/tokens/ScriptRegistry.h"
#include "scripting/text/ScriptText.h"
#include "scripting/sessions/Sessions.h"
#include "scripting/tokens/TokenStream.h"

long& soften_amount = effects::effects_state().focus.soften_amount;
bool& soften_wraps = effects::effects_state().focus.soften_wraps;

namespace {

constexpr short kTitleSoften = 169;
constexpr short kWrapsLabel = 105;  // the script list's check box for the wrap flag

Rect Grown(const Rect& r, int by) {
  return Rect{short(r.top - by), short(r.left - by), short(r.bottom + by), short(r.right + by)};
}
short W(const Rect& r) { return short(r.right - r.left); }
short H(const Rect& r) { return short(r.bottom - r.top); }

}  // namespace

// Keeps a running sum of `width` source bytes per channel and looks the result up in `table`, so
// the cost per pixel does not grow with the radius. `src` and `dst` must be separate lines,
// because bytes leaving the window are read from `src` after their pixels were written to `dst`.
// With width 3 and bytes 0, 30, 60 the middle pixel gets table[90].
void soften_1d(const uint32_t* src, uint32_t* dst, short count, short width, bool top_byte,
               const uint8_t* table) {
  std::copy_n(src, count, dst);
  // A line shorter than the box stays a plain copy.
  if (!table || width < 1 || count < width) return;
  const int half = width / 2;
  static constexpr int kColourShifts[] = {16, 8, 0};
  static constexpr int kTopShift[] = {24};
  const int* shifts = top_byte ? kTopShift : kColourShifts;
  const int channels = top_byte ? 1 : 3;
  for (int c = 0; c < channels; ++c) {
    const int shift = shifts[c];
    const uint32_t keep = ~(0xFFu << shift);
    uint32_t sum = 0;
    for (int i = 0; i < width; ++i) sum += (src[i] >> shift) & 0xFF;
    for (int i = half; i < count - half; ++i) {
      dst[i] = (dst[i] & keep) | uint32_t(table[sum]) << shift;
      // For an odd width the incoming index equals `count` on the last step, so this test prevents
      // a read past the line.
      if (i - half + width < count)
        sum += ((src[i - half + width] >> shift) & 0xFF) - ((src[i - half] >> shift) & 0xFF);
    }
  }
}

bool soften(Rect* rect, long radius, bool wrap, picture* pic) {
  if (!rect || !pic) return false;
  const float r = float(radius) / 65536.0f;
  int n = std::max(0, int(r));
  // The radius is capped at a third of the shorter side: a 100 x 20 rectangle allows 6 at most,
  // whatever was asked.
  n = std::min({n, H(*rect) / 3, W(*rect) / 3});
  // Variances of successive box blurs add, so two boxes of 0.71 n spread about as far as one of n.
  // Radius 10 gives m = d = 7 and a box 15 wide; below 3 a single box of n is used.
  const int m = n < 3 ? 0 : (n * 71) / 100;
  const int d = n < 3 ? n : m;
  // soften_1d leaves half a box unfiltered at both ends of a line, so each pass reads a rectangle
  // that much larger than the one it must finish. For radius 10 the margins around `rect` are 10,
  // 17 and 24. These may lie outside the picture, where RowAccess supplies the edge pixels.
  const Rect A = Grown(*rect, n), B = Grown(A, d), C = Grown(B, m);
  const int boxWidth = 2 * d + 1;
  const int longest = std::max(W(C), H(C));
  const bool prepared = RIP_memory_prep((unsigned long long)(boxWidth * 32 + longest) * 8 + 128);
  effects::RowBuffer line(size_t(longest) + 16), out(size_t(longest) + 16);
  effects::BoxMeanTable table(boxWidth);
  if (!prepared || !line || !out || !table) {
    host_stop_alert(kAlertEffectOutOfMemory);
    return false;
  }
  const RowAccess a = soften_rows(pic, wrap);
  const long total = H(A) + W(B) + (m > 0 ? H(B) + W(C) : 0);
  long done = 0;
  effects::wk_start(kTitleSoften);
  auto step = [&] { return effects::wk_fraction((++done << 16) / std::max(total, 1L), true); };
  // One sweep: rows `from`..`to` of `over` (columns when `columns`), each box-filtered and written.
  auto sweep = [&](bool columns, const Rect& lines, const Rect& over, int box) {
    const short first = columns ? lines.left : lines.top, last = columns ? lines.right : lines.bottom;
    const short start = columns ? over.top : over.left, count = columns ? H(over) : W(over);
    for (short i = first; i < last; ++i) {
      if (columns) a.get_column(i, start, count, line.data());
      else a.get(i, start, count, line.data());
      soften_1d(line.data(), out.data(), count, short(box), false, table.data());
      if (columns) a.put_column(i, start, count, out.data());
      else a.put(i, start, count, out.data());
      // The stop is checked after a line is written, so an interrupted sweep leaves whole lines
      // behind, and the && chain below skips the remaining sweeps.
      if (step()) return false;
    }
    return true;
  };
  const bool finished = sweep(false, A, B, boxWidth) && sweep(true, B, B, boxWidth) &&
                        (m == 0 || (sweep(false, B, C, 2 * m + 1) && sweep(true, C, C, 2 * m + 1)));
  (void)finished;
  effects::wk_done();
  rect->top = std::max<short>(C.top, 0);
  rect->left = std::max<short>(C.left, 0);
  rect->bottom = std::min(C.bottom, pic->height);
  rect->right = std::min(C.right, pic->width);
  return true;
}

void soften_selection(bool from_script, SuperSoftenDialog dialog) {
  effects::EffectTarget t;
  if (!effects::resolve_target(t, from_script)) return;
  if (!from_script && (!dialog || !dialog(&soften_amount, &soften_wraps))) return;
  effects::aborted = false;
  if (!effects::save_target_for_undo(t, t.rect, short(kTokenSuperSoften))) return;
  Rect r = t.rect;
  if (!soften(&r, soften_amount, soften_wraps, t.pic)) {
    // Nothing was softened: the empty frame goes, and nothing is recorded.
    undo(true);
    return;
  }
  // The flag is copied and cleared here so that a stop does not outlive this command.
  const bool stopped = effects::aborted;
  effects::aborted = false;
  // A stopped run keeps the lines it softened, undoable as one step, and records nothing.
  done_with_undo();
  if (t.layer) host_inval_floating_selection(t.doc, t.doc->current_layer);
  else inval_picture_rect(t.doc, &r);
  t.doc->changed = true;
  if (!stopped) rec_super_soften();
  host_menu_update();
}

void rec_super_soften() {
  // The body is six bytes, a short and then a 32-bit radius. Reading must follow that order,
  // although the script text names the radius first.
  token_header h{kTokenSuperSoften, 0, kTokenHeaderSize + 6};
  token_put(&h, sizeof h, kValueHeader);
  const short wraps = soften_wraps ? 1 : 0;
  token_put(&wraps, sizeof wraps, kValueShorts);
  const int32_t radius = int32_t(soften_amount);
  token_put(&radius, sizeof radius, kValueLongs);
}

bool proc_super_soften(short op, session_channel* channel, token_header*, char** text, bool) {
  switch (op) {
    case kHandlerRegister:
      register_keyword("super_soften", proc_super_soften);
      register_token(kTokenSuperSoften, proc_super_soften, kNeedsDocument);
      return true;
    case kHandlerParseText: {
      int32_t radius = 0;
      short wraps = 0;
      if (!kw_fixed(text, "radius", &radius, 0.0, 10000.0) || !kw_short(text, "wraps", &wraps, 0, 255) ||
          !assure_eol(text))
        return false;
      token_header h{kTokenSuperSoften, 0, kTokenHeaderSize + 6};
      token_put_inner(channel, &h, sizeof h, kValueHeader);
      token_put_inner(channel, &wraps, sizeof wraps, kValueShorts);
      token_put_inner(channel, &radius, sizeof radius, kValueLongs);
      return true;
    }
    case kHandlerEditorElement:
      // The control needs the offset of its value, so it is added before the read that moves past
      // that value.
      add_sl_check_box(kWrapsLabel, get_session_offset(channel));
      if (session_get_bytes(channel, nullptr, 2, kValueShorts)) return false;
      add_sl_slider_fixed(kFeatherRadiusLabel, get_session_offset(channel), 0, kListedRadiusMax,
                          kListedRadiusStep, kListedRadiusDisplay);
      return session_get_bytes(channel, nullptr, 4, kValueLongs) == kReadOk;
    case kHandlerPrintText:
    case kHandlerPlayBack: {
      short wraps = 0;
      int32_t radius = 0;
      if (session_get_bytes(channel, &wraps, sizeof wraps, kValueShorts) ||
          session_get_bytes(channel, &radius, sizeof radius, kValueLongs))
        return false;
      if (op == kHandlerPrintText) {
        char line[96];
        std::snprintf(line, sizeof line, "super_soften radius %8.3f wraps %d\n", double(radius) / 65536.0,
                      wraps);
        script_output(line);
        return true;
      }
      soften_wraps = wraps != 0;
      // 10000 in 16.16 is 655360000, which still fits an int32_t. The values stay in the shared
      // settings after playback.
      soften_amount = std::clamp<int32_t>(radius, 0, 10000 * 0x10000);
      soften_selection(true);
      return true;
    }
    default:
      return true;
  }
}
