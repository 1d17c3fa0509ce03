// Save Weave as a user meets it: the name dialog (Save off while the name is empty, a name of 32
// or more characters refused with the dialog left up), a taken name asked about first (answer 2
// keeps the library as it was), and the saved weave current under its new name; Put Color Set
// without a colour set or weave changes nothing.

#include <gtest/gtest.h>

#include "ScopedRestore.h"
#include "TestPaths.h"
#include "app/colour/WeaveCommands.h"
#include "base/ResourceStore.h"
#include "colour/ColorSets.h"
#include "materials/MaterialAlerts.h"
#include "materials/weaves/WeaveLibraryScratch.h"
#include "platform/backends/HeadlessBackend.h"
#include "platform/dialogs/Dialog.h"
#include "platform/dialogs/DialogHost.h"

namespace {

// Runs save_weaving_btn against a headless dialog host. The fixture opens a library holding Plain
// and Twill and makes Plain current. A test pushes its scripted answers onto the host before the
// call, because the dialog runs inside it, and then checks the return value, the alerts recorded
// and the names in the library. The last test works without a dialog and calls the colour set
// commands directly.
const std::string kProgramResources = BinaryDir() + "/resources/Jotterine.rsrc";
constexpr int kSave = 1, kCancel = 2, kName = 3;

class SaveWeaveTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_GE(store.OpenFile(kProgramResources, platform::kResPermRead), 0) << kProgramResources;
    platform::DialogHost::setCurrent(&host);
    ASSERT_TRUE(open_weaving_file(lib.MakeLibrary("Weaves", {"Plain", "Twill"})));
    ASSERT_TRUE(set_weaving("Plain"));
  }
  void TearDown() override { platform::DialogHost::setCurrent(nullptr); }

  // The host is built from the backend and the store, so both are declared ahead of it and are
  // destroyed after it.
  platform::HeadlessBackend backend{500, 300};
  platform::ResourceStore store;
  platform::DialogHost host{backend, store};
  WeaveLibraryScratch lib;
  MaterialAlerts alerts;
};

TEST_F(SaveWeaveTest, ANewNameIsSavedAndBecomesTheCurrentWeave) {
  // This edit is made in memory before saving. Reading the weave back from the library file at the
  // end shows that the edit reached the stored record.
  global_weaving()->fiber_type = kFibreShaded;
  platform::DialogAnswer a;
  a.templateId = kSaveWeaveDialog;
  a.thenLook([](platform::Dialog& d) {
    EXPECT_EQ(d.itemText(kName), "Plain") << "the weave's own name is proposed";
    d.setItemText(kName, "");
  });
  a.thenHit(kSave);  // off while empty: the dialog stays
  a.thenLook([](platform::Dialog& d) {
    EXPECT_FALSE(d.itemEnabled(kSave));
    d.setItemText(kName, "Shaded plain");
  });
  a.thenHit(kSave);
  host.script().push(a);
  ASSERT_TRUE(save_weaving_btn());
  EXPECT_TRUE(alerts.shown.empty());
  EXPECT_EQ(current_weaving_names(), (std::vector<std::string>{"Plain", "Twill", "Shaded plain"}));
  EXPECT_EQ(weaving_state().global_weaving_name, "Shaded plain");
  WeavingPtr saved = open_weaving(weave_library().file, "Shaded plain");
  ASSERT_TRUE(saved);
  EXPECT_EQ(saved->fiber_type, kFibreShaded);
}

TEST_F(SaveWeaveTest, ANameTooLongIsToldAndTheDialogStays) {
  platform::DialogAnswer a;
  a.templateId = kSaveWeaveDialog;
  // These two names sit on either side of the limit: 32 characters raise the alert, 31 are
  // accepted by the same dialog.
  a.type(kName, std::string(32, 'w')).thenHit(kSave);
  a.thenLook([](platform::Dialog& d) { d.setItemText(kName, std::string(31, 'w')); });
  a.thenHit(kSave);
  host.script().push(a);
  ASSERT_TRUE(save_weaving_btn());
  EXPECT_EQ(alerts.shown, std::vector<short>{kAlertWeaveNameTooLong});
  EXPECT_EQ(current_weaving_names().back(), std::string(31, 'w'));
}

TEST_F(SaveWeaveTest, ATakenNameIsAskedAboutAndAnswerTwoKeepsTheLibrary) {
  const std::vector<uint8_t> twill = read_weaving_record("Twill");
  // Makes the current weave differ from the stored Twill, so that an overwrite shows up as a
  // changed record.
  global_weaving()->warp_width = 5;
  struct Case {
    short answer;
    bool saved;
  } const cases[] = {{2, false}, {1, true}};
  // The refusing answer has to come first: once answer 1 has replaced Twill, its record no longer
  // equals the bytes read at the start. The count stays at 2 both times, since saving under a
  // taken name replaces the record and adds none.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer);
    alerts.shown.clear();
    alerts.cautionAnswer = c.answer;
    host.script().push(platform::DialogAnswer::hit(kSave, kSaveWeaveDialog).type(kName, "Twill"));
    EXPECT_EQ(save_weaving_btn(), c.saved);
    EXPECT_EQ(alerts.shown, std::vector<short>{kAlertWeaveExists});
    EXPECT_EQ(read_weaving_record("Twill") == twill, !c.saved);
    EXPECT_EQ(current_weaving_names().size(), 2u);
  }
}

TEST_F(SaveWeaveTest, CancelSavesNothing) {
  host.script().push(platform::DialogAnswer::hit(kCancel, kSaveWeaveDialog).type(kName, "Other"));
  EXPECT_FALSE(save_weaving_btn());
  EXPECT_EQ(current_weaving_names().size(), 2u);
  EXPECT_EQ(weaving_state().global_weaving_name, "Plain");
}

TEST(WeaveColourSetCommands, NeedAWeaveAndASet) {
  WeaveLibraryScratch lib;
  ScopedRestore<ColorSetState> keep{color_set_state()};
  color_set_state() = ColorSetState{};
  EXPECT_FALSE(put_weaving_color_set()) << "no weave";
  EXPECT_FALSE(get_weaving_color_set()) << "no weave";
  set_global_weaving(new_weaving(), "Default");
  // Copied before the call, so that a partial change to the table would show in the comparison.
  const auto table = global_weaving()->color_table;
  EXPECT_FALSE(put_weaving_color_set()) << "no colour set";
  EXPECT_EQ(global_weaving()->color_table, table);
}

}  // namespace
