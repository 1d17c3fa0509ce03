// Shape layers in native documents: every kind of shape (rectangle, oval, open line, free path,
// compound shapes with holes, a shape inside an image layer) written and read back with its
// geometry, fill and stroke; the record's bytes; and damaged shape records that are left out
// with the partial-read warning while the layers after them are still read.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "ScopedRestore.h"
#include "KeptDocuments.h"
#include "TestPaths.h"
#include "base/ResourceStore.h"
#include "document_test_support.h"
#include "documents/DocumentsHooks.h"
#include "documents/riff/RiffOpen.h"
#include "documents/riff/RiffShapes.h"
#include "documents/riff/RiffWrite.h"
#include "kvcore/files/KVByteStreams.h"
#include "picture/hooks/PictureHooks.h"
#include "picture/hooks/ScopedHook.h"
#include "picture/model/PictureState.h"
#include "picture/model/Shape.h"
#include "selection/masks/MaskList.h"
#include "shapes/ShapeBounds.h"
#include "shapes/ShapeCreate.h"
#include "shapes/ShapeExternal.h"
#include "shapes/ShapeOrientation.h"

namespace {

using namespace doctest;

// The fixture's hooks fill these two lists. They stand at namespace scope because the hook slots
// take plain function pointers, and a lambda that converts to one cannot capture the fixture.
// SetUp empties both, and the loops that read several files clear g_messages again so that one
// pass cannot answer for the next.
std::vector<short> g_alerts;
std::vector<std::string> g_messages;

// Being members, the hooks are in place before SetUp runs and stay until after TearDown, so what
// writing, reading and disposal report through them is recorded as well.
class NativeShapes : public ::testing::Test {
 protected:
  void SetUp() override {
    // A fatal failure here makes the test body be skipped, while TearDown still runs.
    ASSERT_TRUE(kept_.ResourcesOpen());
    g_alerts.clear();
    g_messages.clear();
  }
  void TearDown() override { kept_.DisposeAll(); }
  canvas* Keep(canvas* doc) { return kept_.Keep(doc); }
  // Sets the row format on the document itself and leaves it there, so a document written twice
  // must name its format each time, as this parameter makes it do. write_RIFF returns true on
  // failure, hence EXPECT_FALSE.
  static Bytes Write(canvas* doc, bool raw) {
    doc->save_uncompressed = raw ? 1 : 0;
    TKVMemoryStream out;
    EXPECT_FALSE(write_RIFF(&out, doc, true, false, false));
    return out.bytes();
  }
  // The stream lives only for this call, while the document read goes to kept_ and lasts until
  // TearDown. Callers check the result for null before using it.
  canvas* Read(Bytes const& bytes) {
    TKVMemoryStream in(bytes);
    return Keep(open_RIFF(&in, TKVStringUTF8("read"), false, true, false, false, false));
  }
  ScopedHook<void (*)(short)> alerts_{picture_hooks().stop_alert, [](short id) { g_alerts.push_back(id); }};
  ScopedHook<short (*)(std::string const&, MessageBoxType)> messages_{
      documents_hooks().message_box, [](std::string const& key, MessageBoxType) {
        g_messages.push_back(key);
        return short(1);
      }};
  KeptDocuments kept_;
};

// Turns a coordinate into 16.16 fixed point: F(1.5) is 98304. The cast drops what lies below
// 1/65536, and values must stay within -32768 up to but not including 32768 to fit 32 bits. The
// quarters and halves used here convert exactly.
constexpr std::int32_t F(double v) { return std::int32_t(v * 65536); }

// A shape of `type` over the rectangle, with every attribute the record holds set apart from
// its neighbours' by `seed`, bounded and oriented as the tools leave it.
shape* Shape(short type, Rect const& r, int seed, char const* name) {
  // Rectangles and ovals get four anchors. Another type passed here would start with none.
  short const n = (type == kShapeRectangle || type == kShapeOval) ? 4 : 0;
  shape* s = make_shape(nullptr, &r, type, n, kCruiserFilled | kCruiserStroked);
  s->name = TKVStringUTF8(name);
  s->depth = 1;
  // The seed moves fill and stroke colour in opposite directions, so swapped or shifted fields do
  // not compare equal by chance. With seed 5 the fill is 0x00102035 and the stroke 0x00A0B0BB.
  s->fill_color = 0x00102030u + std::uint32_t(seed);
  s->stroke_color = 0x00A0B0C0u - std::uint32_t(seed);
  s->stroke_width = F(1.5 + seed);
  s->miter_limit = F(4 + seed);
  // Both halves of the byte get the seed's remainder by 3: seed 5 gives 0x22, seed 3 gives 0.
  s->cap_join = std::uint8_t(0x10 * (seed % 3) + seed % 3);
  s->reserved_attr = std::uint8_t(seed);
  s->flatness = std::uint16_t(1 + seed);
  // Seed 5 gives 60535. The seed has to stay at 65 or below, or the subtraction wraps in 16 bits.
  s->fill_opacity = std::uint16_t(65535 - 1000 * seed);
  s->stroke_opacity = std::uint16_t(30000 + seed);
  // The bounds are computed from the points first and the shape is oriented after that; both
  // happen before any sub-shape is attached.
  recompute_shape_bounds(s);
  orient_shape(s, 1);
  return s;
}

// An open path of two anchors: a line from (x0, y0) to (x1, y1).
shape* Line(double x0, double y0, double x1, double y1) {
  // The count is 1 although there are two anchors: points holds one record more than the count,
  // which is why p[1] below exists.
  shape* s = make_shape(nullptr, nullptr, kShapeLine, 1, kCruiserStroked | kShapeOpen);
  s->name = TKVStringUTF8("Line");
  s->depth = 1;
  control_point* p = s->points.data();
  p[0].flags = kSegmentBezier | kCornerPoint;
  // The segment is a curve whose first control point lies on its start and whose second lies on
  // its end, which draws a straight line.
  p[0].anchor[0] = p[0].wing1[0] = F(x0);
  p[0].anchor[1] = p[0].wing1[1] = F(y0);
  p[0].wing2[0] = F(x1);
  p[0].wing2[1] = F(y1);
  // No segment leaves the last anchor, so it lacks kSegmentBezier and its wings stay as make_shape
  // left them.
  p[1].flags = kCornerPoint;
  p[1].anchor[0] = F(x1);
  p[1].anchor[1] = F(y1);
  s->stroke_width = F(2);
  s->cap_join = 0x02;
  recompute_shape_bounds(s);
  return s;
}

// 58 characters but 61 bytes in UTF-8, so a length counted in characters would cut the name short.
char const kLongName[] = "Très longue forme à main levée, plus de trente-deux octets";

// A free path through three anchors with a name longer than the description holds.
shape* FreePath() {
  shape* s = make_shape(nullptr, nullptr, kShapeFreePath, 3, kCruiserFilled | kShapeEvenOdd);
  s->name.FromCPtr(kLongName);
  s->depth = 1;
  // Added to the flags make_shape set, not put in their place. ExpectSameShape compares the whole
  // word, so hidden and locked have to survive along with the fill rule.
  s->flags |= kCruiserHidden | kCruiserLocked;
  double const xy[3][2] = {{5, 5}, {30.25, 8.5}, {12, 33.75}};
  for (int i = 0; i < 3; ++i) {
    control_point& p = s->points[std::size_t(i)];
    // Just the middle anchor is marked selected, so a reader that gave all points the same flags
    // would be noticed.
    p.flags = kSegmentBezier | (i == 1 ? kAnchorSelected : 0);
    p.anchor[0] = F(xy[i][0]);
    p.anchor[1] = F(xy[i][1]);
    p.wing1[0] = F(xy[i][0] + 3);
    p.wing1[1] = F(xy[i][1] - 2);
    // wing1 belongs to the start of a segment and wing2 to its end, so wing2 is placed near the
    // next anchor. The remainder closes the path: for i = 2 the next anchor is 0, and wing2
    // becomes (4, 9).
    p.wing2[0] = F(xy[(i + 1) % 3][0] - 1);
    p.wing2[1] = F(xy[(i + 1) % 3][1] + 4);
    // The spare words hold 0, 7 and 14, so the byte comparison of the records also shows whether
    // unused fields are carried over.
    p.spare[0] = 7 * i;
  }
  // A closed path repeats its first record after the last one. The copy must come after the loop,
  // when flags, wings and spare word of point 0 are final.
  s->points[3] = s->points[0];
  s->fill_color = 0x00FF8000;
  s->fill_opacity = 40000;
  recompute_shape_bounds(s);
  orient_shape(s, 1);
  return s;
}

// A rectangle with an oval hole, the hole holding a smaller rectangle of its own.
shape* Compound() {
  shape* outer = Shape(kShapeRectangle, Rect{2, 2, 38, 48}, 3, "Frame");
  shape* hole = Shape(kShapeOval, Rect{6, 6, 34, 44}, 4, "Hole");
  shape* island = Shape(kShapeRectangle, Rect{15, 15, 25, 35}, 5, "");
  // Inserting after the list head's prev appends at the end. The island has an empty name, so a
  // nameless record is covered too.
  insqueue(hole->subshapes.prev, island);
  insqueue(outer->subshapes.prev, hole);
  // Shape oriented the three parts one by one; the outer one is oriented again now that its hole
  // hangs from it.
  orient_shape(outer, 1);
  return outer;
}

// The list is circular and its head sits inside the parent, so the walk ends on coming back to the
// head; a shape without sub-shapes gives an empty vector. The cast relies on nothing but shapes
// being linked here.
std::vector<shape*> Children(shape* s) {
  std::vector<shape*> out;
  for (queue* q = s->subshapes.next; q != &s->subshapes; q = q->next) out.push_back(static_cast<shape*>(q));
  return out;
}

// Compares the shape written, a, with the shape read, b, and then their sub-shapes pair by pair. A
// fatal assertion leaves just this call, so the caller goes on with its next shape. The nested
// traces name the chain of shapes down to the one that differs.
void ExpectSameShape(shape* a, shape* b) {
  ASSERT_TRUE(a && b);
  SCOPED_TRACE(a->name.ToUTF8());
  EXPECT_EQ(b->name.ToUTF8(), a->name.ToUTF8());
  EXPECT_EQ(b->flags, a->flags);
  EXPECT_EQ(b->shape_type, a->shape_type);
  EXPECT_EQ(b->fill_color, a->fill_color);
  EXPECT_EQ(b->stroke_color, a->stroke_color);
  EXPECT_EQ(b->stroke_width, a->stroke_width);
  EXPECT_EQ(b->miter_limit, a->miter_limit);
  EXPECT_EQ(b->cap_join, a->cap_join);
  EXPECT_EQ(b->reserved_attr, a->reserved_attr);
  EXPECT_EQ(b->flatness, a->flatness);
  EXPECT_EQ(b->fill_opacity, a->fill_opacity);
  EXPECT_EQ(b->stroke_opacity, a->stroke_opacity);
  // Expected to be 1 rather than equal to a's value, even for the line, which is made without
  // kCruiserFilled. The difference between filled and stroked shapes is covered by the flags
  // above.
  EXPECT_EQ(b->fill_on, 1);
  EXPECT_EQ(b->stroke_on, 1);
  EXPECT_EQ(b->bounds.top, a->bounds.top);
  EXPECT_EQ(b->bounds.left, a->bounds.left);
  EXPECT_EQ(b->bounds.bottom, a->bounds.bottom);
  EXPECT_EQ(b->bounds.right, a->bounds.right);
  // The origin read back is held against the corner of the written bounds, not against the written
  // origin.
  EXPECT_EQ(b->origin_h, a->bounds.left);
  EXPECT_EQ(b->origin_v, a->bounds.top);
  EXPECT_EQ(std::memcmp(b->fixed_bounds, a->fixed_bounds, sizeof a->fixed_bounds), 0);
  ASSERT_EQ(b->point_count, a->point_count);
  // The comparison below runs over one record more than the count, so the size must be known
  // first. For a rectangle that is 5 records of 40 bytes, 200 in all.
  ASSERT_GE(b->points.size(), std::size_t(a->point_count) + 1);
  EXPECT_EQ(std::memcmp(b->points.data(), a->points.data(), (std::size_t(a->point_count) + 1) * 40), 0);
  std::vector<shape*> const ca = Children(a), cb = Children(b);
  // Must hold before the loop, which indexes both vectors by the size of the first.
  ASSERT_EQ(cb.size(), ca.size());
  for (std::size_t i = 0; i < ca.size(); ++i) ExpectSameShape(ca[i], cb[i]);
}

// The items of a list, bottom first, descending into pictures that hold items.
void Walk(cruiser_group* g, std::vector<cruiser*>& out) {
  // A picture comes before its own items, so equal trees give equal indices. Sub-shapes are not
  // listed here; ExpectSameShape descends into them.
  for (queue* q = g->members.next; q != &g->members; q = q->next) {
    auto* item = static_cast<cruiser*>(q);
    out.push_back(item);
    if (auto* p = dynamic_cast<picture*>(item)) Walk(p, out);
  }
}

// Names the items bottom first, with a picture's items in parentheses: a layer A holding B,
// followed by C, gives "A(B) C". Sub-shapes do not appear, so a compound shape shows as its outer
// name alone.
std::string Tree(cruiser_group* g) {
  std::string s;
  for (queue* q = g->members.next; q != &g->members; q = q->next) {
    auto* item = static_cast<cruiser*>(q);
    if (!s.empty()) s += ' ';
    s += item->name.ToUTF8();
    if (auto* p = dynamic_cast<picture*>(item); p && p->has_members()) s += "(" + Tree(p) + ")";
  }
  return s;
}

// Makes the pixel colour depend on row and column: (1, 2) gives 4099 + 262 = 4361. The mask keeps
// the top byte zero.
std::uint32_t Colour(short v, short h) { return std::uint32_t(v * 4099 + h * 131) & 0x00FFFFFFu; }

// A document holding every kind of shape: a level-2 oval inside the image layer "Under", then a
// rectangle, a line, a free path and a compound shape at the top level, and "Over" last.
canvas* ShapeDocument() {
  canvas* doc = MakeDocument(40, 50, Colour);
  layer* under = AddLayer(doc, 0, 0, 20, 25, 0x00336699);
  under->name = TKVStringUTF8("Under");
  AddItem(under, Shape(kShapeOval, Rect{3, 4, 17, 22}, 1, "Inner oval"));
  // The one selected item; the reading test expects it to become the current layer.
  AddItem(doc, Shape(kShapeRectangle, Rect{10, 12, 30, 40}, 2, "Rect"))->selected = true;
  AddItem(doc, Line(1.5, 2.25, 45.5, 37));
  AddItem(doc, FreePath());
  AddItem(doc, Compound());
  AddLayer(doc, 5, 5, 4, 4, 0x00AABBCC)->name = TKVStringUTF8("Over");
  return doc;
}

TEST_F(NativeShapes, EveryKindOfShapeReadsBackWithItsGeometryAndAttributes) {
  ASSERT_TRUE(init_shape_defaults());
  canvas* doc = Keep(ShapeDocument());
  // A shape has no rows of its own, so the switch changes the image layers around it, and with
  // them the place in the file where the shape records start.
  for (bool raw : {false, true}) {
    SCOPED_TRACE(raw ? "raw rows" : "coded rows");
    g_alerts.clear();
    g_messages.clear();
    canvas* read = Read(Write(doc, raw));
    ASSERT_TRUE(read);
    EXPECT_TRUE(g_alerts.empty());
    EXPECT_TRUE(g_messages.empty()) << "nothing was left out";
    EXPECT_EQ(Tree(read), std::string("Under(Inner oval) Rect Line ") + kLongName + " Frame Over");
    std::vector<cruiser*> before, after;
    Walk(doc, before);
    Walk(read, after);
    // Without equal sizes the loop below could index past the end of the items read.
    ASSERT_EQ(after.size(), before.size());
    for (std::size_t i = 0; i < before.size(); ++i) {
      auto* a = dynamic_cast<shape*>(before[i]);
      if (!a) continue;
      // If another kind of layer came back at this place, the cast gives null and the first
      // assertion in ExpectSameShape reports it.
      ExpectSameShape(a, dynamic_cast<shape*>(after[i]));
    }
    // Walk lists "Under" at 0, its oval at 1 and the rectangle at 2.
    auto* rect = dynamic_cast<shape*>(after[2]);
    ASSERT_TRUE(rect);
    EXPECT_TRUE(rect->selected);
    EXPECT_EQ(read->current_layer, rect) << "the selected shape is the current layer";
  }
  term_shape_defaults();
}

// The body of the first shape record of `file`.
std::size_t FirstShapeBody(Bytes const& file) {
  // Bit 0x4000 of the word at offset 8 marks a shape record, and the body follows the 64-byte
  // header. 0 means that no shape was found; it cannot be a real result, since a body starts at 64
  // or later.
  for (std::size_t r : Records(file))
    if (BE16(file, r + 8) & 0x4000) return r + 64;
  return 0;
}

TEST_F(NativeShapes, AShapeRecordIsItsHeaderAndTheShapeData) {
  canvas* doc = Keep(MakeDocument(4, 4, Colour));
  shape* s = AddItem(doc, Shape(kShapeRectangle, Rect{1, 1, 3, 3}, 2, "Pen1"));
  Bytes const file = Write(doc, true);
  std::vector<std::size_t> const records = Records(file);
  // One record for the document's own image and one for the shape.
  ASSERT_EQ(records.size(), 2u);
  std::size_t const r = records[1];
  EXPECT_EQ(BE32(file, r), 0x20000u);
  EXPECT_EQ(BE16(file, r + 8), 0x4110);
  EXPECT_EQ(BE32(file, r + 4), 0u) << "no rows, no width";
  EXPECT_EQ(BE32(file, r + 52), 0u) << "no resources";
  std::size_t const b = r + 64;
  // The description states its own length, and the points start right behind it, at b + 108.
  EXPECT_EQ(BE16(file, b), 108);
  EXPECT_EQ(BE16(file, b + 2), 2) << "a shape";
  EXPECT_EQ(BE32(file, b + 4), 0u) << "no sub-shapes";
  EXPECT_EQ(BE16(file, b + 10), 1) << "level 1";
  // Bounds are stored as four 16-bit words, with top at 14 and right at 20, so the flags begin at
  // 22.
  EXPECT_EQ(BE16(file, b + 14), std::uint16_t(s->bounds.top));
  EXPECT_EQ(BE16(file, b + 20), std::uint16_t(s->bounds.right));
  EXPECT_EQ(BE32(file, b + 22), s->flags);
  EXPECT_EQ(file[b + 26], 4);
  EXPECT_EQ(std::string(reinterpret_cast<char const*>(&file[b + 27]), 4), "Pen1");
  EXPECT_EQ(BE16(file, b + 64), kShapeRectangle);
  EXPECT_EQ(BE32(file, b + 68), s->fill_color);
  EXPECT_EQ(BE32(file, b + 76), std::uint32_t(s->stroke_width));
  EXPECT_EQ(BE16(file, b + 86), 4) << "four anchors";
  EXPECT_EQ(BE32(file, b + 88), std::uint32_t(s->fixed_bounds[0]));
  EXPECT_EQ(BE16(file, b + 106), s->stroke_opacity);
  // Five point records of ten big-endian words, then the name padded to even.
  std::size_t const points = b + 108;
  EXPECT_EQ(BE32(file, points), s->points[0].flags);
  EXPECT_EQ(BE32(file, points + 4), std::uint32_t(s->points[0].anchor[0]));
  // Four anchors and the repeated first one take 200 bytes; the name's length word follows them.
  std::size_t const name = points + 5 * 40;
  ASSERT_EQ(file.size(), name + 2 + 6) << "the last record ends with the shape";
  EXPECT_EQ(BE16(file, name), 5) << "the length byte and four characters";
  EXPECT_EQ(file[name + 2], 4);
  EXPECT_EQ(file[name + 7], 0) << "padded to six bytes";
}

TEST_F(NativeShapes, DamagedShapeRecordsAreLeftOutAndTheLayersAfterThemRead) {
  canvas* doc = Keep(MakeDocument(8, 8, Colour));
  AddItem(doc, Compound());
  AddLayer(doc, 0, 0, 2, 2, 0x00445566)->name = TKVStringUTF8("After");
  Bytes const file = Write(doc, true);
  // The first shape record is the compound one, so the offsets below refer to "Frame", the
  // outermost shape.
  std::size_t const b = FirstShapeBody(file);
  ASSERT_NE(b, 0u);
  std::size_t const name = b + 108 + 5 * 40;
  // The length byte and five letters make 6, already even. The name thus takes 8 bytes with its
  // length word, and the description of the hole starts at name + 8.
  ASSERT_EQ(BE16(file, name), 6) << "Frame";
  // Returns a copy of the file with one big-endian number replaced: 600 in two bytes is written as
  // 02 58. Each case starts from the undamaged file, so its failure comes from that one change.
  auto patched = [&](std::size_t at, std::uint32_t value, int width) {
    Bytes bytes = file;
    for (int i = 0; i < width; ++i)
      bytes.at(at + std::size_t(i)) = std::uint8_t(value >> (8 * (width - 1 - i)));
    return bytes;
  };
  // Sub-shapes nested one deeper than a record may hold.
  canvas* deep = Keep(MakeDocument(8, 8, Colour));
  shape* top = AddItem(deep, Shape(kShapeRectangle, Rect{0, 0, 8, 8}, 1, "Deep"));
  // Hangs a single child on the innermost shape until one lies at depth kMaxShapeNesting + 1, with
  // the top counting as 0. The depth is found by stepping down from the top again in each round.
  for (shape* s = top; s != nullptr;) {
    int depth = 0;
    for (shape* t = top; t != s; t = Children(t)[0]) ++depth;
    if (depth == kMaxShapeNesting + 1) break;
    shape* child = Shape(kShapeRectangle, Rect{1, 1, 7, 7}, 1, "");
    insqueue(s->subshapes.prev, child);
    s = child;
  }
  AddLayer(deep, 0, 0, 2, 2, 0x00445566)->name = TKVStringUTF8("After");

  // A shape without sub-shapes: nothing after its name would show a name read too far.
  canvas* single = Keep(MakeDocument(8, 8, Colour));
  AddItem(single, Shape(kShapeRectangle, Rect{0, 0, 8, 8}, 1, "Pen1"));
  AddLayer(single, 0, 0, 2, 2, 0x00445566)->name = TKVStringUTF8("After");
  Bytes overrun = Write(single, true);
  std::size_t const single_name = FirstShapeBody(overrun) + 108 + 5 * 40;
  ASSERT_EQ(BE16(overrun, single_name), 5);
  // Replaces the low byte of the length word, turning 5 into 255.
  overrun[single_name + 1] = 255;

  struct Case {
    char const* what;
    Bytes bytes;
    std::string tree;
    // How many layers the read must count as lost. It is 2 for the cut stream, where "After" goes
    // missing along with the shape.
    int lost = 1;
  };
  // The counts are picked at their limits: 0x7FFF is the largest positive 16-bit count, 0x8000 the
  // most negative. The cut at b + 150 falls 2 bytes into the second point record, as the first
  // ends at b + 148. In the sub-shape case the damage sits in the hole, yet the whole compound
  // shape is dropped.
  Case const cases[] = {
      {"a description longer than 512 bytes", patched(b, 600, 2), "After"},
      {"a description shorter than its header", patched(b, 100, 2), "After"},
      {"a description of another kind", patched(b + 2, 3, 2), "After"},
      {"more points than the record holds", patched(b + 86, 0x7FFF, 2), "After"},
      {"a negative point count", patched(b + 86, 0x8000, 2), "After"},
      {"a negative sub-shape count", patched(b + 4, 0x80000000u, 4), "After"},
      {"more sub-shapes than the record holds", patched(b + 4, 0x00100000u, 4), "After"},
      {"a name longer than a length-prefixed string", patched(name, 300, 2), "After"},
      {"a name that runs into the next record", patched(name, 255, 2), "After"},
      {"the last name of a shape running into the next record", overrun, "After"},
      {"a sub-shape of another kind", patched(name + 8 + 2, 9, 2), "After"},
      {"the stream cut inside the shape", Bytes(file.begin(), file.begin() + std::ptrdiff_t(b + 150)), "", 2},
      {"sub-shapes nested too deep", Write(deep, true), "After"},
  };
  for (Case const& c : cases) {
    SCOPED_TRACE(c.what);
    g_alerts.clear();
    g_messages.clear();
    canvas* read = Read(c.bytes);
    ASSERT_TRUE(read) << "the document opens";
    EXPECT_TRUE(g_alerts.empty());
    // Exactly one message, also when two layers are lost.
    EXPECT_EQ(g_messages, std::vector<std::string>{kPartialReadKey});
    EXPECT_EQ(riff_read_state.layers_not_read, c.lost);
    EXPECT_EQ(Tree(read), c.tree);
  }
}

// g_allocations counts the calls to FailingOne, and the call whose number equals g_fail_at gets
// null. The count is at least 1 when compared, so a g_fail_at of 0 lets all calls through.
int g_allocations = 0;
int g_fail_at = 0;
void* FailingOne(std::size_t bytes) {
  if (++g_allocations == g_fail_at) return nullptr;
  return ::operator new(bytes, std::nothrow);
}

TEST_F(NativeShapes, AShapeThatFindsNoMemoryIsLeftOutWithNothingLeftBehind) {
  canvas* doc = Keep(MakeDocument(8, 8, Colour));
  shape* outer = AddItem(doc, Shape(kShapeRectangle, Rect{0, 0, 8, 8}, 1, "Outer"));
  insqueue(outer->subshapes.prev, Shape(kShapeOval, Rect{2, 2, 6, 6}, 2, "Hole"));
  AddLayer(doc, 0, 0, 2, 2, 0x00445566)->name = TKVStringUTF8("After");
  // Building and writing come before FailingOne is installed, so the count covers the reading
  // alone.
  Bytes const file = Write(doc, false);
  ScopedRestore<PictureState> restore(picture_state);
  picture_state.shape_memory = FailingOne;
  // The shape, its points, the hole, the hole's points: each in turn cannot be had.
  for (g_fail_at = 1; g_fail_at <= 4; ++g_fail_at) {
    SCOPED_TRACE(g_fail_at);
    // The count starts anew for each read, or the chosen number would be passed before the shape
    // is reached.
    g_allocations = 0;
    g_messages.clear();
    canvas* read = Read(file);  // ASan finds what a failure leaves behind
    ASSERT_TRUE(read);
    EXPECT_TRUE(g_alerts.empty());
    EXPECT_EQ(g_messages, std::vector<std::string>{kPartialReadKey});
    // Even when just the hole or its points fail, the outer shape is dropped with them and not
    // kept without its hole.
    EXPECT_EQ(Tree(read), "After");
  }
  g_fail_at = 0;
  g_allocations = 0;
  canvas* read = Read(file);
  ASSERT_TRUE(read);
  EXPECT_EQ(Tree(read), "Outer After");
  // Shows that the loop above reached every allocation a full read makes. If reading came to need
  // a fifth, this would fail and the loop's limit would have to grow.
  EXPECT_EQ(g_allocations, 4);
}

// A shape that claims points whose records it lacks has no outline to keep: the save goes on
// and the shape comes back without points.
TEST_F(NativeShapes, AShapeWithoutItsPointRecordsIsSavedWithoutPoints) {
  canvas* doc = Keep(MakeDocument(8, 8, Colour));
  shape* s = AddItem(doc, Shape(kShapeRectangle, Rect{1, 1, 7, 7}, 1, "Hollow"));
  // Empties the records but leaves point_count at 4, so the writer meets a count with nothing
  // behind it.
  s->points.clear();
  canvas* read = Read(Write(doc, true));
  ASSERT_TRUE(read);
  EXPECT_TRUE(g_messages.empty());
  auto* back = dynamic_cast<shape*>(read->first_member());
  ASSERT_TRUE(back);
  EXPECT_EQ(back->name.ToUTF8(), "Hollow");
  EXPECT_EQ(back->point_count, 0);
  EXPECT_EQ(back->fill_color, s->fill_color);
}

}  // namespace
