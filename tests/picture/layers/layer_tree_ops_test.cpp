// Visitors, counts, bounds, grouping, ungrouping and naming over layer trees; every change is
// followed by a check that the tree is still well formed.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "framework/IndexString.h"
#include "picture/hooks/AlignToPath.h"
#include "picture/model/GroupBounds.h"
#include "picture/tree/Grouping.h"
#include "picture/tree/LayerNaming.h"
#include "picture/tree/LayerVisitors.h"
#include "picture/model/Shape.h"
#include "picture/model/UndoFrame.h"
#include "picture/model/UndoSave.h"
#include "tree_fixture.h"

using namespace picturetest;

namespace {

// Visitors are plain functions that receive just the item, so the names they collect have to live
// outside the test. SetUp empties the list, and tests with several visits clear it in between.
std::vector<std::string> visited;
void record(cruiser* item) { visited.push_back(name_of(item)); }
// The item is unlinked while it is still alive, because unlinking has to read its neighbours from
// it.
void unlink_and_dispose(cruiser* item) {
  remqueue(item);
  dispose_cruiser(item);
}

// Stands in for the string resources with length-prefixed text: "Group %d" has 8 characters, so
// the byte 8 comes first and 9 bytes are stored. The table is static, which keeps the returned
// pointers valid after the call.
unsigned char const* strings(short list, short index) {
  static std::map<int, std::string> table = {
      {248, std::string("\x08Group %d", 9)},
      {239, std::string("\x08Layer %d", 9)},
      {631, std::string("\x0dWatercolor %d", 14)},
      {624, std::string("\x0dLiquid Ink %d", 14)},
  };
  // Other lists and unknown indexes answer null instead of adding an empty entry, which
  // table[index] alone would do.
  if (list != 1 || !table.count(index)) return nullptr;
  return reinterpret_cast<unsigned char const*>(table[index].data());
}

class TreeOpsTest : public ::testing::Test {
 protected:
  HostLog host_log;
  void SetUp() override {
    visited.clear();
    SetIndexStringSource(strings);
    doc = make_document(100, 100, 0);
  }
  void TearDown() override {
    delete doc;
    // The string source outlives a single test, so it is taken out again here.
    SetIndexStringSource(nullptr);
  }
  // Adds to the selection without clearing what was selected before. Each name must exist in the
  // tree, since the result of find is used unchecked.
  void select(std::initializer_list<char const*> names) {
    for (auto* n : names) find(doc, n)->selected = true;
  }
  canvas* doc = nullptr;
};

TEST_F(TreeOpsTest, SelectedVisitsAndCountsFollowOpenAndClosedGroups) {
  // A closed selected group with two selected layers inside counts once; opened, three.
  fill(doc, {leaf("A"), group("G", {leaf("B"), leaf("C")}), leaf("D")});
  select({"G", "B", "C"});
  cruiser* g = find(doc, "G");
  EXPECT_EQ(count_selected_floaters(doc), 1);
  for_all_selected_floaters(record);
  EXPECT_EQ(visited, (std::vector<std::string>{"G"}));

  // The selection is the same as before; only the open flag changes. The count now includes G
  // together with B and C, while the visitor is given the two members and not the open group.
  g->open = true;
  EXPECT_EQ(count_selected_floaters(doc), 3);
  visited.clear();
  for_all_selected_floaters(record);
  EXPECT_EQ(visited, (std::vector<std::string>{"B", "C"}));

  visited.clear();
  for_all_floaters(record);
  EXPECT_EQ(visited, (std::vector<std::string>{"A", "B", "C", "D"}));
}

TEST_F(TreeOpsTest, SelectedImageLayerBringsAllItsMembers) {
  fill(doc, {holder("L", {leaf("M"), leaf("N")}), holder("K", {leaf("P")})});
  // L is selected itself, so its unselected members M and N are visited with it. In K only the
  // member P is selected, so P comes alone and K is left out.
  select({"L", "P"});
  for_all_selected_floaters(record);
  EXPECT_EQ(visited, (std::vector<std::string>{"L", "M", "N", "P"}));
}

// The walk must have the next item in hand before it calls the visitor, because the current one is
// freed during the call. A and B are neighbours, and C and D empty a whole list, to cover both
// situations.
TEST_F(TreeOpsTest, VisitorMayUnlinkTheItemItIsGiven) {
  fill(doc, {leaf("A"), leaf("B"), group("G", {leaf("C"), leaf("D")}, true), leaf("E")});
  select({"A", "B", "C", "D"});
  for_all_selected_floaters(unlink_and_dispose);
  EXPECT_EQ(shape_of(doc), "G() E");
  expect_tree_consistent(doc);
}

TEST_F(TreeOpsTest, AllItemsOfAGroupWithOrWithoutGroups) {
  cruiser_group* root = group("R", {leaf("A"), group("G", {leaf("B")}), holder("L", {leaf("M")})});
  // With false the group G is left out but its member B is still visited, even though G is closed.
  // The holder L is passed in both modes, since it counts as a layer. The root itself is never
  // visited.
  fafg_group(root, record, false);
  EXPECT_EQ(visited, (std::vector<std::string>{"A", "B", "L", "M"}));
  visited.clear();
  for_all_floaters_including_group(root, record);
  EXPECT_EQ(visited, (std::vector<std::string>{"A", "G", "B", "L", "M"}));
  // This tree was never added to the document, so the test has to dispose of it itself.
  dispose_cruiser(root);
}

TEST_F(TreeOpsTest, AreRealPicturesLooksAtSelectedItemsOnly) {
  auto make_shape = [](char const* n) {
    auto* s = new shape;
    s->name = TKVStringUTF8(n);
    return s;
  };
  struct Case {
    char const* name;
    std::vector<char const*> selected;
    bool expected;
  };
  // Shapes are the items that are not real pictures. Pics nests a second group with layers only,
  // Mixed hides a shape in a closed group, and Open has one that can be selected by itself.
  fill(doc,
       {leaf("A"), make_shape("S"), group("Pics", {leaf("B"), group("Inner", {leaf("C")})}),
        group("Mixed", {leaf("D"), make_shape("T")}), group("Open", {leaf("E"), make_shape("U")}, true)});
  const Case cases[] = {
      {"layer", {"A"}, true},
      {"unselected shape ignored", {"A", "Pics"}, true},
      {"selected shape", {"A", "S"}, false},
      {"closed group of a shape", {"Mixed"}, false},
      {"shape in an open group", {"U"}, false},
      {"layer in an open group", {"E", "A"}, true},
  };
  for (auto const& c : cases) {
    // Each case starts without a selection. The names listed are those that some case selects,
    // including the members of the open group.
    for (auto* n : {"A", "S", "Pics", "Mixed", "Open", "E", "U"}) find(doc, n)->selected = false;
    for (auto* n : c.selected) find(doc, n)->selected = true;
    EXPECT_EQ(asf_are_real_pictures(doc), c.expected) << c.name;
  }
}

TEST_F(TreeOpsTest, GroupBoundsAreTheUnionOfAllMembers) {
  auto* hidden = leaf("H", {-5, 50, 0, 60});
  hidden->flags |= kCruiserHidden;
  // The numbers run top, left, bottom, right. The union of {0, 0, 10, 10} and {5, 20, 40, 30}
  // takes the smallest top and left and the largest bottom and right: {0, 0, 40, 30}.
  cruiser_group* g = group("G", {leaf("A", {0, 0, 10, 10}), leaf("B", {5, 20, 40, 30})});
  compute_group_rect(g);
  EXPECT_EQ((std::vector<int>{g->bounds.top, g->bounds.left, g->bounds.bottom, g->bounds.right}),
            (std::vector<int>{0, 0, 40, 30}));
  EXPECT_EQ(g->origin_h, 0);
  EXPECT_EQ(g->origin_v, 0);

  // Hidden members count too: H pulls the top to -5 and the right edge to 60, and the group's
  // origin follows its top. From here on g and hidden belong to outer, so only outer is disposed
  // of below.
  cruiser_group* outer = group("O", {g, hidden});
  Rect r;
  compute_item_rect(outer, &r);
  EXPECT_EQ((std::vector<int>{r.top, r.left, r.bottom, r.right}), (std::vector<int>{-5, 0, 40, 60}));
  EXPECT_EQ(outer->origin_v, -5);

  // A document keeps its own bounds; an empty group too.
  doc->bounds = {0, 0, 100, 100};
  // The layer lies fully outside the document. Were the document treated like an ordinary group,
  // its bottom would become 300.
  fill(doc, {leaf("Far", {200, 200, 300, 300})});
  compute_group_rect(doc);
  EXPECT_EQ(doc->bounds.bottom, 100);
  cruiser_group* empty = group("E", {});
  empty->bounds = {1, 2, 3, 4};
  compute_group_rect(empty);
  EXPECT_EQ(empty->bounds.right, 4);
  dispose_cruiser(outer);
  dispose_cruiser(empty);
}

// The text before and after %d must both match. "Layerx" has no space and "Copy 9 of B" another
// ending, so neither counts. Numbers are compared by value: 10 beats 3, and the result is 11.
TEST_F(TreeOpsTest, NamesTakeOneMoreThanTheHighestNumber) {
  struct Case {
    char const* name;
    std::vector<char const*> existing;
    std::string base;
    char const* expected;
  };
  const Case cases[] = {
      {"numbers 3 and 10", {"Layer 3", "Other", "Layer 10", "Layerx"}, "\x08Layer %d", "Layer 11"},
      {"no matching item", {"Other"}, "\x08Layer %d", "Layer 1"},
      {"text after the marker",
       {"Copy 4 of A", "Copy 9 of B"},
       std::string("\x0c"
                   "Copy %d of A",
                   13),
       "Copy 5 of A"},
      {"marker alone", {"7", "x"}, "\x02%d", "8"},
      {"no marker", {"Layer 3"}, "\x05Plain", "unchanged"},
  };
  for (auto const& c : cases) {
    cruiser_group root;
    for (auto* n : c.existing) fill(&root, {leaf(n)});
    // Items nested in groups count too.
    fill(&root, {group("G", {leaf("Zed")})});
    // The preset text shows that a base without a marker leaves the output alone, instead of
    // clearing it or copying the base.
    TKVStringUTF8 out("unchanged");
    set_cruiser_name_to_highest_number(&root, reinterpret_cast<unsigned char const*>(c.base.data()), out);
    EXPECT_EQ(out.ToUTF8(), c.expected) << c.name;
  }
  // Without a tree there is no number to find, so counting starts at 1.
  TKVStringUTF8 out;
  set_cruiser_name_to_highest_number(nullptr, reinterpret_cast<unsigned char const*>("\x08Layer %d"), out);
  EXPECT_EQ(out.ToUTF8(), "Layer 1");
}

TEST_F(TreeOpsTest, NameThisLayerUsesTheBaseOfItsKind) {
  fill(doc, {leaf("Layer 2")});
  layer* l = add(doc, leaf("new"));
  name_this_layer(l);
  EXPECT_EQ(name_of(l), "Layer 3");
  auto* w = add(doc, leaf("wet"));
  // The kind chooses the base text, so it has to be set before the item is named. Each base is
  // counted separately: the existing Layer 2 does not affect the first watercolor.
  w->kind = kCruiserWatercolour;
  name_this_layer(w);
  EXPECT_EQ(name_of(w), "Watercolor 1");
  auto* ink = add(doc, leaf("ink"));
  ink->kind = kCruiserLiquidInk;
  name_this_layer(ink);
  EXPECT_EQ(name_of(ink), "Liquid Ink 1");
  // A shape has no base text of its own here and keeps the name it has.
  auto* s = new shape;
  s->name = TKVStringUTF8("Shape");
  add(doc, s);
  name_this_layer(s);
  EXPECT_EQ(name_of(s), "Shape");
}

TEST_F(TreeOpsTest, GroupingAndUngroupingKeepTheTreeWhole) {
  fill(doc, {leaf("A", {0, 0, 10, 10}), leaf("B", {5, 5, 20, 20}), leaf("C", {30, 30, 40, 45}),
             leaf("D", {0, 0, 1, 1})});
  // The checker returns the number of items. Later checks compare with this start value: each
  // grouping adds one item and each ungrouping takes one away.
  int items = expect_tree_consistent(doc);
  select({"B", "C"});

  ASSERT_TRUE(group_items(false));
  EXPECT_EQ(shape_of(doc), "A Group 1(B C) D");
  EXPECT_EQ(expect_tree_consistent(doc), items + 1);
  auto* g = as_group(find(doc, "Group 1"));
  EXPECT_EQ(g->kind, kCruiserGroup);
  EXPECT_FALSE(g->open);
  EXPECT_TRUE(g->selected);
  EXPECT_EQ(doc->current_layer, g);
  EXPECT_EQ((std::vector<int>{g->bounds.top, g->bounds.left, g->bounds.bottom, g->bounds.right}),
            (std::vector<int>{5, 5, 40, 45}));
  ASSERT_NE(top_undo_frame(doc), nullptr);
  EXPECT_EQ(top_undo_frame(doc)->kind, 13);
  EXPECT_EQ(top_undo_frame(doc)->menu_text_id, 93);
  EXPECT_EQ(top_undo_frame(doc)->layer_a, g);
  EXPECT_EQ(countqueue(&top_undo_frame(doc)->membership), 2);

  // A second group gets the next number; grouping the group nests it.
  for (auto* n : {"B", "C"}) find(doc, n)->selected = false;
  // Group 1 is still selected from its creation, so selecting A is enough to group both of them.
  select({"A"});
  ASSERT_TRUE(group_items(true));
  EXPECT_EQ(shape_of(doc), "Group 2(A Group 1(B C)) D");
  EXPECT_EQ(expect_tree_consistent(doc), items + 2);

  // Ungrouping the outer group puts its members back in its place, in order.
  find(doc, "Group 1")->selected = false;
  ungroup_items();
  EXPECT_EQ(shape_of(doc), "A Group 1(B C) D");
  EXPECT_EQ(expect_tree_consistent(doc), items + 1);
  EXPECT_EQ(top_undo_frame(doc)->kind, 12);
  EXPECT_EQ(countqueue(&top_undo_frame(doc)->membership), 2);
  EXPECT_EQ(doc->current_layer, find(doc, "Group 1"));

  // The frame records where the group stood (after A), the group itself, and each member in order.
  cruiser* a = find(doc, "A");
  auto* inner = as_group(find(doc, "Group 1"));
  cruiser* b = find(doc, "B");
  cruiser* c = find(doc, "C");
  // Nothing selects Group 1 again by hand. The previous ungrouping left it as the current layer,
  // and the next call takes it apart.
  a->selected = false;
  // The unusual values make the rectangle recognizable in the undo frame. It must be set before
  // the ungrouping, which saves it.
  doc->selection_rect = Rect{3, 4, 50, 60};
  ungroup_items();
  EXPECT_EQ(shape_of(doc), "A B C D");
  EXPECT_EQ(expect_tree_consistent(doc), items);
  const undo_stack_entry* frame = top_undo_frame(doc);
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(frame->kind, 12);
  EXPECT_EQ(frame->menu_text_id, 93);
  EXPECT_EQ(frame->layer_a, inner);
  EXPECT_EQ(frame->layer_b, static_cast<queue*>(a));
  EXPECT_EQ((std::vector<int>{frame->saved_selection_rect.top, frame->saved_selection_rect.left,
                              frame->saved_selection_rect.bottom, frame->saved_selection_rect.right}),
            (std::vector<int>{3, 4, 50, 60}));
  std::vector<cruiser*> moved;
  // The membership list is circular and its head lies inside the frame, so the walk ends when it
  // gets back to that head and never casts it to an entry.
  for (const queue* q = frame->membership.next; q != &frame->membership; q = q->next)
    moved.push_back(static_cast<const undo_membership*>(q)->item);
  EXPECT_EQ(moved, (std::vector<cruiser*>{b, c}));
  EXPECT_EQ(name_of(doc->current_layer), "C");
  EXPECT_TRUE(doc->layers_changed);
}

TEST_F(TreeOpsTest, GroupingInsideAnOpenGroupAndCopiesKeepIdsUnique) {
  fill(doc, {leaf("A"), group("O", {leaf("B"), leaf("C"), leaf("E")}, true), leaf("D")});
  // Both items lie in the list of the open group O, so the new group has to be made there and not
  // at the top level.
  select({"C", "E"});
  ASSERT_TRUE(group_items(false));
  EXPECT_EQ(shape_of(doc), "A O(B Group 1(C E)) D");
  expect_tree_consistent(doc);

  // A copy inserted beside its original is a separate item.
  cruiser* b = find(doc, "B");
  auto* copy = new layer;
  // Only the cruiser part is assigned, which includes the original's own state. The insertion that
  // follows must give the copy its own links, or the tree would contain the same place twice.
  static_cast<cruiser&>(*copy) = *b;
  insqueue(b, copy);
  expect_tree_consistent(doc);
  remqueue(copy);
  dispose_cruiser(copy);
  expect_tree_consistent(doc);
}

// Clears every selection of the tree, then selects the named items.
void select_only(cruiser_group* root, std::initializer_list<char const*> names) {
  fafg_group(
      root, [](cruiser* item) { item->selected = false; }, true);
  for (auto* n : names) find(root, n)->selected = true;
}

// Every item is found in the list that really holds it, and every non-empty group's bounds are
// the union of its members'.
void expect_parents_and_bounds(cruiser_group* root, cruiser_group* list) {
  for (queue* q = list->members.next; q != &list->members; q = q->next) {
    auto* item = static_cast<cruiser*>(q);
    EXPECT_EQ(find_tightest_enclosing_group(root, item), list) << name_of(item);
    if (!is_container(item)) continue;
    auto* g = as_group(item);
    if (g->kind == kCruiserGroup) {
      // The stored bounds are copied first because compute_group_rect overwrites them. If the two
      // differ, an operation left the group with outdated bounds. An empty group keeps its bounds
      // and therefore passes.
      Rect before = g->bounds;
      compute_group_rect(g);
      EXPECT_EQ((std::vector<int>{before.top, before.left, before.bottom, before.right}),
                (std::vector<int>{g->bounds.top, g->bounds.left, g->bounds.bottom, g->bounds.right}))
          << name_of(g);
    }
    expect_parents_and_bounds(root, g);
  }
}

TEST_F(TreeOpsTest, TreeStaysWholeThroughAddRemoveGroupUngroupAndCopy) {
  fill(doc,
       {leaf("A", {0, 0, 4, 4}), leaf("B", {2, 2, 6, 9}),
        group("G", {leaf("C", {10, 10, 12, 12}), leaf("D", {1, 1, 2, 2})}, true), leaf("E", {20, 0, 30, 5})});
  // The check after every step compares stored bounds with computed ones, so G has to start with
  // bounds that fit its members.
  compute_group_rect(as_group(find(doc, "G")));
  // A copy is a new item: inserted beside its original it takes its own place and id.
  auto copy_after = [this](char const* original, char const* copy_name) {
    cruiser* o = find(doc, original);
    auto* c = new cruiser_group(*as_group(o));
    c->name = TKVStringUTF8(copy_name);
    insqueue(o, c);
  };
  struct Step {
    char const* what;
    std::function<void()> run;
    char const* expected;
    int items;
  };
  // The steps build on each other and cannot be reordered. The item count includes groups:
  // grouping two layers raises 7 to 8, and removing D brings it back to 7.
  const Step steps[] = {
      {"copy a layer", [&] { copy_after("B", "B2"); }, "A B B2 G(C D) E", 7},
      {"group two layers",
       [&] {
         select_only(doc, {"B", "B2"});
         ASSERT_TRUE(group_items(false));
       },
       "A Group 1(B B2) G(C D) E", 8},
      {"remove from an open group",
       [&] {
         cruiser* d = find(doc, "D");
         remqueue(d);
         dispose_cruiser(d);
         // Unlinking D only changes the list, so the bounds of G are recomputed here before the
         // check compares them.
         compute_group_rect(as_group(find(doc, "G")));
       },
       "A Group 1(B B2) G(C) E", 7},
      // The group takes the place of the top-most selected item.
      {"group across lists",
       [&] {
         select_only(doc, {"C", "E"});
         ASSERT_TRUE(group_items(false));
         compute_group_rect(as_group(find(doc, "G")));
       },
       "A Group 1(B B2) G() Group 2(C E)", 8},
      {"copy a group item", [&] { copy_after("A", "Group 1 copy"); },
       "A Group 1 copy Group 1(B B2) G() Group 2(C E)", 9},
      {"ungroup at the top",
       [&] {
         select_only(doc, {"Group 1"});
         ungroup_items();
       },
       "A Group 1 copy B B2 G() Group 2(C E)", 8},
      {"move a group into an open group",
       [&] {
         cruiser* g2 = find(doc, "Group 2");
         remqueue(g2);
         // Inserting behind the list head puts the group first in G. It must be unlinked from its
         // old list beforehand, since an item has a single pair of links.
         insqueue(&as_group(find(doc, "G"))->members, g2);
         compute_group_rect(as_group(find(doc, "G")));
       },
       "A Group 1 copy B B2 G(Group 2(C E))", 8},
      {"ungroup inside an open group",
       [&] {
         select_only(doc, {"Group 2"});
         ungroup_items();
         compute_group_rect(as_group(find(doc, "G")));
       },
       "A Group 1 copy B B2 G(C E)", 7},
  };
  EXPECT_EQ(expect_tree_consistent(doc), 6);
  for (auto const& step : steps) {
    // A failed ASSERT inside a step returns from that lambda only; the loop goes on and the checks
    // below still run.
    step.run();
    EXPECT_EQ(shape_of(doc), step.expected) << step.what;
    EXPECT_EQ(expect_tree_consistent(doc), step.items) << step.what;
    expect_parents_and_bounds(doc, doc);
  }
}

TEST_F(TreeOpsTest, GroupingFailsWithNothingToGroup) {
  fill(doc, {leaf("A")});
  EXPECT_FALSE(group_items(false));
  EXPECT_EQ(shape_of(doc), "A");
  EXPECT_EQ(top_undo_frame(doc), nullptr);
  // group_items takes no document and works on this shared pointer. With none set it must answer
  // false; the pointer is put back before the fixture cleans up.
  canvas::main_buffer = nullptr;
  EXPECT_FALSE(group_items(false));
  canvas::main_buffer = doc;
}

TEST_F(TreeOpsTest, GroupingWithoutUndoRecordsNothing) {
  fill(doc, {leaf("A"), leaf("B")});
  // Suspended undo must suppress the frame only: the group is still made and the tree stays
  // consistent.
  doc->undo_suspended = 1;
  select({"A", "B"});
  ASSERT_TRUE(group_items(false));
  EXPECT_EQ(shape_of(doc), "Group 1(A B)");
  EXPECT_EQ(top_undo_frame(doc), nullptr);
  expect_tree_consistent(doc);
}

TEST_F(TreeOpsTest, UngroupingWithoutUndoStillKeepsEveryMember) {
  fill(doc, {group("G", {leaf("A"), leaf("B")}), leaf("C")});
  doc->undo_suspended = 1;
  // With undo suspended there is no frame to hold the membership list, yet the members must still
  // return to the group's place in order.
  ungroup_one_item(find(doc, "G"));
  EXPECT_EQ(shape_of(doc), "A B C");
  expect_tree_consistent(doc);
  ungroup_one_item(find(doc, "C"));  // not a group: nothing happens
  EXPECT_EQ(shape_of(doc), "A B C");
}

}  // namespace

