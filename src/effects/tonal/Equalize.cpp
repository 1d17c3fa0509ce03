/*
 * Measures a histogram, derives a black and a white point from it and maps the target through a
 * power curve between them. The measurement, the markers and the gamma pair live in the shared
 * effects state, which the dialog, the table builder and the recorder all use. The interactive
 * command measures, asks, applies and records; playback skips the measurement and takes the points
 * from the token. Applying borrows the global transfer tables and returns them to unity
 * afterwards, whether or not the run succeeded.
 */
#include "effects/tonal/Equalize.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "effects/core/EffectFrame.h"
#include "effects/core/RowBuffer.h"
#include "effects/tonal/TonalRun.h"
#include "effects/core/TransferTables.h"
#include "effects/core/EffectsState.h"
#include "picture/hooks/PictureHooks.h"
#include "picture/model/Canvas.h"
#include "picture/model/Picture.h"
#include "picture/model/UndoRedo.h"
#include "picture/records/CanvasRecords.h"
#include "scripting/listeditor/ScriptListElement.h"
#include "scripting/text/ScriptReaders.h"
#include "scripting/tokens/ScriptRegistry.h"
#include "scripting/text/ScriptText.h"
#include "scripting/sessions/Sessions.h"
#include "scripting/tokens/TokenStream.h"
#include "selection/masks/MaskStore.h"

// These names are references into the shared effects state, so assigning to one changes that state
// directly.
std::array<long, 256>& popularity = effects::effects_state().tonal.popularity;
short& marker1 = effects::effects_state().tonal.marker1;
short& marker2 = effects::effects_state().tonal.marker2;
long& fixed_gamma = effects::effects_state().tonal.fixed_gamma;
short& gammaval = effects::effects_state().tonal.gammaval;
short& gammawidth = effects::effects_state().tonal.gammawidth;

namespace {
constexpr short kTitleEqualizing = 166, kTitleMeasuring = 167;
constexpr short kEntireLabel = 109, kBlackLabel = 110, kWhiteLabel = 111, kGammaLabel = 112,
                kWidthLabel = 113;
// The two payload sizes are five shorts (10 bytes) and four shorts (8 bytes). The length alone
// tells readers whether a gamma width is present.
constexpr uint32_t kLengthWithWidth = kTokenHeaderSize + 10, kLengthWithoutWidth = kTokenHeaderSize + 8;
}  // namespace

void place_markers() {
  long total = 0;
  for (long n : popularity) total += n;
  // The running count must exceed this share, not just reach it. With 1000 pixels t is 10, and
  // counts of 4, 6 and 1 at levels 0, 1 and 2 put the black point at 2. Below 100 pixels t is 0
  // and the outermost occupied levels become the markers.
  const long t = total / 100;
  long run = 0;
  for (int i = 0; i < 256; ++i)
    if ((run += popularity[size_t(i)]) > t) {
      marker1 = short(i);
      break;
    }
  run = 0;
  for (int i = 255; i >= 0; --i)
    if ((run += popularity[size_t(i)]) > t) {
      marker2 = short(i);
      break;
    }
  // An image of one level gives both markers the same value. They are spread by one so that the
  // range between them is never zero: 120 and 120 become 119 and 120, while 0 and 0 become 0 and
  // 1.
  if (marker1 == marker2) {
    if (marker2 != 0) marker1 = short(marker2 - 1);
    else marker2 = 1;
  }
  // With an empty histogram neither loop sets a marker, so values from an earlier run may still
  // stand here; if they are out of order, the full range replaces them.
  if (marker2 <= marker1) {
    marker1 = 0;
    marker2 = 255;
  }
}

bool compute_histogram(picture* pic, const Rect& rect) {
  popularity.fill(0);
  const short count = short(rect.right - rect.left);
  // Nothing to measure is not an error: the histogram is left all zero and the markers keep their
  // values.
  if (!pic || count <= 0 || rect.bottom <= rect.top) return true;
  effects::RowBuffer row(static_cast<size_t>(count));
  if (!row) {
    host_stop_alert(kAlertEffectOutOfMemory);
    return false;
  }
  canvas* doc = canvas::main_buffer;
  user_mask* mask = effects::in_mask_mode(doc) ? doc->selected_mask->mask : nullptr;
  // The measurement cannot be stopped: its progress only reports.
  effects::wk_start(kTitleMeasuring);
  for (short y = rect.top; y < rect.bottom; ++y) {
    if (mask) {
      get_mask_span(mask, y, rect.left, count, row.data(), 3);
      // The mask value is taken from the top byte of each fetched pixel.
      for (short i = 0; i < count; ++i) ++popularity[row[size_t(i)] >> 24];
    } else {
      pic->color_db->pb_get(y, rect.left, count, row.data());
      for (short i = 0; i < count; ++i) {
        const uint32_t p = row[size_t(i)];
        // The weights add up to 100 and the 50 rounds to nearest, so the index stays within
        // 0..255. Pure red gives (7650 + 50) / 100 = 77, white (25500 + 50) / 100 = 255.
        ++popularity[(30 * ((p >> 16) & 0xFF) + 59 * ((p >> 8) & 0xFF) + 11 * (p & 0xFF) + 50) / 100];
      }
    }
    effects::wk_fraction(((long(y) - rect.top + 1) << 16) / (rect.bottom - rect.top), false);
  }
  effects::wk_done();
  place_markers();
  return true;
}

