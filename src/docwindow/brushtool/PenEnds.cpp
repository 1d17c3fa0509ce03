/*
 * Keeps a record of tool, subtool, colours and brush variant for the pen ends it meets, and swaps
 * them when another end comes near the tablet. A running stroke is closed first, then the outgoing
 * end's settings are stored, and the new end's record is found or made and installed. The stroke
 * is then taken up again at the same spot. `states()`, `current` and `pending` carry this between
 * calls, so before_state_change must run ahead of the settings change and after_state_change once
 * it is complete.
 */
#include "docwindow/brushtool/PenEnds.h"

#include <vector>

#include "brushlibrary/files/BrushLibraryDisk.h"
#include "brushlibrary/variants/VariantSwitch.h"
#include "colour/CurrentColors.h"
#include "docwindow/brushtool/BrushTool.h"
#include "docwindow/input/DocEvent.h"
#include "docwindow/brushtool/DrawPointProcessor.h"
#include "docwindow/tools/ToolSelector.h"
#include "docwindow/tools/ToolSubtools.h"
#include "docwindow/tools/ToolSwitch.h"
#include "docwindow/view/TsryEditArea.h"
#include "framework/IndexString.h"
#include "kvcore/KVTablet.h"
#include "strokes/Spooler.h"

namespace {

constexpr short kBrushToolId = 1, kEraserToolId = 26;
constexpr short kEndNamesList = 29;
// The pointer kinds that have ends of their own.
constexpr std::uint8_t kPenTip = 1, kPenEraser = 2, kAirbrushTip = 5, kAirbrushEraser = 6;

std::vector<end_state>& states() {
  static std::vector<end_state> list;
  return list;
}
// An index and not a pointer, because push_back can move the records. It keeps its value when the
// pen leaves, so the same end coming back is recognised.
int current = -1;

struct PendingPress {
  bool repeat = false;
  WinPoint at;
} pending;

// Byte 0 of the name is its length and the characters begin at byte 1.
std::string currentLibrary() {
  const unsigned char* name = brush_library_name;
  return std::string(reinterpret_cast<const char*>(name + 1), name[0]);
}

std::string listEntry(short entry) {
  TKVStringUTF8 text;
  GetIndexString(text, kEndNamesList, entry);
  return text.ToUTF8();
}

// The string list's (category, variant) entry of a new end; 0 for an end that takes none.
short namesEntry(std::uint8_t type) {
  // The entry returned names the category and the one after it the variant: a pen tip reads 1 and
  // 2, an airbrush eraser 7 and 8.
  switch (type) {
    case kPenTip:
      return 1;
    case kAirbrushTip:
      return 3;
    case kAirbrushEraser:
      return 7;
    default:
      return 0;
  }
}

void saveCurrent() {
  if (current >= 0) save_end_state(&states()[std::size_t(current)]);
}

}  // namespace

void save_end_state(end_state* s) {
  s->tool = CToolSelector::CurrentTool();
  s->subtool = get_subtool();
  s->mainColour = fore_rgb_color;
  s->backColour = back_rgb_color;
  s->library = currentLibrary();
  s->category = installed_category;
  s->variant = installed_variant;
}

void set_end_state(end_state* s) {
  set_fg_bg_colors(s->mainColour, s->backColour);
  set_tool(s->tool);
  set_subtool(s->subtool);
  if (s->tool == kBrushToolId) address_variant(s->library, s->category, s->variant, false);
  // Last, so that a resumed stroke starts with this end's tool, colours and variant in place.
  after_state_change();
}

void before_state_change() {
  pending.repeat = false;
  BrushStrokeState& s = brush_stroke_state();
  DocEvent event(nullptr);
  // With no stroke running, repeat stays false and the later after_state_change does nothing.
  if (!s.tracking || !event.IsValid()) return;
  // Where the pen is now: the newest packet, in the window.
  const BrushSavePnt& newest = s.newestRaw;
  // Adding half a pixel before the shift rounds to the nearest: 0xA8000 (10.5) gives 11, 0xA4000
  // (10.25) gives 10.
  pending.at = WinPoint((newest.x + 0x8000) >> 16, (newest.y + 0x8000) >> 16);
  // A held point must reach the driver before the mouse-up, while the old end's tool is still
  // current.
  Vonti::Tessary::Tools::DrawPointProcessor::Instance().DrawRemaining();
  event.SetFromWindowPoint(pending.at, true);
  CToolSelector::GetCurrentTool()->OnMouseUp(event);
  pending.repeat = true;
}

void after_state_change() {
  if (!pending.repeat) return;
  pending.repeat = false;
  DocEvent event(nullptr);
  if (!event.IsValid()) return;
  event.SetFromWindowPoint(pending.at, true);
  CToolSelector::GetCurrentTool()->OnMouseDown(event);
}

void process_KVTablet_event(const TKVTabletEventData& data) {
  if (data.state == TKVTabletEventData::kLeft) {
    saveCurrent();
    return;
  }
  if (data.state != TKVTabletEventData::kEntered) return;
  CSpooler::getInstance()->tableCalc(false);
  const std::uint8_t type = data.cursor_type;
  if (type != kPenTip && type != kPenEraser && type != kAirbrushTip && type != kAirbrushEraser) {
    saveCurrent();
    // With no current end, a known end that returns after such a pointer fails the match below and
    // gets its record installed again.
    current = -1;
    return;
  }
  if (current >= 0) {
    end_state const& now = states()[std::size_t(current)];
    // The same end of the same pen is back: the settings in use stay, including changes made while
    // it was away.
    if (now.pointerType == type && now.penId == data.tool_id) return;
  }
  if (TsryEditArea* area = TsryEditArea::GetCurrent())
    CToolSelector::GetCurrentTool()->EraseGhost(area, true);
  before_state_change();
  // Must precede any install, or the old end's record would take on the new end's settings.
  saveCurrent();
  std::vector<end_state>& list = states();
  for (std::size_t i = 0; i < list.size(); ++i)
    if (list[i].pointerType == type && list[i].penId == data.tool_id) {
      current = int(i);
      set_end_state(&list[i]);
      return;
    }
  if (int(list.size()) >= kMaxEndStates) {
    // The table is full: the new end works with the settings in use and gets no record, but a
    // stroke ended above must still resume.
    current = -1;
    after_state_change();
    return;
  }
  end_state fresh;
  fresh.pointerType = type;
  fresh.penId = data.tool_id;
  fresh.tool = type == kPenEraser ? kEraserToolId : kBrushToolId;
  fresh.subtool = 0;
  fresh.mainColour = fore_rgb_color;
  fresh.backColour = back_rgb_color;
  fresh.library = currentLibrary();
  if (const short k = namesEntry(type)) {
    fresh.category = listEntry(k);
    fresh.variant = listEntry(short(k + 1));
  }
  list.push_back(fresh);
  current = int(list.size()) - 1;
  // A pen tip whose list entry is empty takes on what is in use now.
  if (fresh.category.empty() && type != kPenEraser) {
    // Replaces the default tool and subtool set above. Nothing is installed here, so the stroke is
    // resumed directly and not through set_end_state.
    save_end_state(&list.back());
    after_state_change();
  } else {
    set_end_state(&list.back());
  }
}

int end_state_count() { return int(states().size()); }
int current_end_state() { return current; }
end_state const& stored_end_state(int i) { return states()[std::size_t(i)]; }
void forget_end_states() {
  states().clear();
  current = -1;
  pending = PendingPress{};
}
