/*
 * Turns a colour range into a byte per pixel and writes those bytes into the document's selection
 * or a new mask channel. The settings live once as doubles and again as 16.16 working copies; the
 * tables, and through them every byte, come from the working copies and the chosen colour. The
 * command therefore fills the working copies, allocates and builds the tables, lets the dialog
 * change them, opens an undo step and only then runs the row worker. A finished run is recorded as
 * a token, and the token handler parses, prints, edits or plays it back through the same command.
 */
#include "effects/masks/ColourMask.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "effects/core/EffectFrame.h"
#include "effects/core/EffectsHooks.h"
#include "effects/core/EffectsState.h"
#include "effects/core/RowBuffer.h"
#include "effects/tonal/HsvTables.h"
#include "picture/hooks/PictureHooks.h"
#include "picture/model/Canvas.h"
#include "picture/model/Picture.h"
#include "picture/model/UndoFrame.h"
#include "picture/model/UndoRedo.h"
#include "picture/model/UndoSave.h"
#include "picture/records/CanvasRecords.h"
#include "raster/colour/ColourMix.h"
#include "raster/colour/ColourModel.h"
#include "scripting/Recorders.h"
#include "scripting/listeditor/ScriptListElement.h"
#include "scripting/sessions/Sessions.h"
#include "scripting/text/ScriptReaders.h"
#include "scripting/text/ScriptText.h"
#include "scripting/tokens/ScriptRegistry.h"
#include "scripting/tokens/TokenHeader.h"
#include "scripting/tokens/TokenStream.h"
#include "selection/SelectionCommands.h"
#include "selection/floaters/Drop.h"
#include "selection/masks/MaskList.h"
#include "selection/masks/MaskStore.h"
#include "selection/paths/FrisketSettings.h"

namespace {

struct MaskSettings {
  double hfeather = 0.2, hedge = 1.0, sfeather = 1.0, sedge = 1.0, vfeather = 1.0, vedge = 1.0;
  bool inverted = false;
  uint32_t colour = 0;
  // All zero until selcm_make_working has run, so tables must not be built before it.
  std::array<long, 6> working{};
  bool working_inverted = false;
};

// Constructed on the first call, so the references below can bind to its fields during start-up.
MaskSettings& Settings() {
  static MaskSettings s;
  return s;
}

constexpr short kTitleMasking = 356;
constexpr short kUndoText = 109;
constexpr short kNewChannelText = 269;
constexpr short kAlertNoUndo = 249;
constexpr short kUpdateMaskPalette = 222;
// Six longs, the colour and the inverted short: 24 + 4 + 2 = 30 bytes after the header. It must
// change together with the writers and readers of the token.
constexpr uint32_t kTokenLength = kTokenHeaderSize + 6 * 4 + 4 + 2;
constexpr short kFirstRangeLabel = 214, kColourLabel = 220, kInvertedLabel = 221;
constexpr int kBusyCursor = 4, kArrowCursor = -1;

// Rounds a setting to the nearest 1/65536: 0.2 gives 13107.2, plus 0.5 is 13107.7, cut to 13107.
// The clamp comes before the cast because converting an out-of-range double to an integer is
// undefined.
int32_t Fixed(double v) {
  return int32_t(std::clamp(std::trunc(v * 65536.0 + 0.5), double(INT32_MIN), double(INT32_MAX)));
}

// Feather and edge alternate here. The working array, the token and the text keywords all index by
// this order, so it cannot change in one place alone.
std::array<double*, 6> SettingsInOrder() {
  MaskSettings& s = Settings();
  return {&s.hfeather, &s.hedge, &s.sfeather, &s.sedge, &s.vfeather, &s.vedge};
}

Rect Moved(Rect r, int dv, int dh) {
  return Rect{short(r.top + dv), short(r.left + dh), short(r.bottom + dv), short(r.right + dh)};
}

// Rectangles that do not meet come back with their sides crossed; Empty recognises that, so test
// the result before using it.
Rect Clipped(Rect r, const Rect& to) {
  r.top = std::max(r.top, to.top);
  r.left = std::max(r.left, to.left);
  r.bottom = std::min(r.bottom, to.bottom);
  r.right = std::min(r.right, to.right);
  return r;
}

bool Empty(const Rect& r) { return r.right <= r.left || r.bottom <= r.top; }

// Ties the tables to a scope, so that each early return of the command releases them.
struct SccTables {
  bool ok = alloc_scc_tables();
  ~SccTables() { dispose_scc_tables(); }
};

// The channel Colour Mask made and its row, until the command keeps them.
void DeleteChannel(canvas* doc, mask_entry* row, user_mask* channel) {
  // The row was made over the channel, so it goes first. Either may be null when creation failed
  // half way.
  if (row) delete_mask(doc, row);
  if (channel) delete_user_mask(doc, channel);
}

void RefreshMaskPalette() {
  if (effects_hooks().update_void_dispatcher)
    effects_hooks().update_void_dispatcher(kUpdateMaskPalette, true);
}

}  // namespace

