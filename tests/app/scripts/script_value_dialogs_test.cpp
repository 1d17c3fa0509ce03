// The value dialogs of the script list editor: a number without a range (311) takes any number,
// one within a range (312) beeps and stays for a number outside it (13 for 1 to 12, 65537 too,
// which no 16-bit value holds); a text (314) comes back as typed; Cancel changes nothing.

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "RecordedDialogs.h"
#include "ReferenceScreens.h"
#include "ScopedRestore.h"
#include "app/commands/CommandsMenuState.h"
#include "app/scripts/ScriptValueDialogs.h"
#include "scripting/listeditor/ScriptListEditor.h"

namespace {

// The label is stored as a length byte and the text without its terminator, so it can hold at most
// 255 bytes. For a number row the two extras are the lowest and the highest value allowed; a
// second extra of 0 means that there is no range.
script_list_element Row(std::uint16_t kind, const char* label, std::uint16_t first = 0,
                        std::uint16_t second = 0) {
  script_list_element row;
  row.kind = kind;
  row.label[0] = static_cast<unsigned char>(std::strlen(label));
  std::memcpy(row.label + 1, label, row.label[0]);
  row.first_extra = first;
  row.second_extra = second;
  return row;
}

class ScriptValueDialogs : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dialogs.ready()) << "the program's resource file is missing";
    previous_ = platform::DialogHost::current();
    platform::DialogHost::setCurrent(&host);  // the editor's dialogs go to the program's host
  }
  // The host belongs to the fixture, so the program must stop pointing at it before the fixture is
  // destroyed.
  void TearDown() override { platform::DialogHost::setCurrent(previous_); }

  // Declared ahead of the two references below, which are bound to its parts and need it built
  // first.
  RecordedDialogs dialogs{800, 600, RecordedDialogs::Texts::WithBundle};
  platform::HeadlessBackend& backend = dialogs.backend;
  platform::DialogHost& host = dialogs.host;
  ScopedRestore<bool> modal_{in_modal_menu_state};
  platform::DialogHost* previous_ = nullptr;
};

TEST_F(ScriptValueDialogs, AShortWithinARangeRefusesWhatLiesOutsideIt) {
  const script_list_element row = Row(kSlShort, "Month", 1, 12);
  struct Case {
    const char* typed;
    // 12 shows that the upper limit itself is allowed, 13 and 0 lie just outside. 65537 cut to 16
    // bits would be 1 and pass, so the range has to be checked on the full number.
    bool taken;
  } const cases[] = {{"12", true}, {"13", false}, {"0", false}, {"65537", false}, {"x", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    host.script().clear();
    const int beeps = host.beepCount();
    platform::DialogAnswer answer;
    answer.templateId = app::kValueRangeDialog;
    answer.type(3, c.typed).thenHit(1);
    // A refused number leaves the dialog open after item 1 is hit, so the scripted user needs a
    // second hit, on Cancel, to get out.
    if (!c.taken) answer.thenHit(2);
    host.script().push(answer);
    ScriptRowValue value;
    // 3 is within the range and is none of the typed numbers, so finding it afterwards shows that
    // the value was left alone.
    value.integer = 3;
    EXPECT_EQ(app::edit_script_value(&row, &value), c.taken);
    EXPECT_EQ(value.integer, c.taken ? 12 : 3) << "a refused number changes nothing";
    // The host's count keeps running from case to case, so only the difference belongs to this
    // one.
    EXPECT_EQ(host.beepCount() - beeps, c.taken ? 0 : 1);
  }
  EXPECT_EQ(dialogs.shown(app::kValueNumberDialog), 0) << "a row with a range takes the dialog that shows it";

  platform::DialogAnswer look;
  look.templateId = app::kValueRangeDialog;
  // The look runs inside edit_script_value, while the dialog is still open, and the screen is
  // composed first so that the picture includes it.
  look.thenLook([&](platform::Dialog&) {
    backend.screen().compose();
    referencescreens::ExpectLikeReference(backend.screen().surface(), "script-value-range-dialog.png", 24);
  });
  host.script().clear();
  host.script().push(look.thenHit(2));
  ScriptRowValue value;
  value.integer = 3;
  EXPECT_FALSE(app::edit_script_value(&row, &value));
}

TEST_F(ScriptValueDialogs, ANumberWithoutARangeTakesAnyNumber) {
  const script_list_element row = Row(kSlShort, "Count", 1, 0);
  platform::DialogAnswer look;
  look.templateId = app::kValueNumberDialog;
  std::string shown;
  look.thenLook([&](platform::Dialog& d) {
    // The text is copied out while the dialog is open, to be checked after it has closed.
    shown = d.itemText(3);
    backend.screen().compose();
    referencescreens::ExpectLikeReference(backend.screen().surface(), "script-value-dialog.png", 24);
  });
  host.script().push(look.thenHit(2));
  ScriptRowValue value;
  value.integer = 7;
  EXPECT_FALSE(app::edit_script_value(&row, &value));
  EXPECT_EQ(shown, "7");
  EXPECT_EQ(value.integer, 7) << "cancelled";

  platform::DialogAnswer answer;
  answer.templateId = app::kValueNumberDialog;
  host.script().push(answer.type(3, "-300").thenHit(1));
  EXPECT_TRUE(app::edit_script_value(&row, &value));
  // -300 is below the row's first extra of 1, so that number is no lower limit when the second
  // extra is 0.
  EXPECT_EQ(value.integer, -300);
}

TEST_F(ScriptValueDialogs, ATextComesBackAsTyped) {
  const script_list_element row = Row(kSlPascalString, "Paper name");
  platform::DialogAnswer answer;
  answer.templateId = app::kValueTextDialog;
  answer.thenLook([&](platform::Dialog&) {
    backend.screen().compose();
    referencescreens::ExpectLikeReference(backend.screen().surface(), "script-value-text-dialog.png", 24);
  });
  host.script().push(answer.type(3, "Basic Paper").thenHit(1));
  ScriptRowValue value;
  value.text = "Rough";
  EXPECT_TRUE(app::edit_script_value(&row, &value));
  // The typed text replaces "Rough" and is not added to it.
  EXPECT_EQ(value.text, "Basic Paper");
}

}  // namespace
