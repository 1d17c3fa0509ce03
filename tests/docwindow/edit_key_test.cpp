// The shortcuts a document window knows until key sets take keys: which command each key
// combination runs, and which combinations run none.
#include <gtest/gtest.h>

#include <string>

#include "EventBuilders.h"
#include "base/Event.h"
#include "docwindow/EditKey.h"

namespace {

// Each table row becomes one key event, and the command name returned for it is compared with the
// expected one. The same event is then marked as a repeat and must give null, so a row that
// expects no command checks only its first half in earnest.
TEST(EditKey, EachShortcutRunsItsCommandAndOnlyWithItsModifiers) {
  const struct {
    char32_t letter;
    std::uint16_t modifiers;
    const char* command;  // null: none
  } cases[] = {
      {'q', platform::kControl, "MenuFile|Quit"},
      {'s', platform::kControl, "MenuFile|Save"},
      {'S', platform::kControl, "MenuFile|Save"},
      {'s', platform::kControl | platform::kShift, nullptr},
      {'s', 0, nullptr},
      {'x', platform::kControl, "MenuEdit|Cut"},
      {'c', platform::kControl, "MenuEdit|Copy"},
      {'v', platform::kControl, "MenuEdit|Paste"},
      {'v', platform::kControl | platform::kShift, nullptr},
      {'z', platform::kControl, "MenuEdit|Undo"},
      {'z', platform::kControl | platform::kShift, "MenuEdit|Redo"},
      {'b', platform::kControl, nullptr},
  };
  for (const auto& c : cases) {
    KeyEvent key(testevents::Key(c.letter, c.modifiers, c.letter));
    const char* command = edit_key_command(key);
    // Null becomes "(none)" on both sides because a std::string must not be built from a null
    // pointer; the comparison is then by text, not by address.
    EXPECT_EQ(command ? std::string(command) : "(none)", c.command ? c.command : "(none)")
        << char(c.letter) << " with modifiers " << c.modifiers;
    key.is_auto_key = true;
    EXPECT_EQ(edit_key_command(key), nullptr) << "a held key repeats no command";
  }
}

}  // namespace
