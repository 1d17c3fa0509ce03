// Deleting the current layer: which layer takes its place, the one undo step that brings it back,
// and the open group that is never deleted.
#include <gtest/gtest.h>

#include <string>

#include "picture/model/Picture.h"
#include "picture/model/UndoFrame.h"
#include "picture/model/UndoRedo.h"
#include "picture/model/UndoSave.h"
#include "raster/RIP.h"
#include "selection/floaters/KillFloater.h"

namespace {

// Builds small layer trees in a document, deletes or steps away from the current layer, and
// compares the tree as text. Lists run from the bottom layer up, so the layer below is the earlier
// one, and names() writes that order with a group's members in brackets. The deleting calls act on
// the layer chosen with set_floating_picture, and the undo store that SetUp allocates lets undo()
// and redo() be checked against the same text. Tests that rebuild the tree in a loop dispose of it
// themselves at the end of each round.
class KillFloaterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(RIP_init());
    ASSERT_TRUE(init_undo_vector(kUndoPoolCapacity));
    doc = new canvas;
    doc->is_document = true;
    doc->height = doc->width = 100;
    doc->bounds = {0, 0, 100, 100};
    ASSERT_TRUE(make_picture_plane(doc, kColourPlane, 0x00FFFFFF, kTileDataColour));
    canvas::main_buffer = doc;
  }
  void TearDown() override {
    // Cleared first, so that the global does not point at a deleted document.
    canvas::main_buffer = nullptr;
    delete doc;
    release_undo_vector();
  }
  // Appends at the top of the given group, or of the document when none is given. A group's kind
  // is set by hand because names() and named() test it before treating an item as a group. The
  // list then owns the item.
  cruiser* add(char const* n, cruiser_group* to = nullptr, bool group = false) {
    cruiser* item = group ? static_cast<cruiser*>(new cruiser_group) : new layer;
    if (group) item->kind = kCruiserGroup;
    item->name = TKVStringUTF8(n);
    item->bounds = {0, 0, 10, 10};
    insqueue((to ? to : doc)->members.prev, item);
    return item;
  }
  // Recurses into groups, so a whole tree becomes one string such as "A B G(M N)".
  std::string names(cruiser_group* g) {
    std::string s;
    for (queue* q = g->members.next; q != &g->members; q = q->next) {
      auto* item = static_cast<cruiser*>(q);
      s += (s.empty() ? "" : " ") + item->name.ToUTF8();
      if (item->kind == kCruiserGroup) s += "(" + names(as_group(item)) + ")";
    }
    return s;
  }
  std::string current() { return doc->current_layer ? doc->current_layer->name.ToUTF8() : "none"; }
  canvas* doc = nullptr;
};

TEST_F(KillFloaterTest, TheLayerBelowOrTheEnclosingGroupTakesTheDeletedOnesPlace) {
  struct Case {
    char const* deleted;
    char const* left;
    char const* current;
  };
  Case const cases[] = {
      {"B", "A G(M N)", "A"},     // the one below
      {"A", "B G(M N)", "none"},  // the bottom of the document's list
      {"N", "A B G(M)", "M"},     // below it in its group
      {"M", "A B G(N)", "G"},     // the bottom of its group
  };
  for (Case const& c : cases) {
    SCOPED_TRACE(c.deleted);
    add("A");
    add("B");
    auto* g = as_group(add("G", nullptr, true));
    add("M", g);
    add("N", g);
    // The name occurs in just one of the two lists, so exactly one of these loops picks the
    // current layer.
    for (queue* q = doc->members.next; q != &doc->members; q = q->next) {
      auto* item = static_cast<cruiser*>(q);
      if (item->name.ToUTF8() == c.deleted) set_floating_picture(doc, item);
    }
    for (queue* q = g->members.next; q != &g->members; q = q->next) {
      auto* item = static_cast<cruiser*>(q);
      if (item->name.ToUTF8() == c.deleted) set_floating_picture(doc, item);
    }
    delete_current_floater(doc);
    EXPECT_EQ(names(doc), c.left);
    EXPECT_EQ(current(), c.current);
    undo(false);
    EXPECT_EQ(names(doc), "A B G(M N)");
    // Undo restores which layer was current as well as its place in the list.
    EXPECT_EQ(current(), c.deleted);
    // The current layer is cleared before the items are disposed of, so that it does not point at
    // a freed one.
    set_floating_picture(doc, nullptr);
    while (doc->has_members()) {
      cruiser* item = doc->first_member();
      remqueue(item);
      dispose_cruiser(item);
    }
  }
}

TEST_F(KillFloaterTest, DeletingTheLastLayerLeavesAnEmptyListThatUndoRefills) {
  cruiser* only = add("Only");
  set_floating_picture(doc, only);
  delete_current_floater(doc);
  EXPECT_EQ(names(doc), "");
  EXPECT_EQ(current(), "none");
  undo_stack_entry* f = top_undo_frame(doc);
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(f->kind, kUndoLayerRemoved);
  EXPECT_EQ(f->menu_text_id, kDeleteLayerMenuText);
  undo(false);
  EXPECT_EQ(names(doc), "Only");
  redo();
  EXPECT_EQ(names(doc), "");
}

