// Layer paths: the text that names one item of a document's tree, read back to the same item,
// and the refusal of texts that are out of form or name what the document lacks.

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "picture/model/Canvas.h"
#include "picture/model/Cruiser.h"
#include "picture/model/Picture.h"
#include "picture/hooks/PictureHooks.h"
#include "picture/hooks/ScopedHook.h"
#include "picture/hooks/SelectionPathHooks.h"
#include "scripting/tokens/DataBlocks.h"
#include "shapes/selection/SelectionPath.h"
#include "app/shapes/ShapeHooks.h"

namespace {

// The list is a function static because the alert hook's lambda captures nothing and must reach it
// by name. It outlives each test, so SetUp empties it.
std::vector<short>& alerts() {
  static std::vector<short> shown;
  return shown;
}

cruiser* leaf() { return new layer; }

cruiser_group* group(std::initializer_list<cruiser*> members) {
  auto* g = new cruiser_group;
  g->kind = kCruiserGroup;
  // Inserting after the current tail keeps the members in the order given, so a member's place in
  // the braces is its index in a path.
  for (cruiser* m : members) insqueue(g->members.prev, m);
  return g;
}

// The index must be below the number of members. The list is circular, so a larger one would walk
// onto the list head, which is no cruiser.
cruiser* nth(cruiser_group* g, int index) {
  queue* q = g->members.next;
  while (index-- > 0) q = q->next;
  return static_cast<cruiser*>(q);
}

// A document of four items, bottom first: a layer, a group of three (its middle one a group of
// two), an image layer carrying one member, and a layer on top.
class LayerPaths : public ::testing::Test {
 protected:
  void SetUp() override {
    alerts().clear();
    doc = std::make_unique<canvas>();
    // The cast gives the braced list a single element type; with both cruiser* and cruiser_group*
    // in it, the type could not be deduced.
    for (cruiser* item :
         {leaf(), static_cast<cruiser*>(group({leaf(), group({leaf(), leaf()}), leaf()})), leaf(), leaf()})
      insqueue(doc->members.prev, item);
    // Giving the third item a member is what makes "(2*(0))~" a valid path, while "(0*(0))~" names
    // a layer without members and is refused.
    insqueue(as_group(nth(doc.get(), 2))->members.prev, leaf());
  }

