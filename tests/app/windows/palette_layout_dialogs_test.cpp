// The named palette layouts' two dialogs, answered headless: the name dialog (519) with its two
// modes, its limits, its untitled start and Cancel; the delete dialog (518) choosing a layout by a
// click on its row (or a double click), OK grey until a row is chosen, and Cancel.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ListRowPress.h"
#include "RecordedDialogs.h"
#include "ReferenceScreens.h"
#include "ScopedRestore.h"
#include "app/commands/CommandsMenuState.h"
#include "app/dialogs/PaletteLayoutDialogs.h"
#include "platform/dialogs/Dialog.h"
#include "platform/controls/ListView.h"

namespace {

class PaletteLayoutDialogs : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dialogs.ready()) << "the program's resource file is missing";
    SetNoAlerts(false);
  }
  int shown(std::int16_t id) { return dialogs.shown(id); }

  // A press and a release on row `row` (from 1) of the delete dialog's list, `clicks` the count.
  void QueueRowClick(platform::Dialog& d, int row, int clicks) {
    for (int n = 0; n < clicks; ++n) QueueRowPress(d, row);
  }
  void QueueRowPress(platform::Dialog& d, int row) { QueueListRowPress(backend, d, 4, row); }

  RecordedDialogs dialogs{800, 600, RecordedDialogs::Texts::WithBundle};
  platform::HeadlessBackend& backend = dialogs.backend;
  platform::DialogHost& host = dialogs.host;
  ScopedRestore<bool> modal_{in_modal_menu_state};
};

