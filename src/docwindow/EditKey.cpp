#include "docwindow/EditKey.h"

#include <string_view>

#include "base/Event.h"
#include "base/hooks/HooksRegistry.h"
#include "docwindow/Tool.h"
#include "docwindow/ToolSelector.h"
#include "picture/model/Canvas.h"
#include "platform/ShortcutKeys.h"
#include "selection/DrawMode.h"

namespace {

constexpr std::uint32_t kEnterCharacter = 3, kReturnCharacter = 13;

// The commands a held key runs again as it repeats: the arrow keys' moves, a run of them one
// undo step.
constexpr std::string_view kRepeatingCommands[] = {
    "MenuOther|Move_Selection_Left", "MenuOther|Move_Selection_Right", "MenuOther|Move_Selection_Up",
    "MenuOther|Move_Selection_Down", "MenuOther|Nudge_Selection_Left", "MenuOther|Nudge_Selection_Right",
    "MenuOther|Nudge_Selection_Up",  "MenuOther|Nudge_Selection_Down",
};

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

bool repeats(const char* command) {
  for (std::string_view r : kRepeatingCommands)
    if (r == command) return true;
  return false;
}

}  // namespace

JOT_HOOKS_RECORD(EditKeyHooks, edit_key_hooks)

ScopedEditKeyHooks::ScopedEditKeyHooks(const EditKeyHooks& host) : saved_(edit_key_hooks()) {
  edit_key_hooks() = host;
}
ScopedEditKeyHooks::~ScopedEditKeyHooks() { edit_key_hooks() = saved_; }

const char* edit_key_command(const KeyEvent& key) {
  auto bound = edit_key_hooks().bound_command;
  if (key.key_code == 0 || !bound) return nullptr;
  const char* command = bound(key.key_code);
  return command && key.is_auto_key && !repeats(command) ? nullptr : command;
}

bool ProcessTextTool(const KeyEvent&) { return false; }

bool edit_key(const KeyEvent& key) {
  const EditKeyHooks& h = edit_key_hooks();
  if (h.key_is_single && !h.key_is_single((unsigned char)(key.message & 0xFF))) return false;
  // Typing goes to a focused field first, unless it is a shortcut with the command keys.
  if (!(key.modifiers & (platform::kControl | platform::kCommand))) {
    if (h.palette_edit && h.palette_edit(key)) return true;
    if (ProcessTextTool(key)) return true;
  }
  if (const short mode = topRowDrawMode(key); mode >= 0) {
    if (canvas::main_buffer) frisket_draw_select(mode);
    return true;
  }
  const char* command = edit_key_command(key);
  if (!command) {
    const std::uint32_t c = key.message & 0xFF;
    if ((c == kEnterCharacter || c == kReturnCharacter) && !key.is_auto_key && canvas::main_buffer) {
      if (CToolSelector::GetCurrentTool()->OnEnterKey()) return true;
      return h.edit_current_layer && h.edit_current_layer();
    }
    return false;
  }
  if (h.is_command_enabled && !h.is_command_enabled(command)) return false;
  return h.run_handler && h.run_handler(command, key);
}
