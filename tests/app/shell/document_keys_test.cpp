// The documents' key path: a key press's key code is looked up in the key table; its command runs
// when it is enabled, with the key event in hand.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "EventBuilders.h"
#include "app/core/CommandsShortcuts.h"
#include "app/menus/CommandsTable.h"
#include "app/MainDispatcher.h"
#include "base/Event.h"
#include "docwindow/input/EditKey.h"
#include "picture/model/Canvas.h"
#include "platform/menus/Menu.h"

namespace {

using platform::Event;
using platform::EventType;

// A key table as the shortcut manager keeps one: Ctrl+Q quits, Ctrl+Z undoes, Ctrl+Shift+Z redoes,
// Ctrl+P prints (disabled here).
const std::map<std::uint32_t, std::string> kTable = {
    {0x01000071, "MenuFile|Quit"},
    {0x0100007A, "MenuEdit|Undo"},
    {0x0300007A, "MenuEdit|Redo"},
    {0x01000070, "MenuFile|Print"},
    {0x7C1D, "MenuOther|Nudge_Selection_Right"},
    {0x02007C1D, "MenuOther|Move_Selection_Right"},
    {0x757F, "MenuOther|Delete_SelectionNode"},
};

std::vector<std::string> gRan;
KeyEvent gLastEvent;

// Each command of the table notes that it ran, by the key that ran it.
void Ran(const CMDParams& params) {
  gRan.push_back(kTable.at(params.keyEvent.key_code));
  gLastEvent = params.keyEvent;
}

void Disabled(const CMDUpdateParams& params) {
  if (params.flag) platform::MenuList::instance().find(params.menuID)->disableItem(params.item);
}

// The shortcut manager holds kTable (or, unbound, an empty table) and its commands note that they
// ran; only Print has a record for its update function, which disables it.
class KeyTable {
 public:
  explicit KeyTable(bool bound = true) {
    CSCKManager::ResetInstance();
    CSCKManager::NewMap("Test");
    if (!bound) return;
    for (const auto& [code, key] : kTable) {
      CSCKManager::AddHandler(code, key.c_str());
      handlers_.push_back(std::make_unique<ScopedCommandHandler>(find_command_row(key)->handlerName, &Ran));
    }
    static ItemData print{"MenuFile|Print", ""};
    CSCKManager::AddItem(&print);
  }
  ~KeyTable() { CSCKManager::ResetInstance(); }
  KeyTable(const KeyTable&) = delete;
  KeyTable& operator=(const KeyTable&) = delete;

