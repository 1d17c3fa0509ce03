// The vector-art suites over a small document: art types by item, new art and where reordered art
// lands, bounds in art coordinates, the reorder cache, the hole walk, the match lists, the
// attributes (the lock is the item's own), and the one layer.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ScopedRestore.h"
#include "framework/IndexString.h"
#include "picture/model/Canvas.h"
#include "picture/model/PictureState.h"
#include "picture/model/Shape.h"
#include "picture_test_support.h"
#include "plugins/ArtSuites.h"
#include "plugins/PluginCalls.h"
#include "plugins/PluginResults.h"
#include "plugins/PluginShellHooks.h"
#include "plugins/Suites.h"
#include "picture/hooks/LayerCopyHooks.h"
#include "shapes/ShapeCopy.h"
#include "shapes/ShapeCreate.h"
#include "shapes/ShapePluginTouch.h"
#include "shapes/ShapesState.h"

namespace {

// Stands in for the program's string lists. The strings carry their length in the first byte, so
// that byte must be changed along with the text: "Group %d" has 8 characters.
unsigned char const* Names(short list, short index) {
  static unsigned char const group[] = "\x08Group %d";
  // The length is a literal of its own because a hex escape takes as many hex digits as follow,
  // and the C of "Compound" is one.
  static unsigned char const compound[] =
      "\x10"
      "Compound Path %d";
  static unsigned char const shape_name[] = "\x08Shape %d";
  if (list == 1 && index == 248) return group;
  if (list == 27 && index == 9) return compound;
  if (list == 26) return shape_name;
  return nullptr;
}

// Filled by the hooks set in SetUp. It is global because those hooks capture nothing.
std::vector<std::string> gNotes;

// Makes a document of 100 by 100 the current one and calls the suites as a plug-in does, through
// tables fetched by name and version.
class ArtSuites : public ::testing::Test {
 protected:
  void SetUp() override {
    SetIndexStringSource(Names);
    ASSERT_TRUE(init_shape_defaults());
    doc_ = picturetest::make_document(100, 100, 0xFFFFFF);
    // The suite calls take no document. They work on the one this points to, so it must be set
    // before any art is made.
    canvas::main_buffer = doc_;
    art_ = static_cast<AIArtSuite*>(get_suite("AI Art Suite", 2));
    ASSERT_NE(art_, nullptr);
    gNotes.clear();
    plugin_shell_hooks().unimplemented_note = [](const char* name, int32_t) { gNotes.push_back(name); };
    plugin_shell_hooks().plugin_alert = [](short kind, int32_t, const char* text) {
      // The alert's number goes directly in front of its text, which tells alerts from the bare
      // names noted for unimplemented calls.
      gNotes.push_back(std::to_string(kind) + text);
    };
  }
  void TearDown() override {
    delete doc_;
    // Cleared so that nothing after the test finds the deleted document through it.
    canvas::main_buffer = nullptr;
    term_shape_defaults();
    SetIndexStringSource(nullptr);
  }

  // Mind the order: top before left, and height before width.
  cruiser* Layer(short top, short left, short height, short width) {
    return picturetest::add(doc_, picturetest::make_layer(top, left, height, width, 0));
  }
  // With a null group the shape belongs to no list and the caller has to place or free it.
  shape* Shape(cruiser_group* into) {
    shape* s = allocate_shape();
    return into ? picturetest::add(into, s) : s;
  }
  // The members form a ring whose head sits in the group itself, so the walk ends on coming back
  // to the head. The result runs from bottom to top and is a copy, so items may be removed while
  // looping over it.
  std::vector<cruiser*> List(cruiser_group* g) {
    std::vector<cruiser*> out;
    for (queue* q = g->members.next; q != &g->members; q = q->next) out.push_back(static_cast<cruiser*>(q));
    return out;
  }
  int16_t Type(cruiser* art) {
    // Starts at -1 so that a call which returns 0 without writing a type does not pass for a real
    // one.
    int16_t t = -1;
    EXPECT_EQ(art_->kdwGetArtType(art, &t), 0);
    return t;
  }

