// Items and groups of the layer tree: construction, copies, destruction, notes, the mask cache
// state and the current item.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "picture/model/LayerMask.h"
#include "picture_test_support.h"

using namespace picturetest;

namespace {

// Logs its own destruction, to see what a group takes down with it.
std::vector<std::string> destroyed;
// Derives from the group type so that probes can hold probes, which makes the order of destruction
// visible across levels.
class probe : public cruiser_group {
 public:
  explicit probe(char const* n) { name = TKVStringUTF8(n); }
  // This body runs before the base class destructor, so the name is still intact when it is
  // logged.
  ~probe() override { destroyed.push_back(name.ToUTF8()); }
};

class CruiserTest : public ::testing::Test {
 protected:
  // Tests read the log through HostLog's static members and compare whole lists, so entries left
  // from an earlier test would make them fail.
  HostLog host_log;
  // The list is global and outlives each fixture, so it has to be emptied before every test.
  void SetUp() override { destroyed.clear(); }
  // The pointer is static; without this, one to a document that a test has deleted could reach the
  // next test.
  void TearDown() override { canvas::main_buffer = nullptr; }
};

// Row v and column h count from the mask's own corner, not the document's: the copy test reads (0,
// 0) of a mask placed at (3, 4). The item must have a mask, since nothing here checks for null.
uint8_t mask_byte(cruiser* item, int v, int h) {
  uint8_t b = 0;
  item->layer_mask->database->pb_get_mask_packed(v, h, 1, &b, false);
  return b;
}

TEST_F(CruiserTest, NewItemsStartEmptyWithUniqueIds) {
  std::vector<cruiser_group*> items;
  std::set<std::string> ids;
  for (int i = 0; i < 50; ++i) {
    // All fifty stay alive until the end, so the ids are compared between items that exist at the
    // same time.
    items.push_back(new cruiser_group);
    EXPECT_TRUE(ids.insert(items.back()->id.ToUTF8()).second);
  }
  cruiser_group* g = items.front();
  EXPECT_EQ(g->kind, kCruiserImageLayer);  // a fresh group is not a group until made one
  EXPECT_FALSE(g->has_members());
  EXPECT_EQ(g->note, nullptr);
  EXPECT_EQ(g->layer_mask, nullptr);
  EXPECT_EQ(g->flags, 0u);
  for (auto* item : items) dispose_cruiser(item);
}

TEST_F(CruiserTest, CopyIsANewItemWithItsOwnIdNoteAndMask) {
  layer* original = make_layer(3, 4, 10, 10, 0xFF000000);
  original->name = TKVStringUTF8("Original");
  // The first byte is the length, 5, so the comparison of 6 bytes below covers the length and the
  // text but not the literal's closing zero.
  unsigned char note[] = "\x05hello";
  original->AddNote(note);
  ASSERT_TRUE(initialize_layer_mask(original, Rect{3, 4, 13, 14}, Rect{3, 4, 13, 14}, 255));
  uint8_t dark = 7;
  // One byte differs from the fill value, which tells a true copy of the mask from a new one
  // filled with 255.
  original->layer_mask->database->pb_put_mask_packed(2, 5, 1, &dark);

  auto* copy = new cruiser(*original);
  EXPECT_NE(copy->id.ToUTF8(), original->id.ToUTF8());
  EXPECT_EQ(copy->name.ToUTF8(), "Original");
  EXPECT_EQ(copy->bounds.left, 4);
  ASSERT_NE(copy->note, nullptr);
  // Both items are disposed of separately, so a shared note would be freed twice.
  EXPECT_NE(copy->note, original->note);
  EXPECT_EQ(std::memcmp(copy->note, note, 6), 0);
  ASSERT_NE(copy->layer_mask, nullptr);
  EXPECT_NE(copy->layer_mask, original->layer_mask);
  EXPECT_EQ(mask_byte(copy, 2, 5), 7);
  EXPECT_EQ(mask_byte(copy, 0, 0), 255);

  // Each frees only its own mask and note.
  dispose_cruiser(copy);
  EXPECT_EQ(mask_byte(original, 2, 5), 7);
  dispose_cruiser(original);
}

TEST_F(CruiserTest, KeptCopyDropsItsMaskAndCache) {
  cruiser_group original;
  ASSERT_TRUE(initialize_layer_mask(&original, Rect{0, 0, 4, 4}, Rect{0, 0, 4, 4}, 0));
  layer cache;
  original.cached_picture = &cache;
  // Clean in the original, so the dirty flag expected in the copy cannot simply have been copied
  // over.
  original.cache_dirty = false;

  cruiser_group copy(original);
  EXPECT_EQ(copy.GetCachedPicture(), nullptr);  // the cache stays with the original
  EXPECT_NE(copy.layer_mask, nullptr);
  copy.CleanLMAttr();
  EXPECT_EQ(copy.layer_mask, nullptr);
  EXPECT_EQ(copy.GetCachedPicture(), nullptr);
  EXPECT_TRUE(copy.cache_dirty);
  EXPECT_NE(original.layer_mask, nullptr);
  // Locals die in reverse order, the cache before the original, so the pointer would dangle when
  // the group is destroyed.
  original.cached_picture = nullptr;
}

TEST_F(CruiserTest, AssignmentKeepsTheTargetsIdLinksAndOwnMask) {
  cruiser_group a, b;
  a.name = TKVStringUTF8("A");
  ASSERT_TRUE(initialize_layer_mask(&a, Rect{0, 0, 2, 2}, Rect{0, 0, 2, 2}, 9));
  queue head;
  initqueue(&head);
  // Makes a ring of head and b. If assignment took over a's links as well, the two link checks
  // below would fail.
  insqueue(&head, &b);
  std::string b_id = b.id.ToUTF8();

  // The cast selects the assignment of the base class instead of the group's own.
  static_cast<cruiser&>(b) = a;
  EXPECT_EQ(b.name.ToUTF8(), "A");
  EXPECT_EQ(b.id.ToUTF8(), b_id);
  EXPECT_EQ(head.next, &b);
  EXPECT_EQ(b.next, &head);
  ASSERT_NE(b.layer_mask, nullptr);
  EXPECT_NE(b.layer_mask, a.layer_mask);
  EXPECT_EQ(mask_byte(&b, 1, 1), 9);
  // The head is declared after b and dies first, so b is unlinked while its neighbour still
  // exists.
  remqueue(&b);
}

TEST_F(CruiserTest, DestroyingAGroupDestroysEveryMemberRecursively) {
  auto* top = new probe("top");
  top->kind = kCruiserGroup;
  auto* inner = add(top, new probe("inner"));
  inner->kind = kCruiserGroup;
  add(inner, new probe("a"));
  add(inner, new probe("b"));
  add(top, new probe("c"));
  dispose_cruiser(top);
  // Depth first in the order of adding: inner and its members a and b are gone before c.
  std::vector<std::string> expected{"top", "inner", "a", "b", "c"};
  // The group's own destructor body runs first; its members go before the group's memory.
  EXPECT_EQ(destroyed, expected);
  dispose_cruiser(nullptr);  // nothing happens
}

TEST_F(CruiserTest, NotesAreStoredLengthPrefixed) {
  struct Case {
    char const* name;
    std::vector<unsigned char const*> notes;  // set in order
    int expected_length;
  };
  // The literal is split because a, b and c are hex digits and would otherwise be read as part of
  // the escape.
  unsigned char abc[] =
      "\x03"
      "abc";
  unsigned char full[256];
  // A single length byte can hold at most 255, so this is the longest note the format allows.
  full[0] = 255;
  std::memset(full + 1, 'x', 255);
  const Case cases[] = {
      {"empty note allocates", {nullptr}, 0},
      {"text stored", {abc}, 3},
      {"none empties", {abc, nullptr}, 0},
      {"255 characters fit", {full}, 255},
  };
  for (auto const& c : cases) {
    cruiser_group item;
    // All notes of a case go to the same item, so {abc, nullptr} checks that a null note empties
    // the earlier text but leaves a note allocated.
    for (auto* n : c.notes) item.AddNote(n);
    ASSERT_NE(item.note, nullptr) << c.name;
    EXPECT_EQ(item.note[0], c.expected_length) << c.name;
    if (c.expected_length == 3) {
      EXPECT_EQ(std::memcmp(item.note + 1, "abc", 3), 0);
    }
  }
  EXPECT_TRUE(HostLog::alerts.empty());
}

TEST_F(CruiserTest, AbsentCacheAlwaysReadsDirty) {
  cruiser_group item;
  item.cache_dirty = false;
  EXPECT_TRUE(item.GetCacheDirty());
  // Reads the field itself: the getter must also have written the dirty state back, not just
  // returned it.
  EXPECT_TRUE(item.cache_dirty);

  layer cache;
  item.cached_picture = &cache;
  item.SetCacheDirty(false);
  EXPECT_FALSE(item.GetCacheDirty());
  // Only the setter may report a thumbnail; the direct write to the field and the getter calls
  // before it must add no entry.
  ASSERT_EQ(HostLog::thumbs.size(), 1u);
  EXPECT_EQ(HostLog::thumbs[0], &item);
  item.cached_picture = nullptr;
}

TEST_F(CruiserTest, MakeEmptyGroupShowsBusyCursor) {
  cruiser_group* g = make_empty_cruiser_group();
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(g->kind, kCruiserGroup);
  EXPECT_EQ(HostLog::cursors, (std::vector<int>{4, -1}));
  dispose_cruiser(g);
}

TEST_F(CruiserTest, CurrentItemOfTheDocument) {
  canvas* doc = make_document(10, 10, 0);
  layer* l = add(doc, make_layer(0, 0, 2, 2, 0));
  // Both drag flags are set by hand so that clearing them on deselection can be seen.
  doc->layer_drag = doc->layer_drag_copy = true;

  set_floating_picture(doc, l);
  EXPECT_EQ(doc->current_layer, l);
  EXPECT_TRUE(l->selected);
  EXPECT_FALSE(doc->selected);
  EXPECT_TRUE(doc->layers_changed);
  EXPECT_EQ(cruiser::active_cruiser, l);

  // Deselecting hands the selection to the document but leaves no active item; the document
  // becomes active only through reset_active_cruiser.
  set_floating_picture(doc, nullptr);
  EXPECT_EQ(cruiser::active_cruiser, nullptr);
  EXPECT_TRUE(doc->selected);
  EXPECT_FALSE(doc->layer_drag || doc->layer_drag_copy);
  reset_active_cruiser();
  EXPECT_EQ(cruiser::active_cruiser, doc);

  set_floating_picture(doc, l);
  reset_active_cruiser();
  EXPECT_EQ(cruiser::active_cruiser, l);

  // A document that is not the current one leaves the active item alone.
  canvas other;
  layer* o = add(&other, make_layer(0, 0, 1, 1, 0));
  set_floating_picture(&other, o);
  EXPECT_EQ(cruiser::active_cruiser, l);
  // The active item is still l, which dies with the document, so deleting the current document
  // must clear the pointer.
  canvas::main_buffer = doc;
  delete doc;
  EXPECT_EQ(cruiser::active_cruiser, nullptr);
}

TEST_F(CruiserTest, CloneSourceTurnsTracingOffAndInvalidatesTheEmbeddedSource) {
  canvas* doc = make_document(4, 4, 0);
  layer* l = add(doc, make_layer(0, 0, 2, 2, 0));
  l->flags |= kCruiserCloneSource;
  HostLog::tracing = true;
  set_floating_picture(doc, l);
  EXPECT_FALSE(HostLog::tracing);
  EXPECT_TRUE(doc->clone_source_invalid);

  // Unlinked before disposal, so the document's list does not keep a freed layer for the later
  // delete to walk into.
  remqueue(l);
  dispose_cruiser(l);
  // Compared before the document is deleted, so exactly one update is expected from selecting and
  // disposing of the layer together.
  EXPECT_EQ(HostLog::updates, (std::vector<short>{481}));
  delete doc;
}

}  // namespace
