// The commit question (dialog 205) and the Align dialog (308) answered headless, each through
// the command that asks it; the Align dialog as drawn, compared with a reference image. Run with
// JOT_WRITE_REFERENCES=1 to write the reference anew (then look at it before keeping it).
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "EventBuilders.h"
#include "app/menus/CommandsTable.h"
#include "app/dialogs/AlignDialog.h"
#include "app/commands/CommandsMenuState.h"
#include "app/layers/CommitLayersDialog.h"
#include "app/dialogs/DialogServices.h"
#include "app/core/Prefs.h"
#include "app/hooks/LayerDialogHooks.h"
#include "framework/BundleResources.h"
#include "framework/IndexString.h"
#include "framework/StringTable.h"
#include "kvcore/strings/KVStringUTF8.h"
#include "picture/commands/LayerAlign.h"
#include "picture/tree/LayerCollapse.h"
#include "picture/tree/LayerConvert.h"
#include "picture/commands/LayerListCommands.h"
#include "picture/hooks/LayerSelectionHooks.h"
#include "picture/hooks/ScopedHook.h"
#include "picture/tree_fixture.h"
#include "picture/undo_test_support.h"
#include "platform/dialogs/Dialog.h"
#include "platform/backends/HeadlessBackend.h"
#include "platform/surfaces/ImageCompare.h"
#include "platform/menus/Menu.h"
#include "platform/surfaces/Png.h"
#include "scripting/StreamHelpers.h"
#include "scripting/tokens/TokenStream.h"
#include "TestPaths.h"

namespace {

using namespace picturetest;

const std::string kProgramResources = BinaryDir() + "/resources/Jotterine.rsrc";

// Scripts one run of a dialog: the item numbers are hit in the order given. In the scripts here 1
// confirms and 2 cancels, and one of them comes last.
platform::DialogAnswer answers(std::int16_t dialog, std::vector<int> hits) {
  platform::DialogAnswer a;
  a.templateId = dialog;
  a.hits = std::move(hits);
  return a;
}

// Runs the dialogs on a headless backend with the program's own templates. Tests push the answers
// before the call that opens the dialog, then look at the recorder to see what was shown.
class LayerDialogsTest : public UndoTest {
 protected:
  void SetUp() override {
    UndoTest::SetUp();
    ASSERT_GE(store.OpenFile(kProgramResources, platform::kResPermRead), 0) << kProgramResources;
    // The last confirmed alignment outlives the dialog that set it. It is reset before and after
    // each test, so the order of the tests does not matter.
    reset_align_choice();
  }
  void TearDown() override {
    reset_align_choice();
    UndoTest::TearDown();
  }
  // Counts the recorded dialogs with this template. The recorder keeps adding to its records until
  // it is cleared.
  int shown(std::int16_t dialog) {
    int n = 0;
    for (auto const& r : host.recorder().records()) n += r.templateId == dialog;
    return n;
  }
  // An image layer whose first row is opaque over document columns [from, to).
  layer* with_content(char const* n, short left, short from, short to) {
    layer* l = make_layer(0, left, 20, 50, 0xFF000000);
    // The loop takes document columns and subtracts the layer's left edge: with left 90, columns
    // 100 to 109 become the layer's own columns 10 to 19. The content differs from the fill in its
    // high byte, 0 against 0xFF.
    for (int h = from; h < to; ++h) set_pixel(l, kColourPlane, 0, h - left, 0x00FFFFFF);
    l->name = TKVStringUTF8(n);
    l->selected = true;
    return l;
  }

