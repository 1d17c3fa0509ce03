/*
 * Keeps the mask colour, gives the selected paths their feather radius, clears the selection, and
 * parses, prints and replays the script steps for some of these. Path changes go through trav_ss,
 * which walks the current document, so functions handed a document make it current for the walk
 * and then put the previous one back. Clearing and feather_selected_friskets save an undo step
 * before they change anything, while set_feather saves none. After a new radius is stored,
 * change_friskets has to run, because the mask is drawn from the paths.
 */
#include "selection/paths/FrisketSettings.h"

#include "picture/hooks/PaletteHooks.h"
#include "picture/hooks/PictureHooks.h"
#include "picture/hooks/ToolTrackingHooks.h"
#include "picture/model/Canvas.h"
#include "picture/model/UndoSave.h"
#include "picture/pixels/PicBuffers.h"
#include "picture/records/Frisket.h"
#include <cstdio>

#include "scripting/Recorders.h"
#include "scripting/listeditor/ScriptListElement.h"
#include "scripting/sessions/SessionChannel.h"
#include "scripting/text/ScriptReaders.h"
#include "scripting/tokens/DataBlocks.h"
#include "scripting/tokens/ShortParameter.h"
#include "scripting/text/ScriptText.h"
#include "scripting/tokens/ScriptTokenTable.h"
#include "scripting/tokens/TokenHeader.h"
#include "scripting/tokens/TokenStream.h"
#include "selection/SelectionCommands.h"
#include "selection/SelectionQueries.h"
#include "selection/floaters/Drop.h"
#include "selection/marquee/DrawMode.h"
#include "selection/paths/FrisketLists.h"
#include "selection/paths/FrisketSet.h"

// The static is built on the first call, so the inline reference in the header can bind to it from
// any source file, whatever order globals are initialised in.
uint32_t& frisket_color_value() {
  static uint32_t colour = 0x00FF0000;
  return colour;
}

namespace {

constexpr short kFeatherCategory = 268;
constexpr short kMaskColourCategory = 221;

void show_feather(int32_t radius) {
  if (auto show = tool_tracking_hooks().update_fixed_dispatcher) show(kFeatherCategory, radius);
}

// Answering f puts the selected flag back on it, so the set is unchanged after the walk. Groups
// are skipped here because the walk is asked for their members instead.
frisket* feather_one(frisket* f) {
  if (!f->group) f->feather_radius = feather_radius;
  return f;
}

// The walk over the selected paths that feathers them.
struct FeatherWalk {
  bool any_selected = false;
  int32_t radius = 0;
};
// A frisket_op receives nothing but the path, so the radius going in and the finding coming out
// travel through this shared record. It must be reset before each use.
FeatherWalk& feather_walk() {
  static FeatherWalk walk;
  return walk;
}
frisket* note_selected(frisket* f) {
  if (!f->group) feather_walk().any_selected = true;
  return f;
}
frisket* feather_given(frisket* f) {
  if (!f->group) f->feather_radius = feather_walk().radius;
  return f;
}

}  // namespace

short get_pencil_value() {
  canvas* doc = canvas::main_buffer;
  return short(doc ? doc->drawing_mode() : 0);
}

// frisket_draw_select takes no document, so `doc` is made current around the call and the previous
// one restored afterwards.
void assure_frisket_display(canvas* doc) {
  if (!doc) return;
  set_marquee_state(doc, true);
  doc->selection_active = 1;
  canvas* const current = canvas::main_buffer;
  canvas::main_buffer = doc;
  frisket_draw_select(2);
  canvas::main_buffer = current;
  host_menu_update();
}

void set_mask_color(uint32_t colour) {
  // The top byte is dropped to keep the 0x00RRGGBB form: 0x12FF8000 is stored as 0x00FF8000.
  frisket_color = colour & 0x00FFFFFF;
  palette_update_void(kMaskColourCategory, false);
  canvas* doc = canvas::main_buffer;
  if (doc && !doc->view_mask) doc->Invalidate();
  rec_long_parameter_change(kParameterMaskColor, int32_t(frisket_color));
}

void compute_mask_color(char** swatch, Rect*, short what) {
  if (what != 2 || !swatch || !*swatch) return;
  uint32_t* pixels = pic_pixels(swatch);
  if (!pixels) return;
  long const count = long(pic_rows(swatch)) * pic_columns(swatch);
  for (long i = 0; i < count; ++i) pixels[i] = frisket_color;
}

