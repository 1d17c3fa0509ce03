// The Edit Weave dialog as a user meets it: the dialog with a three-treadle tie-up as drawn, a
// click and a drag over the grid, the two copy buttons, the lengths beside the texts, OK putting
// the edits in place and Cancel (or a text that does not read) keeping the weave as it was.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ReferenceScreens.h"
#include "ScopedRestore.h"
#include "TestPaths.h"
#include "app/colour/TieupGrid.h"
#include "app/colour/WeaveEditorDialog.h"
#include "base/ResourceStore.h"
#include "materials/weaves/WeaveDraft.h"
#include "materials/weaves/Weaving.h"
#include "platform/backends/HeadlessBackend.h"
#include "platform/dialogs/Dialog.h"
#include "platform/dialogs/DialogHost.h"

namespace {

// Opens the weave editor through get_warp_and_weft, which returns 1 when OK ends the dialog and 0
// when Cancel does. Input comes from two places, mouse and key events injected into the headless
// backend and scripted answers pushed onto the host, and mouse presses and answers are queued
// before the call. The fixture makes a three-treadle draft the global weave and redirects draft
// alerts into a list, so a test can compare the weave and the alerts afterwards. The last two
// tests check the length and grid helpers without a dialog.
const std::string kProgramResources = BinaryDir() + "/resources/Jotterine.rsrc";

// A small draft: four shafts, three treadles, a broken twill of its own.
WeavingPtr ThreeTreadles() {
  // The tie-up is indexed by treadle, then shaft, and is cleared first so that nothing new_weaving
  // put there remains. Treadle t then lifts shafts t and t + 1, counted from 0. The four texts
  // expand to 4, 3, 2 and 1 entries, which are the lengths the drawn dialog is expected to show.
  // The colours are built last because they are derived from the colour texts.
  WeavingPtr w = new_weaving();
  w->shafts = 4;
  w->treadles = 3;
  for (auto& row : w->tieup) row.fill(0);
  const int lifts[3][2] = {{0, 1}, {1, 2}, {2, 3}};
  for (int t = 0; t < 3; ++t)
    for (int s : lifts[t]) w->tieup[size_t(t)][size_t(s)] = 1;
  EXPECT_TRUE(evaluate_weaving_text(*w, kWarpThreadingText, "1-4", false));
  EXPECT_TRUE(evaluate_weaving_text(*w, kTreadlingText, "1-3", false));
  EXPECT_TRUE(evaluate_weaving_text(*w, kWarpColourText, "KR", false));
  EXPECT_TRUE(evaluate_weaving_text(*w, kWeftColourText, "W", false));
  build_weaving_colors(*w);
  return w;
}

class WeaveEditorDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_GE(store.OpenFile(kProgramResources, platform::kResPermRead), 0) << kProgramResources;
    platform::DialogHost::setCurrent(&host);
    // The list behind shown() is static, so the sink needs no capture. It also outlives a test,
    // which is why it is cleared here.
    draft_alert_sink() = [](short context, short message, char) { shown().push_back({context, message}); };
    shown().clear();
    set_global_weaving(ThreeTreadles(), "Three");
  }
  void TearDown() override {
    platform::DialogHost::setCurrent(nullptr);
    set_global_weaving(nullptr, "");
    draft_alert_sink() = keptSink;
  }
  static std::vector<std::pair<short, short>>& shown() {
    static std::vector<std::pair<short, short>> messages;
    return messages;
  }

  // Where the middle of the tie-up cell (treadle, shaft) is on the screen of the dialog to come.
  platform::Point CellOnScreen(int treadle, int shaft) {
    // Measures a throwaway dialog built on a copy of the weave, so the global weave is untouched.
    // The result holds as long as the real dialog opens at the same place with the same treadle
    // count. The 8 and 10 are the grid's left and top margins. With cells of 53, the middle of
    // treadle 0, shaft 3 is 8 + 26 = 34 across and 10 + 159 + 26 = 195 down from the item's
    // corner.
    weaving probe = *global_weaving();
    auto dialog = make_weave_editor_dialog(host, probe);
    EXPECT_TRUE(dialog);
    const platform::Rect content = dialog->contentBounds(), grid = dialog->itemRect(kEditWeaveTieup);
    const int cell = tieup_cell_size(grid.width, probe.treadles);
    return {content.x + grid.x + 8 + treadle * cell + cell / 2,
            content.y + grid.y + 10 + shaft * cell + cell / 2};
  }
  // Called before the dialog is opened, so the events wait in the backend until it runs. The
  // button is released at the last point of the drag, or at the press itself when there are no
  // moves.
  void Press(platform::Point at, std::vector<platform::Point> moves = {}) {
    platform::Event down;
    down.type = platform::EventType::MouseDown;
    down.where = at;
    down.buttons = platform::kLeftButton;
    backend.inject(down);
    for (platform::Point p : moves) {
      platform::Event move = down;
      move.type = platform::EventType::MouseMoved;
      move.where = p;
      backend.inject(move);
    }
    platform::Event up = down;
    up.type = platform::EventType::MouseUp;
    up.buttons = 0;
    up.where = moves.empty() ? at : moves.back();
    backend.inject(up);
  }

  platform::HeadlessBackend backend{700, 400};
  platform::ResourceStore store;
  platform::DialogHost host{backend, store};
  // Initialised when the fixture is constructed, before SetUp replaces the sink, so it holds the
  // earlier one for TearDown to put back.
  DraftAlertSink keptSink = draft_alert_sink();
};

