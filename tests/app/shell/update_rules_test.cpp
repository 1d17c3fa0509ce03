// The update functions as rules: the notation reads categories as written, every rule is asked
// in four states of the program (no document, a locked layer, several layers selected, the
// modal state), texts come from the string table, and the last-effect items follow the effect
// that ran last through its own rule.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/looks/BrushLookScripts.h"
#include "materials_selectors/BrushLooks.h"
#include "MenuTestSupport.h"
#include "ScopedRestore.h"
#include "ShortcutTestSupport.h"
#include "app/core/CommandsShortcuts.h"
#include "app/menus/CommandsTable.h"
#include "app/core/Prefs.h"
#include "documents/Clipboard.h"
#include "app/commands/CommandsLabels.h"
#include "kvcore/strings/KVString.h"
#include "app/menus/LastEffect.h"
#include "app/menus/UpdateFunctions.h"
#include "app/menus/UpdateRules.h"
#include "app/commands/CommandsMenuState.h"
#include "brushlab/BLTrackerBuddy.h"
#include "brushlibrary/BrushVariables.h"
#include "picture/model/Canvas.h"
#include "picture/model/Shape.h"
#include "docwindow/tools/ToolSelector.h"
#include "picture/tree_fixture.h"
#include "picture/undo_test_support.h"
#include "platform/menus/Menu.h"
#include "selection/floaters/FloaterSelection.h"
#include "strokes/StrokeBuffer.h"
#include "strokes/StrokeDriver.h"