void compute_equalize_table(uint8_t* table) {
  int m1 = marker1, m2 = marker2;
  if (m1 < 0 || m2 > 255 || m2 <= m1) {
    m1 = 0;
    m2 = 255;
  }
  const int span = m2 - m1;
  double e = 1.0;
  // With adjacent markers no level lies strictly between them, so the exponent is never used; the
  // clamp below would also have its bounds crossed.
  if (span > 1) {
    const int width = std::max<int>(gammawidth, 2);
    // Scales the slider position to a level between the markers, rounded to nearest. The width is
    // at least 2, so the divisor is never zero. Markers 20 and 220 with gamma 50 of 200 give 20 +
    // (199 * 50 + 99) / 199 = 70.
    int mid = m1 + ((span - 1) * std::max<int>(gammaval, 0) + (width - 1) / 2) / (width - 1);
    mid = std::clamp(mid, m1 + 1, m2 - 1);
    // Solves ((mid - m1) / span) ^ e = 0.5 for e, so that the middle level lands on half of 255.
    // The clamp keeps the ratio strictly between 0 and 1, where the logarithm is finite and not
    // zero. For 20, 70 and 220 the ratio is 0.25 and e is 0.5; level 120 then becomes 180.
    e = -1.0 / (std::log(double(mid - m1) / span) / std::log(2.0));
  }
  for (int i = 0; i < 256; ++i) {
    if (i <= m1) table[i] = 0;
    else if (i >= m2) table[i] = 255;
    else
      table[i] =
          uint8_t(std::clamp(std::trunc(std::pow(double(i - m1) / span, e) * 255.0 + 0.5), 0.0, 255.0));
  }
}

bool apply_equalization(bool entire, bool from_script) {
  if (!transfer_table_red && !setup_transfer_tables()) {
    host_stop_alert(kAlertEffectOutOfMemory);
    return false;
  }
  effects::TonalRun run;
  if (!effects::open_tonal_run(run, from_script, short(kTokenEqualize), entire)) return false;
  // Computed once and copied, so that every channel goes through the same curve.
  compute_equalize_table(transfer_table_red);
  std::copy_n(transfer_table_red, 256, transfer_table_green);
  std::copy_n(transfer_table_red, 256, transfer_table_blue);
  std::copy_n(transfer_table_red, 256, transfer_table_alpha);
  const bool done = effects::run_tonal_rows(run, kTitleEqualizing, [&](uint32_t* row, short count) {
    effects::map_through_tables(run, row, count);
  });
  // Reset before the result is looked at, so that neither a stop nor a failure leaves the
  // equalizing curve in the shared tables.
  set_unity_transfer();
  if (!done) {
    if (!effects::aborted) undo(true);  // buffers short: the empty frame goes
    return false;
  }
  // No recorder is passed: both callers record through rec_equalize themselves, since the token
  // needs the `entire` flag.
  effects::finish_effect(run.t, nullptr);
  return true;
}

void eq_selection(EqualizeDialog dialog) {
  canvas* doc = canvas::main_buffer;
  if (!doc || !dialog) return;
  if (!transfer_table_red && !setup_transfer_tables()) return;
  const unsigned char hadSelection = doc->selection_active;
  effects::ChannelView view;
  effects::EffectTarget t;
  if (!effects::resolve_target(t, false)) return;
  // The box starts out ticked only when the target already is the whole canvas, without a
  // selection or layer.
  bool entire = !t.layer && t.plain && t.rect.top == 0 && t.rect.left == 0 && t.rect.bottom == doc->height &&
                t.rect.right == doc->width;
  // Copied before the measurement, because compute_histogram overwrites the histogram and the
  // markers; Cancel puts these copies back.
  const short kept1 = marker1, kept2 = marker2;
  const long keptGamma = fixed_gamma;
  const std::array<long, 256> keptHistogram = popularity;
  if (!compute_histogram(t.pic, t.rect)) return;
  if (!dialog(t.layer, &entire)) {
    marker1 = kept1;
    marker2 = kept2;
    fixed_gamma = keptGamma;
    popularity = keptHistogram;
    doc->selection_active = hadSelection;
    return;
  }
  const bool done = apply_equalization(entire);
  doc->selection_active = hadSelection;
  set_unity_transfer();
  if (effects::aborted || !done) {
    effects::aborted = false;
    host_menu_update();
    return;
  }
  rec_equalize(entire);
  host_menu_update();
}

