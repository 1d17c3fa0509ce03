// The name dialog (24) of storing the selection: it proposes the name of the first selected path
// that has one (else "Untitled"), refuses a name of 32 characters or more with alert 335 and stays
// up, gives the path the name entered and stores the selection under it; Cancel stores nothing.
#include <gtest/gtest.h>

#include "RecordedDialogs.h"
#include "ReferenceScreens.h"
#include "app/commands/CommandsMenuState.h"
#include "platform/dialogs/Dialog.h"
#include "selection_library_test_support.h"

namespace {

using namespace selection_library_test;

// Runs save_frisket against a dialog host that answers from a script, then checks the library's
// names, the alerts and the selected path's name. A test pushes its answer before the call,
// because save_frisket returns only once the dialog has closed. In the dialog, item 1 accepts,
// item 2 cancels and item 3 holds the name.
constexpr short kNameDialog = 24;

class SelectionNameDialog : public LibraryCase {
 protected:
  void SetUp() override {
    LibraryCase::SetUp();
    ASSERT_TRUE(dialogs.ready()) << "the program's resource file is missing";
    previous_ = platform::DialogHost::current();
    platform::DialogHost::setCurrent(&dialogs.host);
    WriteFile(path("Lib"), {});
    ASSERT_TRUE(open_frisket_file(path("Lib")));
  }
  void TearDown() override {
    // The current host is a global pointer to a member of this fixture, so it must be put back
    // before the fixture is destroyed.
    platform::DialogHost::setCurrent(previous_);
    LibraryCase::TearDown();
  }
  std::string FirstName() const {
    const auto* f = static_cast<const frisket*>(doc->friskets.next);
    // The name is a Pascal string: its first byte is the length and the characters follow, so an
    // unnamed path gives an empty string.
    return std::string(reinterpret_cast<const char*>(f->name + 1), f->name[0]);
  }

  RecordedDialogs dialogs{480, 240, RecordedDialogs::Texts::WithBundle};
  ScopedRestore<bool> modal_{in_modal_menu_state};
  platform::DialogHost* previous_ = nullptr;
};

TEST_F(SelectionNameDialog, ProposesThePathsNameRefusesALongOneAndRenamesThePath) {
  selectSquare(0, 0, 10, 10, "Window");
  std::string proposed;
  bool okEnabled = false;
  platform::DialogAnswer answer;
  answer.templateId = kNameDialog;
  answer.thenLook([&](platform::Dialog& d) {
    proposed = d.itemText(3);
    okEnabled = d.itemEnabled(1);
    dialogs.backend.screen().compose();
    referencescreens::ExpectLikeReference(dialogs.backend.screen().surface(), "selection-name-dialog.png",
                                          24);
    // Exactly 32 characters, the shortest length that is refused.
    d.setItemText(3, std::string(32, 'x'));
  });
  answer.thenHit(1);
  // This look runs in the same dialog after the first OK was refused. The script's steps are used
  // up in order, so the good name must be set between the two hits.
  answer.thenLook([](platform::Dialog& d) { d.setItemText(3, "Kept Window"); });
  answer.thenHit(1);
  dialogs.host.script().push(answer);
  ASSERT_TRUE(save_frisket(doc));
  EXPECT_EQ(proposed, "Window");
  EXPECT_TRUE(okEnabled);
  EXPECT_EQ(alerts.shown, (std::vector<short>{kAlertSelectionNameTooLong}));
  EXPECT_EQ(dialogs.shown(kNameDialog), 1) << "the dialog stayed up";
  EXPECT_EQ(stored_selection_names(), (std::vector<std::string>{"Kept Window"}));
  EXPECT_EQ(FirstName(), "Kept Window") << "the path that proposed the name takes the one given";
}

TEST_F(SelectionNameDialog, AnUnnamedPathProposesUntitledAndCancelStoresNothing) {
  selectSquare(0, 0, 10, 10);
  std::string proposed;
  platform::DialogAnswer answer;
  answer.templateId = kNameDialog;
  answer.thenLook([&](platform::Dialog& d) { proposed = d.itemText(3); });
  answer.thenHit(2);
  dialogs.host.script().push(answer);
  EXPECT_FALSE(save_frisket(doc));
  EXPECT_EQ(proposed, "Untitled");
  // Checked together with the path's name: Cancel must return before either the library or the
  // path is changed.
  EXPECT_TRUE(stored_selection_names().empty());
  EXPECT_EQ(FirstName(), "") << "Cancel names nothing";
}

}  // namespace