double& selcm_hfeather = Settings().hfeather;
double& selcm_hedge = Settings().hedge;
double& selcm_sfeather = Settings().sfeather;
double& selcm_sedge = Settings().sedge;
double& selcm_vfeather = Settings().vfeather;
double& selcm_vedge = Settings().vedge;
bool& selcm_inverted = Settings().inverted;
uint32_t& scm_color = Settings().colour;

std::array<long, 6>& selcm_working() { return Settings().working; }
bool& selcm_working_inverted() { return Settings().working_inverted; }

void selcm_make_working() {
  const std::array<double*, 6> settings = SettingsInOrder();
  for (size_t i = 0; i < 6; ++i) selcm_working()[i] = Fixed(*settings[i]);
  selcm_working_inverted() = selcm_inverted;
}

// The way back from selcm_make_working. Values land on multiples of 1/65536, so 0.2 returns as
// 13107 / 65536, about 0.199997.
void selcm_store_working() {
  const std::array<double*, 6> settings = SettingsInOrder();
  for (size_t i = 0; i < 6; ++i) *settings[i] = double(selcm_working()[i]) / 65536.0;
  selcm_inverted = selcm_working_inverted();
}

// Needs the tables allocated, and must run again after a change to the working copies or the
// colour, since selcm_byte reads only the tables for its ranges.
void scm_changeproc() {
  const std::array<long, 6>& w = selcm_working();
  short hw = 0, hb = 0, sw = 0, sb = 0, vw = 0, vb = 0;
  range_widths(w[0], w[1], &hw, &hb);
  range_widths(w[2], w[3], &sw, &sb);
  range_widths(w[4], w[5], &vw, &vb);
  calc_scc_tables(scm_color, hw, hb, sw, sb, vw, vb);
}

uint8_t selcm_byte(uint32_t colour) {
  short hsv[3] = {0, 0, 0};
  rgb2hsv2(colour & 0x00FFFFFFu, hsv);
  const long w = scc_weight(hsv);
  const long m = selcm_working_inverted() ? w : 65536 - w;
  // A weight of 16384 gives m = 49152 and byte 192, or 64 when inverted. Full scale is tested
  // first because 65536 >> 8 is 256, which would wrap to 0 in a byte.
  return m >= 65536 ? 255 : m <= 0 ? 0 : uint8_t(m >> 8);
}