namespace {

std::vector<std::string> refresh_calls;

TEST_F(TreeOpsTest, LayerListRefreshTellsEveryControl) {
  // The list is shared by the hook functions and is cleared before each refresh, so each check
  // sees the calls of one refresh only.
  refresh_calls.clear();
  PictureHooks& host = picture_hooks();
  host.init_flo_list = [] { refresh_calls.push_back("list"); };
  host.update_void_dispatcher = [](short id, bool) {
    std::string call = "update ";
    call += std::to_string(id);
    refresh_calls.push_back(call);
  };
  host.update_layer_corner_info = [](bool) { refresh_calls.push_back("corner"); };
  host.enable_disable_objects_in_updt_cat = [](bool enable, short category, bool) {
    std::string call = enable ? "enable " : "disable ";
    call += std::to_string(category);
    refresh_calls.push_back(call);
  };
  {
    // A null hook counts as "cannot align", so category 406 is disabled. The block ends this
    // override before the next one is installed.
    ScopedHook no_test(align_to_path_hooks().align_to_path_test, nullptr);
    redo_flo_list();
    EXPECT_EQ(refresh_calls, (std::vector<std::string>{"list", "update 192", "corner", "disable 406"}));
  }
  ScopedHook aligns(align_to_path_hooks().align_to_path_test, [] { return true; });
  refresh_calls.clear();
  redo_flo_list();
  // Only the last call depends on the align test, so the earlier ones are not compared again.
  EXPECT_EQ(refresh_calls.back(), "enable 406");
}

}  // namespace
