/*
 * Puts the choice of a mask-list row into the script and plays it back. Recording and text parsing
 * share one writer, so both produce the same token: a header, then the row's kind and index as two
 * 16-bit values. Playback looks the row up by that pair and sends it through the click handler, so
 * a replayed step follows the same visibility rules as a click.
 */
#include "selection/masks/SelectMaskToken.h"

#include <cstdio>

#include "picture/hooks/PictureHooks.h"
#include "picture/model/Canvas.h"
#include "scripting/listeditor/ScriptListElement.h"
#include "scripting/text/ScriptReaders.h"
#include "scripting/text/ScriptText.h"
#include "scripting/tokens/ScriptTokenTable.h"
#include "scripting/sessions/Sessions.h"
#include "scripting/tokens/TokenHeader.h"
#include "scripting/tokens/TokenStream.h"
#include "selection/masks/MaskAttributesToken.h"
#include "selection/masks/MaskList.h"

namespace {

// The body is two 16-bit values, 4 bytes; the handler rejects a token of any other length before
// reading it.
constexpr std::uint32_t kSelectMaskLength = kTokenHeaderSize + 4;
// Rows of every kind a list can hold, the layer mask's (4) among them: a script that picked a
// layer mask must find a layer mask again, not a layer's channel.
constexpr short kLastMaskType = kMaskLayer;
constexpr short kLastMaskIndex = 32;

void write_select_mask(session_channel* channel, short type, short index) {
  const token_header header{std::uint16_t(kTokenSelectMask), 0, kSelectMaskLength};
  token_put_to(channel, &header, sizeof header, kValueHeader);
  const std::int16_t values[2] = {type, index};
  token_put_to(channel, values, sizeof values, kValueShorts);
}

}  // namespace

void rec_select_mask(picture*, mask_entry* row) {
  const int index = get_mask_script_index(row);
  if (!row || index < 0) return;
  write_select_mask(nullptr, short(row->type), short(index));
}

void handle_item_click(mask_entry* row, bool in_eye) {
  canvas* doc = canvas::main_buffer;
  if (!doc || !row) return;
  if (in_eye) {
    set_mask_visibility(doc, row, !mask_is_visible(row));
    rec_mask_attributes(row);
    return;
  }
  // Playback comes through here too, so a replayed step naming the selected row changes and
  // records nothing.
  if (row->selected) return;
  if (!mask_is_visible(row)) {
    // This runs before the row is shown because a clicked kMaskUser row is itself among those
    // hidden; the other order would hide it again.
    if (row->type == kMaskCanvas || row->type == kMaskUser)
      for (int i = 0; mask_entry* r = get_nth_mask(doc, i); ++i)
        if (r->type == kMaskUser) set_mask_visibility(doc, r, false);
    if (row->type == kMaskUser) {
      set_mask_visibility(doc, row, true);
      set_mask_visibility(doc, get_nth_mask(doc, 0), false);
    } else if (row->type == kMaskFloaterUser || row->type == kMaskLayer) {
      set_mask_visibility(doc, row, true);
    }
  }
  select_mask(doc, row);
  rec_select_mask(doc, row);
}

bool proc_select_mask(short mode, session_channel* channel, token_header* header, char** text, bool) {
  std::int16_t values[2] = {0, 0};
  switch (mode) {
    case kHandlerRegister:
      register_token_row(kTokenSelectMask, proc_select_mask);
      return true;
    case kHandlerParseText:
      // Both values and the end of the line are checked before anything is written, so a bad line
      // leaves no partial token.
      if (!kw_short(text, "mask_type", &values[0], 0, kLastMaskType) ||
          !kw_short(text, "index", &values[1], 0, kLastMaskIndex) || !assure_eol(text))
        return false;
      write_select_mask(channel, values[0], values[1]);
      return true;
    case kHandlerPrintText:
    case kHandlerPlayBack:
    case kHandlerEditorElement: {
      if (!header || header->length != kSelectMaskLength) {
        if (header) skip_token(channel, header);
        return false;
      }
      // The offsets are taken before the read below, while the channel still stands at the values:
      // the kind at +0, the index 2 bytes later.
      if (mode == kHandlerEditorElement) {
        add_sl_short(kMaskTypeListLabel, get_session_offset(channel), 0, kLastMaskType);
        add_sl_short(kMaskIndexListLabel, get_session_offset(channel) + 2, 0, kLastMaskIndex);
      }
      if (session_get_bytes(channel, values, sizeof values, kValueShorts) != kReadOk) return false;
      if (mode == kHandlerPrintText) {
        char line[64];
        std::snprintf(line, sizeof line, "select_mask mask_type %d index %d\n", values[0], values[1]);
        script_output(line);
      } else if (mode == kHandlerPlayBack) {
        // The click records the step again; the list shows the new choice.
        if (mask_entry* row = get_scripted_mask(values[0], values[1])) handle_item_click(row);
        // The list is refreshed even when no row matched the pair.
        host_update_void(kUpdateMaskList);
      }
      return true;
    }
    default:
      return true;
  }
}
