/*
 * Groups and ungroups the selected items for the menu and for scripts, with one token whose flag
 * tells the two apart. Parsed text is written to the channel given, while commands and playback
 * record through rec_float_group. Playback calls the grouping functions directly, not the button
 * procedures, so that one played token records one token.
 */
#include "picture/commands/LayerGroupCommands.h"

#include "picture/tree/Grouping.h"
#include "scripting/Recorders.h"
#include "scripting/tokens/ScriptHandler.h"
#include "scripting/tokens/ScriptRegistry.h"
#include "scripting/text/ScriptText.h"
#include "scripting/tokens/TokenHeader.h"

namespace {

char const* const kGroupKeyword = "floating_group_items";
char const* const kUngroupKeyword = "floating_ungroup_items";

}  // namespace

void rec_float_group(short group) { rec_token_and_flags(kTokenFloatGroup, std::uint16_t(group)); }

// A grouping within a larger operation stays unrecorded because the caller records its own token,
// as the collapse command does; a second token would make a replay group separately.
bool group_btn_proc(bool within_operation) {
  bool const grouped = group_items(within_operation);
  if (grouped && !within_operation) rec_float_group(kFloatGroupFlag);
  return grouped;
}

void ungroup_btn_proc() {
  ungroup_items();
  rec_float_group(0);
}

bool proc_float_group(short mode, session_channel* channel, token_header* header, char** text,
                      bool alternate) {
  switch (mode) {
    case kHandlerRegister:
      register_keyword_alternate(kGroupKeyword, proc_float_group, true);
      register_keyword_alternate(kUngroupKeyword, proc_float_group, false);
      register_token(short(kTokenFloatGroup), proc_float_group, short(kNeedsDocument | kNeedsFloatingLayer));
      return true;
    case kHandlerParseText:
      if (!assure_eol(text)) return false;
      rec_token_and_flags_direct(channel, kTokenFloatGroup, alternate ? kFloatGroupFlag : 0);
      return true;
    case kHandlerPrintText:
    case kHandlerPlayBack: {
      // Without a header the token counts as ungroup.
      bool const group = header && (header->second & kFloatGroupFlag);
      if (mode == kHandlerPrintText) {
        script_output(group ? kGroupKeyword : kUngroupKeyword);
        script_output("\n");
        return true;
      }
      if (group) group_items(false);
      else ungroup_items();
      rec_float_group(group ? kFloatGroupFlag : 0);
      return true;
    }
    default:
      return true;
  }
}