TEST_F(WeaveEditorDialogTest, ThreeTreadlesAsDrawn) {
  platform::DialogAnswer a = platform::DialogAnswer::hit(kEditWeaveCancel, kEditWeaveDialog);
  // Placed at the front of the looks so that it runs while the dialog is still up, before the
  // Cancel hit ends it. The screen is composed first so that the surface compared holds the dialog
  // as drawn.
  a.looks.insert(a.looks.begin(), {0, [](platform::Dialog& d) {
                                     EXPECT_EQ(d.itemText(4), "4");
                                     EXPECT_EQ(d.itemText(6), "3");
                                     EXPECT_EQ(d.itemText(8), "2");
                                     EXPECT_EQ(d.itemText(10), "1");
                                     d.host().backend().screen().compose();
                                     referencescreens::ExpectLikeReference(
                                         d.host().backend().screen().surface(), "weave-editor-dialog.png",
                                         24);
                                   }});
  host.script().push(a);
  EXPECT_EQ(get_warp_and_weft(*global_weaving()), 0);
  EXPECT_TRUE(host.script().empty());
}

TEST_F(WeaveEditorDialogTest, GridClicksAndDragsSetTheCellsAndOkKeepsThem) {
  // A click on a lifted cell drops it; a drag from an empty one lifts every cell it crosses.
  Press(CellOnScreen(0, 0));
  // Treadles 0 and 1 do not lift shaft 3 but treadle 2 already does. The drag therefore has to
  // carry the value set by its first cell: if it toggled each cell, treadle 2 would end up
  // dropped.
  Press(CellOnScreen(0, 3), {CellOnScreen(1, 3), CellOnScreen(2, 3)});
  host.script().push(platform::DialogAnswer::hit(kEditWeaveOK, kEditWeaveDialog));
  ASSERT_EQ(get_warp_and_weft(*global_weaving()), 1);
  const weaving& w = *global_weaving();
  EXPECT_EQ(w.tieup[0][0], 0);
  EXPECT_EQ(w.tieup[0][1], 1);
  for (int t = 0; t < 3; ++t) EXPECT_EQ(w.tieup[size_t(t)][3], 1) << t;
}

TEST_F(WeaveEditorDialogTest, CancelKeepsNothing) {
  // A full copy, taken before any input, to compare with after Cancel. The press lifts a cell that
  // was empty, and the typed threading is copied into the treadling as well, so the tie-up and
  // both texts have edits to lose.
  const weaving before = *global_weaving();
  Press(CellOnScreen(1, 0));
  platform::DialogAnswer a;
  a.templateId = kEditWeaveDialog;
  a.type(kEditWeaveThreading, "1-4 -> 40").thenHit(kEditWeaveCopyThreading).thenHit(kEditWeaveCancel);
  host.script().push(a);
  EXPECT_EQ(get_warp_and_weft(*global_weaving()), 0);
  const weaving& w = *global_weaving();
  EXPECT_EQ(w.tieup, before.tieup) << "the tie-up edits went with the dialog";
  EXPECT_EQ(w.warp_text, before.warp_text);
  EXPECT_EQ(w.weft_text, before.weft_text);
  EXPECT_EQ(w.threading, before.threading);
}

TEST_F(WeaveEditorDialogTest, OkTakesTheTextsAndTheCopyButtonsCopy) {
  platform::DialogAnswer a;
  a.templateId = kEditWeaveDialog;
  a.type(kEditWeaveThreading, "1-4 -> 12").type(kEditWeaveWarpColours, "RK");
  a.thenHit(kEditWeaveCopyThreading).thenHit(kEditWeaveCopyColours);
  a.thenLook([](platform::Dialog& d) {
    EXPECT_EQ(d.itemText(kEditWeaveTreadling), "1-4 -> 12");
    EXPECT_EQ(d.itemText(kEditWeaveWeftColours), "RK");
    EXPECT_EQ(d.itemText(6), "12");
    d.setItemText(kEditWeaveTreadling, "(1-3");
  });
  // setItemText alone changes the text. This hit on the item stands for the typing that makes the
  // dialog work out its length again.
  a.thenHit(kEditWeaveTreadling);  // typing: the lengths again
  a.thenLook([](platform::Dialog& d) { EXPECT_EQ(d.itemText(6), "!"); });
  a.thenHit(kEditWeaveOK);  // refused: the treadling does not read
  a.thenLook([](platform::Dialog& d) { d.setItemText(kEditWeaveTreadling, "1-3 -> 6"); });
  a.thenHit(kEditWeaveOK);
  host.script().push(a);
  ASSERT_EQ(get_warp_and_weft(*global_weaving()), 1);
  // One alert in all: it comes from the refused OK, while showing "!" for the same unreadable text
  // raised none.
  ASSERT_EQ(shown().size(), 1u);
  EXPECT_EQ(shown()[0].first, kDraftTreadling);
  const weaving& w = *global_weaving();
  EXPECT_EQ(w.warp_text, "1-4 -> 12");
  EXPECT_EQ(w.threading.size(), 12u);
  EXPECT_EQ(w.weft_text, "1-3 -> 6");
  EXPECT_EQ(w.treadling.size(), 6u);
  EXPECT_EQ(w.weft_color_text, "RK");
  EXPECT_EQ(w.weft_colors.size(), 2u);
  // The mask drops the top byte and leaves the 24 colour bits. The copied text starts with R, so
  // the first weft colour is pure red.
  EXPECT_EQ(w.weft_colors[0] & 0xFFFFFF, 0xFF0000u) << "the colours follow the texts";
}