  // These guards are made before SetUp changes the hooks and end after TearDown, so they enclose
  // all that the fixture does.
  ScopedRestore<PluginShellHooks> shell_{plugin_shell_hooks()};
  ScopedRestore<ShapesState> shapes_{shapes_state};
  ScopedRestore<PictureState> picture_{picture_state};
  canvas* doc_ = nullptr;
  AIArtSuite* art_ = nullptr;
};

TEST_F(ArtSuites, NewArtOfEachType) {
  AIArtHandle a = nullptr;
  // The types outside 1 to 3 that are tried here are refused before anything joins the document.
  EXPECT_EQ(art_->kdwNewArt(0, 0, nullptr, &a), kPluginNotImplemented);
  EXPECT_EQ(art_->kdwNewArt(4, 0, nullptr, &a), kPluginNotImplemented);
  EXPECT_TRUE(List(doc_).empty()) << "nothing made";

  ASSERT_EQ(art_->kdwNewArt(2, 7, nullptr, &a), 0);
  EXPECT_EQ(List(doc_).back(), a) << "on top of the layer list";
  EXPECT_EQ(Type(a), kArtPath);
  EXPECT_EQ(a->flags, 3u) << "open and filled";
  EXPECT_EQ(static_cast<shape*>(a)->point_count, 0);

  AIArtHandle g = nullptr, c = nullptr;
  ASSERT_EQ(art_->kdwNewArt(1, 0, nullptr, &g), 0);
  ASSERT_EQ(art_->kdwNewArt(3, 0, nullptr, &c), 0);
  EXPECT_EQ(Type(g), kArtGroup);
  // The type alone cannot tell the two groups apart; only the kCompoundGroup flag does.
  EXPECT_EQ(Type(c), kArtGroup) << "a compound group reports as a group";
  EXPECT_TRUE(c->flags & kCompoundGroup);
  EXPECT_FALSE(g->flags & kCompoundGroup);
  EXPECT_EQ(g->name.ToUTF8(), "Group 1");
  // The plain group made just before took number 1 of its own names. Compound groups start their
  // own count.
  EXPECT_EQ(c->name.ToUTF8(), "Compound Path 1");
  EXPECT_FALSE(g->selected);
  EXPECT_EQ((List(doc_)), (std::vector<cruiser*>{a, g, c}));
}

// The copy goes on top; the original keeps its place between its neighbours.
TEST_F(ArtSuites, DuplicatedArtGoesOnTop) {
  shape* a = Shape(doc_);
  shape* b = Shape(doc_);
  shape* c = Shape(doc_);
  b->name = TKVStringUTF8("B");
  ASSERT_EQ(allocate_shape_points(b, 2), 0);
  // Shapes are copied by the shapes' own copy, as the program installs it.
  ScopedRestore<LayerCopyHooks> copies{layer_copy_hooks()};
  // Duplicating goes through this hook, so it must be set before the call.
  layer_copy_hooks().copy_shape = copy_shape_item;
  AIArtHandle copy = nullptr;
  ASSERT_EQ(art_->kdwDuplicateArt(b, 0, nullptr, &copy), 0);
  ASSERT_NE(copy, nullptr);
  // The copy lands above c, not next to b from which it was made.
  EXPECT_EQ(List(doc_), (std::vector<cruiser*>{a, b, c, copy}));
  EXPECT_EQ(copy->name.ToUTF8(), "B");
  EXPECT_EQ(art_->kdwDuplicateArt(nullptr, 0, nullptr, &copy), kPluginBadParameter);
  plugin_touched_art(nullptr, false, false, true, false);
}

TEST_F(ArtSuites, TypesParentsAndChildren) {
  cruiser* image = Layer(0, 0, 10, 10);
  shape* holed = Shape(doc_);
  shape* hole = allocate_shape();
  // A hole hangs in the shape's own queue of subshapes. Having one is what makes the shape report
  // as a compound path.
  insqueue(&holed->subshapes, hole);
  AIArtHandle g = nullptr;
  ASSERT_EQ(art_->kdwNewArt(1, 0, nullptr, &g), 0);
  shape* inner = Shape(as_group(g));

  EXPECT_EQ(Type(image), kArtOther);
  EXPECT_EQ(Type(doc_), kArtGroup);
  EXPECT_EQ(Type(holed), kArtCompoundPath);
  EXPECT_EQ(Type(inner), kArtPath);
  int16_t t = 0;
  EXPECT_EQ(art_->kdwGetArtType(nullptr, &t), kPluginBadParameter);

  AIArtHandle out = nullptr;
  EXPECT_EQ(art_->kdwGetArtFirstChild(holed, &out), 0);
  // Its holes are then reached from it through kdwGetArtSibling.
  EXPECT_EQ(out, holed) << "a compound path is its own first child";
  EXPECT_EQ(art_->kdwGetArtFirstChild(doc_, &out), 0);
  EXPECT_EQ(out, holed) << "the image layer below it is not art with children";
  EXPECT_EQ(art_->kdwGetArtFirstChild(g, &out), 0);
  EXPECT_EQ(out, inner);
  // No children is not an error: the call returns 0 and writes null over the handle left from the
  // call before.
  EXPECT_EQ(art_->kdwGetArtFirstChild(image, &out), 0);
  EXPECT_EQ(out, nullptr);
  EXPECT_EQ(art_->kdwGetArtParent(inner, &out), 0);
  EXPECT_EQ(out, g);
  EXPECT_EQ(art_->kdwGetArtParent(holed, &out), 0);
  EXPECT_EQ(out, doc_);
  // Unlike the first child, the prior sibling does not pass over image layers.
  EXPECT_EQ(art_->kdwGetArtPriorSibling(holed, &out), 0);
  EXPECT_EQ(out, image);
  EXPECT_EQ(art_->kdwGetArtPriorSibling(image, &out), 0);
  EXPECT_EQ(out, nullptr) << "the first of its list";
}

// Art y runs up from a page of 792 points; art of type 0 answers its stored bounds.
TEST_F(ArtSuites, BoundsInArtCoordinates) {
  // Top 10 and left 20 with a size of 20 put the bottom at 30 and the right at 40.
  cruiser* image = Layer(10, 20, 20, 20);
  ASSERT_EQ(image->bounds.bottom, 30);
  AIFixedRect r{};
  EXPECT_EQ(art_->kdwGetArtBounds(image, &r), 0);
  // The bounds are fixed-point numbers with the whole part in the upper 16 bits.
  EXPECT_EQ(r.left, 20 << 16);
  // 792 - 10 for the top and 792 - 30 for the bottom, so in art coordinates the top is the larger
  // number.
  EXPECT_EQ(r.top, 782 << 16);
  EXPECT_EQ(r.right, 40 << 16);
  EXPECT_EQ(r.bottom, 762 << 16);
  EXPECT_EQ(art_->kdwGetArtBounds(nullptr, &r), kPluginBadParameter);
}

TEST_F(ArtSuites, ReorderedArtTakesItsPlace) {
  struct Case {
    const char* what;
    int16_t order;
    bool into_group;  // the reference is the group G holding X and Y
    // Both lists run from bottom to top.
    std::vector<std::string> top_list, group_list;
  } const cases[] = {
      {"below the reference", 0, false, {"A", "N", "B", "G"}, {"X", "Y"}},
      {"order 2: above the item after it", 2, false, {"A", "B", "G", "N"}, {"X", "Y"}},
      {"order 2 after the last: the first", 2, true, {"N", "A", "B", "G"}, {"X", "Y"}},
      {"order 3 into a group: its top", 3, true, {"A", "B", "G"}, {"X", "Y", "N"}},
      {"order 4 into a group: above its first", 4, true, {"A", "B", "G"}, {"X", "N", "Y"}},
      {"order 1 onto a group: below it", 1, true, {"A", "B", "N", "G"}, {"X", "Y"}},
  };
  for (Case const& c : cases) {
    for (cruiser* item : List(doc_)) {
      // Taken out of the ring before it is deleted, so the list does not keep links to a freed
      // item.
      remqueue(item);
      delete item;
    }
    auto named = [](cruiser* item, const char* name) {
      item->name = TKVStringUTF8(name);
      return item;
    };
    named(Shape(doc_), "A");
    cruiser* b = named(Shape(doc_), "B");
    AIArtHandle g = nullptr;
    ASSERT_EQ(art_->kdwNewArt(1, 0, nullptr, &g), 0);
    named(g, "G");
    named(Shape(as_group(g)), "X");
    named(Shape(as_group(g)), "Y");
    AIArtHandle n = nullptr;
    // N is made last and so starts on top of the document, clear of the places the cases move it
    // to, except for the second, where it ends on top again.
    ASSERT_EQ(art_->kdwNewArt(2, 0, nullptr, &n), 0);
    named(n, "N");
    ASSERT_EQ(art_->kdwReorderArt(n, c.order, c.into_group ? g : b), 0) << c.what;
    auto names = [&](cruiser_group* list) {
      std::vector<std::string> out;
      for (cruiser* item : List(list)) out.push_back(item->name.ToUTF8());
      return out;
    };
    EXPECT_EQ(names(doc_), c.top_list) << c.what;
    EXPECT_EQ(names(as_group(g)), c.group_list) << c.what;
  }
  AIArtHandle n = List(doc_).front();
  EXPECT_EQ(art_->kdwReorderArt(nullptr, 0, n), kPluginBadParameter);
}

// The three newest references are kept; a fourth drops the oldest.
TEST_F(ArtSuites, TheReorderCacheKeepsThreeReferences) {
  cruiser* refs[4] = {Shape(doc_), Shape(doc_), Shape(doc_), Shape(doc_)};
  cruiser* moved = Shape(doc_);
  // The counters are global and keep running, so the test compares differences.
  long const hits = cacheHits, misses = cacheMisses;
  // Four different references, none seen before, give four misses. The cache then holds refs 1, 2
  // and 3.
  for (cruiser* r : refs) ASSERT_EQ(art_->kdwReorderArt(moved, 0, r), 0);
  EXPECT_EQ(cacheMisses - misses, 4);
  art_->kdwReorderArt(moved, 0, refs[2]);
  EXPECT_EQ(cacheHits - hits, 1);
  // refs[0] was pushed out by the fourth reference, so this is a miss, and it pushes out another
  // in turn: the count stays at three.
  art_->kdwReorderArt(moved, 0, refs[0]);
  EXPECT_EQ(cacheMisses - misses, 5) << "the oldest was dropped";
  EXPECT_EQ(art_reorder_cache_count(), 3);
  EXPECT_EQ(art_->kdwDisposeArt(moved), 0);
  EXPECT_EQ(art_reorder_cache_count(), 0) << "removing art empties the cache";
  EXPECT_EQ(List(doc_).size(), 4u);
  delete moved;  // taken out, not freed: the plug-in may still hold it
  // Disposing of the document answers 0 like any success but takes nothing away.
  EXPECT_EQ(art_->kdwDisposeArt(doc_), 0) << "the document stays";
  EXPECT_EQ(art_->kdwDisposeArt(nullptr), kPluginBadParameter);
}

// A compound path's holes are walked on the second call that reaches it.
TEST_F(ArtSuites, SiblingsWalkTheHoles) {
  shape* s = Shape(doc_);
  shape* h1 = allocate_shape();
  shape* h2 = allocate_shape();
  insqueue(&s->subshapes, h1);
  // insqueue puts the second argument after the first, so the holes run h1, h2.
  insqueue(h1, h2);
  shape* t = Shape(doc_);
  AIArtHandle out = nullptr;
  EXPECT_EQ(art_->kdwGetArtSibling(s, &out), 0);
  EXPECT_EQ(out, t) << "the first call arms the walk";
  // The same call with the same shape now gives a different answer, as the walk keeps state
  // between calls. A change to this call has to keep the order in which plug-ins repeat it.
  EXPECT_EQ(art_->kdwGetArtSibling(s, &out), 0);
  EXPECT_EQ(out, h1);
  EXPECT_EQ(art_->kdwGetArtSibling(h1, &out), 0);
  EXPECT_EQ(out, h2);
  EXPECT_EQ(art_->kdwGetArtSibling(h2, &out), 0);
  // The walk does not go on from the last hole to t, the sibling of the whole path.
  EXPECT_EQ(out, nullptr) << "the holes end";
  EXPECT_EQ(art_->kdwGetArtSibling(t, &out), 0);
  EXPECT_EQ(out, nullptr) << "the last of the list";
  EXPECT_EQ(art_->kdwGetArtSibling(nullptr, &out), kPluginBadParameter);
}

TEST_F(ArtSuites, MatchListsAndAttributes) {
  auto* match = static_cast<AIMatchingArtSuite*>(get_suite("AI Matching Art Suite", 2));
  ASSERT_NE(match, nullptr);
  // A pointer that is not null and never followed: the call has to overwrite it, and the 9 below,
  // for the checks to pass.
  AIArtHandle** list = reinterpret_cast<AIArtHandle**>(1);
  long count = 9;
  EXPECT_EQ(match->kdwGetSelectedArt(&list, &count), 0);
  EXPECT_EQ(list, nullptr) << "an empty selection";
  EXPECT_EQ(count, 0);

  // An image layer, there to show that the match lists leave it out.
  Layer(0, 0, 5, 5);
  shape* a = Shape(doc_);
  AIArtHandle g = nullptr;
  ASSERT_EQ(art_->kdwNewArt(1, 0, nullptr, &g), 0);
  shape* b = Shape(as_group(g));
  // The first value says which attributes to change and the second what they become.
  EXPECT_EQ(art_->kdwSetArtUserAttr(b, kArtLocked | kArtHidden, kArtLocked | kArtHidden), 0);
  long attr = 0;
  EXPECT_EQ(art_->kdwGetArtUserAttr(b, kArtLocked | kArtHidden | kArtSelected, &attr), 0);
  // Selected was asked for as well but is missing from the answer, because b is not selected.
  EXPECT_EQ(attr, kArtLocked | kArtHidden);
  EXPECT_TRUE(b->flags & kCruiserLocked) << "the item's own lock";
  EXPECT_FALSE(b->flags & 0x22u) << "neither the fill flag nor bit 0x20";
  art_->kdwSetArtUserAttr(b, kArtLocked, 0);
  EXPECT_FALSE(b->flags & kCruiserLocked);
  b->selected = true;

  EXPECT_EQ(match->kdwGetMatchingArt(nullptr, 0, &list, &count), 0);
  // No conditions given, yet only the two shapes match: the image layer and the group holding b
  // are not listed.
  ASSERT_EQ(count, 2);
  EXPECT_EQ((*list)[0], a);
  EXPECT_EQ((*list)[1], b) << "members of groups too, bottom first";
  // The caller owns the list and gives it back before the next call writes over the variable.
  dispose_art_matches(list);
  EXPECT_EQ(match->kdwGetSelectedArt(&list, &count), 0);
  ASSERT_EQ(count, 1);
  EXPECT_EQ((*list)[0], b);
  dispose_art_matches(list);
}

TEST_F(ArtSuites, TheOneLayer) {
  AIArtHandle out = nullptr;
  EXPECT_EQ(art_->kdwGetFirstArtOfLayer(kDummyLayer, &out), 0);
  EXPECT_EQ(out, doc_);
  EXPECT_TRUE(gNotes.empty());
  // A made-up handle for another layer still gets the document as its answer. The only difference
  // is the alert that gets noted.
  EXPECT_EQ(art_->kdwGetFirstArtOfLayer(reinterpret_cast<AILayerHandle>(uintptr_t(5)), &out), 0);
  EXPECT_EQ(out, doc_);
  EXPECT_EQ(gNotes, (std::vector<std::string>{"8 kdwGetFirstArtOfLayer sees layer != dummyLayer"}));

  auto* layers = static_cast<AILayerSuite*>(get_suite("AI Layer Suite", 4));
  ASSERT_NE(layers, nullptr);
  EXPECT_EQ(get_suite("AI Layer Suite", 5), nullptr);
  AILayerHandle layer = nullptr;
  // This suite is a bare table, so its calls are made by position and take three pointers.
  EXPECT_EQ(layers->slots[2](&layer, nullptr, nullptr), 0);
  EXPECT_EQ(layer, kDummyLayer);
  gNotes.clear();
  // These two slots answer 0 and leave no note, while slot 0 below also answers 0 but notes its
  // name.
  EXPECT_EQ(layers->slots[16](nullptr, nullptr, nullptr), 0);
  EXPECT_EQ(layers->slots[17](nullptr, nullptr, nullptr), 0);
  EXPECT_TRUE(gNotes.empty());
  EXPECT_EQ(layers->slots[0](&layer, nullptr, nullptr), 0);
  EXPECT_EQ(gNotes, (std::vector<std::string>{"kdwCountLayers"}));
  auto* groups = static_cast<AIGroupSuite*>(get_suite("AI Group Suite", 2));
  // Starts at true so that the false checked below must have been written by the call, which
  // accepts a null group.
  bool clipped = true;
  EXPECT_EQ(groups->kdwGetGroupClipped(nullptr, &clipped), 0);
  EXPECT_FALSE(clipped);
}

}  // namespace