// With `preview` false the caller must already have an undo step open, since a stop takes one
// back. An empty rectangle counts as done and returns true.
bool selcm_rect(picture* target, Rect* rect, bool select, bool preview) {
  canvas* doc = canvas::main_buffer;
  if (!doc || !target || !rect || !hue_mul_table) return false;
  const Rect r = *rect;
  const short count = short(r.right - r.left);
  if (count <= 0 || r.bottom <= r.top) return true;
  effects::RowBuffer row{size_t(count)};
  std::vector<uint8_t> bytes(static_cast<size_t>(count));
  if (!row) {
    host_stop_alert(kAlertEffectOutOfMemory);
    return false;
  }
  const bool layer = target != doc;
  // `rect` is in target coordinates; these offsets turn a layer's rows and columns into the
  // document's, where the bytes are written.
  const short dv = layer ? target->origin_v : 0, dh = layer ? target->origin_h : 0;
  // The channel is found through the document's selected mask, so the command has to select its
  // new row before the run.
  user_mask* channel = !select && effects::in_mask_mode(doc) ? doc->selected_mask->mask : nullptr;
  const effects::PreviewRows& pane = effects::effects_state().preview_rows;
  uint32_t* start = nullptr;
  uint32_t* next = nullptr;
  short written = 0;
  host_set_cursor(kBusyCursor);
  if (preview) {
    start = next = pane.start ? pane.start() : nullptr;
    if (!start) {
      host_set_cursor(kArrowCursor);
      return false;
    }
  } else {
    effects::wk_start(kTitleMasking);
  }
  const uint32_t shown = frisket_color & 0x00FFFFFFu;
  for (short y = r.top; y < r.bottom; ++y) {
    target->color_db->pb_get(y, r.left, count, row.data());
    for (short i = 0; i < count; ++i) {
      uint8_t b = selcm_byte(row[size_t(i)]);
      // A layer's own top byte is a floor: a computed 40 over a pixel whose top byte is 255 stays
      // 255.
      if (layer) b = std::max<uint8_t>(b, uint8_t(row[size_t(i)] >> 24));
      bytes[size_t(i)] = b;
    }
    if (preview) {
      // Multiplying by 257 spreads a byte over 16 bits: byte 0 mixes at 65535, byte 255 at 0.
      for (short i = 0; i < count; ++i)
        next[i] = mix_colors(row[size_t(i)], shown, uint16_t((255 - bytes[size_t(i)]) * 257)) & 0x00FFFFFFu;
      next += pane.next_scan ? pane.next_scan(next, count) : count;
      ++written;
      continue;
    }
    if (channel) {
      // The span carries its values in the top byte; the pixels in the buffer are no longer
      // needed.
      for (short i = 0; i < count; ++i) row[size_t(i)] = uint32_t(bytes[size_t(i)]) << 24;
      put_mask_span(channel, short(y + dv), short(r.left + dh), count, row.data(), 3);
    } else if (layer) {
      // The buffer holds the layer's pixels, so the document's row is read over it first;
      // otherwise the layer's colours would replace the document's.
      doc->color_db->pb_get(short(y + dv), short(r.left + dh), count, row.data());
      for (short i = 0; i < count; ++i)
        row[size_t(i)] = (row[size_t(i)] & 0x00FFFFFFu) | uint32_t(bytes[size_t(i)]) << 24;
      doc->color_db->pb_put(short(y + dv), short(r.left + dh), count, row.data());
    } else {
      // The target is the document itself, so its colours are already in the buffer and need no
      // second read.
      for (short i = 0; i < count; ++i)
        row[size_t(i)] = (row[size_t(i)] & 0x00FFFFFFu) | uint32_t(bytes[size_t(i)]) << 24;
      doc->color_db->pb_put(y, r.left, count, row.data());
    }
    // Progress in 16.16, counting the row just written: the first of four rows reports 16384, the
    // last 65536.
    if (effects::wk_fraction(((long(y) - r.top + 1) << 16) / (r.bottom - r.top), true)) {
      effects::wk_done();
      host_set_cursor(kArrowCursor);
      undo(true);
      return false;
    }
  }
  if (preview) {
    if (pane.end) pane.end(start, written);
  } else {
    effects::wk_done();
  }
  host_set_cursor(kArrowCursor);
  return true;
}

