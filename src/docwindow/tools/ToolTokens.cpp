/*
 * Writes, reads, prints and plays back the script tokens for a change of tool or subtool. Each
 * token is a header followed by 16-bit values, and its handler serves every script mode: the mode
 * argument selects registering, parsing text into a token, printing a token as text, or carrying
 * it out. Playback of a tool change ends in set_tool, the same path as a pick from the toolbox,
 * whereas parsing and printing leave the current tool alone.
 */
#include "docwindow/tools/ToolTokens.h"

#include <array>
#include <cstdio>

#include "docwindow/input/EditWindowTokens.h"
#include "docwindow/brushtool/StrokePlaybackClick.h"
#include "docwindow/tools/ToolSelector.h"
#include "docwindow/tools/ToolSubtools.h"
#include "docwindow/tools/ToolSwitch.h"
#include "scripting/Playback.h"
#include "scripting/Recording.h"
#include "scripting/text/ScriptReaders.h"
#include "scripting/tokens/ScriptRegistry.h"
#include "scripting/text/ScriptText.h"
#include "scripting/tokens/ScriptTokenTable.h"
#include "scripting/ScriptingHooks.h"
#include "scripting/tokens/TokenStream.h"

namespace {

constexpr short kLastTool = 32;

void put(session_channel* channel, std::uint16_t token, const std::int16_t* values, int count) {
  // The length counts the header too: a subtool token with two values is kTokenHeaderSize + 4
  // bytes long. read_shorts checks for exactly this sum.
  const token_header header{token, 0, std::uint32_t(kTokenHeaderSize + 2 * count)};
  token_put_to(channel, &header, sizeof header, kValueHeader);
  token_put_to(channel, values, 2 * count, kValueShorts);
}

// Reads the token's shorts when its length is what they take; a token of another length is
// passed over and fails.
bool read_shorts(session_channel* channel, token_header* header, std::int16_t* values, int count) {
  if (header->length != kTokenHeaderSize + 2u * std::uint32_t(count)) {
    // The values are skipped before the error is reported, so the channel does not stay in the
    // middle of the token.
    skip_token(channel, header);
    scripting_error("A tool change in this script is damaged: its length is not that of its values.");
    return false;
  }
  return session_get_bytes(channel, values, 2 * count, kValueShorts) == kReadOk;
}

bool is_tool(short id) { return id >= 1 && id <= kLastTool; }

}  // namespace

void rec_new_mode_direct(session_channel* channel, short id) {
  const std::int16_t value = id;
  put(channel, kTokenNewTool, &value, 1);
}

void rec_new_mode(short id) { rec_new_mode_direct(nullptr, id); }

short played_tool_id(short recorded, std::uint16_t version) {
  // The tool 23 of today was missing from the old numbering, so a recorded 26 becomes 27 while 22
  // stays 22. A recorded 32 becomes 33, which playback then refuses as no tool.
  if (pre_ver7_script(version) && recorded >= 23) return short(recorded + 1);
  return recorded;
}

bool proc_new_mode(short mode, session_channel* channel, token_header* header, char** text, bool) {
  std::int16_t id = 0;
  switch (mode) {
    case kHandlerRegister:
      register_token_row(kTokenNewTool, proc_new_mode);
      return true;
    case kHandlerParseText:
      // Parsing lets 0 through, though playback accepts only 1 to 32.
      if (!kw_short(text, nullptr, &id, 0, kLastTool) || !assure_eol(text)) return false;
      rec_new_mode_direct(channel, id);
      return true;
    case kHandlerPrintText: {
      if (!read_shorts(channel, header, &id, 1)) return false;
      char line[32];
      // Prints the id as recorded; the shift for older scripts is applied in playback alone.
      std::snprintf(line, sizeof line, "new_tool %d\n", id);
      script_output(line);
      return true;
    }
    case kHandlerPlayBack: {
      if (!read_shorts(channel, header, &id, 1)) return false;
      // In this mode `text` leads to the playback state. Without a state the version is taken as
      // 0.
      const playback_state* state = playback_of(text);
      id = played_tool_id(id, state ? state->script_version : 0);
      // An id that names no tool would leave the tool selector guessing: the token fails and the
      // current tool stays.
      if (!is_tool(id)) {
        scripting_error("A tool change in this script names no tool; the script stops there.");
        return false;
      }
      set_tool(id);
      return true;
    }
    default:
      return skip_token(channel, header) == kReadOk;
  }
}

bool proc_subtool(short mode, session_channel* channel, token_header* header, char** text, bool) {
  std::int16_t values[2] = {};
  switch (mode) {
    case kHandlerRegister:
      register_token_row(kTokenSubTool, proc_subtool);
      return true;
    case kHandlerParseText:
      // The order matters: the tool is parsed first because the highest subindex allowed depends
      // on it, one less than the limit for that tool. The chain stops at the first failure, so the
      // limit is not asked for with an unread tool.
      if (!kw_short(text, "tool", &values[0], 0, kLastTool) ||
          !kw_short(text, "subindex", &values[1], 0, short(subtool_parse_limit(values[0]) - 1)) ||
          !assure_eol(text))
        return false;
      put(channel, kTokenSubTool, values, 2);
      return true;
    case kHandlerPrintText: {
      if (!read_shorts(channel, header, values, 2)) return false;
      char line[48];
      std::snprintf(line, sizeof line, "sub_tool tool %d subindex %d\n", values[0], values[1]);
      script_output(line);
      return true;
    }
    case kHandlerPlayBack:
      // The recorded tool is not used: the index goes to the current tool's group.
      if (!read_shorts(channel, header, values, 2)) return false;
      set_subtool(values[1]);
      return true;
    default:
      return skip_token(channel, header) == kReadOk;
  }
}

std::span<const script_handler> tool_script_handlers() {
  // Static, so the span handed out stays valid after the return.
  static constexpr std::array<script_handler, 6> handlers = {
      proc_new_mode, proc_subtool, proc_a_stroke_playback, proc_backspace, proc_delay, proc_view_mask};
  return handlers;
}
