// Message boxes: the buttons of each type, the answers, the texts looked up, and the log that
// takes their place when alerts are off.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ScopedRestore.h"
#include "ShippedStrings.h"
#include "workspace/MessageBox.h"
#include "workspace/WorkspaceHost.h"

namespace {

// One call of the alert hook, kept as it arrived; an empty second text means a box with a single
// button.
struct Shown {
  std::string caption, text, first, second;
};

// Replaces the host's hooks with recorders, so no real box opens and the test chooses the button
// pressed.
class MessageBoxTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The records are static and outlive a test, so they are emptied here. The pressed item is not
    // reset: a test that depends on it sets it first.
    shown.clear();
    logged.clear();
    modal.clear();
    alertsOff = false;
    WorkspaceHostHooks& host = workspace_host_hooks();
    // Drops the hooks that were set before, leaving just those assigned below. The fixture's
    // restore member was built with the earlier hooks before SetUp runs.
    host = {};
    host.no_alerts = [] { return alertsOff; };
    host.log_alert = [](const std::string& text) { logged.push_back(text); };
    host.show_alert = [](const std::string& caption, const std::string& text, const std::string& first,
                         const std::string& second) {
      shown.push_back({caption, text, first, second});
      return pressed;
    };
    host.modal_menu_state = [](bool on) { modal.push_back(on); };
  }
  // Static because the hook lambdas capture nothing and could not reach members of one fixture
  // object.
  static inline std::vector<Shown> shown;
  static inline std::vector<std::string> logged;
  static inline std::vector<bool> modal;
  static inline bool alertsOff = false;
  static inline short pressed = 1;
  ShippedStrings strings;
  ScopedRestore<WorkspaceHostHooks> restore{workspace_host_hooks()};
};

// The answer follows the button's place, not its label: item 1 gives 1 for "No" in a No/Yes box
// and for "Yes" in a Yes/No box.
TEST_F(MessageBoxTest, EachTypeOffersItsButtonsAndAnswersByItem) {
  const struct Case {
    std::uint8_t type;
    const char* first;
    const char* second;
  } types[] = {
      {kMessageInfo, "OK", ""},     {kMessageOKCancel, "OK", "Cancel"},
      {kMessageNoYes, "No", "Yes"}, {kMessageYesNo, "Yes", "No"},
      {0, "OK", "Cancel"},  // an unknown type is OK and Cancel
      {9, "OK", "Cancel"},
  };
  // The item pressed: 1 the default button, 2 and 3 the second, anything else 3.
  const struct Answer {
    short item;
    std::uint8_t result;
  } answers[] = {{1, 1}, {2, 2}, {3, 2}, {4, 3}, {0, 3}, {-1, 3}};
  for (const Case& c : types) {
    for (const Answer& a : answers) {
      // Emptied for each press, so the size check proves one box per call.
      shown.clear();
      pressed = a.item;
      EXPECT_EQ(MessageBox::ShowInternal("Some words.", c.type), a.result)
          << int(c.type) << " item " << a.item;
      ASSERT_EQ(shown.size(), 1u);
      EXPECT_EQ(shown[0].first, c.first);
      EXPECT_EQ(shown[0].second, c.second);
      EXPECT_EQ(shown[0].caption, "Jotterine");
    }
  }
  // The modal records run on over all the boxes: the menu state is switched on first, off last,
  // and an even number of times.
  EXPECT_EQ(modal.size() % 2, 0u);
  EXPECT_EQ(modal.front(), true);
  EXPECT_EQ(modal.back(), false);
}

// A C string is taken as a key. Text before a bar names the section; without a bar the section is
// "Message Boxes".
TEST_F(MessageBoxTest, KeysAreLookedUpInTheirSection) {
  pressed = 1;
  MessageBox::Show("Reset Workspace", kMessageOKCancel);  // in "Message Boxes"
  MessageBox::Show("Nothing Of That Name", kMessageOKCancel);
  MessageBox::Show("Dialogs|Yes", kMessageInfo);  // a section of its own
  MessageBox::Show("Error Messages|Hashing Mismatch", kMessageInfo);
  // Stops the test here if a box is missing, since the lines below index the list.
  ASSERT_EQ(shown.size(), 4u);
  EXPECT_NE(shown[0].text.find("Reset your workspaces?"), std::string::npos) << shown[0].text;
  EXPECT_EQ(shown[1].text, "~Nothing Of That Name~");  // the string table's missing text
  EXPECT_EQ(shown[2].text, "Yes");
  EXPECT_NE(shown[3].text.find("has been changed since it was installed"), std::string::npos);
}

// A std::string is shown as text, not looked up, so its bar has no meaning.
TEST_F(MessageBoxTest, TextsShowAsTheyStandOrWithTheirArgument) {
  pressed = 2;
  EXPECT_EQ(MessageBox::Show(std::string("Plain | text")), 2);
  // The one argument fills both places, and the percent sign at the end, which starts no
  // placeholder, stays.
  EXPECT_EQ(MessageBox::Show(std::string("%s and %s, 100%"), std::string("Ink")), 2);
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[0].text, "Plain | text");
  EXPECT_EQ(shown[0].second, "");
  EXPECT_EQ(shown[1].text, "Ink and Ink, 100%");
}

// The pressed item is set to 2 so that an answer of 1 cannot have come from the box. For the
// No/Yes type that 1 is the answer "No" gives.
TEST_F(MessageBoxTest, WithAlertsOffTheTextIsLoggedAndTheAnswerIsOne) {
  alertsOff = true;
  pressed = 2;
  for (std::uint8_t type : {kMessageInfo, kMessageOKCancel, kMessageNoYes, kMessageYesNo})
    EXPECT_EQ(MessageBox::ShowInternal("Unattended.", type), 1);
  EXPECT_TRUE(shown.empty());
  EXPECT_EQ(logged, std::vector<std::string>(4, "Unattended."));
}

}  // namespace