TEST_F(WeaveEditorDialogTest, TheLengthsFollowTheTyping) {
  platform::DialogAnswer a;
  a.templateId = kEditWeaveDialog;
  // Sends real key events where the other tests set the text directly, so the field's own typing
  // has to refresh the length. The unclosed parenthesis makes the text unreadable, and a length
  // that was not refreshed would still read "4".
  a.thenLook([this](platform::Dialog&) {
    // The threading has the focus with its text selected: typed keys replace it.
    for (char c : std::string("12(")) {
      platform::Event key;
      key.type = platform::EventType::KeyDown;
      key.character = char32_t(c);
      backend.inject(key);
    }
  });
  a.thenLook([](platform::Dialog& d) {
    EXPECT_EQ(d.itemText(kEditWeaveThreading), "12(");
    EXPECT_EQ(d.itemText(4), "!");
  });
  a.thenHit(kEditWeaveCancel);
  host.script().push(a);
  EXPECT_EQ(get_warp_and_weft(*global_weaving()), 0);
  EXPECT_TRUE(host.script().empty());
}

TEST_F(WeaveEditorDialogTest, ABadWeftColourIsToldAndTheDialogStays) {
  const weaving before = *global_weaving();
  platform::DialogAnswer a;
  a.templateId = kEditWeaveDialog;
  a.type(kEditWeaveWeftColours, "(W");
  // The Cancel is needed because the refused OK leaves the dialog running, and it is also what
  // makes the call return 0.
  a.thenHit(kEditWeaveOK).thenHit(kEditWeaveCancel);
  host.script().push(a);
  EXPECT_EQ(get_warp_and_weft(*global_weaving()), 0) << "OK left it up, Cancel ended it";
  ASSERT_EQ(shown().size(), 1u);
  EXPECT_EQ(shown()[0].first, kDraftWeftColours);
  EXPECT_EQ(global_weaving()->weft_color_text, before.weft_color_text);
}

TEST(WeaveTextLength, IsTheExpansionOrABang) {
  WeavingPtr w = ThreeTreadles();
  struct Case {
    WeaveText which;
    const char* text;
    const char* shown;
  } const cases[] = {
      {kWarpThreadingText, "1-4 -> 10", "10"},
      {kWarpThreadingText, "1-", "!"},
      {kTreadlingText, "123", "3"},
      {kTreadlingText, "(1", "!"},
      {kWarpColourText, "KWR", "3"},
      {kWeftColourText, "Q", "!"},  // not a colour
  };
  // There is no fixture here to restore the sink, so the test keeps the old one and puts it back
  // itself.
  const DraftAlertSink kept = draft_alert_sink();
  draft_alert_sink() = [](short, short, char) { ADD_FAILURE() << "the lengths are worked out silently"; };
  for (const Case& c : cases) EXPECT_EQ(weave_text_length(*w, c.which, c.text), c.shown) << c.text;
  draft_alert_sink() = kept;
}

TEST(TieupGrid, CellsUnderThePointer) {
  WeavingPtr w = ThreeTreadles();
  const TieupView view{&w->tieup, w->shafts, w->treadles};
  // Item 168 wide: cells of (168 - 8) / 3 = 53 from (8, 10).
  EXPECT_EQ(tieup_cell_size(168, 3), 53);
  // The points lie on both sides of the cell edges. Across, x = 60 is the last pixel of treadle 0,
  // since 8 + 53 = 61 starts treadle 1. The last cell ends at x = 166 and y = 221, and one pixel
  // further gives no cell, as do the margins left of 8 and above 10.
  struct Case {
    int x, y;
    std::optional<TieupCell> cell;
  } const cases[] = {
      {8, 10, TieupCell{0, 0}},       {60, 10, TieupCell{0, 0}},
      {61, 10, TieupCell{1, 0}},      {8 + 3 * 53 - 1, 10 + 4 * 53 - 1, TieupCell{2, 3}},
      {7, 20, std::nullopt},          {20, 9, std::nullopt},
      {8 + 3 * 53, 20, std::nullopt}, {20, 10 + 4 * 53, std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(tieup_cell_at(168, view, {c.x, c.y}), c.cell) << c.x << "," << c.y;
  EXPECT_EQ(tieup_cell_at(168, TieupView{}, {20, 20}), std::nullopt) << "no weave";
}

}  // namespace