bool proc_mask_color(short mode, session_channel* channel, token_header*, char** text, bool) {
  switch (mode) {
    case kHandlerRegister:
      register_parameter_row(kParameterMaskColor, proc_mask_color);
      return true;
    case kHandlerParseText: {
      short r = 0, g = 0, b = 0;
      if (!kw_short(text, "red", &r, 0, 255) || !kw_short(text, "green", &g, 0, 255) ||
          !kw_short(text, "blue", &b, 0, 255) || !assure_eol(text))
        return false;
      // Red 255, green 128, blue 0 pack to 0x00FF8000. The range check in kw_short keeps one
      // component from spilling into the next.
      rec_long_parameter_change_direct(channel, kParameterMaskColor, int32_t(r) << 16 | int32_t(g) << 8 | b);
      return true;
    }
    case kHandlerPrintText:
    case kHandlerPlayBack: {
      std::uint32_t raw = 0;
      // Printing and playback both consume the value before they part, so the channel stands at
      // the same place after either.
      if (session_get_long(channel, &raw) != kReadOk) return false;
      if (mode == kHandlerPrintText) {
        char line[64];
        std::snprintf(line, sizeof line, "mask_color red %u green %u blue %u\n", (raw >> 16) & 0xFF,
                      (raw >> 8) & 0xFF, raw & 0xFF);
        script_output(line);
      } else {
        // Playback takes the same route as a change by hand, including the redraw and the
        // recording call.
        set_mask_color(raw);
      }
      return true;
    }
    default:
      return true;
  }
}

namespace {

constexpr ShortParameter kTransparentMask{"transparent_mask", kParameterTransparentMask, true, 0, 1,
                                          [](short) {}};

short transparent_mask_element(long offset) { return add_sl_check_box(kTransparentMaskListLabel, offset); }

}  // namespace

bool proc_transparent_mask_check_box(short mode, session_channel* channel, token_header*, char** text, bool) {
  return handle_short_parameter(kTransparentMask, proc_transparent_mask_check_box, mode, channel, text,
                                transparent_mask_element);
}

void set_feather(canvas* doc) {
  if (!doc) return;
  // A raster selection has no paths to carry a radius, so the global radius and the control are
  // both set back to 0.
  if (doc->mask_selection) {
    host_stop_alert(kAlertFeatherRaster);
    feather_radius = 0;
    show_feather(0);
    return;
  }
  canvas* const current = canvas::main_buffer;
  canvas::main_buffer = doc;
  trav_ss(feather_one, false);
  canvas::main_buffer = current;
  change_friskets(doc);
}

bool feather_selected_friskets(canvas* doc, int32_t radius, short menu_text) {
  if (!doc || doc->mask_selection) return false;
  canvas* const current = canvas::main_buffer;
  canvas::main_buffer = doc;
  feather_walk() = FeatherWalk{false, radius};
  // The first walk changes nothing; it finds out whether a plain path is selected, so that no undo
  // step is made for an empty set or one holding just empty groups.
  trav_ss(note_selected, false);
  bool const feathers = feather_walk().any_selected;
  if (feathers) {
    save_frisket_only_undo(doc, menu_text);
    trav_ss(feather_given, false);
    change_friskets(doc);
    doc->changed = true;
  }
  canvas::main_buffer = current;
  return feathers;
}

void feather_sel_respond_proc() {
  show_feather(feather_radius);
  if (canvas* doc = canvas::main_buffer) set_feather(doc);
}

void clear_out_frisket() {
  canvas* doc = canvas::main_buffer;
  if (!doc) return;
  // The undo step comes first in both branches, while the mask or the paths still hold what it
  // must bring back.
  if (doc->mask_selection) {
    save_selection_undo(doc, nullptr, kClearSelectionUndoText);
    clear_selection(doc);
    dirty_selection(nullptr);
    doc->mask_selection = 0;
    rec_frisket_clear();
  } else {
    save_frisket_only_undo(doc, kClearPathsUndoText);
    kill_set(doc);
  }
  doc->changed = true;
}

void frisket_clear_btn_proc() {
  canvas* doc = canvas::main_buffer;
  if (!doc) return;
  clear_out_frisket();
  // Asked after the clearing, since the paths that remain decide whether the draw mode drops to 0.
  if (!are_rendered_friskets(doc)) frisket_draw_select(0);
  fri_reset(true);
  host_menu_update();
}

void rec_frisket_clear() {
  // The token has no payload, and its length counts the header itself, so it equals the header
  // size.
  token_header const header{std::uint16_t(kTokenClearFriskets), 0, kTokenHeaderSize};
  token_put_to(nullptr, &header, sizeof header, kValueHeader);
}

bool proc_frisket_clear(short mode, session_channel* channel, token_header* header, char** text, bool) {
  switch (mode) {
    case kHandlerRegister:
      register_token_row(kTokenClearFriskets, proc_frisket_clear);
      return true;
    case kHandlerParseText: {
      if (!assure_eol(text)) return false;
      token_header const h{std::uint16_t(kTokenClearFriskets), 0, kTokenHeaderSize};
      token_put_to(channel, &h, sizeof h, kValueHeader);
      return true;
    }
    case kHandlerPrintText:
      // A token of another length is skipped whole and refused, so the reader does not take its
      // payload for the next header. A null header passes unchecked.
      if (header && header->length != kTokenHeaderSize) {
        skip_token(channel, header);
        return false;
      }
      script_output("clear_friskets\n");
      return true;
    case kHandlerPlayBack:
      if (header && header->length != kTokenHeaderSize) {
        skip_token(channel, header);
        return false;
      }
      clear_out_frisket();
      return true;
    default:
      return true;
  }
}