void generate_selective_color_mask(short playback, bool select, ColorMaskDialog dialog) {
  canvas* doc = canvas::main_buffer;
  if (!doc) return;
  // The old selection is dropped before the target is resolved.
  do_selection_none(doc);
  effects::EffectTarget t;
  if (!effects::resolve_target(t, playback != 0)) return;
  const Rect bounds{0, 0, doc->height, doc->width};
  Rect work = t.rect;  // target coordinates
  // The clip happens in document coordinates and is then moved back. With the layer's origin_h at
  // 50, columns -80 to 100 become -30 to 150, are clipped to start at 0, and return as -50 to 100.
  if (t.layer)
    work = Moved(Clipped(Moved(doc->effect_rect_local, t.pic->origin_v, t.pic->origin_h), bounds),
                 -t.pic->origin_v, -t.pic->origin_h);
  const Rect area = t.layer ? Moved(work, t.pic->origin_v, t.pic->origin_h) : work;  // document coordinates
  if (Empty(area)) return;
  selcm_make_working();
  SccTables tables;
  if (!tables.ok) {
    if (playback) host_stop_alert(kAlertEffectOutOfMemory);
    return;
  }
  scm_changeproc();
  user_mask* channel = nullptr;
  mask_entry* row = nullptr;
  if (!select) {
    channel = new_user_mask(doc, doc, nullptr);
    row = channel ? new_mask(doc, doc, kMaskUser, channel->name, channel) : nullptr;
    if (!channel || !row) {
      DeleteChannel(doc, row, channel);
      return;
    }
    select_mask(doc, row);
    set_mask_visibility(doc, row, true);
    RefreshMaskPalette();
  }
  // Without a dialog an interactive run ends just as a cancelled one does. After OK the tables are
  // used as the dialog left them; they are not rebuilt here.
  if (!playback && (!dialog || !dialog(t.pic, work, select))) {
    if (!select) {
      DeleteChannel(doc, row, channel);
      // The deleted row was the selected one, so the selection moves to the first remaining mask,
      // or to none when the list is empty.
      select_mask(doc, emptyqueue(&doc->mask_list) ? nullptr : static_cast<mask_entry*>(doc->mask_list.next));
      RefreshMaskPalette();
    }
    Rect whole = bounds;
    inval_picture_rect(doc, &whole);
    return;
  }
  // Cleared so that a stop left over from an earlier effect is not taken for one in this run.
  effects::aborted = false;
  if (select) {
    Rect saved = area;
    // The old selection must be saved before the next line wipes it.
    if (!save_selection_undo(doc, &saved, kUndoText)) return;
    clear_selection(doc);
    external_set_pencil(2);
  } else {
    do_selection_none(doc);
    // The step that takes the channel back opens before the run, so that a stop removes the
    // channel alone and never the user's step before it.
    undo_stack_entry* frame =
        init_other_undo(doc, kUndoMaskAdded, kNewChannelText, false) ? top_undo_frame(doc) : nullptr;
    if (!frame) {
      host_stop_alert(kAlertNoUndo);
      DeleteChannel(doc, row, channel);
      done_with_undo();
      return;
    }
    // Links the step to the channel, which lets undo find what to take away.
    frame->mask_link = channel;
  }
  Rect r = work;
  if (!selcm_rect(t.pic, &r, select, false) || effects::aborted) {
    // A stopped run has already been undone inside selcm_rect; a second undo would remove the
    // user's previous step. Only a failure such as lack of memory leaves the step open for this
    // call.
    if (!effects::aborted) undo(true);  // rows short: the step goes
    effects::aborted = false;
    // Taking the step back took the channel; its row in the mask list goes too.
    if (!select) {
      // Not DeleteChannel, because the channel is already gone and only the row is left.
      delete_mask(doc, row);
      RefreshMaskPalette();
    }
    return;
  }
  Rect changed = area;
  if (select) {
    doc->selection_active = 1;
    doc->rectangle_selection = 0;
    doc->mask_selection = 1;
    // The bounds are the whole area worked on, not a tight fit around the bytes written.
    doc->selection_bounds = area;
    dirty_selection(&changed);
  } else {
    inval_picture_rect(doc, &changed);
  }
  doc->changed = true;
  // Reached only by a complete run, so cancelled and stopped ones leave no token. It reads the
  // stored settings, not the working copies.
  rec_color_mask(select);
  host_menu_update();
  done_with_undo();
}

void rec_color_mask(bool select) {
  token_header h{kTokenColorMask, uint16_t(select ? 0 : 1), kTokenLength};
  token_put(&h, sizeof h, kValueHeader);
  int32_t values[6];
  const std::array<double*, 6> settings = SettingsInOrder();
  for (size_t i = 0; i < 6; ++i) values[i] = Fixed(*settings[i]);
  token_put(values, sizeof values, kValueLongs);
  const uint32_t colour = scm_color & 0x00FFFFFFu;
  token_put(&colour, sizeof colour, kValueLongs);
  const short inverted = selcm_inverted ? 1 : 0;
  token_put(&inverted, sizeof inverted, kValueShorts);
}

