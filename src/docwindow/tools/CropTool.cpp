/*
 * Sorts presses and pointer moves by modifiers before the crop rectangle is considered: Command
 * combinations go to layer adjustment, Option to the dropper, and the rest to crop_tool_mouse_down
 * or to a cursor chosen from the handle under the pointer. The blink state outlives single calls,
 * because the knife changes its picture from one cursor update to a later one.
 */
#include "docwindow/tools/CropTool.h"

#include "base/Clock.h"
#include "docwindow/input/DocEvent.h"
#include "docwindow/tools/CropRect.h"
#include "docwindow/tools/ToolCursors.h"
#include "docwindow/view/TsryEditArea.h"
#include "picture/model/Canvas.h"
#include "selection/SelectionCommands.h"

namespace {

constexpr std::uint32_t kModifierSet = kDocCommandKey | kDocShiftKey | kDocOptionKey | kDocControlKey;
constexpr int kKnifeCursor = 145, kKnifeBlinkCursor = 146;
constexpr std::uint64_t kBlinkTicks = 31;

// The knife's blink, shared by every crop tool.
struct Blink {
  bool second = false;
  std::uint64_t last = 0;
};
Blink& blink_state() {
  static Blink blink;
  return blink;
}

// The match is exact within the four masked modifiers: Command with Control, or with Shift and
// Option together, does not count.
bool command_combination(std::uint32_t modifiers) {
  std::uint32_t const m = modifiers & kModifierSet;
  return m == kDocCommandKey || m == (kDocCommandKey | kDocOptionKey) || m == (kDocCommandKey | kDocShiftKey);
}

}  // namespace

int crop_handle_cursor(short handle, bool second) {
  // Indexed by handles 0 to 8; a number outside that range, such as 9 for the inside, falls
  // through to the knife.
  static constexpr int kByHandle[] = {2, 117, 119, 116, 118, 121, 119, 120, 118};
  if (handle >= 0 && handle <= 8) return kByHandle[handle];
  return second ? kKnifeBlinkCursor : kKnifeCursor;
}

void CCropTool::OnMouseDown(DocEvent const& event) {
  CTool::OnMouseDown(event);
  if (command_combination(event.modifiers)) {
    layerAdjust = true;
    AdjustLayer(event);
    return;
  }
  if (DropperDownIfOptionKey(event)) {
    active = true;
    return;
  }
  crop_tool_mouse_down(event);
}

void CCropTool::OnTrackCursor(DocEvent const& event) {
  if (command_combination(event.modifiers)) {
    layerAdjust = true;
    TrackFloaterAdjuster(event);
    return;
  }
  if ((event.modifiers & kModifierSet) == kDocOptionKey) {
    show_tool_cursor(kDropperCursor);
    return;
  }
  crop_info* info = create_crop_info(event.doc);
  if (!info || !event.area) {
    show_tool_cursor(crop_handle_cursor(0, false));
    return;
  }
  Point const p{short(event.localPoint.y), short(event.localPoint.x)};
  short const handle = point_near_rect(*event.area, p, info->rect, 4);
  if (handle == 9) {
    std::uint64_t const now = platform::clock().ticks();
    // With `last` at 100, tick 131 changes nothing and tick 132 flips the picture.
    if (blink_state().last == 0 || now - blink_state().last > kBlinkTicks) {
      blink_state().second = blink_state().last != 0 && !blink_state().second;
      // Zero marks a blink not yet started, so a clock reading of 0 is stored as 1.
      blink_state().last = now == 0 ? 1 : now;
    }
  } else {
    // Off the inside the blink starts over, so the next entry begins with the first picture.
    blink_state() = Blink{};
  }
  show_tool_cursor(crop_handle_cursor(handle, blink_state().second));
}

bool CCropTool::ChangePaletteState() {
  CTool::ChangePaletteState();
  if (canvas* doc = canvas::main_buffer) {
    do_selection_none(doc);
    doc->rectangle_selection = 0;
  }
  update_crop_info();
  return true;
}