TEST_F(PaletteLayoutDialogs, NameDialogTakesNamesWithinItsModesLimit) {
  struct Case {
    const char* what;
    short mode;
    std::size_t length;
    bool taken;
  } const cases[] = {
      {"a layout name of 63", 1, 63, true},
      {"a layout name of 64", 1, 64, false},
      {"a palette name of 31", 0, 31, true},
      {"a palette name of 32", 0, 32, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    host.recorder().clear();
    host.script().clear();
    const std::string typed(c.length, 'n');
    std::string field_after;
    // OK with the typed name; when refused, the field is looked at and the dialog cancelled.
    host.script().push(platform::DialogAnswer::hit(1, kPaletteNameDialog)
                           .type(3, typed)
                           .thenLook([&](platform::Dialog& d) { field_after = d.itemText(3); })
                           .thenHit(2));
    host.script().push(platform::DialogAnswer::hit(1));  // the message, when there is one
    std::string name = "Old";
    EXPECT_EQ(do_palette_name_dlog(host, name, c.mode), c.taken);
    EXPECT_EQ(name, c.taken ? typed : "Old");
    EXPECT_EQ(shown(kPaletteNameDialog), 1);
    if (!c.taken) {
      EXPECT_EQ(field_after, "Untitled") << "the untitled name is put back";
    }
    EXPECT_EQ(dialogs.host.recorder().records().size(), c.taken ? 1u : 2u) << "one message when refused";
  }
  EXPECT_FALSE(in_modal_menu_state) << "the menus come back";
}

TEST_F(PaletteLayoutDialogs, NameDialogStartsWithTheNameOrUntitledAndCancelKeepsIt) {
  struct Case {
    short mode;
    const char* given;
    const char* title;
    const char* prompt;
    const char* shown;
  } const cases[] = {
      {1, "", "Save Palette Layout", "Layout name:", "Untitled"},
      {1, "Evening", "Save Palette Layout", "Layout name:", "Evening"},
      {0, "Mine", "Name Palette", "Palette name:", "Mine"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shown);
    host.script().clear();
    std::string title, prompt, field;
    bool ok_enabled = false;
    platform::DialogAnswer answer;
    answer.templateId = kPaletteNameDialog;
    answer.thenLook([&](platform::Dialog& d) {
      title = d.title();
      prompt = d.itemText(4);
      field = d.itemText(3);
      ok_enabled = d.itemEnabled(1);
    });
    host.script().push(answer.thenHit(2));
    std::string name = c.given;
    EXPECT_FALSE(do_palette_name_dlog(host, name, c.mode));
    EXPECT_EQ(name, c.given) << "Cancel leaves the name";
    EXPECT_EQ(title, c.title);
    EXPECT_EQ(prompt, c.prompt);
    EXPECT_EQ(field, c.shown);
    EXPECT_TRUE(ok_enabled);
  }
  // An emptied field does not answer OK.
  host.script().clear();
  host.script().push(platform::DialogAnswer::hit(1, kPaletteNameDialog).type(3, "").thenHit(2));
  std::string name = "Kept";
  EXPECT_FALSE(do_palette_name_dlog(host, name, 1));
  EXPECT_EQ(name, "Kept");
}

TEST_F(PaletteLayoutDialogs, DeleteDialogAnswersTheRowChosen) {
  const std::vector<std::string> names = {"Morning", "Evening", "Night"};
  struct Case {
    const char* what;
    int row;     // 0: no click; past the last row: the list's empty foot
    int clicks;  // 2: a double click, which is OK by itself
    bool lit;    // OK enabled after the clicks
    int button;
    bool chosen;
    const char* name;
  } const cases[] = {
      {"a row then OK", 2, 1, true, 1, true, "Evening"},
      {"a double click (Cancel after it, were it not OK)", 3, 2, true, 2, true, "Night"},
      {"a row then Cancel", 1, 1, true, 2, false, ""},
      {"OK without a row", 0, 0, false, 1, false, ""},
      {"a click below the rows, then OK", 5, 1, false, 1, false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    host.script().clear();
    bool ok_before = true, ok_after = false;
    platform::DialogAnswer answer;
    answer.templateId = kRemovePaletteLayoutDialog;
    answer.thenLook([&](platform::Dialog& d) {
      ok_before = d.itemEnabled(1);
      if (c.row) QueueRowClick(d, c.row, c.clicks);
    });
    answer.thenLook([&](platform::Dialog& d) { ok_after = d.itemEnabled(1); });
    answer.thenHit(c.button);
    // OK pressed while grey does nothing: the dialog is then cancelled.
    if (c.button == 1 && !c.chosen) answer.thenHit(2);
    host.script().push(answer);
    std::string chosen;
    EXPECT_EQ(choose_palette_layout_to_remove(host, names, chosen), c.chosen);
    EXPECT_EQ(chosen, c.name);
    EXPECT_FALSE(ok_before) << "OK is grey until a row is chosen";
    // A double click ends the dialog before the second look.
    if (c.clicks < 2) {
      EXPECT_EQ(ok_after, c.lit);
    }
  }
  std::string chosen;
  EXPECT_FALSE(choose_palette_layout_to_remove(host, {}, chosen)) << "no layouts: no dialog";
  EXPECT_EQ(shown(kRemovePaletteLayoutDialog), 5);
}

// How the two dialogs look: the name dialog with the untitled name selected, and the delete
// dialog with its second row chosen.
TEST_F(PaletteLayoutDialogs, DialogsLookAsDrawn) {
  platform::DialogAnswer name_answer;
  name_answer.templateId = kPaletteNameDialog;
  name_answer.thenLook([&](platform::Dialog&) {
    backend.screen().compose();
    referencescreens::ExpectLikeReference(backend.screen().surface(), "palette-layout-name-dialog.png", 24);
  });
  host.script().push(name_answer.thenHit(2));
  std::string name;
  EXPECT_FALSE(do_palette_name_dlog(host, name, 1));

  platform::DialogAnswer list_answer;
  list_answer.templateId = kRemovePaletteLayoutDialog;
  list_answer.thenLook([&](platform::Dialog& d) { QueueRowClick(d, 2, 1); });
  list_answer.thenLook([&](platform::Dialog&) {
    backend.screen().compose();
    referencescreens::ExpectLikeReference(backend.screen().surface(), "remove-palette-layout-dialog.png", 24);
  });
  host.script().push(list_answer.thenHit(2));
  std::string chosen;
  EXPECT_FALSE(choose_palette_layout_to_remove(host, {"Morning", "Evening", "Night"}, chosen));
}

}  // namespace
