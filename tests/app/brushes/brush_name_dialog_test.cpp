// The new category's name (dialog 7) answered headless: what can be confirmed, what keeps OK
// disabled, the too-long message, and cancelling that leaves the name as it was.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/dialogs/Alerts.h"
#include "app/dialogs/BrushNameDialog.h"
#include "RecordedDialogs.h"
#include "platform/dialogs/Dialog.h"
#include "TestPaths.h"

namespace {

// Each test queues its answers in the host's script, calls the dialog function, then reads what
// was shown from the host's recorder. A failed check in SetUp is fatal, so the test body does not
// run without the dialogs.
class BrushNameDialogTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(dialogs.ready()) << "the program's resource file is missing"; }
  int shown(std::int16_t id) { return dialogs.shown(id); }

  RecordedDialogs dialogs;
  // Refers into dialogs, so it has to stay declared after it: members are initialised in
  // declaration order.
  platform::DialogHost& host = dialogs.host;
};

TEST_F(BrushNameDialogTest, NamesAreConfirmedOnlyWhenTheyCanNameAFolder) {
  struct Case {
    char const* typed;
    bool accepted;
    int too_long_messages;
  } const cases[] = {
      {"My Pencils", true, 0},
      {"abcdefghijklmnopqrstuvw", true, 0},    // exactly 23
      {"abcdefghijklmnopqrstuvwx", false, 1},  // 24: the message, then cancelled
      {"Pens/Inks", false, 0},
      {"Pens:Inks", false, 0},
      {"..", false, 0},
      {"", false, 0},
      {"Tab\there", false, 0},
  };
  for (auto const& c : cases) {
    SCOPED_TRACE(c.typed);
    // Emptied for each row, so the alert count and front() below speak of this row's dialogs only.
    host.recorder().clear();
    // Typed, then OK; a refused name leaves the dialog open for Cancel.
    host.script().push(platform::DialogAnswer::hit(1, kBrushNameDialog).type(3, c.typed).thenHit(2));
    // For the 24-character name, OK raises an alert that needs an answer of its own before the
    // name dialog can go on to Cancel.
    if (c.too_long_messages) host.script().push(platform::DialogAnswer::hit(1, kGenericAlert));
    // A starting value no row types, so a refused name that leaked into the string would show.
    std::string name = "Untitled";
    bool const ok = get_brush_name(host, name);
    EXPECT_EQ(ok, c.accepted);
    EXPECT_EQ(name, c.accepted ? std::string(c.typed) : "Untitled");
    EXPECT_EQ(shown(kGenericAlert), c.too_long_messages);
    ASSERT_NE(host.recorder().records().empty(), true);
    EXPECT_EQ(host.recorder().records().front().editText(3), c.typed);
    // Drops answers this row did not use, which could otherwise be taken by the next row's dialog.
    host.script().clear();
  }
}

TEST_F(BrushNameDialogTest, TheProposedNameIsShownAndCancelKeepsIt) {
  host.script().push(platform::DialogAnswer::hit(2, kBrushNameDialog));
  std::string name = "Captured 1";
  EXPECT_FALSE(get_brush_name(host, name));
  EXPECT_EQ(name, "Captured 1");
  ASSERT_NE(host.recorder().last(), nullptr);
  // Nothing was typed here, so the text in item 3 can only be the name passed in.
  EXPECT_EQ(host.recorder().records().front().editText(3), "Captured 1");
  EXPECT_TRUE(host.recorder().records().front().closed);
}

TEST_F(BrushNameDialogTest, TheReplaceQuestionAnswersWhetherToReplace) {
  struct Case {
    int hit;
    bool replace;
  } const cases[] = {{1, true}, {2, false}};
  for (auto const& c : cases) {
    host.recorder().clear();
    // The question takes no host argument; the test relies on it using the fixture's host, which
    // the recorder checks below confirm.
    host.script().push(platform::DialogAnswer::hit(c.hit, kReplaceIconAlert));
    EXPECT_EQ(ask_replace_category_icon(), c.replace);
    ASSERT_NE(host.recorder().last(), nullptr);
    EXPECT_EQ(host.recorder().last()->templateId, kReplaceIconAlert);
    EXPECT_EQ(host.recorder().last()->kind, platform::DialogKind::Caution);
  }
}

}  // namespace
