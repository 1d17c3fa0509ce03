#include "docwindow/EditKey.h"

#include "kvcore/KVTablet.h"
#include "base/Event.h"
#include "base/hooks/HooksRegistry.h"

namespace {

struct KeyCommand {
  std::uint32_t modifiers;  // held, with any others but those refused
  std::uint32_t refused;    // none of these may be held
  char character;           // the message's character, lower case
  const char* command;
};

// Shift is refused where the same letter with Shift is a command of its own.
constexpr KeyCommand kKeyCommands[] = {
    {platform::kControl, 0, 'q', "MenuFile|Quit"},
    {platform::kControl, platform::kShift, 's', "MenuFile|Save"},
    {platform::kControl, platform::kShift, 'x', "MenuEdit|Cut"},
    {platform::kControl, platform::kShift, 'c', "MenuEdit|Copy"},
    {platform::kControl, platform::kShift, 'v', "MenuEdit|Paste"},
    {platform::kControl, platform::kShift, 'z', "MenuEdit|Undo"},
    {platform::kControl | platform::kShift, 0, 'z', "MenuEdit|Redo"},
};

char LowerCase(std::uint32_t c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c); }

TKVTabletEventData& LastProximity() {
  static TKVTabletEventData data;
  return data;
}

}  // namespace

JOT_HOOKS_RECORD(EditKeyHooks, edit_key_hooks)

ScopedEditKeyHooks::ScopedEditKeyHooks(const EditKeyHooks& host) : saved_(edit_key_hooks()) {
  edit_key_hooks() = host;
}
ScopedEditKeyHooks::~ScopedEditKeyHooks() { edit_key_hooks() = saved_; }

const char* edit_key_command(const KeyEvent& key) {
  if (key.is_auto_key) return nullptr;  // a held key does not repeat a command
  const char character = LowerCase(key.message & 0xFF);
  for (const KeyCommand& row : kKeyCommands)
    if ((key.modifiers & row.modifiers) == row.modifiers && (key.modifiers & row.refused) == 0 &&
        row.character == character)
      return row.command;
  return nullptr;
}

bool edit_key(const KeyEvent& key) {
  const char* command = edit_key_command(key);
  auto execute = edit_key_hooks().execute_command;
  return command && execute && execute(command);
}

void process_KVTablet_event(const TKVTabletEventData& data) { LastProximity() = data; }

const TKVTabletEventData& last_tablet_proximity() { return LastProximity(); }
