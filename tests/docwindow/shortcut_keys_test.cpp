// The key codes the key tables know keys by, formed from a key and its modifiers as every caller
// (the document window's key path, the shortcuts dialog) forms them.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "EventBuilders.h"
#include "base/Event.h"
#include "docwindow/input/KeyEvent.h"
#include "platform/events/ShortcutKeys.h"

namespace {

using namespace platform;

TEST(ShortcutKeys, KeyCodesOfKeysAndModifiers) {
  const struct {
    std::uint32_t key;
    std::uint16_t modifiers;
    std::uint32_t code;
  } cases[] = {
      {'a', 0, 0x61},
      {'a', kControl, 0x01000061},              // Ctrl is the command modifier
      {'a', kShift, 0x02000061},                // the unshifted character, with the shift bit
      {'a', kAlt, 0x08000061},                  // Alt is option
      {'a', kCommand, 0x10000061},              // the Super key is control
      {'a', kControl | kCapsLock, 0x01000061},  // Caps Lock is no modifier of shortcuts
      {'z', kControl | kShift, 0x0300007A},
      {'=', kControl | kShift, 0x0300003D},
      {'[', 0, 0x5B},
      {' ', 0, 0x3120},  // the space bar is a special key
      {kKeyF1, 0, 0x7A10},
      {kKeyF12, kControl, 0x01006F10},
      {kKeyArrowLeft, 0, 0x7B1C},
      {kKeyArrowRight, 0, 0x7C1D},
      {kKeyArrowUp, kShift, 0x02007E1E},
      {kKeyArrowDown, 0, 0x7D1F},
      {kKeyDelete, 0, 0x757F},
      {kKeyInsert, 0, 0x7205},
      {kKeyShift, kShift, 0},  // a modifier key alone is no shortcut
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ShortcutKeyCode(c.key, c.modifiers), c.code) << std::hex << c.key << " " << c.modifiers;
    // The key event of the document window carries the same code.
    EXPECT_EQ(KeyEvent(testevents::Key(c.key, c.modifiers)).key_code, c.code) << std::hex << c.key;
  }
}

// One table names every special key once, and only keys outside the printable range have a
// virtual key code in their key code.
TEST(ShortcutKeys, TheSpecialKeysHaveOneRowEach) {
  std::set<std::string> names;
  std::set<std::uint32_t> keys;
  for (const SpecialKey& key : SpecialKeys()) {
    EXPECT_TRUE(names.insert(key.name).second) << key.name;
    EXPECT_FALSE(key.character >= 0x21 && key.character <= 0x7E) << key.name;
    if (key.key == kKeyNone) continue;
    EXPECT_TRUE(keys.insert(key.key).second) << key.name;
    EXPECT_EQ(FindSpecialKey(key.key), &key) << key.name;
  }
  EXPECT_EQ(names.size(), 26u);
  EXPECT_EQ(FindSpecialKey(kKeyNone), nullptr);
  EXPECT_EQ(FindSpecialKey('a'), nullptr);
}

TEST(ShortcutKeys, KeyMessagesCarryTheTypedCharacter) {
  EXPECT_EQ(KeyMessage('a', U'A'), 0x41u);  // the message is what was typed
  EXPECT_EQ(KeyMessage('a', 0), 0x61u);
  EXPECT_EQ(KeyMessage(kKeyF4, 0), 0x7610u);
  EXPECT_EQ(KeyMessage('e', U'\u20AC'), 0u);  // beyond one byte
  // A key known by its place keeps its virtual key code beside what it typed.
  EXPECT_EQ(KeyMessage(PlaceKey(kVirtualKeyTopRow2), U'\u00E9'), 0x13E9u);
  EXPECT_EQ(KeyMessage(PlaceKey(kVirtualKeyTopRow1), U'\u20AC'), 0x1200u);
  EXPECT_EQ(ShortcutKeyCode('+', 0), 0x2Bu);  // the keypad's plus is its character
}

}  // namespace
