// The layers list walks and the queries built on them, over one document whose list shows
//   T, K (closed: E F not shown), H (image layer holding D), D, G (open), C, B, A
// top first: rows T 0, K 1, H 2, D 3, G 4, C 5, B 6, A 7.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "picture/hooks/LayerOpsHooks.h"
#include "picture/tree/LayerQueries.h"
#include "picture/tree/LayerWalks.h"
#include "picture/model/Shape.h"
#include "tree_fixture.h"

using namespace picturetest;

namespace {

cruiser* of_kind(char const* n, unsigned short kind, Rect bounds = {0, 0, 1, 1}) {
  cruiser* c = kind == kCruiserShape ? new shape : kind == kCruiserImageLayer ? leaf(n) : new cruiser;
  c->kind = kind;
  c->name = TKVStringUTF8(n);
  c->bounds = bounds;
  return c;
}

class LayerWalksTest : public ::testing::Test {
 protected:
  HostLog host_log;
  ScopedHook<LayerOpsHooks> ops{layer_ops_hooks(), LayerOpsHooks{}};
  void SetUp() override {
    doc = make_document(100, 100, 0);
    fill(doc,
         {leaf("A", {60, 0, 70, 10}), group("G", {leaf("B"), leaf("C", {20, 30, 25, 40})}, true),
          holder("H", {leaf("D")}), group("K", {leaf("E"), leaf("F")}, false), leaf("T", {5, 5, 10, 10})});
  }
  void TearDown() override { delete doc; }
  cruiser* at(char const* n) { return find(doc, n); }
  void select(std::initializer_list<char const*> names) {
    for (auto* n : names) at(n)->selected = true;
  }
  canvas* doc = nullptr;
};

std::vector<std::string> walked;

short note_and_go_on(cruiser_group*, cruiser* item, short index, short depth, void*) {
  walked.push_back(name_of(item) + ":" + std::to_string(index) + "/" + std::to_string(depth));
  return 1;
}

TEST_F(LayerWalksTest, ShownRowsAndEveryItemInListOrder) {
  walked.clear();
  flo_list_traverse_init();
  flo_list_traverse(doc, note_and_go_on, 1, nullptr);
  EXPECT_EQ(walked, (std::vector<std::string>{"T:0/1", "K:1/1", "H:2/1", "D:3/2", "G:4/1", "C:5/2", "B:6/2",
                                              "A:7/1"}));
  EXPECT_EQ(flo_list_traverse_term(), 8);
  EXPECT_FALSE(flo_list_traverse_aborted());

  walked.clear();
  flo_list_traverse_init();
  flo_list_traverse_deep(doc, note_and_go_on, 1, nullptr);
  EXPECT_EQ(walked, (std::vector<std::string>{"T:0/1", "K:1/1", "F:2/2", "E:3/2", "H:4/1", "D:5/2", "G:6/1",
                                              "C:7/2", "B:8/2", "A:9/1"}));
  EXPECT_EQ(at("F")->depth, 2);

  // A closed image layer still shows the members it holds.
  at("H")->open = false;
  EXPECT_EQ(number_of_floating_pictures(doc), 8);
  // Without a visitor the walk only counts; none is no walk at all.
  EXPECT_EQ(number_of_floating_pictures(nullptr), 0);
}

TEST_F(LayerWalksTest, RowIndexesAndOwners) {
  struct Row {
    char const* item;
    short index;
    char const* containing;  // "" none, "doc" the document
    char const* outermost;
  };
  const Row rows[] = {
      {"T", 0, "doc", ""}, {"K", 1, "doc", ""}, {"D", 3, "H", "H"}, {"C", 5, "G", "G"},
      {"B", 6, "G", "G"},  {"A", 7, "doc", ""}, {"E", 8, "", ""},  // a closed group's member has no row
  };
  auto name = [&](cruiser const* c) -> std::string {
    if (!c) return "";
    return c == doc ? "doc" : name_of(c);
  };
  for (auto const& r : rows) {
    cruiser* item = at(r.item);
    EXPECT_EQ(get_floating_picture_index(item), r.index) << r.item;
    EXPECT_EQ(name(containing_group_of(item)), r.containing) << r.item;
    EXPECT_EQ(name(outermost_enclosing_group(item)), r.outermost) << r.item;
    if (r.index < 8) {
      EXPECT_EQ(get_indexed_floating_picture(r.index), item) << r.item;
    }
  }
  // The row count and beyond name the document, as does the document's own index.
  EXPECT_EQ(get_indexed_floating_picture(8), doc);
  EXPECT_EQ(get_indexed_floating_picture(-1), doc);
  EXPECT_EQ(get_floating_picture_index(doc), 8);
}

TEST_F(LayerWalksTest, EmptyDocumentHasNoRows) {
  canvas* empty = make_document(10, 10, 0);
  EXPECT_EQ(number_of_floating_pictures(empty), 0);
  EXPECT_EQ(get_indexed_floating_picture(0), empty);
  EXPECT_EQ(get_floating_picture_index(empty), 0);
  EXPECT_FALSE(floating_picture_selection(nullptr, nullptr, nullptr));
  delete empty;
  canvas::main_buffer = doc;
}

// A visitor that looks rows up (as redrawing a row does) runs walks inside the walk: the outer walk
// still sees every item, below an open group too, and its results stay its own.
TEST_F(LayerWalksTest, NestedWalksLeaveTheEnclosingWalkAlone) {
  walked.clear();
  flo_list_traverse_init();
  flo_list_traverse(
      doc,
      [](cruiser_group*, cruiser* item, short index, short, void*) -> short {
        short const looked_up = get_floating_picture_index(item);
        walked.push_back(name_of(item) + "=" + std::to_string(index) + "," + std::to_string(looked_up));
        return name_of(item) == "B" ? 0 : 1;
      },
      1, nullptr);
  EXPECT_EQ(walked,
            (std::vector<std::string>{"T=0,0", "K=1,1", "H=2,2", "D=3,3", "G=4,4", "C=5,5", "B=6,6"}));
  EXPECT_TRUE(flo_list_traverse_aborted());
  EXPECT_EQ(flo_list_traverse_term(), 6);
  EXPECT_EQ(flo_list_traverse_containing_pic(), at("G"));
  EXPECT_EQ(flo_list_traverse_outermost_pic(), at("G"));

  // The second walk keeps its own index: first walks inside it do not move it, and it does not
  // move theirs.
  walked.clear();
  flo_list_trav_2_init();
  flo_list_trav_2(
      doc,
      [](cruiser_group*, cruiser* item, short index, short) -> short {
        walked.push_back(name_of(item) + std::to_string(index) + "/" +
                         std::to_string(number_of_floating_pictures(canvas::main_buffer)));
        return 1;
      },
      1);
  EXPECT_EQ(walked, (std::vector<std::string>{"T0/8", "K1/8", "F2/8", "E3/8", "H4/8", "D5/8", "G6/8", "C7/8",
                                              "B8/8", "A9/8"}));
  EXPECT_EQ(flo_list_trav_2_term(), 10);
  EXPECT_EQ(flo_list_traverse_term(), 8);  // the last first walk's count
}

// A visitor may take the item it is given out of its list; the walk goes on below it.
TEST_F(LayerWalksTest, VisitorMayUnlinkItsItem) {
  std::vector<cruiser*> taken;
  flo_list_traverse_init();
  flo_list_traverse(
      doc,
      [](cruiser_group*, cruiser* item, short, short, void* user) -> short {
        if (item->kind != kCruiserGroup) {
          remqueue(item);
          static_cast<std::vector<cruiser*>*>(user)->push_back(item);
        }
        return 1;
      },
      1, &taken);
  std::vector<std::string> names;
  for (cruiser* c : taken) names.push_back(name_of(c));
  // H is walked into after it left the document, so D is taken out of H too.
  EXPECT_EQ(names, (std::vector<std::string>{"T", "H", "D", "C", "B", "A"}));
  EXPECT_EQ(shape_of(doc), "G() K(E F)");
  EXPECT_FALSE(as_group(taken[1])->has_members());
  for (cruiser* c : taken) dispose_cruiser(c);
}

TEST_F(LayerWalksTest, SelectionExtentCountAndTopMostItem) {
  select({"C", "A", "E"});  // E is in the closed group: not shown, not counted
  Rect r{};
  short count = -1;
  cruiser* first = nullptr;
  ASSERT_TRUE(floating_picture_selection(&r, &count, &first));
  EXPECT_EQ(count, 2);
  EXPECT_EQ(first, at("C"));
  EXPECT_EQ((std::vector<int>{r.top, r.left, r.bottom, r.right}), (std::vector<int>{20, 0, 70, 40}));

  // Without a current edit area nothing is answered and nothing is written.
  layer_ops_hooks().has_current_edit_area = [] { return false; };
  count = -1;
  EXPECT_FALSE(floating_picture_selection(&r, &count, &first));
  EXPECT_EQ(count, -1);
  SelectionStats stats;
  stats.groups = 99;
  EXPECT_FALSE(floating_selection_stats(&stats));
  EXPECT_EQ(stats.groups, 99);
}

TEST_F(LayerWalksTest, LowestSelectedItem) {
  cruiser* fallback = at("K");
  select({"C"});
  EXPECT_EQ(get_lowest_selected_floater(doc, fallback), fallback);  // one image layer alone
  select({"T"});
  EXPECT_EQ(get_lowest_selected_floater(doc, fallback), at("C"));
  select({"A"});
  EXPECT_EQ(get_lowest_selected_floater(doc, fallback), at("A"));
}

TEST_F(LayerWalksTest, LocksOfTheWholeStack) {
  EXPECT_TRUE(GetAllLayersUnlocked());
  at("E")->flags |= kCruiserLocked;  // inside a closed group still counts
  EXPECT_FALSE(GetAllLayersUnlocked());
}

TEST_F(LayerWalksTest, FirstLayerOfAKind) {
  fill(doc, {of_kind("S1", kCruiserShape), of_kind("W", kCruiserWatercolour), of_kind("S2", kCruiserShape),
             of_kind("P", kCruiserPlugin), of_kind("X", kCruiserText)});
  // List order is top first.
  EXPECT_EQ(find_layer(doc, kCruiserImageLayer, nullptr), at("T"));
  EXPECT_EQ(find_layer(doc, kCruiserWatercolour, nullptr), at("W"));
  EXPECT_EQ(find_layer(doc, kCruiserLiquidInk, nullptr), nullptr);
  EXPECT_EQ(find_layer(doc, kCruiserShape, nullptr), at("S2"));
  for (short kind : {kCruiserGroup, kCruiserPlugin, kCruiserText})
    EXPECT_EQ(find_layer(doc, kind, nullptr), nullptr);

  // With a point, the first shape hit there (S1 here: the hook finds S2 too far).
  layer_ops_hooks().shape_hit_at = [](cruiser* s, Point p) -> cruiser* {
    return p.h == 3 && name_of(s) == "S1" ? s : nullptr;
  };
  Point const where{2, 3};
  EXPECT_EQ(find_layer(doc, kCruiserShape, &where), at("S1"));
  Point const nowhere{0, 0};
  EXPECT_EQ(find_layer(doc, kCruiserShape, &nowhere), nullptr);
}

TEST_F(LayerWalksTest, LayerMaskRowOfTheDocument) {
  EXPECT_EQ(get_floater_layer_mask(doc), nullptr);
  auto* user = new mask_entry;
  user->type = kMaskUser;
  auto* lm = new mask_entry;
  lm->type = kMaskLayer;
  insqueue(doc->mask_list.prev, user);
  insqueue(doc->mask_list.prev, lm);
  EXPECT_EQ(get_floater_layer_mask(doc), lm);
}

// What the selection is made of, closed groups' members included.
TEST(SelectionStatsTest, MakeUpOfTheSelection) {
  HostLog host_log;
  ScopedHook<LayerOpsHooks> ops{layer_ops_hooks(), LayerOpsHooks{}};
  layer_ops_hooks().shape_is_compound = [](cruiser* s) { return name_of(s) == "compound"; };
  struct Case {
    char const* what;
    std::vector<std::pair<char const*, unsigned short>> selected;  // top-level items, all selected
    SelectionStats expected;
  };
  auto stats = [](short groups, short shapes, short pictures, short compounds, short texts, short selected,
                  std::vector<bool> flags) {
    SelectionStats s;
    s.groups = groups, s.shapes = shapes, s.pictures = pictures, s.compounds = compounds, s.texts = texts;
    s.selected = selected;
    s.shapes_only = flags[0], s.pictures_only = flags[1], s.has_shapes = flags[2], s.has_pictures = flags[3];
    s.has_plugin_layers = flags[4], s.plugin_layers_only = flags[5], s.all_writable = flags[6];
    s.has_open_group = flags[7];
    return s;
  };
  // flags: shapes only, pictures only, has shapes, has pictures, has plug-ins, plug-ins only,
  // all writable, has open group
  const Case cases[] = {
      {"texts only",
       {{"t1", kCruiserText}, {"t2", kCruiserText}},
       stats(0, 0, 0, 0, 2, 2, {true, true, false, false, false, true, true, false})},
      {"a picture and a compound shape",
       {{"p", kCruiserImageLayer}, {"compound", kCruiserShape}},
       stats(0, 1, 1, 1, 0, 2, {false, false, true, true, false, false, true, false})},
      {"wet layers count as pictures",
       {{"w", kCruiserWatercolour}, {"l", kCruiserLiquidInk}},
       stats(0, 0, 2, 0, 0, 2, {false, true, false, true, false, false, true, false})},
      {"a plug-in layer",
       {{"pl", kCruiserPlugin}},
       stats(0, 0, 0, 0, 0, 1, {false, false, false, false, true, true, true, false})},
  };
  for (auto const& c : cases) {
    canvas* doc = make_document(10, 10, 0);
    for (auto const& [n, kind] : c.selected) add(doc, of_kind(n, kind))->selected = true;
    SelectionStats s;
    EXPECT_TRUE(floating_selection_stats(&s)) << c.what;
    auto const& e = c.expected;
    EXPECT_EQ((std::vector<short>{s.groups, s.shapes, s.pictures, s.compounds, s.texts, s.selected}),
              (std::vector<short>{e.groups, e.shapes, e.pictures, e.compounds, e.texts, e.selected}))
        << c.what;
    EXPECT_EQ(
        (std::vector<bool>{s.shapes_only, s.pictures_only, s.has_shapes, s.has_pictures, s.has_plugin_layers,
                           s.plugin_layers_only, s.all_writable, s.has_open_group}),
        (std::vector<bool>{e.shapes_only, e.pictures_only, e.has_shapes, e.has_pictures, e.has_plugin_layers,
                           e.plugin_layers_only, e.all_writable, e.has_open_group}))
        << c.what;
    delete doc;
  }
}

TEST(SelectionStatsTest, GroupsAndLocks) {
  HostLog host_log;
  ScopedHook<LayerOpsHooks> ops{layer_ops_hooks(), LayerOpsHooks{}};
  canvas* doc = make_document(10, 10, 0);
  cruiser_group* shapes = group(
      "shapes", {of_kind("s1", kCruiserShape, {0, 0, 4, 4}), of_kind("s2", kCruiserShape, {2, 2, 8, 6})});
  add(doc, shapes)->selected = true;
  SelectionStats s;
  ASSERT_TRUE(floating_selection_stats(&s));
  EXPECT_EQ(s.groups, 1);
  EXPECT_EQ(s.shapes, 0);  // the members are not selected themselves
  EXPECT_TRUE(s.has_shapes);
  EXPECT_TRUE(s.shapes_only);
  EXPECT_FALSE(s.pictures_only);
  EXPECT_FALSE(s.plugin_layers_only);
  EXPECT_TRUE(s.all_writable);
  EXPECT_FALSE(s.has_open_group);
  EXPECT_EQ((std::vector<int>{s.bounds.top, s.bounds.left, s.bounds.bottom, s.bounds.right}),
            (std::vector<int>{0, 0, 8, 6}));

  // A locked member makes the group's selection not writable; so does a locked selected layer.
  find(doc, "s2")->flags |= kCruiserLocked;
  shapes->open = true;
  ASSERT_TRUE(floating_selection_stats(&s));
  EXPECT_FALSE(s.all_writable);
  EXPECT_TRUE(s.has_open_group);
  delete doc;
}

}  // namespace