namespace {

using namespace picturetest;
using update_rules::Test;

// The two ways to ask for a set category differ only when there is no value. C3!=0 compares the 2
// with 0 and holds, while C3=1 compares it with 1 and fails. A rule that must not fire without a
// value therefore has to be written with =1.
TEST(UpdateRuleNotation, TermsReadCategoriesAsWritten) {
  struct Case {
    const char* term;
    bool at0, at1, at2;  // whether the term holds for the values 0, 1 and 2 (no value)
  } const cases[] = {
      {"C3!=0", false, true, true},
      {"C3=0", true, false, false},
      {"C3=1", false, true, false},
  };
  for (const Case& c : cases) {
    // One written term must give one parsed term. The ASSERT guards the reads of terms[0] below
    // it.
    const update_rules::Terms terms = update_rules::parse_terms(c.term);
    ASSERT_EQ(terms.count, 1u) << c.term;
    EXPECT_EQ(terms.terms[0].category, 3);
    EXPECT_EQ(update_rules::holds(terms.terms[0], 0), c.at0) << c.term;
    EXPECT_EQ(update_rules::holds(terms.terms[0], 1), c.at1) << c.term;
    EXPECT_EQ(update_rules::holds(terms.terms[0], 2), c.at2) << c.term;
  }
  // Terms are split at blanks, and a run of two blanks adds no empty term, so this text gives
  // three and not four. Category 177 is still accepted here, while 181 is among the refused ones
  // below.
  EXPECT_EQ(update_rules::parse_terms("C17!=0 C33=1  C177=1").count, 3u);
  // Each entry breaks the notation in one way: != with a value other than 0, a wrong letter, a
  // category out of range, two terms with no blank between them, or a term cut short at either
  // end. The parser has to throw for these, because a term it skipped would silently change when a
  // command is enabled.
  for (const char* bad : {"C2!=1", "X2=0", "C181=0", "C2=0C3=0", "C", "C2", "C2=", "2=0"})
    EXPECT_THROW(update_rules::parse_terms(bad), std::invalid_argument) << bad;
}

TEST(UpdateRuleTable, EveryRuleNamesACommandRowOnce) {
  // First collect the update names that command rows carry, then walk the rules against that set.
  // Rows without an update name are skipped, since a null pointer cannot become a std::string.
  std::set<std::string> carried;
  for (const UIITEM_DATA& row : g_itemData)
    if (row.updateName) carried.insert(row.updateName);
  // Rules whose commands have no row yet.
  const std::set<std::string> rowless = {};
  std::set<std::string> seen;
  for (const update_rules::Rule& rule : update_rules::rules()) {
    // insert reports false in second when the name is already there, so a rule listed twice fails
    // here even if its command row exists.
    EXPECT_TRUE(seen.insert(rule.name).second) << rule.name << " twice";
    // With rowless empty, every rule must be named by some row. A rule added ahead of its command
    // row would have to be entered there to pass.
    if (!rowless.contains(rule.name)) {
      EXPECT_TRUE(carried.contains(rule.name)) << rule.name;
    }
  }
}

// Fixture for asking a rule about one real menu item. The state the rules read is global, so the
// ScopedRestore members save it when the fixture is constructed, before SetUp overwrites it, and
// put it back when the fixture is destroyed, after TearDown.
class UpdateRulesTest : public UndoTest {
 protected:
  // The rules reach the item through this id in the update parameters, so the inserted menu, the
  // parameters and the removal in TearDown must all use the same one.
  static constexpr short kMenu = 3377;
  void SetUp() override {
    UndoTest::SetUp();
    in_modal_menu_state = false;
    // The brush and the kept stroke as a fresh program has them: other cases leave theirs.
    bdef = BrushDefinition{};
    // The current brush and the built one start out equal, so no test begins with a brush that
    // differs from its built form.
    built_bdef = bdef;
    brush_library_state.build_waiting = false;
    nstroke = 0;
    stroke_record = stroke_playback = use_stroke_data = false;
    // Two layers, neither of them selected, are the starting document. The tests look them up by
    // these names, and one that needs shapes adds its own.
    fill(doc, {leaf("A"), leaf("B")});
    menu_ = &platform::MenuList::instance().insert(kMenu, "Rules", platform::MenuList::Placement::Bar);
    menu_->appendItem("Item");
  }
  void TearDown() override {
    platform::MenuList::instance().remove(kMenu);
    UndoTest::TearDown();
  }
  // Adds the named item to the selection and makes it the current one; what was selected before
  // stays selected. Select("A") followed by Select("B") thus gives two selected layers with B
  // current. The name must exist in the document, because the found item is used at once.
  void Select(const char* name) {
    cruiser* item = find(doc, name);
    item->selected = true;
    set_floating_picture(doc, item);
  }
  // Runs the rule on an enabled, unchecked item; '+' enabled, '-' disabled.
  char Ask(const update_rules::Rule& rule) {
    // Both resets matter: a '-' or a mark seen afterwards comes from this rule and not from the
    // one asked before. A rule that leaves the item alone therefore reads as '+'. The item's text
    // is not reset and carries over from one call to the next.
    menu_->enableItem(1);
    menu_->checkItem(1, false);
    CMDUpdateParams params;
    params.flag = true;
    params.menuID = kMenu;
    params.item = 1;
    update_rules::update_function(rule)(params);
    return menu_->isItemEnabled(1) ? '+' : '-';
  }
  platform::Menu* menu_ = nullptr;
  ScopedRestore<bool> modal_{in_modal_menu_state};
  ScopedRestore<BrushDefinition> bdef_{bdef};
  ScopedRestore<BrushDefinition> built_{built_bdef};
  ScopedRestore<short> nstroke_{nstroke};
  ScopedRestore<bool> record_{stroke_record};
  ScopedRestore<bool> playback_{stroke_playback};
  ScopedRestore<bool> strokeData_{use_stroke_data};
};

// Marks: a mark term without a value leaves the mark alone; the palette style bits choose
// between the two colour-palette sizes; generic rows set their mark also while modal.
TEST_F(UpdateRulesTest, MarksFollowTheirTermsAndState) {
  ScopedRestore<std::uint8_t> bits(prefs.option_bits);
  const update_rules::Rule& standard = *update_rules::find_rule("CMDStandardColorsUpdate");
  const update_rules::Rule& compact = *update_rules::find_rule("CMDCompactColorsUpdate");
  struct Case {
    std::uint8_t bits;
    bool standard, compact;
  } const cases[] = {{0x00, true, false}, {0x20, false, true}, {0x40, false, false}, {0x0D, true, false}};
  // The value 0x0D contains neither 0x20 nor 0x40, so it must give the same marks as 0x00. With
  // 0x40 neither size is marked, which shows that the two marks are not simply each other's
  // opposite.
  for (const Case& c : cases) {
    prefs.option_bits = c.bits;
    for (bool modal : {false, true}) {
      in_modal_menu_state = modal;
      Ask(standard);
      EXPECT_EQ(menu_->isItemChecked(1), c.standard) << int(c.bits) << modal;
      Ask(compact);
      EXPECT_EQ(menu_->isItemChecked(1), c.compact) << int(c.bits) << modal;
    }
  }
  in_modal_menu_state = false;
  // No frame stack: the clear-new-frames mark is left as it was.
  const update_rules::Rule& frames = *update_rules::find_rule("CMDToggleClearNewFramesUpdate");
  CMDUpdateParams params;
  params.flag = true;
  params.menuID = kMenu;
  params.item = 1;
  // The rule is called directly here, because Ask would clear the mark first and the case that
  // starts out checked would be lost. Trying both starting values tells "left alone" apart from
  // "set to a fixed value".
  for (bool was : {false, true}) {
    menu_->checkItem(1, was);
    update_rules::update_function(frames)(params);
    EXPECT_EQ(menu_->isItemChecked(1), was);
  }
  // A clear update flag changes nothing at all.
  menu_->disableItem(1);
  // The item has been disabled beforehand, so a rule that went on to enable it in spite of the
  // clear flag would be noticed.
  params.flag = false;
  update_rules::update_function (*update_rules::find_rule("CMDNoDocumentUpdate"))(params);
  EXPECT_FALSE(menu_->isItemEnabled(1));
}

// Texts come from the "General" texts; a key the table lacks shows between tildes.
TEST_F(UpdateRulesTest, TextsComeFromTheStringTableOrShowTheirKey) {
  // Returns whatever the item says after the rule has run. Since Ask keeps the old text, a result
  // may be left over from an earlier rule, which is why the modal checks below put "Item" back
  // before asking again.
  const auto text_of = [&](const char* rule) {
    Ask(*update_rules::find_rule(rule));
    return menu_->item(1)->text;
  };
  {
    // The string table lives only as long as this inner block. The lookup after the block runs
    // without it and must fall back to the key between tildes.
    menutest::ShippedStrings strings;
    EXPECT_EQ(text_of("CMDToggleRulersUpdate"), "Show Rulers");
    EXPECT_EQ(text_of("CMDToggleBrushLabUpdate"), "Show Brush Creator");
    EXPECT_EQ(text_of("CMDToggleGoldenSectionUpdate"), "Show Divine Proportion");
    EXPECT_EQ(text_of("CMDToggleLayoutGridUpdate"), "Show Layout Grid");
    in_modal_menu_state = true;  // ignores the modal state: still retitled
    menu_->setItemText(1, "Item");
    EXPECT_EQ(text_of("CMDToggleRulersUpdate"), "Show Rulers");
    menu_->setItemText(1, "Item");
    EXPECT_EQ(text_of("CMDToggleAnnotationsUpdate"), "Item");  // stops while modal
    in_modal_menu_state = false;
  }
  EXPECT_EQ(text_of("CMDToggleRulersUpdate"), "~Show Rulers~");
}

// Adds the last-effect memory to the menu fixture and replaces two effect commands with handlers
// that only note that they ran. The memory is global, so it is reset both before and after a test;
// otherwise the effects of one test would show up in the next.
class LastEffectTest : public UpdateRulesTest {
 protected:
  void SetUp() override {
    UpdateRulesTest::SetUp();
    reset_last_effects();
    runs.clear();
  }
  void TearDown() override {
    reset_last_effects();
    UpdateRulesTest::TearDown();
  }
  // The handler itself records its key as the last effect. Running it through the Last Effect item
  // therefore updates the memory in the same way as running it from its own command.
  static void Screen(const CMDParams&) {
    runs.push_back("screen");
    set_last_effect("MenuSurfaceControl|Apply_Screen");
  }
  static void Surface(const CMDParams&) {
    runs.push_back("surface");
    set_last_effect("MenuSurfaceControl|Apply_Surface_Tex");
  }
  // Static because the handlers are static functions and have no fixture object to write to. It
  // outlives a single test for the same reason, so SetUp has to clear it.
  static inline std::vector<std::string> runs;
  ScopedShippedShortcuts shortcuts;
  ScopedCommandHandler screen{"CMDApplyScreen", &Screen};
  ScopedCommandHandler surface{"CMDApplySurfaceTexture", &Surface};
};

// The steps build on one another, so their order matters. The null key leaves both starting values
// in place. Screen then pushes the first default down to second, Screen again shifts nothing, and
// Fill pushes Screen down. Without the check for an equal key, the third step would leave Screen
// in both places.
TEST(LastEffectMemory, ADifferentKeyMovesTheLastDown) {
  reset_last_effects();
  struct Step {
    const char* key;
    const char* last;
    const char* second;
  } const steps[] = {
      {nullptr, kFirstLastEffect, kFirstSecondLastEffect},
      {"MenuSurfaceControl|Apply_Screen", "MenuSurfaceControl|Apply_Screen", kFirstLastEffect},
      {"MenuSurfaceControl|Apply_Screen", "MenuSurfaceControl|Apply_Screen", kFirstLastEffect},
      {"MenuEffects|Fill", "MenuEffects|Fill", "MenuSurfaceControl|Apply_Screen"},
  };
  for (const Step& s : steps) {
    set_last_effect(s.key);
    EXPECT_EQ(last_effect(), s.last);
    EXPECT_EQ(second_last_effect(), s.second);
  }
  reset_last_effects();
}

TEST_F(LastEffectTest, TheItemsRunTheRememberedEffectsThroughTheirOwnRules) {
  const CMDParams params(0, 0, true);
  // After these two commands Screen is the last effect and Surface the second last. The calls that
  // follow add screen, screen, screen and surface to the run list, which gives the six entries
  // compared below.
  ASSERT_EQ(execute_command("MenuSurfaceControl|Apply_Surface_Tex", params), CommandStatus::ran);
  ASSERT_EQ(execute_command("MenuSurfaceControl|Apply_Screen", params), CommandStatus::ran);
  EXPECT_EQ(execute_command("MenuEffects|Last_Effect", params), CommandStatus::ran);
  // Screen again changes neither memory.
  ASSERT_EQ(execute_command("MenuSurfaceControl|Apply_Screen", params), CommandStatus::ran);
  EXPECT_EQ(execute_command("MenuEffects|Last_Effect", params), CommandStatus::ran);
  // This runs Surface, whose handler records it as the last effect and moves Screen down to
  // second. The two memories have now changed places, so asking for the second last again would
  // run Screen.
  EXPECT_EQ(execute_command("MenuEffects|2nd_Last_Effect", params), CommandStatus::ran);
  EXPECT_EQ(runs, (std::vector<std::string>{"surface", "screen", "screen", "screen", "screen", "surface"}));
  // Running the second-last effect made it the last.
  EXPECT_EQ(last_effect(), "MenuSurfaceControl|Apply_Surface_Tex");
  EXPECT_EQ(second_last_effect(), "MenuSurfaceControl|Apply_Screen");
  // Makes Screen the last effect again, because the label and the enabling checks below are
  // written for it.
  set_last_effect("MenuSurfaceControl|Apply_Screen");

  // The item names the effect after its own name, and the effect's rule decides it.
  CMDUpdateParams update;
  update.flag = true;
  update.menuID = kMenu;
  update.item = 1;
  // The parameters are filled in by hand, as the update function is called directly. The record
  // says which command the menu item belongs to, here the Last Effect item and not the effect it
  // will run.
  update.itemRecord = CSCKManager::GetItem("MenuEffects|Last_Effect");
  std::wstring label, own;
  ASSERT_TRUE(GetUIItemString("MenuSurfaceControl|Apply_Screen", label));
  ASSERT_TRUE(GetUIItemString("MenuEffects|Last_Effect", own));
  CMDLastEffectUpdate(update);
  EXPECT_EQ(menu_->item(1)->text, w_to_mb(own + L": " + label));
  EXPECT_TRUE(menu_->isItemEnabled(1));

  // Locking the selected layer disables Screen, and the Last Effect item has to follow. It is
  // checked in three ways: on the menu item, through the command key, and by running the command,
  // which must answer disabled instead of calling the handler.
  Select("A");
  find(doc, "A")->flags |= kCruiserLocked;
  CMDLastEffectUpdate(update);
  EXPECT_FALSE(menu_->isItemEnabled(1));
  EXPECT_FALSE(is_command_enabled("MenuEffects|Last_Effect"));
  EXPECT_EQ(execute_command("MenuEffects|Last_Effect", params), CommandStatus::disabled);
  find(doc, "A")->flags &= ~kCruiserLocked;
  EXPECT_TRUE(is_command_enabled("MenuEffects|Last_Effect"));
}

// The update functions written before the table are gone: every row names the table's rule.
TEST(UpdateRuleTable, TheRuleDecidesEveryRowThatNamesIt) {
  // Compares the function bound to a name with the one made from the table, so a separately
  // written function under the same name would fail here. Rules that no row names are passed over,
  // since the test of the table's names already reports them.
  for (const update_rules::Rule& rule : update_rules::rules()) {
    bool named = false;
    for (const UIITEM_DATA& row : g_itemData)
      if (row.updateName && std::string(row.updateName) == rule.name) named = true;
    if (!named) continue;
    EXPECT_EQ(bound_command_update(rule.name), update_rules::update_function(rule)) << rule.name;
  }
}

// Categories the rules read from the clipboard, reference layers, plug-in layers, the auto-build
// preference and movies.
TEST_F(UpdateRulesTest, StateBeyondTheLayerListDecidesItsRows) {
  // These three values lie outside what the fixture restores, so the test saves them itself. The
  // helpers below ask for the enabled state and for the mark; both go through Ask and so start
  // from an enabled, unchecked item.
  ScopedRestore<cruiser*> scrap(clipboard_state.scrap_cruiser);
  ScopedRestore<std::uint8_t> autoBuild(prefs.auto_build_brush);
  ScopedRestore<void*> frames(doc->frame_stack);
  const auto ask = [&](const char* rule) { return Ask(*update_rules::find_rule(rule)); };
  const auto mark = [&](const char* rule) {
    Ask(*update_rules::find_rule(rule));
    return menu_->isItemChecked(1);
  };

  // Paste wants a scrap.
  EXPECT_EQ(ask("CMDPasteUpdate"), '-');
  EXPECT_EQ(ask("CMDClipboardUpdate"), '-');
  // The clipboard state is given a bare pointer while held keeps the ownership. The pointer is
  // cleared again further down, before held deletes the layer at the end of the test.
  std::unique_ptr<layer> held(leaf("Scrap"));
  clipboard_state.scrap_cruiser = held.get();
  EXPECT_EQ(ask("CMDPasteUpdate"), '+');
  EXPECT_EQ(ask("CMDClipboardUpdate"), '+');
  canvas* kept = canvas::main_buffer;
  // The rules take a null main buffer to mean that no document is open. The scrap is still in
  // place, so the '-' can only come from the missing document. The buffer is put back by hand
  // straight afterwards, because the fixture does not save it.
  canvas::main_buffer = nullptr;
  EXPECT_EQ(ask("CMDPasteUpdate"), '-') << "no document to paste into";
  canvas::main_buffer = kept;
  clipboard_state.scrap_cruiser = nullptr;

  // Free Transform turns an image layer into a reference layer; Commit Transform turns it back.
  Select("A");
  auto* a = static_cast<layer*>(find(doc, "A"));
  EXPECT_EQ(ask("CMDFreeTransformUpdate"), '+');
  EXPECT_EQ(ask("CMDCommitTransformUpdate"), '-');
  EXPECT_EQ(ask("CMDClearUpdate"), '-') << "one image layer selected";
  // Changing this one field moves the layer from one pair of answers to the other: Free Transform
  // goes from '+' to '-', and Commit Transform from '-' to '+'. The selection stays the same
  // throughout.
  a->reference_kind = 1;
  EXPECT_EQ(ask("CMDFreeTransformUpdate"), '-');
  EXPECT_EQ(ask("CMDCommitTransformUpdate"), '+');
  EXPECT_EQ(ask("CMDSetTransformUpdate"), '+');
  a->reference_kind = 0;

  // The auto-build mark.
  prefs.auto_build_brush = 1;
  EXPECT_TRUE(mark("CMDToggleAutoBuildBrushUpdate"));
  prefs.auto_build_brush = 0;
  EXPECT_FALSE(mark("CMDToggleAutoBuildBrushUpdate"));

  // Iterative Save: as Save, never for a movie.
  doc->changed = false;
  EXPECT_EQ(ask("CMDIterativeSaveUpdate"), '-');
  doc->changed = true;
  EXPECT_EQ(ask("CMDSaveUpdate"), '+');
  EXPECT_EQ(ask("CMDIterativeSaveUpdate"), '+');
  // Only the address is wanted: a frame stack that is not null makes the document a movie. Save
  // keeps its '+' and Iterative Save loses it, although the document still counts as changed.
  static int movie = 0;
  doc->frame_stack = &movie;
  EXPECT_EQ(ask("CMDSaveUpdate"), '+');
  EXPECT_EQ(ask("CMDIterativeSaveUpdate"), '-');
  doc->changed = false;
}

// Clear with shapes selected: only the direct selection tools take it (the selected points go),
// and only when nothing but shapes is selected; under any other tool selected shapes, like several
// selected layers, keep it disabled.
TEST_F(UpdateRulesTest, ClearTakesSelectedShapesOnlyUnderDirectSelection) {
  for (const char* name : {"S", "T"}) {
    auto* s = new shape;
    s->name = TKVStringUTF8(name);
    insqueue(doc->members.prev, s);
  }
  // Takes the current tool out and keeps it alive, so that the loop can put in tools of its own
  // and the last line can hand the first one back.
  std::unique_ptr<CTool> kept = CToolSelector::Instance().SwapCurrentTool(nullptr);
  struct Case {
    short tool;
    std::vector<const char*> selected;
    char clear;
  } const cases[] = {
      {14, {"S"}, '+'},      {32, {"S"}, '+'}, {14, {"S", "T"}, '+'},
      {1, {"S"}, '-'},       {9, {"S"}, '-'},  {1, {"S", "T"}, '-'},
      {14, {"A", "B"}, '-'}, {14, {"A"}, '-'}, {14, {"A", "S"}, '-'},
  };
  for (const Case& c : cases) {
    // Tools 14 and 32 allow Clear for selected shapes, while 1 and 9 refuse it for the same
    // selection. With tool 14 the selection decides: S alone or S and T give '+', but A together
    // with S gives '-', because a layer is among them.
    CToolSelector::Instance().SwapCurrentTool(CToolSelector::CreateTool(c.tool));
    ASSERT_EQ(CToolSelector::CurrentTool(), c.tool);
    // Select only adds to the selection, so everything has to be deselected between cases.
    // Otherwise S from the first case would still be selected when A and B are tried.
    for (const char* name : {"A", "B", "S", "T"}) find(doc, name)->selected = false;
    for (const char* name : c.selected) Select(name);
    std::string selected;
    for (const char* name : c.selected) selected += name;
    EXPECT_EQ(Ask(*update_rules::find_rule("CMDClearUpdate")), c.clear)
        << "tool " << c.tool << ", " << selected;
  }
  CToolSelector::Instance().SwapCurrentTool(std::move(kept));
}

// The tracker's mode items: the commands set the recent brushes' mode and the items are checked
// by it; without the list the commands do nothing and the marks stay as they are.
TEST_F(UpdateRulesTest, TrackerModeItemsFollowTheRecentBrushesMode) {
  // get_tracker_buddy returns the address of the slot that holds the list. The test can therefore
  // exchange the list by assigning through it, and the saved pointer goes back into the same slot
  // at the end.
  ScopedRestore<BLTrackerBuddy*> slot(*get_tracker_buddy("main"));
  *get_tracker_buddy("main") = nullptr;
  // The order is part of the test: the rule for mode m stands at index m - 1, so list is 1,
  // thumbnails 2 and stroke 3.
  const char* const rules[] = {"CMDTrackerListModeUpdate", "CMDTrackerThumbModeUpdate",
                               "CMDTrackerStrokeModeUpdate"};
  CMDUpdateParams params;
  params.flag = true;
  params.menuID = kMenu;
  params.item = 1;
  // Sets the mark to a chosen value before calling the rule. Ask would clear it, and then a mark
  // left alone could not be told from one that was removed.
  const auto mark = [&](const char* rule, bool was) {
    menu_->checkItem(1, was);
    update_rules::update_function (*update_rules::find_rule(rule))(params);
    return menu_->isItemChecked(1);
  };
  const CMDParams run(0, 0, true);
  // Having no list is not an error for the command: it still reports that it ran.
  EXPECT_EQ(execute_command("MenuTrackerPal|Stroke", run), CommandStatus::ran);
  for (const char* rule : rules)
    for (bool was : {false, true}) EXPECT_EQ(mark(rule, was), was) << rule;

  BLTrackerBuddy list("modes-under-test", "Modes.xml");
  *get_tracker_buddy("main") = &list;
  struct Case {
    const char* key;
    short mode;
  } const cases[] = {{"MenuTrackerPal|Stroke", 3},
                     {"MenuSelectionsPal|Thumbnails_Tracker", 2},
                     {"MenuSelectionsPal|List_Tracker", 1}};
  for (const Case& c : cases) {
    // The cases go through modes 3, 2 and 1, so each one differs from the mode before it and must
    // raise the change count by exactly one.
    const int before = list.changeCount();
    ASSERT_EQ(execute_command(c.key, run), CommandStatus::ran) << c.key;
    EXPECT_EQ(list.GetMode(), c.mode) << c.key;
    EXPECT_EQ(list.changeCount(), before + 1) << c.key;
    // Starting from a set mark makes the two rules that do not match clear it actively. In mode 3,
    // for example, the first two rules must end unchecked and the third checked.
    for (short m = 1; m <= 3; ++m) EXPECT_EQ(mark(rules[m - 1], true), m == c.mode) << c.key << " " << m;
  }
  const int before = list.changeCount();
  EXPECT_EQ(execute_command("MenuSelectionsPal|List_Tracker", run), CommandStatus::ran);
  EXPECT_EQ(list.changeCount(), before) << "the same mode again tells nobody";
}

// The tracker's lock item: its own text while the selected brush is unlocked (or none is
// selected, or there is no list), "Unlock Variant" while it is locked; the command flips the lock.
TEST_F(UpdateRulesTest, TheTrackerLockItemSaysUnlockForALockedBrush) {
  menutest::ShippedStrings strings;
  ScopedRestore<BLTrackerBuddy*> slot(*get_tracker_buddy("main"));
  *get_tracker_buddy("main") = nullptr;
  const update_rules::Rule& rule = *update_rules::find_rule("CMDTrackerLockSelectedUpdate");
  // The text is given once by hand, as Ask does not reset it. The next two checks show that the
  // rule leaves this wording in place without a list and without a selected brush.
  menu_->setItemText(1, "Lock Variant");
  Ask(rule);
  EXPECT_EQ(menu_->item(1)->text, "Lock Variant") << "no list";

  BLTrackerBuddy list("lock-wording-under-test", "Lock.xml");
  *get_tracker_buddy("main") = &list;
  Ask(rule);
  EXPECT_EQ(menu_->item(1)->text, "Lock Variant") << "nothing selected";
  for (const char* key : {"A", "B"})
    list.addTrackerItem(std::make_unique<BLTrackerItem>("Scrivelle", key, key, bdef), false, false, false);
  // Positions count from 1, so this selects the second of the two brushes. It is asserted because
  // the lock command works on the selected brush and the steps below would mean nothing without
  // one.
  ASSERT_TRUE(list.SetSelected(2));
  const CMDParams run(0, 0, true);
  struct Step {
    bool lock;  // run the lock command first
    const char* text;
  } const steps[] = {
      {false, "Lock Variant"}, {true, "Unlock Variant"}, {false, "Unlock Variant"}, {true, "Lock Variant"}};
  // The steps share one brush and one menu item. The third asks again without running the command,
  // to show that updating the text does not flip the lock. The fourth needs the rule to write
  // "Lock Variant" back, because the item still says "Unlock Variant" from the step before.
  for (const Step& step : steps) {
    if (step.lock) {
      ASSERT_EQ(execute_command("MenuTrackerPal|Lock_Variant", run), CommandStatus::ran);
    }
    Ask(rule);
    EXPECT_EQ(menu_->item(1)->text, step.text);
  }
  // B was second when it was selected. It is first now, so locking moved it up and unlocking did
  // not move it back.
  EXPECT_EQ(list.GetItem(1)->getKey(), "B") << "locked to the top, unlocked in place";
  EXPECT_FALSE(list.GetItem(1)->IsLocked());
}

// One letter a state, in this order: no document; a document with no layer selected; its
// current layer locked; two layers selected; the modal state with a document.
std::map<std::string, std::string> Pinned();

TEST_F(UpdateRulesTest, EveryRuleInFiveStates) {
  // The look commands as the running program has them, whichever test started it first.
  ScopedRestore<BrushLookScriptHooks> looks{brush_look_script_hooks()};
  app::install_brush_look_scripts();
  std::map<std::string, std::string> got;
  // Each call appends one letter to every rule's string, so the order of the calls below fixes
  // what each position means. A new state belongs at the end, or all the pinned strings would
  // shift.
  const auto ask_all = [&] {
    for (const update_rules::Rule& r : update_rules::rules()) got[r.name] += Ask(r);
  };
  canvas* kept = canvas::main_buffer;
  canvas::main_buffer = nullptr;
  ask_all();
  canvas::main_buffer = kept;
  ask_all();
  // The states are built on one another. A is selected and locked for the third letter, then
  // unlocked, and B is added to the selection for the fourth. Without the unlocking, the fourth
  // letter would mix two selected layers with a locked one.
  Select("A");
  find(doc, "A")->flags |= kCruiserLocked;
  ask_all();
  find(doc, "A")->flags &= ~kCruiserLocked;
  Select("B");
  ask_all();
  // The selection is dropped before the modal state is set, so the fifth letter describes a
  // document with no selected layer, like the second. A difference between those two letters is
  // due to the modal state alone.
  deselect_floater(doc, true);
  in_modal_menu_state = true;
  ask_all();
  const std::map<std::string, std::string> pinned = Pinned();
  for (const update_rules::Rule& r : update_rules::rules()) {
    // With this environment variable set, the test prints each rule's result as a line in the form
    // Pinned uses, which helps when a change to the rules is intended.
    if (getenv("JOT_PRINT_RULES")) printf("      {\"%s\", \"%s\"},\n", r.name, got[r.name].c_str());
    // The loop goes over the rules and looks each one up, so a rule added to the table fails until
    // it gets a line in Pinned.
    const auto it = pinned.find(r.name);
    if (it == pinned.end()) ADD_FAILURE() << r.name << " is not pinned";
    else EXPECT_EQ(got[r.name], it->second) << r.name;
  }
}

// Expected answers by rule name. CMDCopyUpdate with "--+--", for example, is enabled only while
// the one selected layer is locked, and CMDToggleRulersUpdate with "-++++" needs a document but
// ignores the modal state. The strings hold for the fixture's plain document and brush, so a
// change in SetUp can alter them. A map keeps one entry per name, so each rule should be listed
// once.
std::map<std::string, std::string> Pinned() {
  return {
      {"CMDNoDocumentUpdate", "-+++-"},
      {"CMDSaveUpdate", "-----"},
      {"CMDIterativeSaveUpdate", "-----"},
      {"CMDRevertUpdate", "-----"},
      {"CMDGetInfoUpdate", "-+++-"},
      {"CMDResizeUpdate", "-+++-"},
      {"CMDCanvasSizeUpdate", "-+---"},
      {"CMDUndoUpdate", "-----"},
      {"CMDRedoUpdate", "-----"},
      {"CMDFadeUpdate", "-----"},
      {"CMDCopyUpdate", "--+--"},
      {"CMDCutUpdate", "-----"},
      {"CMDPasteUpdate", "-----"},
      {"CMDClipboardUpdate", "-----"},
      {"CMDClearUpdate", "-----"},
      {"CMDPageRemoveUpdate", "-----"},
      {"CMDFunctionKeysUpdate", "++++-"},
      {"CMDOutputPreviewOptionsUpdate", "-+++-"},
      {"CMDDeleteVariantUpdate", "-----"},
      {"CMDBuildBrushUpdate", "-----"},
      {"CMDToggleAutoBuildBrushUpdate", "++++-"},
      {"CMDNoLookUpdate", "-----"},
      // Editing waits for an applied look; recording and importing one are offered out of the
      // modal state.
      {"CMDEditLookUpdate", "-----"},
      {"CMDNewLookUpdate", "++++-"},
      {"CMDImportLookUpdate", "++++-"},
      {"CMDSelectionUpdate", "-----"},
      {"CMDSelectionOperationUpdate", "-----"},
      {"CMDReselectUpdate", "-----"},
      {"CMDLoadSelectionUpdate", "--++-"},
      {"CMDSaveSelectionUpdate", "-----"},
      {"CMDFloatUpdate", "-----"},
      {"CMDStrokeSelectionUpdate", "-----"},
      {"CMDConvertSelectiontoPathUpdate", "-----"},
      {"CMDConvertSelectiontoShapeUpdate", "-----"},
      {"CMDCaptureUpdate", "-----"},
      {"CMDPaperPreviewsUpdate", "++++-"},
      {"CMDClearMaskUpdate", "-+++-"},
      {"CMDMaskUpdate", "-+++-"},
      {"CMDDeleteMaskUpdate", "-+++-"},
      {"CMDMaskAttributesUpdate", "-----"},
      {"CMDSelectALLUpdate", "-+++-"},
      {"CMDFloaterUpdate", "--++-"},
      {"CMDDeleteUpdate", "---+-"},
      {"CMDMoveFloaterUpdate", "---+-"},
      {"CMDDropAllFloatersUpdate", "-+-+-"},
      {"CMDGroupFloatersUpdate", "---+-"},
      {"CMDUngroupFloatersUpdate", "-----"},
      {"CMDCollapseUpdate", "---+-"},
      {"CMDFloaterAttributesUpdate", "-----"},
      {"CMDPluginFloaterOptionsUpdate", "-----"},
      {"CMDConvertToDefaultLayerUpdate", "-----"},
      {"CMDRevertToOriginalUpdate", "-----"},
      {"CMDCommitPluginFloaterUpdate", "-----"},
      {"CMDInvokeCurrentPluginFloaterUpdate", "-----"},
      {"CMDDryWetWaterColorLayerUpdate", "-----"},
      {"CMDDryCanvasUpdate", "-----"},
      {"CMDDiffuseDigitalWaterColorUpdate", "-----"},
      {"CMDConvertTextToShapesUpdate", "-----"},
      {"CMDNewFloaterLayerMaskUpdate", "--++-"},
      {"CMDNewFloaterLayerMaskFromTransUpdate", "--++-"},
      {"CMDLayerMaskOperationsUpdate", "-----"},
      {"CMDFloaterLayerMaskEnableUpdate", "-----"},
      {"CMDToggleFloaterLockUpdate", "--++-"},
      {"CMDToggleLayerMarqueeUpdate", "--++-"},
      {"CMDDuplicateShapeUpdate", "-----"},
      {"CMDConvertToFloaterUpdate", "-----"},
      {"CMDConvertToSelectionUpdate", "-----"},
      {"CMDJoinEndpointsUpdate", "-----"},
      {"CMDAveragePointsUpdate", "-----"},
      {"CMDBlendUpdate", "-----"},
      {"CMDMakeCompoundUpdate", "-----"},
      {"CMDReleaseCompoundUpdate", "-----"},
      {"CMDToggleShapeMarqueeUpdate", "-----"},
      {"CMDAlignUpdate", "---+-"},
      {"CMDCreateDropShadowUpdate", "-----"},
      {"CMDEffectType1Update", "-+---"},
      {"CMDEffectNonFPUUpdate", "-+---"},
      {"CMDEffectType3Update", "-+---"},
      {"CMDEffectType4Update", "-+---"},
      {"CMDMazeUpdate", "-+---"},
      {"CMDPlaceElementsUpdate", "-+---"},
      {"CMDFillUpdate", "-+---"},
      {"CMDAutoCloneUpdate", "-----"},
      {"CMDAutoTarsinelUpdate", "-----"},
      {"CMDCommitTransformUpdate", "-----"},
      {"CMDSetTransformUpdate", "-----"},
      {"CMDFreeTransformUpdate", "-----"},
      {"CMDRotateScaleUpdate", "-+-+-"},
      {"CMDDistortUpdate", "-+---"},
      {"CMDFlipUpdate", "-+-+-"},
      {"CMDMakeMosaicUpdate", "-+---"},
      {"CMDMakeTesselationUpdate", "-+---"},
      {"CMDClearImpastoUpdate", "-----"},
      {"CMDAddColorUpdate", "++++-"},
      {"CMDToggleCloneColorUpdate", "++++-"},
      {"CMDStandardColorsUpdate", "++++-"},
      {"CMDCompactColorsUpdate", "++++-"},
      {"CMDSaveGradUpdate", "++++-"},
      {"CMDSaveWeaveUpdate", "-----"},
      {"CMDAddImageToLibraryUpdate", "-----"},
      {"CMDBrushLabActiveUpdate", "-----"},
      {"CMDMakeNozzleFromGroupUpdate", "-+++-"},
      {"CMDColSetShowGridUpdate", "++++-"},
      {"CMDColSetShowNameUpdate", "++++-"},
      {"CMDToggleColorInfoHSVUpdate", "++++-"},
      {"CMDInfoRGBActualUpdate", "++++-"},
      {"CMDInfoRGBPercentageUpdate", "++++-"},
      {"CMDInfoRGBHexUpdate", "++++-"},
      {"CMDInfoPreviewCanvasUpdate", "++++-"},
      {"CMDInfoPreviewLayoutUpdate", "++++-"},
      {"CMDOpenScriptUpdate", "++++-"},
      {"CMDNoScriptUpdate", "-----"},
      {"CMDSelectedScriptUpdate", "-----"},
      {"CMDPasteScriptUpdate", "-----"},
      {"CMDRecordScriptUpdate", "++++-"},
      {"CMDNoWritableLayerUpdate", "-+-+-"},
      {"CMDTogglePlaybackStrokeUpdate", "-----"},
      {"CMDAutoPlaybackUpdate", "-----"},
      {"CMDSaveStrokeUpdate", "-----"},
      {"CMDDeleteStrokeUpdate", "-----"},
      {"CMDToggleUseStrokeDataUpdate", "++++-"},
      {"CMDNoMovieUpdate", "-----"},
      {"CMDToggleClearNewFramesUpdate", "-----"},
      {"CMDApplyBrushStrokeToMovieUpdate", "-----"},
      {"CMDSnapToGuidesUpdate", "-----"},
      {"CMDToggleSnapToGridUpdate", "-----"},
      {"CMDToggleSnapToRulersUpdate", "-----"},
      {"CMDToggleScreenModeUpdate", "-++++"},
      {"CMDToggleGridUpdate", "-++++"},
      {"CMDTogglePerspectiveGridUpdate", "-++++"},
      {"CMDToggleGuidesUpdate", "-----"},
      {"CMDToggleRulersUpdate", "-++++"},
      {"CMDToggleSelectionMarqueeUpdate", "-++++"},
      {"CMDToggleGoldenSectionUpdate", "-++++"},
      {"CMDToggleLayoutGridUpdate", "-++++"},
      {"CMDToggleAnnotationsUpdate", "-+++-"},
      {"CMDToggleRenderImpastoUpdate", "++++-"},
      {"CMDTracingPaperUpdate", "-----"},
      {"CMDToggleTracingPaperUpdate", "-----"},
      {"CMDTogglePalettesUpdate", "++++-"},
      {"CMDToggleBrushLabUpdate", "++++-"},
      {"CMDToggleToolsPaletteUpdate", "++++-"},
      {"CMDToggleControlsPaletteUpdate", "-----"},  // grey until a tool with settings is picked
      {"CMDToggleBrushesPaletteUpdate", "++++-"},
      {"CMDToggleLayersUpdate", "++++-"},
      {"CMDToggleScrivellePaletteUpdate", "++++-"},
      {"CMDToggleHSVRGBSquareUpdate", "++++-"},
      {"CMDSelectionListModeUpdate", "++++-"},
      {"CMDSelectionThumbModeUpdate", "++++-"},
      {"CMDImageListModeUpdate", "++++-"},
      {"CMDImageThumbModeUpdate", "++++-"},
      {"CMDTrackerListModeUpdate", "++++-"},
      {"CMDTrackerThumbModeUpdate", "++++-"},
      {"CMDTrackerStrokeModeUpdate", "++++-"},
      {"CMDTrackerLockSelectedUpdate", "++++-"},
      {"CMDCanvasNoneUpdate", "-----"},
      {"CMDCanvasColorUpdate", "-----"},
      {"CMDCanvasCheckeredBoxUpdate", "-----"},
      {"CMDCanvasPatternUpdate", "-----"},
      {"CMDSetBrushLabBackgroundImageUpdate", "-----"},
  };
}

}  // namespace