bool proc_color_mask(short op, session_channel* channel, token_header* header, char** text, bool alternate) {
  static const char* const kFields[6] = {"hf", "he", "sf", "se", "vf", "ve"};
  switch (op) {
    case kHandlerRegister:
      register_keyword_alternate("color_select", proc_color_mask, false);
      register_keyword_alternate("color_mask", proc_color_mask, true);
      register_token(kTokenColorMask, proc_color_mask, kNeedsDocument);
      return true;
    case kHandlerParseText: {
      double v[6] = {};
      short red = 0, green = 0, blue = 0, inverted = 0;
      // The feathers reach 2.0 in the dialog: a printed line must read back what it recorded.
      for (size_t i = 0; i < 6; ++i)
        if (!kw_double(text, kFields[i], &v[i], 0, i % 2 == 0 ? 2.0 : 1.0)) return false;
      // The whole line is checked before the first token_put_inner, so a bad line leaves no
      // partial token. `inv` takes 0 to 255, and anything but 0 is stored as 1.
      if (!kw_short(text, "red", &red, 0, 255) || !kw_short(text, "green", &green, 0, 255) ||
          !kw_short(text, "blue", &blue, 0, 255) || !kw_short(text, "inv", &inverted, 0, 255) ||
          !assure_eol(text))
        return false;
      token_header h{kTokenColorMask, uint16_t(alternate ? 1 : 0), kTokenLength};
      token_put_inner(channel, &h, sizeof h, kValueHeader);
      int32_t values[6];
      for (size_t i = 0; i < 6; ++i) values[i] = Fixed(v[i]);
      token_put_inner(channel, values, sizeof values, kValueLongs);
      // Red 18, green 52 and blue 86 pack to 0x123456.
      const uint32_t colour = uint32_t(red) << 16 | uint32_t(green) << 8 | uint32_t(blue);
      token_put_inner(channel, &colour, sizeof colour, kValueLongs);
      const short flag = inverted ? 1 : 0;
      token_put_inner(channel, &flag, sizeof flag, kValueShorts);
      return true;
    }
    case kHandlerEditorElement:
      for (short i = 0; i < 6; ++i) {
        // The offset is taken before the read that steps past the value, so each control points at
        // its own bytes.
        add_sl_slider_fixed(short(kFirstRangeLabel + i), get_session_offset(channel), 0, 65536, 256, 2);
        if (session_get_bytes(channel, nullptr, 4, kValueLongs)) return false;
      }
      add_sl_Pixel(kColourLabel, get_session_offset(channel));
      if (session_get_bytes(channel, nullptr, 4, kValueLongs)) return false;
      add_sl_check_box(kInvertedLabel, get_session_offset(channel));
      return session_get_bytes(channel, nullptr, 2, kValueShorts) == kReadOk;
    case kHandlerPrintText:
    case kHandlerPlayBack: {
      int32_t values[6] = {};
      uint32_t colour = 0;
      short inverted = 0;
      if (!header || session_get_bytes(channel, values, sizeof values, kValueLongs) ||
          session_get_bytes(channel, &colour, sizeof colour, kValueLongs) ||
          session_get_bytes(channel, &inverted, sizeof inverted, kValueShorts))
        return false;
      const bool mask = (header->second & 1) != 0;
      if (op == kHandlerPrintText) {
        char line[320];
        // Five decimals are enough to read back the same number: the printed error is at most
        // 0.000005, a third of a 1/65536 step, which Fixed rounds away.
        std::snprintf(
            line, sizeof line,
            "%s hf %10.5f he %10.5f sf %10.5f se %10.5f vf %10.5f ve %10.5f red %d green %d blue %d inv %d\n",
            mask ? "color_mask" : "color_select", values[0] / 65536.0, values[1] / 65536.0,
            values[2] / 65536.0, values[3] / 65536.0, values[4] / 65536.0, values[5] / 65536.0,
            int(colour >> 16 & 0xFF), int(colour >> 8 & 0xFF), int(colour & 0xFF), int(inverted));
        script_output(line);
        return true;
      }
      const std::array<double*, 6> settings = SettingsInOrder();
      // Playback overwrites the kept settings, so the next dialog starts from the played values.
      for (size_t i = 0; i < 6; ++i) *settings[i] = values[i] / 65536.0;
      scm_color = colour & 0x00FFFFFFu;
      selcm_inverted = inverted != 0;
      generate_selective_color_mask(1, !mask);
      return true;
    }
    default:
      return true;
  }
}