  // Refusals report through stop_alert, so recording the ids lets a test check which alert was
  // raised. Declared before doc, the hook is still in place while the document is destroyed.
  ScopedHook<PictureHooks> host{picture_hooks(),
                                PictureHooks{.stop_alert = [](short id) { alerts().push_back(id); }}};
  std::unique_ptr<canvas> doc;
};

TEST_F(LayerPaths, EveryItemHasAPathThatNamesItAgain) {
  cruiser_group* outer = as_group(nth(doc.get(), 1));
  cruiser_group* inner = as_group(nth(outer, 1));
  // Each level is a zero-based index, with "*" opening the next level inside it. "(1*(1*(1)))~"
  // goes to the outer group, then the inner group, then its second layer. "^" stands for the
  // document and "@" for the head of its member list.
  struct Case {
    queue const* element;
    const char* path;
  };
  const Case cases[] = {
      {doc.get(), "^~"},
      {&doc->members, "@~"},
      {nth(doc.get(), 0), "(0)~"},
      {outer, "(1)~"},
      {nth(outer, 0), "(1*(0))~"},
      {inner, "(1*(1))~"},
      {nth(inner, 1), "(1*(1*(1)))~"},
      {nth(outer, 2), "(1*(2))~"},
      {nth(doc.get(), 2), "(2)~"},
      {nth(as_group(nth(doc.get(), 2)), 0), "(2*(0))~"},
      {nth(doc.get(), 3), "(3)~"},
  };
  for (const Case& c : cases) {
    const std::string path = create_specific_selection_path(doc.get(), c.element);
    EXPECT_EQ(path, c.path);
    // One "~" ends the text and a second is added when the length would be odd: "(0)" becomes 4
    // characters, "(12)" becomes 6.
    EXPECT_EQ(path.size() % 2, 0u) << path;
    EXPECT_EQ(interpret_single_selection_path(doc.get(), path), c.element) << path;
  }
  EXPECT_TRUE(alerts().empty());
}

TEST_F(LayerPaths, ItemsOutsideTheDocumentHaveNoPath) {
  std::unique_ptr<cruiser> stray(leaf());
  EXPECT_EQ(create_specific_selection_path(doc.get(), stray.get()), "");
  // A second document is the root of a tree of its own, so neither it nor its list head may pass
  // for this document's "^" or "@".
  canvas other;
  EXPECT_EQ(create_specific_selection_path(doc.get(), &other), "");
  EXPECT_EQ(create_specific_selection_path(doc.get(), &other.members), "");
  EXPECT_EQ(create_specific_selection_path(doc.get(), nullptr), "");
}

TEST_F(LayerPaths, IndexesAboveNineAreWholeNumbers) {
  for (int i = 0; i < 9; ++i) insqueue(doc->members.prev, leaf());
  // Four items plus nine make thirteen, so index 12 is the last one.
  cruiser* twelfth = nth(doc.get(), 12);
  EXPECT_EQ(create_specific_selection_path(doc.get(), twelfth), "(12)~~");
  EXPECT_EQ(interpret_single_selection_path(doc.get(), "(12)~~"), twelfth);
  EXPECT_EQ(interpret_single_selection_path(doc.get(), "(12)~"), twelfth) << "the pad is optional";
}

TEST_F(LayerPaths, BadPathsAreRefusedWithTheirAlert) {
  struct Case {
    const char* path;
    short alert;
  };
  // The texts marked unreadable break the form or name several items; the others are well formed
  // but lead nowhere, as "(5)~" does with indexes 0 to 3. The twenty-digit index exceeds 64 bits
  // and must be refused, not wrapped round to a small number that exists.
  const Case cases[] = {
      {"", kAlertPathUnreadable},
      {"~", kAlertPathUnreadable},
      {"^", kAlertPathUnreadable},
      {"^~~~", kAlertPathUnreadable},
      {"(1)", kAlertPathUnreadable},
      {"(1)x~", kAlertPathUnreadable},
      {"()~", kAlertPathUnreadable},
      {"(a)~", kAlertPathUnreadable},
      {"(1*)~", kAlertPathUnreadable},
      {"(1*(0)~", kAlertPathUnreadable},
      {"(0,3)~", kAlertPathUnreadable},  // names two items
      {"(1*(0,2))~", kAlertPathUnreadable},
      {"(5)~", kAlertPathNotInDocument},
      {"(99999999999999999999)~", kAlertPathNotInDocument},
      {"(0*(0))~", kAlertPathNotInDocument},  // a plain layer has no members
      {"(1*(1*(2)))~", kAlertPathNotInDocument},
  };
  for (const Case& c : cases) {
    alerts().clear();
    EXPECT_EQ(interpret_single_selection_path(doc.get(), c.path), nullptr) << c.path;
    // Comparing the whole list demands exactly one alert for each refusal.
    EXPECT_EQ(alerts(), std::vector<short>{c.alert}) << c.path;
  }
}

TEST_F(LayerPaths, DeepPathsStayWithinTheTokenLimit) {
  // A chain of groups, each the only member of the one below it.
  cruiser_group* parent = doc.get();
  std::vector<cruiser*> chain;
  for (int depth = 0; depth < 200; ++depth) {
    // The first group follows the document's four items and has index 4; each later one is alone
    // in its parent and has index 0.
    cruiser_group* g = group({});
    insqueue(parent->members.prev, g);
    chain.push_back(g);
    parent = g;
  }
  const std::string path = create_specific_selection_path(doc.get(), chain.back());
  // "(4" then "*(0" for every further level, the closing brackets, and the end marks.
  EXPECT_EQ(path.size(), 2 + 3 * 199 + 200 + 1 + (2 + 3 * 199 + 200 + 1) % 2);
  // The sum comes to 2 + 597 + 200 + 1 = 800, already even, so no second mark is added.
  EXPECT_LE(path.size(), kDataBlockLimit);
  EXPECT_EQ(interpret_single_selection_path(doc.get(), path), chain.back());
}

TEST_F(LayerPaths, TheHooksReachThePaths) {
  // An empty set of hooks must give an empty path and a null item, so callers can run before the
  // hooks are installed.
  ScopedHook hooks(selection_path_hooks(), SelectionPathHooks{});
  EXPECT_EQ(layer_path_of(doc.get(), nth(doc.get(), 3)), "") << "no path without the hooks";
  EXPECT_EQ(item_of_layer_path(doc.get(), "(3)~"), nullptr);
  app::install_selection_path_hooks();
  EXPECT_EQ(layer_path_of(doc.get(), nth(doc.get(), 3)), "(3)~");
  EXPECT_EQ(item_of_layer_path(doc.get(), "(3)~"), nth(doc.get(), 3));
}

}  // namespace