void rec_equalize(bool entire) {
  token_header h{kTokenEqualize, 0, kLengthWithWidth};
  token_put(&h, sizeof h, kValueHeader);
  // The order is that of the payload, which parsing, editing and playback share. The width is
  // always written, even when the token being played had none.
  const short values[5] = {short(entire ? 1 : 0), marker1, marker2, gammaval, gammawidth};
  token_put(values, sizeof values, kValueShorts);
}

bool proc_equalize(short op, session_channel* channel, token_header* header, char** text, bool) {
  switch (op) {
    case kHandlerRegister:
      register_keyword("equalize", proc_equalize);
      register_token(kTokenEqualize, proc_equalize, kNeedsDocument);
      return true;
    case kHandlerParseText: {
      short v[5] = {0, 0, 255, 89, 0};
      if (!kw_short(text, "black_point", &v[1], 0, 255) || !kw_short(text, "white_point", &v[2], 0, 255) ||
          !kw_short(text, "gamma", &v[3], 0, 300))
        return false;
      // The gamma width may be left out; a token without it plays with the current width.
      if (kw_optional(text, "gamma_width")) {
        if (!kw_short(text, nullptr, &v[4], 0, 300)) return false;
        // A width from 1 to 49 is raised to 50, the lower limit that the list editor also uses.
        if (v[4] != 0) v[4] = std::max<short>(v[4], 50);  // 0 leaves the width out
      }
      v[0] = kw_optional(text, "entire_image") ? 1 : 0;
      if (!assure_eol(text)) return false;
      const bool withWidth = v[4] != 0;
      token_header h{kTokenEqualize, 0, withWidth ? kLengthWithWidth : kLengthWithoutWidth};
      token_put_inner(channel, &h, sizeof h, kValueHeader);
      // Without a width the last short is dropped, which leaves the 8 bytes announced in the
      // header.
      token_put_inner(channel, v, withWidth ? sizeof v : sizeof v - sizeof v[4], kValueShorts);
      return true;
    }
    case kHandlerEditorElement: {
      // Each offset is taken before its two bytes are read past, so that the control refers to its
      // own value in the token.
      add_sl_check_box(kEntireLabel, get_session_offset(channel));
      if (session_get_bytes(channel, nullptr, 2, kValueShorts)) return false;
      const struct {
        short label, min, max;
      } rows[] = {
          {kBlackLabel, 0, 255}, {kWhiteLabel, 0, 255}, {kGammaLabel, 0, 300}, {kWidthLabel, 50, 300}};
      const int n = header && header->length >= kLengthWithWidth ? 4 : 3;
      for (int i = 0; i < n; ++i) {
        add_sl_short(rows[i].label, get_session_offset(channel), rows[i].min, rows[i].max);
        if (session_get_bytes(channel, nullptr, 2, kValueShorts)) return false;
      }
      return true;
    }
    case kHandlerPrintText:
    case kHandlerPlayBack: {
      short v[5] = {0, 0, 0, 0, 0};
      const bool withWidth = header && header->length >= kLengthWithWidth;
      for (int i = 0; i < (withWidth ? 5 : 4); ++i)
        if (session_get_bytes(channel, &v[i], sizeof v[i], kValueShorts)) return false;
      if (op == kHandlerPrintText) {
        char line[128];
        // A token without a width prints "gamma_width 0", which the parser turns back into a token
        // without one.
        std::snprintf(line, sizeof line, "equalize black_point %d white_point %d gamma %d gamma_width %d%s\n",
                      v[1], v[2], v[3], v[4], v[0] ? " entire_image" : "");
        script_output(line);
        return true;
      }
      // The points are clamped one by one, not against each other; compute_equalize_table takes
      // the full range if they come in the wrong order. The recorder then writes these clamped
      // values.
      marker1 = std::clamp<short>(v[1], 0, 255);
      marker2 = std::clamp<short>(v[2], 0, 255);
      gammaval = std::clamp<short>(v[3], 0, 300);
      if (withWidth) gammawidth = std::clamp<short>(v[4], 2, 300);
      if (apply_equalization(v[0] != 0, true)) rec_equalize(v[0] != 0);
      effects::aborted = false;
      return true;
    }
    default:
      return true;
  }
}
