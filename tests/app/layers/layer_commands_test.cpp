// The Layers menu's commands: the enabling rules read the right categories the right way round,
// the lock follows a group into its members, and the stacking and new-layer commands change the
// list and come back with Undo and Redo.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "app/menus/CommandsTable.h"
#include "app/layers/LayerCommands.h"
#include "ScopedRestore.h"
#include "app/menus/UpdateRules.h"
#include "picture/commands/LayerDisplaySettings.h"
#include "picture/commands/LayerListCommands.h"
#include "picture/hooks/LayerSelectionHooks.h"
#include "picture/hooks/ScopedHook.h"
#include "picture/model/Canvas.h"
#include "picture/tree/LayerQueries.h"
#include "picture/tree_fixture.h"
#include "picture/undo_test_support.h"

namespace {

using namespace picturetest;

// What value_of answers for each category. EachRuleReadsItsCategories replaces the whole map for
// each row.
std::map<short, short> g_values;
short value_of(short category) {
  // A category the row leaves out reads 1, so a row names just the values it changes: {{32, 0}}
  // turns off category 32 and leaves the others on.
  auto it = g_values.find(category);
  return it == g_values.end() ? 1 : it->second;
}

TEST(LayerUpdateRules, EachRuleReadsItsCategories) {
  struct Case {
    const char* rule;
    std::map<short, short> values;  // the rest are 1
    bool enabled;
  } const cases[] = {
      {"CMDFloaterUpdate", {}, true},
      {"CMDFloaterUpdate", {{32, 0}}, false},
      {"CMDFloaterUpdate", {{32, 2}}, true},  // no value is not 0
      {"CMDDeleteUpdate", {{120, 0}}, false},
      {"CMDDeleteUpdate", {{4, 0}}, false},
      {"CMDMoveFloaterUpdate", {{4, 0}}, false},
      {"CMDMoveFloaterUpdate", {{4, 2}}, true},
      {"CMDGroupFloatersUpdate", {{29, 0}}, true},
      {"CMDGroupFloatersUpdate", {}, false},  // inside an image layer's members
      {"CMDUngroupFloatersUpdate", {{33, 0}}, false},
      {"CMDUngroupFloatersUpdate", {}, true},
      {"CMDCollapseUpdate", {{179, 0}}, false},
      {"CMDCollapseUpdate", {{118, 0}}, false},
      {"CMDPluginFloaterOptionsUpdate", {{43, 0}}, false},
      {"CMDPluginFloaterOptionsUpdate", {{2, 0}}, false},
      {"CMDToggleFloaterLockUpdate", {{32, 0}}, false},
  };
  for (const Case& c : cases) {
    // Assigning the whole map drops the values of the row before. A zero left over from it could
    // turn off a rule that this row expects to be on.
    g_values = c.values;
    const update_rules::Rule* rule = update_rules::find_rule(c.rule);
    // The rule is dereferenced in the next check, so an unknown rule name has to end the test
    // here.
    ASSERT_NE(rule, nullptr) << c.rule;
    EXPECT_EQ(update_rules::categories_enable(*rule, value_of), c.enabled)
        << c.rule << " " << c.values.size();
  }
  g_values.clear();
}

// Each test starts from the list that shape_of writes as "A G(B C) D": two plain layers with a
// group of two between them.
class LayerCommandsTest : public UndoTest {
 protected:
  void SetUp() override {
    UndoTest::SetUp();
    fill(doc, {leaf("A"), group("G", {leaf("B"), leaf("C")}, true), leaf("D")});
  }
  // Looks the command up by its menu key and calls the handler it finds. The assertion leaves this
  // helper alone when the key is unknown; the test that called it goes on with its own checks.
  void run(const std::string& key) {
    CommandHandler h = get_handler(key);
    ASSERT_NE(h, nullptr) << key;
    h(CMDParams(0, 0, true));
  }
  // Sets both the item's selected flag and the document's current layer. It does not deselect the
  // item that was current before, so a test that moves on to another item clears the old flag
  // itself where that matters.
  void make_current(const char* name) {
    cruiser* item = find(doc, name);
    item->selected = true;
    set_floating_picture(doc, item);
  }
};

TEST_F(LayerCommandsTest, LockFollowsAGroupIntoItsMembersAndBack) {
  const auto locked = [&](const char* n) { return (find(doc, n)->flags & kCruiserLocked) != 0; };
  run("MenuLayers|Lock");  // no current layer: nothing
  EXPECT_FALSE(locked("G"));
  EXPECT_STREQ(lock_item_text(), "Lock");
  make_current("G");
  run("MenuLayers|Lock");
  // The lock is set on the group and on both members, while the layers beside the group keep their
  // state. The second run below takes it off the same three.
  EXPECT_TRUE(locked("G") && locked("B") && locked("C"));
  EXPECT_FALSE(locked("A") || locked("D"));
  EXPECT_STREQ(lock_item_text(), "Unlock");
  run("MenuLayers|Lock");
  EXPECT_FALSE(locked("G") || locked("B") || locked("C"));
  // A plain layer alone.
  make_current("A");
  // G is still marked selected from before, but A is now current. D has never been selected and
  // must stay unlocked.
  run("MenuLayers|Lock");
  EXPECT_TRUE(locked("A"));
  EXPECT_FALSE(locked("D"));
}

TEST_F(LayerCommandsTest, StackingMovesAreUndoneAndRedone) {
  // Undo is compared with this whole shape, so a layer put back in the wrong place fails as surely
  // as one that is lost.
  const std::string start = shape_of(doc);
  struct Case {
    const char* key;
    const char* item;
  } const cases[] = {
      {"MenuLayers|Move_to_Top", "A"},
      {"MenuLayers|Move_to_Bottom", "D"},
      {"MenuLayers|Move_Up_One_Layer", "A"},
      {"MenuLayers|Move_Down_One_Layer", "D"},
  };
  // A is used for the upward moves and D for the downward ones, because each has room to go that
  // way. A move with nowhere to go would leave the shape equal to start and fail the first check.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    make_current(c.item);
    run(c.key);
    const std::string moved = shape_of(doc);
    EXPECT_NE(moved, start);
    undo(false);
    EXPECT_EQ(shape_of(doc), start);
    redo();
    EXPECT_EQ(shape_of(doc), moved);
    // Takes back the redone move, so the next row begins from start again. The flag is then
    // cleared because make_current leaves it set.
    undo(false);
    find(doc, c.item)->selected = false;
  }
}

