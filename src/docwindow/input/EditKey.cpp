#include "docwindow/input/EditKey.h"

#include "base/Event.h"
#include "base/hooks/HooksRegistry.h"
#include "docwindow/tools/Tool.h"
#include "docwindow/tools/ToolSelector.h"
#include "picture/model/Canvas.h"
#include "platform/events/ShortcutKeys.h"
#include "selection/marquee/DrawMode.h"

namespace {

constexpr std::uint32_t kEnterCharacter = 3, kReturnCharacter = 13;

// The top row's 1, 2 and 3 keys under a layout that gives them no digit choose the selection
// drawing mode 0, 1 or 2; -1 for any other key.
short topRowDrawMode(const KeyEvent& key) {
  // No special key has one of these virtual key codes.
  const std::uint32_t place = (key.message >> 8) & 0xFF;
  if (place < platform::kVirtualKeyTopRow1 || place > platform::kVirtualKeyTopRow3) return -1;
  const std::uint32_t c = key.key_code & 0xFF;
  if (c >= '0' && c <= '3') return -1;
  return short(place - platform::kVirtualKeyTopRow1);
}

}  // namespace

JOT_HOOKS_RECORD(EditKeyHooks, edit_key_hooks)

ScopedEditKeyHooks::ScopedEditKeyHooks(const EditKeyHooks& host) : saved_(edit_key_hooks()) {
  edit_key_hooks() = host;
}
ScopedEditKeyHooks::~ScopedEditKeyHooks() { edit_key_hooks() = saved_; }

bool ProcessTextTool(const KeyEvent&) { return false; }

EditKeyOutcome edit_key(const KeyEvent& key) {
  const EditKeyHooks& h = edit_key_hooks();
  if (h.key_is_single && !h.key_is_single((unsigned char)(key.message & 0xFF)))
    return EditKeyOutcome::kNowhere;
  // Typing goes to a focused field first, unless it is a shortcut with the command keys.
  if (!(key.modifiers & (platform::kControl | platform::kCommand))) {
    if (h.palette_edit && h.palette_edit(key)) return EditKeyOutcome::kTaken;
    if (ProcessTextTool(key)) return EditKeyOutcome::kTaken;
  }
  if (const short mode = topRowDrawMode(key); mode >= 0) {
    if (canvas::main_buffer) frisket_draw_select(mode);
    return EditKeyOutcome::kTaken;
  }
  return EditKeyOutcome::kShortcut;
}

bool edit_key_enter(const KeyEvent& key) {
  const std::uint32_t c = key.message & 0xFF;
  if ((c != kEnterCharacter && c != kReturnCharacter) || key.is_auto_key || !canvas::main_buffer)
    return false;
  if (CToolSelector::GetCurrentTool()->OnEnterKey()) return true;
  auto layer = edit_key_hooks().edit_current_layer;
  return layer && layer();
}
