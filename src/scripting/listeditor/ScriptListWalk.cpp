// The walk over a script that lists its rows: tokens, strokes as groups, parameter changes, and
// the values of every token the user has opened, described by the tokens' own handlers.
#include <utility>

#include "scripting/ScriptErrors.h"
#include "scripting/listeditor/ScriptListElement.h"
#include "scripting/tokens/ScriptRegistry.h"
#include "scripting/sessions/Sessions.h"
#include "scripting/tokens/TokenStream.h"

namespace {

constexpr short kReadScript = 1;

void list_level(int level, bool listed) {
  if (level >= 0 && level < kSlLevels)
    script_list_model().display_element[static_cast<std::size_t>(level)] = listed;
}

void end_walk_damaged() { script_list_model().sl_abort = true; }

// Where the stroke that starts at `start` ends: behind its end token, or at the end of the
// stream when it has none. -1 when a header on the way is damaged.
std::int32_t group_end(session_channel* channel, std::int32_t start, const token_header& first) {
  std::int32_t at = start + static_cast<std::int32_t>(first.length);
  for (;;) {
    if (!session_address(channel, at)) return -1;
    token_header header;
    const int read = session_get_bytes(channel, &header, sizeof header, kValueHeader);
    if (read == kReadInvalid) return -1;
    if (read != kReadOk) return at;
    at += static_cast<std::int32_t>(header.length);
    if (header.token == kTokenGroupEnd) return at;
  }
}

// A stroke: closed, one row for the whole group; open, a row for its start and the rows of the
// group one level deeper. False when the walk has to end.
bool list_group(session_channel* channel, std::int32_t at, const token_header& header) {
  ScriptListModel& model = script_list_model();
  const bool selected = (header.second & kTokenSelectedMark) != 0;
  if (!(header.second & kTokenOpenMark)) {
    const std::int32_t end = group_end(channel, at, header);
    if (end < 0) {
      end_walk_damaged();
      return false;
    }
    add_sl_command(kTokenGroupStart, at, end - at, false, false, selected);
    if (!session_address(channel, end)) {
      end_walk_damaged();
      return false;
    }
    return true;
  }
  add_sl_command(kTokenGroupStart, at, header.length, false, true, selected);
  ++model.script_group_level;
  list_level(model.script_group_level, true);
  if (!session_address(channel, at + static_cast<std::int32_t>(header.length))) {
    end_walk_damaged();
    return false;
  }
  return true;
}

// The handler of a parameter change, after its row; null (the walk ends) when the parameter's
// width does not match the token or it has no handler.
script_handler list_parameter(const token_header& header, std::int32_t at) {
  const bool is_long = header.token == kTokenLongParameterChange;
  const int number = header.second & 0xFF;
  const ScriptTables* tables = script_tables();
  const parameter_entry entry = tables && number < kParameterCount
                                    ? tables->pn_table[static_cast<std::size_t>(number)]
                                    : parameter_entry{};
  if (((entry.flags & kParameterIsLong) != 0) != is_long) return nullptr;
  if (!entry.handler) {
    show_scripting_error(is_long ? kScriptErrorLongParameterUnknown : kScriptErrorShortParameterUnknown);
    return nullptr;
  }
  add_sl_parameter(static_cast<short>(number), at, is_long, (header.second & kTokenOpenMark) != 0,
                   (header.second & kTokenSelectedMark) != 0);
  return entry.handler;
}

// The handler of any other token, after its row; null (the walk ends) when it has none.
script_handler list_token(const token_header& header, std::int32_t at, short base_level) {
  ScriptListModel& model = script_list_model();
  const ScriptTables* tables = script_tables();
  const script_handler handler = tables ? tables->to_table[header.token].handler : nullptr;
  if (!handler) {
    show_scripting_error(kScriptErrorTokenUnknown);
    return nullptr;
  }
  add_sl_command(static_cast<short>(header.token), at, header.length,
                 (header.second & kTokenAlternateSpelling) != 0, (header.second & kTokenOpenMark) != 0,
                 (header.second & kTokenSelectedMark) != 0);
  // The end of a stroke closes its group; its own row stands inside. A stray one closes nothing.
  if (header.token == kTokenGroupEnd && model.script_group_level > base_level) --model.script_group_level;
  return handler;
}

// The values of an open token, one level deeper, described by its handler.
bool list_values(session_channel* channel, token_header header, script_handler handler) {
  ScriptListModel& model = script_list_model();
  // A handler reads its token's own flags (or parameter number) without the list's marks.
  header.second = static_cast<std::uint16_t>(header.second & ~kTokenEditorMarks);
  ++model.script_group_level;
  list_level(model.script_group_level, true);
  const bool described = handler(kHandlerEditorElement, channel, &header, nullptr, false);
  --model.script_group_level;
  return described;
}

void walk(session_channel* channel, short base_level) {
  ScriptListModel& model = script_list_model();
  while (!model.sl_abort) {
    const std::int32_t at = get_session_offset(channel);
    token_header header;
    const int read = session_get_bytes(channel, &header, sizeof header, kValueHeader);
    if (read == kReadInvalid) {
      end_walk_damaged();
      return;
    }
    if (read != kReadOk) return;
    if (header.token == kTokenGroupStart) {
      if (!list_group(channel, at, header)) return;
      continue;
    }
    const bool parameter =
        header.token == kTokenLongParameterChange || header.token == kTokenShortParameterChange;
    const script_handler handler =
        parameter ? list_parameter(header, at) : list_token(header, at, base_level);
    if (!handler) return;
    if ((header.second & kTokenOpenMark) && !list_values(channel, header, handler)) {
      show_scripting_error(kScriptErrorValuesUnreadable);
      return;
    }
    if (!session_address(channel, at + static_cast<std::int32_t>(header.length))) {
      end_walk_damaged();
      return;
    }
  }
}

}  // namespace

short for_all_script_list_elements(short script, script_list_proc proc, short level, bool writable) {
  ScriptListModel& model = script_list_model();
  model.sl_abort = false;
  unsigned char name[256];
  session_channel* channel = session_init(kStorageScriptFile, script, kReadScript, name);
  if (!channel) return 0;
  if (writable) channel->flags |= kChannelWriter;
  session_channel* const previous = std::exchange(model.scr_chan, channel);
  model.script_group_level = level;
  model.sl_index = 0;
  model.sl_elt_proc = proc;
  model.display_element.fill(false);
  list_level(level, true);
  walk(channel, level);
  session_term(channel);
  delete channel;
  model.scr_chan = previous;
  model.sl_elt_proc = nullptr;
  return model.sl_abort ? -1 : model.sl_index;
}