 private:
  std::vector<std::unique_ptr<ScopedCommandHandler>> handlers_;
  ScopedCommandUpdate print_{find_command_row("MenuFile|Print")->updateName, &Disabled};
};

TEST(EditKey, EachKeyRunsTheCommandItsKeyCodeIsBoundTo) {
  KeyTable table;
  ScopedEditKeyHooks host({});
  struct Case {
    Event event;
    const char* command;  // null: none runs
  } cases[] = {
      {testevents::Key('q', platform::kControl, U'q'), "MenuFile|Quit"},
      {testevents::Key('q', platform::kControl | platform::kCapsLock, U'Q'), "MenuFile|Quit"},
      {testevents::Key('q', platform::kControl | platform::kShift, U'Q'), nullptr},  // another key code
      {testevents::Key('q', 0, U'q'), nullptr},
      {testevents::Key('q', platform::kAlt, U'q'), nullptr},
      {testevents::Key('q', platform::kCommand, U'q'), nullptr},  // Super is the control modifier
      {testevents::Key('w', platform::kControl, U'w'), nullptr},
      // A held Ctrl+Q repeating does not quit again and again.
      {testevents::Key('q', platform::kControl, U'q', EventType::AutoKey), nullptr},
      {testevents::Key('z', platform::kControl, U'z'), "MenuEdit|Undo"},
      // With Shift the same letter redoes; it must not be taken for Undo.
      {testevents::Key('z', platform::kControl | platform::kShift, U'Z'), "MenuEdit|Redo"},
      {testevents::Key('z', platform::kControl | platform::kShift, 0), "MenuEdit|Redo"},
      {testevents::Key('z', platform::kShift, U'Z'), nullptr},
      {testevents::Key('z', platform::kControl | platform::kShift, U'Z', EventType::AutoKey), nullptr},
      // Bound but disabled: nothing runs.
      {testevents::Key('p', platform::kControl, U'p'), nullptr},
      // The arrow keys go on moving while they are held; a held Delete deletes once.
      {testevents::Key(platform::kKeyArrowRight, 0, 0), "MenuOther|Nudge_Selection_Right"},
      {testevents::Key(platform::kKeyArrowRight, 0, 0, EventType::AutoKey),
       "MenuOther|Nudge_Selection_Right"},
      {testevents::Key(platform::kKeyArrowRight, platform::kShift, 0, EventType::AutoKey),
       "MenuOther|Move_Selection_Right"},
      {testevents::Key(platform::kKeyArrowRight, platform::kControl, 0), nullptr},
      {testevents::Key(platform::kKeyDelete, 0, 0x7F), "MenuOther|Delete_SelectionNode"},
      {testevents::Key(platform::kKeyDelete, 0, 0x7F, EventType::AutoKey), nullptr},
  };
  for (const Case& c : cases) {
    gRan.clear();
    const KeyEvent key(c.event);
    EXPECT_EQ(document_key(key), c.command != nullptr)
        << std::hex << c.event.keyCode << " " << c.event.modifiers;
    EXPECT_EQ(gRan, c.command ? std::vector<std::string>{c.command} : std::vector<std::string>{})
        << std::hex << c.event.keyCode << " " << c.event.modifiers;
  }
}

TEST(EditKey, TheHandlerGetsTheKeyEvent) {
  KeyTable table;
  ScopedEditKeyHooks host({});
  ASSERT_TRUE(document_key(KeyEvent(testevents::Key('z', platform::kControl | platform::kShift, U'Z'))));
  EXPECT_EQ(gLastEvent.key_code, 0x0300007Au);
  EXPECT_EQ(gLastEvent.message, std::uint32_t('Z'));
  EXPECT_EQ(gLastEvent.modifiers, std::uint32_t(platform::kControl | platform::kShift));
}

TEST(EditKey, WithoutTheTablesNothingRuns) {
  gRan.clear();
  ScopedEditKeyHooks host({});
  {
    KeyTable empty(false);
    EXPECT_FALSE(document_key(KeyEvent(testevents::Key('q', platform::kControl, U'q'))));
  }
  KeyTable table;
  ScopedCommandHandler noHandler(find_command_row("MenuFile|Quit")->handlerName, nullptr);
  EXPECT_FALSE(document_key(KeyEvent(testevents::Key('q', platform::kControl, U'q'))));
  EXPECT_TRUE(gRan.empty());
}

// A focused palette field takes plain typing before the key table; Enter and Return without a
// command go to the current tool and then to the current layer's dialog, and only over a document.
std::vector<std::string> gOrder;

TEST(EditKey, TypingGoesToTheFocusedFieldAndEnterToTheToolThenTheLayer) {
  KeyTable table;
  EditKeyHooks hooks;
  hooks.palette_edit = [](const KeyEvent& key) {
    gOrder.push_back("palette");
    return (key.message & 0xFF) == 'q';  // the field takes q only
  };
  hooks.edit_current_layer = [] {
    gOrder.push_back("layer");
    return true;
  };
  ScopedEditKeyHooks host(hooks);
  canvas doc;
  struct Case {
    Event event;
    bool withDocument;
    bool taken;
    std::vector<std::string> order;
    std::vector<std::string> ran;
  } cases[] = {
      {testevents::Key('q', 0, U'q'), true, true, {"palette"}, {}},
      // With Ctrl the field is not asked: the shortcut runs.
      {testevents::Key('q', platform::kControl, U'q'), true, true, {}, {"MenuFile|Quit"}},
      // With Super neither.
      {testevents::Key('q', platform::kCommand, U'q'), true, false, {}, {}},
      {testevents::Key('w', 0, U'w'), true, false, {"palette"}, {}},
      // Return: the field lets it pass, the brush takes no Enter, the layer's dialog opens.
      {testevents::Key(platform::kKeyReturn, 0, U'\r'), true, true, {"palette", "layer"}, {}},
      // Without a document Return goes nowhere.
      {testevents::Key(platform::kKeyReturn, 0, U'\r'), false, false, {"palette"}, {}},
      // A held Return does not open the dialog again and again.
      {testevents::Key(platform::kKeyReturn, 0, U'\r', EventType::AutoKey), true, false, {"palette"}, {}},
  };
  for (Case const& c : cases) {
    gRan.clear();
    gOrder.clear();
    canvas* saved = canvas::main_buffer;
    canvas::main_buffer = c.withDocument ? &doc : nullptr;
    EXPECT_EQ(document_key(KeyEvent(c.event)), c.taken)
        << std::hex << c.event.keyCode << " " << c.event.modifiers;
    canvas::main_buffer = saved;
    EXPECT_EQ(gOrder, c.order) << std::hex << c.event.keyCode << " " << c.event.modifiers;
    EXPECT_EQ(gRan, c.ran) << std::hex << c.event.keyCode << " " << c.event.modifiers;
  }
}

// The keyboard monitor sees every key first, the focused field's keys too; a byte it calls half
// of a two-byte character goes nowhere.
TEST(EditKey, HalfACharacterGoesNowhere) {
  static std::vector<unsigned char> seen;
  seen.clear();
  KeyTable table;
  EditKeyHooks hooks;
  hooks.palette_edit = [](const KeyEvent&) { return true; };
  hooks.key_is_single = [](unsigned char byte) {
    seen.push_back(byte);
    return byte != 0x82;
  };
  ScopedEditKeyHooks host(hooks);
  gRan.clear();
  EXPECT_TRUE(document_key(KeyEvent(testevents::Key('q', platform::kControl, U'q'))));
  EXPECT_TRUE(document_key(KeyEvent(testevents::Key('w', 0, U'w'))));  // the field's
  KeyEvent half(testevents::Key('q', platform::kControl, U'q'));
  half.message = 0x82;
  EXPECT_FALSE(document_key(half));
  EXPECT_EQ(gRan, std::vector<std::string>{"MenuFile|Quit"});
  EXPECT_EQ(seen, (std::vector<unsigned char>{'q', 'w', 0x82}));
}

}  // namespace