  // The host is built from the backend and the store, so both must be declared before it. Members
  // are constructed in this order and destroyed in reverse.
  platform::HeadlessBackend backend{480, 280};
  platform::ResourceStore store;
  platform::DialogHost host{backend, store};
  // Starts each test with the question turned on, and gives the preference its former value back
  // afterwards.
  ScopedHook<std::uint8_t> dontAsk{prefs.commit_question_answer, 0};
  // Collects in memory what commands record as a script. It stays empty as long as no command has
  // recorded anything.
  SessionChannelPtr recording = open_memory_writer(true);
};

TEST_F(LayerDialogsTest, TheCommitQuestionAndItsDontAskBox) {
  // dont_ask is the preference before the call and dont_ask_after the one expected when it
  // returns. Item 4 is the box: {4, 4, 2} ticks it, clears it and cancels, leaving 0, while {4, 2}
  // leaves 1 although the answer is no.
  struct Case {
    char const* what;
    bool item;
    std::uint8_t dont_ask;
    std::vector<int> hits;
    bool answer;
    std::uint8_t dont_ask_after;
    bool asked;
  } const cases[] = {
      {"no item: nothing to ask", false, 0, {}, true, 0, false},
      {"the preference says not to ask", true, 1, {}, true, 1, false},
      {"OK", true, 0, {1}, true, 0, true},
      {"Cancel", true, 0, {2}, false, 0, true},
      {"ticked, then OK", true, 0, {4, 1}, true, 1, true},
      {"ticked twice, then Cancel", true, 0, {4, 4, 2}, false, 0, true},
      {"ticked, then Cancel: the box has already set the preference", true, 0, {4, 2}, false, 1, true},
  };
  layer* item = make_layer(0, 0, 4, 4, 0);
  fill(doc, {item});
  for (Case const& c : cases) {
    SCOPED_TRACE(c.what);
    // Set anew for each row, since an earlier row may have ticked the box. The recorder is cleared
    // for the same reason: shown counts the dialogs of one row.
    prefs.commit_question_answer = c.dont_ask;
    host.recorder().clear();
    // The rows that expect no dialog have no hits and push nothing. An answer nobody took would
    // still be in the script at the end of the row and fail the check there.
    if (!c.hits.empty()) host.script().push(answers(kCommitLayersDialog, c.hits));
    EXPECT_EQ(commit_all_dialog(host, c.item ? item : nullptr), c.answer);
    EXPECT_EQ(prefs.commit_question_answer, c.dont_ask_after);
    EXPECT_EQ(shown(kCommitLayersDialog), c.asked ? 1 : 0);
    EXPECT_TRUE(host.script().empty());
  }
}

// An empty store has no templates to open. The commit question then answers as Cancel does, so its
// caller does not go ahead, and get_align returns false with h still at the -1 it was given.
TEST_F(LayerDialogsTest, WithoutTheirTemplatesTheDialogsRefuse) {
  platform::ResourceStore empty;
  platform::DialogHost bare{backend, empty};
  layer* item = make_layer(0, 0, 4, 4, 0);
  fill(doc, {item});
  EXPECT_FALSE(commit_all_dialog(bare, item));
  short h = -1, v = -1;
  EXPECT_FALSE(get_align(bare, &h, &v));
  EXPECT_EQ(h, -1);
}

// Collapse asks through the hook the application installs, on the program's dialog host.
TEST_F(LayerDialogsTest, CollapseAsksTheInstalledQuestionAndDecliningKeepsTheGroup) {
  // The test begins with blank command hooks, and the former ones come back when it ends.
  // installLayerDialogHooks is called within this scope.
  ScopedHook<LayerCommandHooks> commands{layer_command_hooks(), LayerCommandHooks{}};
  LayerSelectionHooks floating;
  floating.is_floating = [](canvas* d) { return d && d->current_layer != nullptr; };
  ScopedHook<LayerSelectionHooks> selection{layer_selection_hooks(), floating};
  // The installed question takes no host from this test directly, so the fixture's host is made
  // the current one for the length of the call.
  platform::DialogHost* const before = platform::DialogHost::current();
  platform::DialogHost::setCurrent(&host);
  app::installLayerDialogHooks();
  layer* text = leaf("T");
  text->kind = kCruiserText;
  cruiser_group* g = group("G", {text});
  g->selected = true;
  fill(doc, {g});
  set_floating_picture(doc, g);
  host.script().push(answers(kCommitLayersDialog, {2}));
  collapse_btn_proc();
  // Put back before the first assertion that can leave the test. Otherwise a failure would keep
  // the current host pointing at the fixture's host after its destruction.
  platform::DialogHost::setCurrent(before);
  ASSERT_NE(host.recorder().last(), nullptr);
  EXPECT_EQ(host.recorder().last()->templateId, kCommitLayersDialog);
  EXPECT_EQ(shape_of(doc), "G(T)");
  // Declining leaves no trace: the group still has its member, there is no undo step, and nothing
  // has been recorded.
  EXPECT_EQ(top_undo_frame(doc), nullptr);
  EXPECT_TRUE(bytes_of(*recording).empty());
}

TEST_F(LayerDialogsTest, TheAlignDialogOpensWithTheLastConfirmedChoice) {
  // The steps build on each other and must stay in this order. Step two confirms trailing and
  // centre; step three hits OK alone and gets the same pair; step four cancels other choices and
  // the pair remains. In step five 6 is hit first, then 4 and 7 settle the result as centre and
  // leading.
  struct Step {
    char const* what;
    std::vector<int> hits;
    bool confirmed;
    short h, v;  // the choice the dialog answers, or keeps when cancelled
  } const steps[] = {
      {"at first: left edges, vertically unchanged", {1}, true, kAlignLeading, kAlignUnchanged},
      {"right edges and centres", {5, 8, 1}, true, kAlignTrailing, kAlignCentre},
      {"the last choice again", {1}, true, kAlignTrailing, kAlignCentre},
      {"a change cancelled is forgotten", {3, 10, 2}, false, kAlignTrailing, kAlignCentre},
      {"a change of mind within one dialog", {6, 4, 7, 1}, true, kAlignCentre, kAlignLeading},
  };
  for (Step const& s : steps) {
    SCOPED_TRACE(s.what);
    host.script().push(answers(kAlignDialog, s.hits));
    short h = -1, v = -1;
    EXPECT_EQ(get_align(host, &h, &v), s.confirmed);
    // The outputs are compared only after a confirmation. The remembered choice is checked for
    // each step, because a cancelled dialog must leave it as it was.
    if (s.confirmed) {
      EXPECT_EQ(h, s.h);
      EXPECT_EQ(v, s.v);
    }
    EXPECT_EQ(align_last_hjust(), s.h);
    EXPECT_EQ(align_last_vjust(), s.v);
    EXPECT_TRUE(host.script().empty());
  }
}

TEST_F(LayerDialogsTest, AlignAlignsAndRecordsOnlyWhenConfirmed) {
  // The content of A covers columns 0 to 9 and that of B columns 100 to 109, each inside a wider
  // layer. The edges of the content therefore differ from those of the layers.
  fill(doc, {with_content("A", 0, 0, 10), with_content("B", 90, 100, 110)});
  // Right edges are chosen and then cancelled. Neither an undo step nor a recorded byte may
  // result.
  host.script().push(answers(kAlignDialog, {5, 2}));
  align(host);
  EXPECT_EQ(top_undo_frame(doc), nullptr);
  EXPECT_TRUE(bytes_of(*recording).empty());

  host.script().push(answers(kAlignDialog, {5, 1}));
  align(host);
  Rect r{};
  ASSERT_TRUE(compute_minimum_picture_bounds(static_cast<picture*>(find(doc, "A")), &r));
  // The right edge is exclusive: B's content ends at column 109, so its edge is 110, and A's
  // content has been brought to the same edge. Measuring the content shows that alignment goes by
  // it and not by the layer's bounds.
  EXPECT_EQ(r.right, 110);
  ASSERT_NE(top_undo_frame(doc), nullptr);
  EXPECT_EQ(top_undo_frame(doc)->menu_text_id, 172);
  // Twelve bytes in all. The second is the same 172 as the undo step's text number, and the last
  // four hold the horizontal and the vertical choice as two-byte numbers, high byte first.
  Bytes const token = {0, 172, 0, 0, 0, 0, 0, 12, 0, kAlignTrailing, 0, kAlignUnchanged};
  EXPECT_EQ(bytes_of(*recording), token);
}

// Composes the screen and compares it with the reference image of this name. When references are
// being written, it saves the image and marks the test as skipped; the skip leaves this helper
// alone, so the caller still runs to its end.
void expectScreenLike(platform::Backend& backend, const std::string& name) {
  const std::string reference = TestDataDir() + "/" + name;
  backend.screen().compose();
  if (std::getenv("JOT_WRITE_REFERENCES")) {
    std::string error;
    ASSERT_TRUE(platform::writePng(backend.screen().surface(), reference, error)) << error;
    GTEST_SKIP() << "reference written anew: " << reference;
  }
  const platform::ImageCompareResult r =
      platform::compareWithReference(backend.screen().surface(), reference, {24, ""});
  EXPECT_TRUE(r.same) << name << ": " << r.message;
}

// Right edges and centres clicked: the radio buttons have switched and the preview shows
// 'PNGI' 133 + 4 x 2 + 1. A click outside the dialog takes the picture; Return then confirms.
TEST_F(LayerDialogsTest, TheAlignDialogAsDrawn) {
  platform::Rect content;
  {
    // Where the dialog will stand: the same template, centred the same way.
    auto probe = GetCenterDialogNoShow(host, kAlignDialog);
    // The probe is used only to find out where the items will be. It is gone at the end of this
    // block, before get_align opens the dialog that receives the events.
    ASSERT_TRUE(probe);
    content = probe->contentBounds();
    for (int item : {5, 8}) {
      platform::Rect const r = probe->itemRect(item);
      // Item rectangles are relative to the dialog's content, so its origin is added. The point
      // lies 6 pixels in from the item's left edge and halfway down.
      platform::Point const at{content.x + r.x + 6, content.y + r.y + r.height / 2};
      platform::Event down;
      down.type = platform::EventType::MouseDown;
      down.where = at;
      platform::Event up = down;
      up.type = platform::EventType::MouseUp;
      backend.inject(down);
      backend.inject(up);
    }
  }
  // Events are handled in the order they are injected. This click comes after both radio buttons,
  // so the picture shows them switched, and before Return, while the dialog is still up.
  platform::Event outside;
  outside.type = platform::EventType::MouseDown;
  outside.where = {2, 2};
  backend.inject(outside);
  bool pictured = false;
  host.setForeignEventHandler([&](platform::Dialog&, platform::Event& e) {
    // Other events pass through here untouched. The flag limits the comparison to one picture, and
    // the test checks afterwards that it was taken at all.
    if (e.type != platform::EventType::MouseDown || pictured) return;
    pictured = true;
    expectScreenLike(backend, "align-dialog.png");
  });
  backend.inject(testevents::Key(platform::kKeyReturn, 0, U'\r'));
  short h = -1, v = -1;
  EXPECT_TRUE(get_align(host, &h, &v));
  EXPECT_TRUE(pictured);
  EXPECT_EQ(h, kAlignTrailing);
  EXPECT_EQ(v, kAlignCentre);
  // The script was left empty here, so the recorder must not count any answer that the host
  // supplied by itself.
  EXPECT_EQ(host.recorder().last()->automaticAnswers, 0) << "the clicks and Return answered it";
}

// "MenuObjects|Align" wants more than one selected item and no dialog up.
TEST_F(LayerDialogsTest, AlignIsEnabledForMoreThanOneSelectedItem) {
  constexpr short kMenu = 3111;
  // The menu goes into the list shared by the whole process, which is why the test removes it at
  // the end.
  platform::Menu& menu =
      platform::MenuList::instance().insert(kMenu, "Objects", platform::MenuList::Placement::Bar);
  menu.appendItem("Align");
  CMDUpdateParams params;
  params.flag = true;
  params.menuID = kMenu;
  params.item = 1;
  // Runs the update command and then reads the item's state from the menu. Each call works the
  // state out afresh from the selection, the modal flag and the current document.
  auto enabled = [&] {
    bound_command_update("CMDAlignUpdate")(params);
    return menu.isItemEnabled(1);
  };
  layer* a = with_content("A", 0, 0, 10);
  layer* b = with_content("B", 90, 100, 110);
  // with_content marks its layer as selected, so B is cleared to begin with a single selected
  // item.
  b->selected = false;
  fill(doc, {a, b});
  set_floating_picture(doc, a);  // selecting makes a layer current
  EXPECT_FALSE(enabled()) << "one selected";
  b->selected = true;
  EXPECT_TRUE(enabled());
  {
    ScopedHook<bool> modal{in_modal_menu_state, true};
    EXPECT_FALSE(enabled()) << "a dialog is up";
  }
  canvas::main_buffer = nullptr;
  EXPECT_FALSE(enabled()) << "no document";
  // The document is made current again after the check without one, so that what follows the test
  // finds it in place.
  canvas::main_buffer = doc;
  platform::MenuList::instance().remove(kMenu);
}

TEST(LayerCommandTexts, TheCollapseAndConversionMessagesHaveTexts) {
  using Vonti::Tessary::Framework::String::Table;
  Vonti::Tessary::Framework::SetBundleResourceFolder(BinaryDir() + "/resources");
  Table::finalize();
  // All three texts are looked up in the same list, the conversion alert included.
  for (short index : {kCollapseProgressEntry, kAlertCollapseFailed, kAlertConvertFailed}) {
    TKVStringUTF8 text;
    GetIndexString(text, kCollapseProgressList, index);
    std::string const utf8 = text.ToUTF8();
    SCOPED_TRACE(utf8);
    EXPECT_FALSE(utf8.empty());
    // A text missing from the table comes back starting with a tilde and not empty, so the check
    // for emptiness alone would let it through.
    EXPECT_NE(utf8.front(), '~') << "missing from the string table: 1_" << index;
  }
  Vonti::Tessary::Framework::SetBundleResourceFolder("");
  Table::finalize();
}

}  // namespace