TEST_F(KillFloaterTest, AnOpenGroupIsNeverDeleted) {
  cruiser* g = add("G", nullptr, true);
  add("M", as_group(g));
  g->open = true;
  set_floating_picture(doc, g);
  EXPECT_FALSE(kill_floating_selection(doc, g, true));
  delete_current_floater(doc);
  EXPECT_EQ(names(doc), "G(M)");
  // A refused deletion leaves no frame; otherwise there would be an undo step with nothing to
  // bring back.
  EXPECT_EQ(top_undo_frame(doc), nullptr);
}

}  // namespace

namespace {

// Searches depth first, testing an item before its members, and returns the first match or null;
// names in a test tree must therefore be unique.
cruiser* named(cruiser_group* g, std::string const& n) {
  for (queue* q = g->members.next; q != &g->members; q = q->next) {
    auto* item = static_cast<cruiser*>(q);
    if (item->name.ToUTF8() == n) return item;
    if (item->kind == kCruiserGroup)
      if (cruiser* inner = named(as_group(item), n)) return inner;
  }
  return nullptr;
}

std::string name_or_none(cruiser const* item) { return item ? item->name.ToUTF8() : "none"; }

}  // namespace

// Who takes a current layer's place: below it (next) or above it (prev) in its own list, at either
// end of a group the outermost group, at either end of the document's list nobody.
TEST_F(KillFloaterTest, NextAndPrevFloaterLookBelowAndAboveThenToTheOutermostGroup) {
  // The tree is A B G(M H(X Y)) C, bottom first. X is at the bottom of H, so its next is G, the
  // outermost group, and not H. H is at the top of G, so its prev is G, while its next is M, just
  // below it.
  add("A");
  add("B");
  auto* g = as_group(add("G", nullptr, true));
  add("M", g);
  auto* h = as_group(add("H", g, true));
  add("X", h);
  add("Y", h);
  add("C");
  struct Case {
    char const* current;
    char const* next;
    char const* prev;
  } const cases[] = {
      {"A", "none", "B"}, {"B", "A", "G"}, {"G", "B", "C"}, {"C", "G", "none"},
      {"M", "G", "H"},    {"H", "M", "G"}, {"X", "G", "Y"}, {"Y", "X", "G"},
  };
  for (Case const& c : cases) {
    SCOPED_TRACE(c.current);
    cruiser* item = named(doc, c.current);
    ASSERT_NE(item, nullptr);
    set_floating_picture(doc, item);
    EXPECT_EQ(name_or_none(find_next_floater(doc, item)), c.next);
    EXPECT_EQ(name_or_none(find_prev_floater(doc, item)), c.prev);
  }
  set_floating_picture(doc, named(doc, "A"));
  EXPECT_EQ(find_next_floater(doc, named(doc, "B")), nullptr) << "only the current layer has a successor";
  EXPECT_EQ(find_prev_floater(doc, named(doc, "B")), nullptr);
  set_floating_picture(doc, nullptr);
}

// kill_floater removes through the operations frame when asked (undo brings the layer back in
// place) or only unlinks it for the caller; either way the layer below becomes current and an open
// group stays.
TEST_F(KillFloaterTest, KillFloaterGoesThroughTheFrameOnlyWhenAsked) {
  for (bool const saved : {true, false}) {
    SCOPED_TRACE(saved ? "undo saved" : "unlinked");
    add("A");
    cruiser* b = add("B");
    auto* g = as_group(add("G", nullptr, true));
    add("M", g);
    g->open = true;
    set_floating_picture(doc, b);
    kill_floater_undo_save = saved;
    // The operations frame is opened before the removal and closed by done_with_undo, so a saved
    // removal has a frame to go into.
    ASSERT_TRUE(init_operations_undo(kDeleteSelectedMenuText));
    EXPECT_TRUE(kill_floater(doc, b));
    EXPECT_FALSE(kill_floater(doc, g)) << "an open group";
    done_with_undo();
    // The flag is a global and would carry over into later tests.
    kill_floater_undo_save = false;
    EXPECT_EQ(names(doc), "A G(M)");
    EXPECT_EQ(current(), "A");
    undo(false);
    if (saved) {
      EXPECT_EQ(names(doc), "A B G(M)");
    } else {
      EXPECT_EQ(names(doc), "A G(M)");
      // Only unlinked, the layer still belongs to the caller. In the saved round undo has put it
      // back in the list, where the loop below disposes of it; doing so here too would free it
      // twice.
      dispose_cruiser(b);
    }
    set_floating_picture(doc, nullptr);
    while (doc->has_members()) {
      cruiser* item = doc->first_member();
      remqueue(item);
      dispose_cruiser(item);
    }
  }
}
