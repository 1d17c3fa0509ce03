// Walking a layer tree forwards and backwards, and the searches built on the walk.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "picture/model/CruiserIterator.h"
#include "picture/tree/LayerVisitors.h"
#include "tree_fixture.h"

using namespace picturetest;

namespace {

// Returns the visited names joined by single spaces, so a test can check order and depth with one
// comparison; an item A at depth 1 reads "A:1". The forward flag goes to the iterator and also
// picks the stepping call, which keeps the two in agreement.
std::string walk(queue* list, bool groups, bool forward, bool with_depth) {
  CruiserIterator it(list, groups, forward);
  std::string s;
  // A new iterator has no current item yet, so the loop begins with a step as well; a null return
  // ends the walk.
  for (cruiser* c = forward ? it.next_item() : it.prev_item(); c;
       c = forward ? it.next_item() : it.prev_item()) {
    if (!s.empty()) s += ' ';
    s += name_of(c);
    if (with_depth) {
      s += ':';
      s += std::to_string(c->depth);
    }
  }
  return s;
}

class IteratorTest : public ::testing::Test {
 protected:
  cruiser_group root;
};

TEST_F(IteratorTest, WalksInStackingOrderBothWays) {
  // [A, G(B, C), D] and an image layer holding members: [L(M, N), E].
  cruiser_group other;
  fill(&root, {leaf("A"), group("G", {leaf("B"), leaf("C")}), leaf("D")});
  fill(&other, {holder("L", {leaf("M"), leaf("N")}), leaf("E")});
  struct Case {
    cruiser_group* tree;
    bool groups, forward, depth;
    char const* expected;
  };
  // Depth counts from 1 for the direct members of the list. With groups on, G comes ahead of its
  // members in both directions. Backwards, L follows its members ("E N M L"), and with groups on
  // it is expected twice, once on each side of them.
  const Case cases[] = {
      {&root, false, true, true, "A:1 B:2 C:2 D:1"},  {&root, true, true, true, "A:1 G:1 B:2 C:2 D:1"},
      {&root, false, false, false, "D C B A"},        {&root, true, false, false, "D G C B A"},
      {&other, false, true, true, "L:1 M:2 N:2 E:1"}, {&other, false, false, false, "E N M L"},
      {&other, true, false, false, "E L N M L"},
  };
  for (auto const& c : cases) {
    EXPECT_EQ(walk(&c.tree->members, c.groups, c.forward, c.depth), c.expected)
        << "groups " << c.groups << " forward " << c.forward;
  }
  cruiser_group empty;
  EXPECT_EQ(walk(&empty.members, true, true, false), "");
}

TEST_F(IteratorTest, PrevRealPictureSkipsEverythingButImageLayers) {
  auto* s = leaf("S");
  s->kind = kCruiserWatercolour;
  fill(&root, {leaf("A"), s, group("G", {leaf("B")})});
  // Groups are asked for, so the answers B, A and null show that G is passed over like S, while
  // the leaf inside G still counts.
  CruiserIterator it(&root.members, true, false);
  EXPECT_EQ(name_of(it.prev_real_picture()), "B");
  EXPECT_EQ(name_of(it.prev_real_picture()), "A");
  EXPECT_EQ(it.prev_real_picture(), nullptr);
}

// Nests `levels` groups inside each other, the innermost holding `inner`.
cruiser_group* nest(int levels, cruiser* inner) {
  cruiser* item = inner;
  cruiser_group* g = nullptr;
  // Counts down so that the numbers rise from the outside in: nest(16, x) wraps x in G16 first and
  // returns G1. With levels below 1 the loop does not run and null is returned.
  for (int i = levels; i >= 1; --i) {
    std::string n = "G";
    n += std::to_string(i);
    g = group(n.c_str(), {item}, true);
    item = g;
  }
  return g;
}

TEST_F(IteratorTest, TooDeepSubtreeIsLeftOutButTheWalkGoesOn) {
  // G1 .. G15 can be entered; G16 stands at the sixteenth level and is not.
  fill(&root, {leaf("Below"), nest(16, leaf("Deep")), leaf("Above")});
  std::string forward = walk(&root.members, false, true, false);
  EXPECT_EQ(forward, "Below Above");
  EXPECT_EQ(walk(&root.members, false, false, false), "Above Below");
  std::string with_groups = walk(&root.members, true, true, true);
  EXPECT_NE(with_groups.find("G15:15"), std::string::npos);
  EXPECT_EQ(with_groups.find("G16"), std::string::npos);
  // "Above:1" is seven characters long, so this checks that the walk is back at depth 1 after the
  // nest.
  EXPECT_EQ(with_groups.substr(with_groups.size() - 7), "Above:1");
}

TEST_F(IteratorTest, ImageLayerAtTheDeepestLevelIsReturnedWithoutItsMembers) {
  // Fifteen groups put Deepest at depth 16, the level at which a group is left out altogether.
  fill(&root, {nest(15, holder("Deepest", {leaf("Hidden")})), leaf("Top")});
  EXPECT_EQ(walk(&root.members, false, true, true), "Deepest:16 Top:1");
  EXPECT_EQ(walk(&root.members, false, false, false), "Top Deepest");
}

TEST_F(IteratorTest, LastSelectedIgnoresClosedGroupsAndImageLayerMembers) {
  // [A selected, G closed (B selected), L (M selected), C]
  fill(&root, {leaf("A"), group("G", {leaf("B")}), holder("L", {leaf("M")}), leaf("C")});
  // Only A may show a plus below. B and M are selected too, so wrongly counting either would turn
  // one of the minus signs into a plus.
  find(&root, "A")->selected = true;
  find(&root, "B")->selected = true;
  find(&root, "M")->selected = true;
  CruiserIterator it(&root.members, true, true);
  std::string seen;
  for (cruiser* c = it.next_item(); c; c = it.next_item()) {
    seen += name_of(c);
    seen += it.last_selected_value() ? "+ " : "- ";
  }
  // G's member B and L's member M leave the value of the item before them.
  EXPECT_EQ(seen, "A+ G- B- L- M- C- ");
}

TEST_F(IteratorTest, EnclosingGroupsOfABackwardWalk) {
  // [A, G(closed: B, O(open: C))]
  fill(&root, {leaf("A"), group("G", {leaf("B"), group("O", {leaf("C")}, true)})});
  auto* g = as_group(find(&root, "G"));
  CruiserIterator it(&root.members, true, false);
  cruiser* c = nullptr;
  // The backward order is G, O, C, B, A, so this stops two groups deep. The null test comes first
  // because name_of needs an item, and the assertion below catches a walk that ran out.
  while ((c = it.prev_item()) && name_of(c) != "C") {
  }
  ASSERT_NE(c, nullptr);
  // C sits directly in O, yet the outer group G is the expected answer, not the tightest one.
  EXPECT_EQ(it.find_enclosing_group(nullptr), g);
  EXPECT_EQ(it.find_enclosing_closed_group(nullptr), g);
  EXPECT_TRUE(it.inside_closed_group());
  while ((c = it.prev_item()) && name_of(c) != "A") {
  }
  // A is a direct member of the list, so the argument passed in is expected back from both
  // searches.
  EXPECT_EQ(it.find_enclosing_group(&root), &root);
  EXPECT_EQ(it.find_enclosing_closed_group(&root), &root);
  EXPECT_FALSE(it.inside_closed_group());
}

TEST_F(IteratorTest, SearchesForTheGroupsThatHoldAnItem) {
  fill(&root, {leaf("A"), group("G", {leaf("B"), group("H", {leaf("C")})}), holder("L", {leaf("M")})});
  cruiser* g = find(&root, "G");
  cruiser* h = find(&root, "H");
  cruiser* l = find(&root, "L");
  layer stray;
  struct Case {
    char const* item;
    // The direct member of root on the path to the item, which is the item itself when it lies
    // directly in root.
    cruiser* top_level;
    // The innermost holder. For C inside H inside G this is H while top_level is G; an image layer
    // such as L counts as a holder too.
    cruiser* tightest;
  };
  const Case cases[] = {
      {"A", find(&root, "A"), &root},
      {"G", g, &root},
      {"B", g, g},
      {"H", g, g},
      {"C", g, h},
      {"L", l, &root},
      {"M", l, l},
  };
  for (auto const& c : cases) {
    cruiser* item = find(&root, c.item);
    EXPECT_EQ(real_find_enclosing_group(&root, item), c.top_level) << c.item;
    EXPECT_EQ(find_tightest_enclosing_group(&root, item), c.tightest) << c.item;
  }
  // The stray layer was never added to the tree, so neither search may fall back to root.
  EXPECT_EQ(real_find_enclosing_group(&root, &stray), nullptr);
  EXPECT_EQ(find_tightest_enclosing_group(&root, &stray), nullptr);
}

}  // namespace
