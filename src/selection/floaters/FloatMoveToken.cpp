/*
 * Moves the selected layers by a pixel offset and carries that move through scripts as a token,
 * holding either a delta of two values or a rectangle of four. Playback reduces both forms to a
 * delta and ends in move_selected_floaters, which gathers the layers, shifts them in one undo step
 * and records the delta. The layer list and the offset travel through shared variables, since the
 * functions called per layer take only the layer, so one move must not start inside another.
 */
#include "selection/floaters/FloatMoveToken.h"

#include <cstdint>
#include <cstdio>
#include <vector>

#include "picture/hooks/LayerOpsHooks.h"
#include "picture/hooks/PictureHooks.h"
#include "picture/model/Canvas.h"
#include "picture/model/UndoSave.h"
#include "picture/tree/LayerVisitors.h"
#include "scripting/Playback.h"
#include "scripting/listeditor/ScriptListElement.h"
#include "scripting/text/ScriptReaders.h"
#include "scripting/text/ScriptText.h"
#include "scripting/tokens/ScriptTokenTable.h"
#include "scripting/sessions/Sessions.h"
#include "scripting/tokens/TokenHeader.h"
#include "scripting/tokens/TokenStream.h"
#include "selection/floaters/FloatSelection.h"

namespace {

// Each value takes two bytes, so two values add 4 to the header size and four values add 8.
constexpr std::uint32_t kDeltaLength = kTokenHeaderSize + 4, kRectLength = kTokenHeaderSize + 8;
// The script list's labels of the two forms' values.
constexpr short kRectLabel = 82, kDeltaLabel = 301;

void write(session_channel* channel, std::uint16_t alternate, const std::int16_t* values, int count) {
  const token_header header{std::uint16_t(kTokenFloatMove), alternate,
                            std::uint32_t(kTokenHeaderSize + 2 * count)};
  token_put_to(channel, &header, sizeof header, kValueHeader);
  token_put_to(channel, values, 2 * count, kValueShorts);
}

// The visitor gets a plain function with no context argument, so the target list is reached
// through this pointer; it is set only while move_selected_floaters walks the layers.
std::vector<cruiser*>* gCollected = nullptr;
void collect(cruiser* item) { gCollected->push_back(item); }

}  // namespace

void rec_float_delta_move(short dx, short dy) {
  const std::int16_t values[2] = {dx, dy};
  write(nullptr, 1, values, 2);
}

// The layers are gathered before the undo step is opened, so an empty selection leaves no step
// behind.
bool move_selected_floaters(canvas* doc, short dx, short dy) {
  if (!doc || (dx == 0 && dy == 0)) return false;
  std::vector<cruiser*> items;
  gCollected = &items;
  fasf_group(doc, collect, false);
  gCollected = nullptr;
  if (items.empty() || !init_operations_undo(kFloatMoveUndoText)) return false;
  tran_xoff = dx;
  tran_yoff = dy;
  for (cruiser* item : items) translate_floater(item);
  // Back at zero, the offset makes a later translate_floater call do nothing until someone sets it
  // again.
  tran_xoff = tran_yoff = 0;
  done_with_undo();
  doc->changed = true;
  host_mask_list_reset();
  host_flo_reset(true);
  host_menu_update();
  rec_float_delta_move(dx, dy);
  return true;
}

bool proc_float_delta_move(short mode, session_channel* channel, token_header* header, char** text,
                           bool alternate) {
  switch (mode) {
    case kHandlerRegister:
      register_token_row(kTokenFloatMove, proc_float_delta_move);
      return true;
    case kHandlerParseText: {
      static char const* const kRectKeys[4] = {"top", "left", "bottom", "right"};
      std::int32_t v[4] = {0, 0, 0, 0};
      const int count = alternate ? 2 : 4;
      // The delta form reads x then y; the rectangle form reads top, left, bottom, right, which is
      // also the order of the stored values.
      for (int i = 0; i < count; ++i)
        if (!kw_long_within(text, alternate ? (i ? "y" : "x") : kRectKeys[i], &v[i], -32767, 32767))
          return false;
      if (!assure_eol(text)) return false;
      const std::int16_t values[4] = {std::int16_t(v[0]), std::int16_t(v[1]), std::int16_t(v[2]),
                                      std::int16_t(v[3])};
      write(channel, alternate ? 1 : 0, values, count);
      return true;
    }
    case kHandlerPrintText:
    case kHandlerPlayBack:
    case kHandlerEditorElement: {
      // The forms are told apart by their length.
      if (!header || (header->length != kDeltaLength && header->length != kRectLength)) {
        if (header) skip_token(channel, header);
        return false;
      }
      const bool delta = header->length == kDeltaLength;
      const int count = delta ? 2 : 4;
      std::int16_t v[4] = {0, 0, 0, 0};
      if (mode == kHandlerEditorElement) {
        for (int i = 0; i < count; ++i) {
          // Labels count up from the form's first one: 301 and 302 for a delta, 82 to 85 for a
          // rectangle. The offset is taken before the value is read past, so each row points at
          // its own value.
          add_sl_short(short((delta ? kDeltaLabel : kRectLabel) + i), get_session_offset(channel), -32767,
                       32767);
          if (session_get_bytes(channel, nullptr, 2, kValueShorts) != kReadOk) return false;
        }
        return true;
      }
      if (session_get_bytes(channel, v, 2 * count, kValueShorts) != kReadOk) return false;
      if (mode == kHandlerPrintText) {
        char line[96];
        if (delta) std::snprintf(line, sizeof line, "float_move_delta x %d y %d\n", v[0], v[1]);
        else
          std::snprintf(line, sizeof line, "float_move top %d left %d bottom %d right %d\n", v[0], v[1], v[2],
                        v[3]);
        script_output(line);
        return true;
      }
      canvas* doc = canvas::main_buffer;
      if (!doc || !doc->current_layer) return false;
      playback_state const* state = playback_of(text);
      std::int16_t dx = v[0], dy = v[1];
      if (delta) {
        if (state) {
          xform_delta_x(state, &dx);
          xform_delta_y(state, &dy);
        }
      } else {
        // The rectangle names where the working rectangle's corner went.
        if (state) xform_Rect(state, v);
        // Only top and left matter here. With the working rectangle at left 10, top 20, a stored
        // left 40, top 25 gives dx 30, dy 5.
        const Rect& now = doc->effect_rect;
        dx = std::int16_t(v[1] - now.left);
        dy = std::int16_t(v[0] - now.top);
      }
      move_selected_floaters(doc, dx, dy);
      return true;
    }
    default:
      return true;
  }
}