TEST_F(LayerCommandsTest, NewLayerIsOneStep) {
  make_current("A");
  const short before = number_of_floating_pictures(doc);
  run("MenuLayers|New_Layer");
  // One undo has to bring the count back to before, and one redo has to raise it again. A command
  // that recorded its work in two steps would fail at the undo.
  EXPECT_EQ(number_of_floating_pictures(doc), before + 1);
  undo(false);
  EXPECT_EQ(number_of_floating_pictures(doc), before);
  redo();
  EXPECT_EQ(number_of_floating_pictures(doc), before + 1);
}

TEST_F(LayerCommandsTest, DuplicateFromTheMenuAndThePaletteMenuIsOneStepEach) {
  make_current("A");
  // The second key runs on the list that the first key's undo restored. Had that undo left a copy
  // behind, the second pass would show three layers named A.
  for (const char* key : {"MenuLayers|Duplicate_Layer", "MenuLayersPal|Duplicate_Layer"}) {
    SCOPED_TRACE(key);
    run(key);
    EXPECT_EQ(shape_of(doc), "A A G(B C) D");
    undo(false);
    EXPECT_EQ(shape_of(doc), "A G(B C) D");
  }
}

// Receives the value of drop_store_mask at each call of the drop hook in the test below.
std::vector<bool> g_store_mask_while_dropping;

TEST_F(LayerCommandsTest, DropAndSelectKeepsTheMaskWhileDroppingAndLeavesTheOptionAsItWas) {
  // Puts the option back when the test ends, also when a check stops it early. The loop below
  // overwrites it with both values.
  ScopedRestore<bool> option{drop_store_mask};
  ScopedHook floating(layer_selection_hooks().is_floating, [](canvas* d) { return d && d->current_layer; });
  ScopedHook dropping(layer_command_hooks().drop,
                      [](canvas*, bool) { g_store_mask_while_dropping.push_back(drop_store_mask); });
  g_store_mask_while_dropping.clear();
  make_current("A");
  for (bool was : {false, true}) {
    drop_store_mask = was;
    run("MenuLayers|Drop_and_Select");
    EXPECT_EQ(drop_store_mask, was);
  }
  // One entry for each pass. The first pass began with the option off, so its true shows that the
  // command turned it on before dropping; the check in the loop shows that it was set back
  // afterwards.
  EXPECT_EQ(g_store_mask_while_dropping, (std::vector<bool>{true, true}));
}

}  // namespace
