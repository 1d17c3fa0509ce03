#include "scripting/listeditor/ScriptListLookups.h"

#include "scripting/ScriptErrors.h"
#include "scripting/ScriptSessionHooks.h"
#include "scripting/sessions/Sessions.h"
#include "scripting/tokens/TokenStream.h"

namespace {

constexpr short kReadScript = 1;

// What the lookup procedures look for and what they found; one walk at a time.
struct Lookup {
  short wanted = 0;
  short last = 0;
  script_list_element* out = nullptr;
  bool found = false;
  long offset = -1;
  short count = 0;
  short first = -1;
  long first_offset = 0;
} g_lookup;

short walk_current(script_list_proc proc, bool writable) {
  const ScriptListModel& model = script_list_model();
  if (model.current_script == kNoCurrentScript) return 0;
  return for_all_script_list_elements(static_cast<short>(model.current_script), proc, 1, writable);
}

bool carries_marks(const script_list_element* element) {
  return element->kind == kSlCommand || element->kind == kSlParameter;
}

short sfp_proc(script_list_element* element, short index) {
  if (index != g_lookup.wanted) return 0;
  *g_lookup.out = *element;
  g_lookup.found = true;
  script_list_model().sl_abort = true;
  return 0;
}

short gth_proc(script_list_element* element, short index) {
  if (carries_marks(element)) g_lookup.offset = element->offset;
  if (index >= g_lookup.wanted) script_list_model().sl_abort = true;
  return 0;
}

short find_first_selected(script_list_element* element, short index) {
  if (!(element->flags & kSlSelected)) return 0;
  if (g_lookup.count++ == 0) {
    g_lookup.first = index;
    g_lookup.first_offset = element->offset;
  }
  return 0;
}

short ssi_proc(script_list_element* element, short index) {
  if (index >= g_lookup.wanted && index <= g_lookup.last) select_script_element(element, index);
  return 0;
}

void redraw(script_list_element* element, short index) {
  if (script_session_hooks().draw_script_element) script_session_hooks().draw_script_element(element, index);
}

// Rewrites the flag word of the header at the row's offset on `channel`; the channel stands
// right behind the header afterwards. Each failure is shown and the rest goes on.
void change_marks(session_channel* channel, const script_list_element* element, std::uint16_t set,
                  std::uint16_t clear, bool flip_open) {
  if (!session_address(channel, element->offset)) show_scripting_error(kScriptErrorMarkPosition);
  token_header header;
  if (session_get_bytes(channel, &header, sizeof header, kValueHeader) != kReadOk) {
    show_scripting_error(kScriptErrorMarkRead);
    return;
  }
  header.second = static_cast<std::uint16_t>((header.second | set) & ~clear);
  if (flip_open) header.second = static_cast<std::uint16_t>(header.second ^ kTokenOpenMark);
  if (!session_address(channel, element->offset)) show_scripting_error(kScriptErrorMarkPosition);
  if (session_put_bytes(channel, &header, sizeof header, kValueHeader) != kReadOk)
    show_scripting_error(kScriptErrorMarkWrite);
}

// The walk's channel when one runs, else a writer of its own on the current script.
void mark_token(const script_list_element* element, std::uint16_t set, std::uint16_t clear, bool flip_open) {
  if (!carries_marks(element)) return;
  ScriptListModel& model = script_list_model();
  if (model.scr_chan) {
    change_marks(model.scr_chan, element, set, clear, flip_open);
    return;
  }
  if (model.current_script == kNoCurrentScript) return;
  unsigned char name[256];
  session_channel* channel =
      session_init(kStorageScriptFile, static_cast<short>(model.current_script), kReadScript, name);
  if (!channel) return;
  channel->flags |= kChannelWriter;
  change_marks(channel, element, set, clear, flip_open);
  session_term(channel);
  delete channel;
}

// Marks the row's token on the walk's channel and puts the channel back where the walk stood.
void mark_in_walk(const script_list_element* element, std::uint16_t set, std::uint16_t clear) {
  session_channel* channel = script_list_model().scr_chan;
  if (!channel) return;
  const std::int32_t at = get_session_offset(channel);
  change_marks(channel, element, set, clear, false);
  if (!session_address(channel, at)) show_scripting_error(kScriptErrorMarkPosition);
}

}  // namespace

short number_of_script_elements() { return walk_current(nullptr, false); }

bool get_indexed_script_element(short index, script_list_element* out) {
  g_lookup = Lookup{};
  g_lookup.wanted = index;
  g_lookup.out = out;
  walk_current(sfp_proc, false);
  return g_lookup.found;
}

long get_token_header_offset(short index) {
  g_lookup = Lookup{};
  g_lookup.wanted = index;
  walk_current(gth_proc, false);
  return g_lookup.offset;
}

bool script_element_selection(short* count, short* first, long* first_offset) {
  g_lookup = Lookup{};
  walk_current(find_first_selected, false);
  if (count) *count = g_lookup.count;
  if (g_lookup.count == 0) return false;
  if (first) *first = g_lookup.first;
  if (first_offset) *first_offset = g_lookup.first_offset;
  return true;
}

void set_select_indices(short first, short last) {
  g_lookup = Lookup{};
  g_lookup.wanted = first;
  g_lookup.last = last;
  walk_current(ssi_proc, true);
}

void set_selected(script_list_element* element) { mark_token(element, kTokenSelectedMark, 0, false); }

void toggle_open(script_list_element* element) { mark_token(element, 0, 0, true); }

short select_script_element(script_list_element* element, short index) {
  if (!carries_marks(element) || (element->flags & kSlSelected)) return 0;
  mark_in_walk(element, kTokenSelectedMark, 0);
  element->flags |= kSlSelected;
  redraw(element, index);
  return 0;
}

short deselect_script_element(script_list_element* element, short index) {
  if (!carries_marks(element) || !(element->flags & kSlSelected)) return 0;
  mark_in_walk(element, 0, kTokenSelectedMark);
  element->flags = static_cast<std::uint16_t>(element->flags & ~kSlSelected);
  redraw(element, index);
  return 0;
}

short sel_proc(script_list_element* element, short index) { return select_script_element(element, index); }

void deselect_all_script_elements(short /*count*/) { walk_current(deselect_script_element, true); }
