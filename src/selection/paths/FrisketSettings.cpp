#include "selection/paths/FrisketSettings.h"

#include "picture/hooks/PaletteHooks.h"
#include "picture/hooks/PictureHooks.h"
#include "picture/hooks/ToolTrackingHooks.h"
#include "picture/model/Canvas.h"
#include "picture/model/UndoSave.h"
#include "picture/records/Frisket.h"
#include "scripting/text/ScriptReaders.h"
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

uint32_t frisket_color = 0x00FF0000;

namespace {

constexpr short kFeatherCategory = 268;
constexpr short kMaskColourCategory = 221;

void show_feather(int32_t radius) {
  if (auto show = tool_tracking_hooks().update_fixed_dispatcher) show(kFeatherCategory, radius);
}

frisket* feather_one(frisket* f) {
  if (!f->group) f->feather_radius = feather_radius;
  return f;
}

}  // namespace

short get_pencil_value() {
  canvas* doc = canvas::main_buffer;
  return short(doc ? doc->drawing_mode() : 0);
}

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
  frisket_color = colour & 0x00FFFFFF;
  palette_update_void(kMaskColourCategory, false);
  canvas* doc = canvas::main_buffer;
  if (doc && !doc->view_mask) doc->Invalidate();
}

void set_feather(canvas* doc) {
  if (!doc) return;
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

void feather_sel_respond_proc() {
  show_feather(feather_radius);
  if (canvas* doc = canvas::main_buffer) set_feather(doc);
}

void clear_out_frisket() {
  canvas* doc = canvas::main_buffer;
  if (!doc) return;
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
  if (!are_rendered_friskets(doc)) frisket_draw_select(0);
  fri_reset(true);
  host_menu_update();
}

void rec_frisket_clear() {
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
