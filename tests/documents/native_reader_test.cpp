// Reading native documents: what the writer writes reads back equal (pixels, mask channels with
// their settings, depth, layers with their settings, notes, layer masks, nesting), a copy made
// through memory equals its original, the format's edge cases (pixel kind, older versions, 33 mask
// slots, groups, the older liquid-ink record, stripped top bytes, cancel), and damaged streams that
// end in an alert or a partial read without a crash.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <limits>
#include <numbers>
#include <string>
#include <vector>

#include "IccTestProfiles.h"
#include "PreviewStyle.h"
#include "ScopedRestore.h"
#include "TempDataHome.h"
#include "ScratchRoot.h"
#include "TestPaths.h"
#include "base/Clock.h"
#include "colour/KodakCML.h"
#include "platform/surfaces/ImageCompare.h"
#include "platform/surfaces/Png.h"
#include "platform/surfaces/Surface.h"
#include "base/ResourceStore.h"
#include "document_test_support.h"
#include "documents/DocumentsHooks.h"
#include "documents/riff/NativeLayout.h"
#include "documents/riff/RiffOpen.h"
#include "documents/riff/RiffGrids.h"
#include "documents/riff/RiffOpenParts.h"
#include "documents/riff/RiffWrite.h"
#include "framework/IndexString.h"
#include "mosaic/MosaicChunk.h"
#include "mosaic/MosaicRecords.h"
#include "mosaic/TileGeometry.h"
#include "kvcore/files/KVByteStreams.h"
#include "picture/hooks/PictureHooks.h"
#include "picture/hooks/ScopedHook.h"
#include "picture/records/Frisket.h"
#include "selection/paths/FrisketGeometry.h"
#include "selection/paths/FrisketQueues.h"
#include "selection/paths/FrisketRendering.h"
#include "selection/paths/FrisketSet.h"
#include "selection/marquee/MarqueeDrawing.h"
#include "selection/marquee/MarqueeEdges.h"
#include "selection/masks/MaskDisplay.h"
#include "picture/hooks/BandImagingHooks.h"
#include "picture/model/Annotations.h"
#include "picture/model/CruiserIterator.h"
#include "picture/model/LayerMask.h"
#include "raster/tiles/Tile.h"
#include "selection/masks/MaskList.h"
#include "strokes/EmapImpasto.h"

namespace {

using namespace doctest;

// String list 1 as the program ships it, for the names of layers read without settings.
unsigned char const* ListOne(short list, short index) {
  // The string carries its length in front: 8 for the eight characters of "Layer %d". Any other
  // list or index gives null. The damaged-file test relies on this format when it expects "Layer
  // 1" for a layer whose settings could not be read.
  static unsigned char const layer_format[] = "\x08Layer %d";
  return list == 1 && index == kLayerNameFormat ? layer_format : nullptr;
}

// The hooks are plain function pointers and cannot carry a test object, so what they note goes
// into globals. SetUp empties them before each test, and tests that read several files clear them
// again between reads.
std::vector<short> g_alerts;
std::vector<std::string> g_messages;
void NoteAlert(short id) { g_alerts.push_back(id); }
// The returned 1 is the answer the caller of the message box gets, so a read that asks something
// goes on without a user.
short NoteMessage(std::string const& key, MessageBoxType) {
  g_messages.push_back(key);
  return 1;
}

// Holds what a read needs: the open resource file, the string source, the hooks that record alerts
// and messages, and the list of documents to free. Tests pass a document through Write and Read.
// The hooks are members, so they are still in place when TearDown frees the documents and are put
// back when the fixture is destroyed.
class NativeReader : public ::testing::Test {
 protected:
  void SetUp() override {
    // Raw streams decode through the program's default dictionary.
    file_ = platform::ResourceStore::Instance().OpenFile(BinaryDir() + "/resources/Jotterine.rsrc",
                                                         platform::kResPermRead);
    // A failure here skips the test body, but TearDown still runs. That is why TearDown checks the
    // file number before closing it.
    ASSERT_GT(file_, 0);
    g_alerts.clear();
    g_messages.clear();
    // This flag is global and reading can set it, so a value left by an earlier test would make
    // the selection checks meaningless.
    has_selection = false;
    SetIndexStringSource(ListOne);
  }
  // Documents are freed first, while the resource file and the string source are still there. The
  // list may hold null, because Keep also takes the result of a refused read, and Free skips it.
  void TearDown() override {
    for (canvas* doc : made_) Free(doc);
    if (file_ > 0) platform::ResourceStore::Instance().CloseFile(file_);
    SetIndexStringSource(nullptr);
  }
  // Walks the members depth first and releases what hangs on them: the mask parameters and a
  // layer's reference source. It does not dispose of the items themselves, so the lists stay whole
  // during the walk. The list head is part of the ring and marks its end, which is why the loop
  // stops at the address of `members`.
  static void FreeTree(canvas* doc, cruiser_group* g) {
    for (queue* q = g->members.next; q != &g->members; q = q->next) {
      auto* item = static_cast<cruiser*>(q);
      if (kind_of(item).group) FreeTree(doc, as_group(item));
      if (auto* p = dynamic_cast<picture*>(item)) {
        dispose_mask_params(p);
        FreeTree(doc, p);
        auto* l = dynamic_cast<layer*>(item);
        if (l && l->reference_source) {
          l->reference_source->Dispose();
          // Cleared so that the later disposal of the document does not meet a pointer to an
          // object already disposed of.
          l->reference_source = nullptr;
        }
      }
    }
  }
  // The walk reads the member lists, so it must come before the document's own Dispose.
  static void Free(canvas* doc) {
    if (!doc) return;
    FreeTree(doc, doc);
    dispose_mask_params(doc);
    doc->Dispose();
  }
  // Hands the document to the fixture, which frees it in TearDown. A document must be passed in
  // once, or it would be freed twice. Read does this itself, so its result must not be wrapped in
  // Keep again.
  canvas* Keep(canvas* doc) {
    made_.push_back(doc);
    return doc;
  }
  // The choice of raw or coded rows is stored in the document and stays set after the call.
  // write_RIFF returns false on success, hence EXPECT_FALSE.
  Bytes Write(canvas* doc, bool raw = false) {
    doc->save_uncompressed = raw ? 1 : 0;
    TKVMemoryStream out;
    EXPECT_FALSE(write_RIFF(&out, doc, true, false, false));
    return out.bytes();
  }
  // The stream is a local over the given bytes, so the returned document is used after its stream
  // is gone. The result is null when the read is refused or cancelled, and `strip` asks for the
  // top byte of the pixels to be cleared.
  canvas* Read(Bytes const& bytes, bool strip = false) {
    TKVMemoryStream in(bytes);
    return Keep(open_RIFF(&in, TKVStringUTF8("read"), false, true, false, false, strip));
  }
  ScopedHook<void (*)(short)> alerts_{picture_hooks().stop_alert, NoteAlert};
  ScopedHook<short (*)(std::string const&, MessageBoxType)> messages_{documents_hooks().message_box,
                                                                      NoteMessage};
  std::vector<canvas*> made_;
  short file_ = 0;
};

// Gives neighbouring pixels different values with a zero top byte, so shifted or swapped rows
// show. Row 1, column 2 gives 4099 + 262 = 4361, which is 0x1109.
std::uint32_t Colour(short v, short h) { return std::uint32_t(v * 4099 + h * 131) & 0x00FFFFFFu; }

// Returns the pixels of the area row by row. A plane that does not exist gives an empty list, so
// two absent planes compare equal, while an absent one differs from a present one with a non-empty
// area.
std::vector<std::uint32_t> Plane(picture* p, PictureLayerType t, Rect area) {
  std::vector<std::uint32_t> out;
  IPictureDatabase* db = p->plane(t);
  if (!db) return out;
  std::vector<std::uint32_t> row(std::size_t(area.right - area.left));
  for (short v = area.top; v < area.bottom; ++v) {
    db->pb_get(v, area.left, int(row.size()), row.data());
    out.insert(out.end(), row.begin(), row.end());
  }
  return out;
}

Rect Whole(picture* p) { return Rect{0, 0, p->height, p->width}; }
// The part of the raster that holds the layer's own pixels: the size comes from its bounds, the
// place from its content offsets. Comparing this part lets two layers match even when their
// rasters have different margins.
Rect Content(picture* p) {
  short const h = short(p->bounds.bottom - p->bounds.top), w = short(p->bounds.right - p->bounds.left);
  return Rect{p->content_top, p->content_left, short(p->content_top + h), short(p->content_left + w)};
}

// Reads a mask as one byte for each pixel, starting at its row 0 and column 0. For a layer mask
// the caller passes the size of its rectangle, not its position.
std::vector<std::uint8_t> Samples(picture_database& db, short rows, short width) {
  std::vector<std::uint8_t> out;
  std::vector<std::uint8_t> row(static_cast<std::size_t>(width));
  for (short v = 0; v < rows; ++v) {
    RIP_pb_get_mask_packed(db, v, 0, width, row.data(), false);
    out.insert(out.end(), row.begin(), row.end());
  }
  return out;
}

// Follows the ring from its head, so the order of the list is the order of the channels, and
// comparing two lists by index also checks that order.
std::vector<user_mask*> Channels(picture* p) {
  std::vector<user_mask*> list;
  for (queue* q = p->user_masks.next; q != &p->user_masks; q = q->next)
    list.push_back(static_cast<user_mask*>(q));
  return list;
}

std::string Name(cruiser* item) { return item->name.ToUTF8(); }
// A note begins with its length byte. A missing note and an empty one both give the empty string,
// so these comparisons do not tell them apart.
std::string Note(cruiser* item) {
  return item->note ? std::string(reinterpret_cast<char const*>(item->note + 1), item->note[0]) : "";
}

// The sizes are asserted before the loop because both lists are indexed together. A failed
// assertion leaves this helper alone; the calling test goes on.
void ExpectSameChannels(picture* a, picture* b, short rows, short width) {
  std::vector<user_mask*> const x = Channels(a), y = Channels(b);
  ASSERT_EQ(x.size(), y.size());
  for (std::size_t i = 0; i < x.size(); ++i) {
    EXPECT_EQ(x[i]->viewMasked, y[i]->viewMasked) << i;
    EXPECT_EQ(x[i]->visible, y[i]->visible) << i;
    EXPECT_EQ(x[i]->opacity, y[i]->opacity) << i;
    EXPECT_EQ(x[i]->color, y[i]->color) << i;
    // Compares the length byte and the characters it counts. What lies in the name field after
    // them is not part of the name and may differ.
    EXPECT_EQ(0, std::memcmp(x[i]->name, y[i]->name, std::size_t(x[i]->name[0]) + 1)) << i;
    EXPECT_EQ(Samples(x[i]->database, rows, width), Samples(y[i]->database, rows, width)) << i;
  }
}

// The layers of a list with their nesting, as "name(children)".
std::string Tree(cruiser_group* g) {
  std::string s;
  for (queue* q = g->members.next; q != &g->members; q = q->next) {
    auto* item = static_cast<cruiser*>(q);
    if (!s.empty()) s += ' ';
    s += Name(item);
    // Parentheses appear only for an item with members, so an empty group looks like a layer here.
    // An item without a name shows just its members, as in "(Inside)".
    if (!emptyqueue(&as_group(item)->members)) s += "(" + Tree(as_group(item)) + ")";
  }
  return s;
}

// Compares one layer and then, through the loop at the end, the layers below it. The trace names
// the layer in a failure message, and with nesting the names of its parents are shown as well.
void ExpectSameLayer(layer* a, layer* b) {
  SCOPED_TRACE(Name(a));
  EXPECT_EQ(Name(a), Name(b));
  EXPECT_EQ(a->bounds.top, b->bounds.top);
  EXPECT_EQ(a->bounds.left, b->bounds.left);
  EXPECT_EQ(a->bounds.bottom, b->bounds.bottom);
  EXPECT_EQ(a->bounds.right, b->bounds.right);
  EXPECT_EQ(a->opacity, b->opacity);
  EXPECT_EQ(a->layer_composite_method, b->layer_composite_method);
  EXPECT_EQ(a->depth_method, b->depth_method);
  EXPECT_EQ(a->selected, b->selected);
  EXPECT_EQ(a->use_mask, b->use_mask);
  EXPECT_EQ(a->mask_inverted, b->mask_inverted);
  EXPECT_EQ(a->flags, b->flags);
  EXPECT_EQ(a->feather, b->feather);
  EXPECT_EQ(Note(a), Note(b));
  EXPECT_EQ(Plane(a, kColourPlane, Content(a)), Plane(b, kColourPlane, Content(b)));
  // Whether the mask plane exists must agree first. Its pixels are compared only when it does.
  EXPECT_EQ(a->plane_valid(kMaskPlane), b->plane_valid(kMaskPlane));
  if (a->plane_valid(kMaskPlane)) {
    EXPECT_EQ(Plane(a, kMaskPlane, Content(a)), Plane(b, kMaskPlane, Content(b)));
  }
  ExpectSameChannels(a, b, short(a->bounds.bottom - a->bounds.top), short(a->bounds.right - a->bounds.left));
  // Asserted, not expected, because the block below follows both pointers.
  ASSERT_EQ(a->layer_mask != nullptr, b->layer_mask != nullptr);
  if (a->layer_mask) {
    Rect const r = a->layer_mask->GetFullRect(), s = b->layer_mask->GetFullRect();
    // The rectangles are turned into lists so that one check covers the four sides and prints them
    // all on a failure.
    EXPECT_EQ(std::vector<short>({r.top, r.left, r.bottom, r.right}),
              std::vector<short>({s.top, s.left, s.bottom, s.right}));
    EXPECT_EQ(a->layer_mask->fill, b->layer_mask->fill);
    EXPECT_EQ(a->layer_mask->enabled, b->layer_mask->enabled);
    EXPECT_EQ(a->layer_mask->flag, b->layer_mask->flag);
    EXPECT_EQ(Samples(a->layer_mask->database, short(r.bottom - r.top), short(r.right - r.left)),
              Samples(b->layer_mask->database, short(s.bottom - s.top), short(s.right - s.left)));
  }
  // The walk ends with the shorter list, so a missing layer is not noticed here.
  // ExpectSameDocument catches it by comparing the trees. The casts need lists that hold layers
  // alone, so documents with groups are checked by other means.
  for (queue *p = a->members.next, *q = b->members.next; p != &a->members && q != &b->members;
       p = p->next, q = q->next)
    ExpectSameLayer(static_cast<layer*>(p), static_cast<layer*>(q));
}

// The null checks come first because a refused read gives null. The sizes are asserted because the
// areas and rows compared afterwards are taken from them.
void ExpectSameDocument(canvas* a, canvas* b) {
  ASSERT_TRUE(a);
  ASSERT_TRUE(b);
  ASSERT_EQ(a->height, b->height);
  ASSERT_EQ(a->width, b->width);
  EXPECT_EQ(Plane(a, kColourPlane, Whole(a)), Plane(b, kColourPlane, Whole(b)));
  ExpectSameChannels(a, b, a->height, a->width);
  // Depth counts as present when the plane exists and impasto is shown. A document with the plane
  // but with impasto off is therefore expected to match one without depth.
  EXPECT_EQ(a->plane_valid(kDepthPlane) && a->show_impasto, b->plane_valid(kDepthPlane) && b->show_impasto);
  if (a->plane_valid(kDepthPlane) && a->show_impasto) {
    EXPECT_EQ(Plane(a, kDepthPlane, Whole(a)), Plane(b, kDepthPlane, Whole(b)));
  }
  EXPECT_EQ(a->paper_color, b->paper_color);
  EXPECT_EQ(a->wrap_enabled, b->wrap_enabled);
  // A mode of 0 in the original is expected back as 1, the type that an absent wrap record also
  // gives.
  EXPECT_EQ(a->wrap_mode ? a->wrap_mode : 1, b->wrap_mode);
  EXPECT_EQ(a->wrap_shift, b->wrap_shift);
  EXPECT_EQ(Note(a), Note(b));
  EXPECT_EQ(Tree(a), Tree(b));
  for (queue *p = a->members.next, *q = b->members.next; p != &a->members && q != &b->members;
       p = p->next, q = q->next)
    ExpectSameLayer(static_cast<layer*>(p), static_cast<layer*>(q));
}

// One seed sets all the values, so each channel can be told from the others. With seed 21 the
// channel is visible, its opacity is 0x1015, its colour is 0x00102045, and the sample at row 1,
// column 2 is 17 + 10 + 21 = 48.
user_mask* Channel(picture* p, short rows, short width, std::uint8_t polarity, int seed, char const* name) {
  user_mask* m = AddMaskChannel(p, rows, width, polarity, [seed](short v, short h) {
    return std::uint8_t((v * 17 + h * 5 + seed) & 0xFF);
  });
  m->visible = std::uint8_t(seed & 1);
  m->opacity = std::uint16_t(0x1000 + seed);
  m->color = 0x00102030u + std::uint32_t(seed);
  // The name is stored as a length byte followed by the characters, without a closing zero. It has
  // to fit the field, since nothing here cuts it.
  m->name[0] = std::uint8_t(std::strlen(name));
  std::memcpy(m->name + 1, name, m->name[0]);
  return m;
}

// Fills the layer in its own coordinates and adds the content offsets to reach the raster. The top
// byte grows by 40 from column to column, so it is tested too. From column 7 on it wraps: 7 * 40 =
// 280 leaves 24.
void Paint(layer* l, std::uint32_t base) {
  short const h = short(l->bounds.bottom - l->bounds.top), w = short(l->bounds.right - l->bounds.left);
  for (short v = 0; v < h; ++v)
    for (short x = 0; x < w; ++x) {
      std::uint32_t value = base + std::uint32_t(v * 16 + x) + (std::uint32_t(x * 40) << 24);
      l->plane(kColourPlane)->pb_put(l->content_top + v, l->content_left + x, 1, &value);
    }
}

// A document with everything the reader restores.
canvas* MakeRich() {
  // The channels have different seeds, names and polarities, so a swap in their order would fail
  // the comparison.
  canvas* doc = MakeDocument(12, 16, Colour);
  Channel(doc, 12, 16, 0, 3, "Edge");
  Channel(doc, 12, 16, 1, 8, "Sky");
  Channel(doc, 12, 16, 0, 5, "Ground");
  make_picture_plane(doc, kDepthPlane, 0x00000000, kTileDataColour);
  // One depth value in each row, in column 3: row 5 gets 5000. The rest keeps the plane's starting
  // value of zero.
  for (short v = 0; v < 12; ++v) {
    std::uint32_t depth = std::uint32_t(v * 1000);
    doc->plane(kDepthPlane)->pb_put(v, 3, 1, &depth);
  }
  doc->show_impasto = 1;
  doc->paper_color = 0x00F0E0D0;
  doc->wrap_enabled = 1;
  doc->wrap_mode = 2;
  doc->wrap_shift = 5;
  doc->AddNote(reinterpret_cast<unsigned char const*>("\x05hello"));

  // Ink lies at row 1, column 2 and is 4 rows by 5 columns. Most of its settings are given values
  // of their own, so that each has to travel through the file to compare equal.
  layer* a = AddLayer(doc, 1, 2, 4, 5, 0);
  Paint(a, 0x00100000);
  a->name = TKVStringUTF8("Ink");
  // The nesting level is set by hand to match the list the layer is in: 1 for Ink and Masked, 2
  // for Held inside Ink.
  a->depth = 1;
  a->opacity = 40000;
  a->layer_composite_method = 3;
  a->depth_method = 2;
  // The selected layer becomes the current one on reading, which the round-trip test checks.
  a->selected = true;
  a->flags = 0x40;
  a->feather = 7;
  a->feathered = 1;
  a->AddNote(reinterpret_cast<unsigned char const*>("\x04note"));
  Channel(a, 4, 5, 1, 21, "Own");
  layer* c = AddLayer(a, 2, 3, 2, 2, 0x00ABCDEF);
  c->name = TKVStringUTF8("Held");
  c->depth = 2;
  layer* b = AddLayer(doc, 6, 0, 5, 9, 0);
  Paint(b, 0x00200000);
  b->name = TKVStringUTF8("Masked");
  b->depth = 1;
  b->mask_inverted = 1;
  b->use_mask = 0;
  b->layer_composite_method = 25;
  make_picture_plane(b, kMaskPlane, 0x7F000000, kTileDataColour);
  // The mask covers the whole page of 12 by 16 while its layer is 5 by 9, so the mask's rectangle
  // has to be stored apart from the layer's bounds.
  initialize_layer_mask(b, Rect{0, 0, 12, 16}, Rect{0, 0, 12, 16}, 200);
  b->layer_mask->flag = true;
  // Marks the diagonal with v * 20, from 0 to 220 at row 11, over a fill of 200. Reading with rows
  // and columns shifted against each other would move the marks.
  for (short v = 0; v < 12; ++v) {
    std::uint8_t sample = std::uint8_t(v * 20);
    RIP_pb_put_mask_packed(b->layer_mask->database, v, v, 1, &sample);
  }
  return doc;
}

// Compares `surface` with the reference picture `name` of the test data; with JOT_WRITE_REFERENCES
// set it writes the reference instead.
void ExpectLikeReference(platform::Surface const& surface, std::string const& name) {
  std::string const reference = TestDataDir() + "/" + name;
  // With the variable set, the test writes the picture and compares nothing, so a pass in that
  // mode says nothing about the drawing.
  if (std::getenv("JOT_WRITE_REFERENCES")) {
    std::string error;
    EXPECT_TRUE(platform::writePng(surface, reference, error)) << error;
    return;
  }
  platform::ImageCompareOptions options;
  options.outputDir = ScratchRoot().string();
  platform::ImageCompareResult const r = platform::compareWithReference(surface, reference, options);
  EXPECT_TRUE(r.same) << r.message;
}

// Runs both ways of storing rows, because they take different paths through the writer and the
// reader. The empty alert and message lists matter as much as the pixels: a partial read would
// also return a document.
TEST_F(NativeReader, WhatTheWriterWritesReadsBackEqual) {
  canvas* doc = Keep(MakeRich());
  for (bool raw : {false, true}) {
    SCOPED_TRACE(raw ? "raw rows" : "coded rows");
    canvas* read = Read(Write(doc, raw));
    ASSERT_TRUE(read);
    EXPECT_TRUE(g_alerts.empty());
    EXPECT_TRUE(g_messages.empty());
    // Checked before the comparison, so a wrong nesting shows as one readable line.
    EXPECT_EQ(Tree(read), "Ink(Held) Masked");
    ExpectSameDocument(doc, read);
    EXPECT_EQ(read->save_uncompressed, raw ? 1 : 0);
    EXPECT_EQ(read->current_layer, read->members.next) << "the selected layer is current";
  }
  // A document without layers, coded and raw.
  canvas* plain = Keep(MakeDocument(3, 2, Colour));
  ExpectSameDocument(plain, Read(Write(plain, true)));
  ExpectSameDocument(plain, Read(Write(plain, false)));
}

// A page read back keeps the tiles it needs and no more: where its pixels are the white a new
// page starts with, no tile is made (a blank page opens as light as a new one), and the pixels
// are the page's either way.
TEST_F(NativeReader, APageReadBackMakesTilesOnlyWherePixelsDifferFromWhite) {
  constexpr std::uint32_t kWhite = 0x00FFFFFF;
  const struct {
    const char* what;
    short height, width;
    bool paintCorner;  // a 20 x 20 square of colour at the bottom right
    bool withLayer;
    int tiles;  // of the document's own colour plane
  } cases[] = {
      {"a blank page", 300, 500, false, false, 0},
      {"a page painted in its last tile", 300, 500, true, false, 1},
      {"a blank page with a layer", 300, 500, false, true, 0},
      {"a page of one tile, painted", 100, 100, true, false, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The painted square covers the last 20 rows and columns: in the page of 300 by 500, rows from
    // 280 and columns from 480. Everything else is exactly the white a new page has.
    canvas* page = Keep(MakeDocument(c.height, c.width, [&](short v, short h) {
      return c.paintCorner && v >= c.height - 20 && h >= c.width - 20 ? Colour(v, h) : kWhite;
    }));
    if (c.withLayer) {
      layer* ink = AddLayer(page, 10, 10, 30, 40, 0);
      Paint(ink, 0x00102030);
      ink->name = TKVStringUTF8("Ink");
    }
    for (bool raw : {false, true}) {
      SCOPED_TRACE(raw ? "raw rows" : "coded rows");
      canvas* read = Read(Write(page, raw));
      ASSERT_TRUE(read);
      EXPECT_TRUE(g_alerts.empty());
      // This reads all the pixels of the page before the tiles are counted, so the count also
      // proves that looking at an absent tile does not make one.
      ExpectSameDocument(page, read);
      IPictureDatabase* plane = read->plane(kColourPlane);
      int tiles = 0;
      // A position without a tile holds null; the comparison adds 1 for each position that has
      // one.
      for (int i = 0; i < plane->GetPositions(); ++i) tiles += plane->GetTileControl(i)->tile != nullptr;
      EXPECT_EQ(tiles, c.tiles);
    }
  }
}

// Rows that repeat the row above (a blank page's every row, a flat band of colour) are made once
// and copied after: pages of them read back as written, across the edges of the tile rows too,
// with the top byte stripped as from any row; a damaged row, repeated or not, ends the read with
// the alert a damaged row has always given.
TEST_F(NativeReader, RowsRepeatingTheRowAboveReadBackAsWritten) {
  using Colours = std::uint32_t (*)(short v, short h);
  const struct {
    const char* what;
    short height, width;
    Colours colour;
  } cases[] = {
      {"a blank page", 500, 300, [](short, short) { return 0x00FFFFFFu; }},
      {"flat bands meeting at a tile row's edge", 500, 300,
       [](short v, short h) {
         // Rows 0 to 99 are white, 100 to 238 green, 239 to 241 red with the column number in the
         // low byte, and the rest blue. Rows repeat within a band and change at its edge, and the
         // narrow band changes from pixel to pixel within a row.
         return v < 100   ? 0x00FFFFFFu
                : v < 239 ? 0x0000FF00u
                : v < 242 ? 0x00FF0000u | std::uint32_t(h)
                          : 0x000000FFu;
       }},
      {"every other row the same", 60, 70,
       [](short v, short h) { return v % 2 ? 0x00FFFFFFu : Colour(v, h); }},
      {"painted rows repeated in pairs", 90, 50, [](short v, short h) { return Colour(short(v / 2), h); }},
      {"the top byte set on repeated rows", 300, 40,
       [](short v, short h) { return v < 5 ? Colour(v, h) : 0xFF123456u; }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    canvas* page = Keep(MakeDocument(c.height, c.width, c.colour));
    Bytes const file = Write(page);
    canvas* read = Read(file);
    ASSERT_TRUE(read);
    EXPECT_TRUE(g_alerts.empty());
    EXPECT_EQ(Plane(read, kColourPlane, Whole(read)), Plane(page, kColourPlane, Whole(page)));
    // The same bytes are read again with the top byte stripped, and the expected pixels are masked
    // in the same way. The last case needs this, since its repeated rows carry 0xFF on top.
    canvas* stripped = Read(file, true);
    ASSERT_TRUE(stripped);
    std::vector<std::uint32_t> expected = Plane(page, kColourPlane, Whole(page));
    for (std::uint32_t& pixel : expected) pixel &= 0x00FFFFFF;
    EXPECT_EQ(Plane(stripped, kColourPlane, Whole(stripped)), expected);
  }

  // The record of row `row` of the document's colour rows given an unknown method.
  canvas* bands = Keep(MakeDocument(cases[1].height, cases[1].width, cases[1].colour));
  Bytes const file = Write(bands);
  auto damaged = [&file](int row) {
    Bytes bytes = file;
    std::size_t at = BE32(bytes, 14);  // the colour chunk, from the document record at 0
    // Each coded row starts with its method in one byte and has its total length in the word at
    // offset 2. Adding the lengths of the rows before it leads to the row wanted.
    for (int r = 0; r < row; ++r) at += BE16(bytes, at + 2);
    bytes.at(at) = 9;
    return bytes;
  };
  // Row 0 has no row above it. Rows 1, 150, 240 and 499 each equal the row above, in the white,
  // green, red and blue bands, so the damaged method has to be noticed even where the pixels could
  // be copied.
  for (int row : {0, 1, 150, 240, 499}) {
    SCOPED_TRACE(row);
    // Each read must give exactly one alert, so those of the previous row are dropped first.
    g_alerts.clear();
    EXPECT_EQ(Read(damaged(row)), nullptr);
    EXPECT_EQ(g_alerts, std::vector<short>{kAlertRowUnreadable});
  }
}

// Besides the page and its layers, this checks that the copy is an object of its own; Keep would
// otherwise free the same document twice.
TEST_F(NativeReader, ADuplicateEqualsItsOriginal) {
  canvas* doc = Keep(MakeRich());
  canvas* copy = Keep(duplicate_canvas(doc));
  ExpectSameDocument(doc, copy);
  EXPECT_NE(copy, doc);
  EXPECT_FALSE(has_selection) << "the copy leaves the opener's flag alone";
}

// The stream with one big-endian field changed.
Bytes Patched(Bytes bytes, std::size_t at, std::uint32_t value, int width) {
  // Writes the value most significant byte first: 0x22000 in four bytes becomes 00 02 20 00. The
  // bytes are taken by value, so the caller's file stays as it was, and at() throws if the field
  // lies outside the stream.
  for (int i = 0; i < width; ++i)
    bytes.at(at + std::size_t(i)) = std::uint8_t(value >> (8 * (width - 1 - i)));
  return bytes;
}

TEST_F(NativeReader, PixelKindAndVersionsOfTheDocumentRecord) {
  canvas* doc = Keep(MakeRich());
  Bytes const file = Write(doc, true);

  // The pixel kind is the word at offset 10 of the document record. A kind of 5 is refused with an
  // alert before any page is made.
  EXPECT_EQ(Read(Patched(file, 10, 5, 2)), nullptr);
  EXPECT_EQ(g_alerts, std::vector<short>{kAlertNotADocument});

  struct Case {
    std::uint32_t version;
    std::size_t channels;
    bool depth;
  } const cases[] = {{0x22000, 3, true}, {0x21000, 3, false}, {0x20000, 0, false}};
  // The version is the long at offset 0 and decides which chunks are looked at. The same file
  // gives channels and depth as 0x22000, channels alone as 0x21000 and neither as 0x20000, though
  // its bytes hold both. The page's pixels come back in all three.
  for (Case const& c : cases) {
    g_alerts.clear();
    canvas* read = Read(Patched(file, 0, c.version, 4));
    ASSERT_TRUE(read) << std::hex << c.version;
    EXPECT_EQ(Channels(read).size(), c.channels) << std::hex << c.version;
    EXPECT_EQ(read->plane_valid(kDepthPlane), c.depth) << std::hex << c.version;
    EXPECT_EQ(Plane(read, kColourPlane, Whole(read)), Plane(doc, kColourPlane, Whole(doc)));
    EXPECT_TRUE(g_alerts.empty());
  }
}

// By the slot rule, 33 channels put depth in slot 4 + 33 = 37. The reader keeps 32 channels but
// must still count 33 slots; counting the kept ones would look in slot 36. The layer after the
// document shows that reading went on.
TEST_F(NativeReader, ThirtyThreeMaskSlotsGiveThirtyTwoChannelsAndReadingGoesOn) {
  canvas* doc = Keep(MakeDocument(2, 3, Colour));
  for (int i = 0; i < 33; ++i) Channel(doc, 2, 3, 1, i, "c");
  make_picture_plane(doc, kDepthPlane, 0x00000123, kTileDataColour);
  doc->show_impasto = 1;
  AddLayer(doc, 0, 0, 1, 1, 0x00010203)->name = TKVStringUTF8("After");
  canvas* read = Read(Write(doc));
  ASSERT_TRUE(read);
  EXPECT_EQ(Channels(read).size(), 32u);
  EXPECT_EQ(Tree(read), "After");
  EXPECT_TRUE(read->plane_valid(kDepthPlane)) << "the depth slot follows the 33rd channel";
}

TEST_F(NativeReader, GroupsComeBackWithTheirMembersNameFlagsAndMask) {
  canvas* doc = Keep(MakeDocument(8, 8, Colour));
  layer* first = AddLayer(doc, 0, 0, 2, 2, 0x00111111);
  first->name = TKVStringUTF8("First");
  cruiser_group* group = AddItem(doc, make_empty_cruiser_group());
  // The name has a letter outside ASCII, so this also checks that group names keep their encoding.
  group->name.FromCPtr("Gruppe ä");
  group->flags = kCruiserHidden | kCruiserLocked;
  AddLayer(group, 1, 1, 2, 2, 0x00222222)->name = TKVStringUTF8("Inside");
  cruiser_group* inner = AddItem(group, make_empty_cruiser_group());
  inner->name = TKVStringUTF8("Inner");
  AddLayer(inner, 4, 5, 3, 2, 0x00444444)->name = TKVStringUTF8("Deepest");
  // The mask belongs to the group and not to a layer, and its sample at row 3, column 2 is set to
  // 210 against a fill of 40, so a mask made anew from its settings would not pass.
  initialize_layer_mask(group, Rect{0, 0, 8, 8}, Rect{1, 1, 7, 7}, 40);
  group->layer_mask->enabled = true;
  std::uint8_t const sample = 210;
  RIP_pb_put_mask_packed(group->layer_mask->database, 3, 2, 1, &sample);
  AddLayer(doc, 2, 2, 2, 2, 0x00333333)->name = TKVStringUTF8("Last");
  Bytes const file = Write(doc);

  // Read from a file, and as the in-memory copy of a page.
  canvas* const copies[] = {Read(file), Keep(duplicate_canvas(doc))};
  for (canvas* read : copies) {
    ASSERT_TRUE(read);
    EXPECT_EQ(Tree(read), "First Gruppe ä(Inside Inner(Deepest)) Last");
    auto* g = static_cast<cruiser*>(read->members.next->next);
    ASSERT_TRUE(kind_of(g).group);
    // Other bits may be set by the reader, so the comparison is limited to the two flags the test
    // gave.
    EXPECT_EQ(g->flags & (kCruiserHidden | kCruiserLocked), kCruiserHidden | kCruiserLocked);
    // Inside covers rows and columns 1 to 3. Deepest starts at row 4, column 5 and ends at 7 and
    // 7. Their union is 1, 1, 7, 7, which needs the inner group's bounds to be known before the
    // outer group's.
    EXPECT_EQ(g->bounds.top, 1);
    EXPECT_EQ(g->bounds.left, 1);
    EXPECT_EQ(g->bounds.bottom, 7);
    EXPECT_EQ(g->bounds.right, 7) << "the union of its members, the inner group's included";
    ASSERT_TRUE(g->layer_mask) << "the mask record after the group is the group's";
    EXPECT_EQ(g->layer_mask->fill, 40);
    EXPECT_TRUE(g->layer_mask->enabled);
    std::uint8_t got = 0;
    RIP_pb_get_mask_packed(g->layer_mask->database, 3, 2, 1, &got, false);
    EXPECT_EQ(got, 210);
    EXPECT_TRUE(g_messages.empty());
    EXPECT_TRUE(g_alerts.empty());
  }
}

TEST_F(NativeReader, GuidesComeBackInTheirListsWithColourAndLock) {
  struct Guide {
    bool vertical;
    std::int32_t position;
    std::uint32_t colour;
    std::uint8_t locked;
  };
  // Written list by list, each list ascending; one guide at a fraction of a pixel.
  Guide const guides[] = {{true, 3 * 65536, 0x00FF0000, 0},
                          {true, 5 * 65536 + 32768, 0x000000FF, 1},
                          {false, 2 * 65536, 0x0000FF00, 0}};
  canvas* doc = Keep(MakeDocument(8, 8, Colour));
  // A document may have no guide record yet, and the lists are part of it.
  if (!doc->guides) doc->guides = new guide_record;
  for (Guide const& g : guides) {
    auto* one = new one_guide_rec;
    one->position = g.position;
    one->color = g.colour;
    one->locked = g.locked;
    queue& list = g.vertical ? doc->guides->vertical : doc->guides->horizontal;
    // Inserting after the last element keeps the order of the array. The reading loop below takes
    // the vertical list and then the horizontal one, so the results can be compared by index.
    insqueue(list.prev, one);
  }
  // The switches travel with the rulers' chunk.
  doc->guides->shown = 1;
  canvas* const copies[] = {Read(Write(doc)), Keep(duplicate_canvas(doc))};
  for (canvas* read : copies) {
    ASSERT_TRUE(read);
    ASSERT_TRUE(read->guides);
    EXPECT_TRUE(read->guides->shown);
    std::vector<Guide> got;
    for (bool vertical : {true, false}) {
      queue& list = vertical ? read->guides->vertical : read->guides->horizontal;
      for (queue* q = list.next; q != &list; q = q->next) {
        auto* g = static_cast<one_guide_rec*>(q);
        got.push_back({vertical, g->position, g->color, g->locked});
      }
    }
    ASSERT_EQ(got.size(), std::size(guides));
    for (std::size_t i = 0; i < got.size(); ++i) {
      EXPECT_EQ(got[i].vertical, guides[i].vertical) << i;
      // Positions have 16 bits of fraction: 5 * 65536 + 32768 stands for 5.5 pixels. Rounding to
      // whole pixels on the way would fail here.
      EXPECT_EQ(got[i].position, guides[i].position) << i;
      EXPECT_EQ(got[i].colour, guides[i].colour) << i;
      EXPECT_EQ(got[i].locked, guides[i].locked) << i;
    }
  }
  // A document without guides writes no guide resource.
  canvas* plain = Keep(MakeDocument(4, 4, Colour));
  Bytes const file = Write(plain);
  // Looks for the tag anywhere in the bytes, so the resource must be left out altogether, not
  // written empty.
  EXPECT_EQ(std::string(file.begin(), file.end()).find("GUID"), std::string::npos);
  canvas* back = Read(file);
  ASSERT_TRUE(back);
  EXPECT_TRUE(!back->guides ||
              (emptyqueue(&back->guides->vertical) && emptyqueue(&back->guides->horizontal)));
}

TEST_F(NativeReader, TheRulersAndTheGuideSwitchesComeBackWithTheDocument) {
  canvas* doc = Keep(MakeDocument(8, 8, Colour));
  ASSERT_TRUE(doc->rulers && doc->guides);
  doc->rulers->shown = 1;
  doc->rulers->snap_to_ticks = 1;
  doc->rulers->unit = 5;
  // The extra 1 is the smallest fraction the value can hold, and the other origin is negative.
  // Rounding or losing the sign would change one of them.
  doc->rulers->origin_h = 3 * 65536 + 1;
  doc->rulers->origin_v = -2 * 65536;
  // Hidden guides with one guide in the list: the guide has to be written even though the switch
  // is off.
  doc->guides->shown = 0;
  doc->guides->snap = 1;
  auto* g = new one_guide_rec;
  g->position = 4 * 65536;
  insqueue(doc->guides->vertical.prev, g);
  canvas* read = Read(Write(doc));
  ASSERT_TRUE(read && read->rulers && read->guides);
  EXPECT_EQ(read->rulers->shown, 1);
  EXPECT_EQ(read->rulers->snap_to_ticks, 1);
  EXPECT_EQ(read->rulers->unit, 5);
  EXPECT_EQ(read->rulers->origin_h, 3 * 65536 + 1);
  EXPECT_EQ(read->rulers->origin_v, -2 * 65536);
  EXPECT_EQ(read->guides->shown, 0);  // hidden guides stay hidden
  EXPECT_EQ(read->guides->snap, 1);
  EXPECT_FALSE(emptyqueue(&read->guides->vertical));
}

TEST_F(NativeReader, TheMosaicsTilesAndParameterSetsComeBackWithTheDocument) {
  // Packing and unpacking go through hooks. Both are installed for this test alone and are put
  // back at its end.
  ScopedHook pack(documents_hooks().pack_mosaic, pack_mosaic_tiles);
  ScopedHook unpack(documents_hooks().unpack_mosaic,
                    [](canvas* d, std::uint8_t const* data, std::size_t size) {
                      return unpack_mosaic_tiles(d, data, size);
                    });
  // A document without tiles must read back with an empty list and not with a tile made from
  // nothing.
  canvas* empty = Keep(MakeDocument(8, 8, Colour));
  canvas* none = Read(Write(empty));
  ASSERT_TRUE(none);
  EXPECT_TRUE(emptyqueue(tile_list(none)));

  canvas* doc = Keep(MakeDocument(20, 20, Colour));
  tile_parameters values = default_tile_parameters();
  values.grout = 3 << 16;
  mosaic_tile* t = alloc_mosaic_tile();
  t->color = 0x00A0B0C0;
  t->attributes_index = int16_t(assign_mosaic_attributes_index(doc, values));
  t->outline = alloc_tile_boundary(3);
  t->outset = alloc_tile_boundary(3);
  tile_point const corners[] = {{1 << 16, 1 << 16}, {9 << 16, 1 << 16}, {5 << 16, 8 << 16}};
  for (tile_boundary* b : {t->outline, t->outset}) {
    std::copy(std::begin(corners), std::end(corners), b->pts());
    // The outline has three points but a fourth place, which repeats the first and closes the
    // shape. The count stays 3.
    b->pts()[3] = corners[0];
    // The bounds are worked out from the points, so this comes after they are set. The largest x
    // is 9 << 16, which is expected as the right side after reading.
    tile_boundary_bounds(b);
  }
  insqueue(tile_list(doc)->prev, t);
  canvas* read = Read(Write(doc));
  ASSERT_TRUE(read);
  ASSERT_EQ(get_tile_count(read), 1);
  auto* back = static_cast<mosaic_tile*>(tile_list(read)->next);
  EXPECT_EQ(back->color, 0x00A0B0C0u);
  EXPECT_EQ(back->outline->n, 3);
  EXPECT_EQ(back->outline->pts()[2].y, 8 << 16);
  EXPECT_EQ(back->outline->bounds.right, 9 << 16);
  // The set is looked up by the index the read tile carries, in the document that was read. This
  // checks that tile and set still belong together, whatever number the set has.
  ASSERT_NE(find_mosaic_attributes(read, back->attributes_index), nullptr);
  EXPECT_EQ(find_mosaic_attributes(read, back->attributes_index)->values, values);
}

TEST_F(NativeReader, GroupsNestedDeeperThanTheTreeIsWalkedStopAtItsDepth) {
  // 300 groups side by side, their levels then made 1, 2, 3 … as a damaged file could have them.
  canvas* doc = Keep(MakeDocument(4, 4, Colour));
  constexpr int kGroups = 300;
  for (int i = 0; i < kGroups; ++i) AddItem(doc, make_empty_cruiser_group());
  Bytes file = Write(doc);
  // The search runs on a copy, so the levels written into `file` cannot disturb it.
  std::string const text(file.begin(), file.end());
  int patched = 0;
  for (std::size_t at = text.find("IPAR"); at != std::string::npos; at = text.find("IPAR", at + 4)) {
    // The tag stands 4 bytes into the 18-byte resource header, so at - 4 is the start of the
    // resource and adding 18 leads to its data. The level is a word, most significant byte first:
    // group 300 gets 01 2C.
    std::size_t const level = at - 4 + 18 + layer_properties::kNestingLevel;
    ++patched;
    file[level] = std::uint8_t(patched >> 8);
    file[level + 1] = std::uint8_t(patched);
  }
  // Makes sure that each group had one properties record and that the tag did not turn up anywhere
  // else.
  ASSERT_EQ(patched, kGroups);
  canvas* read = Read(file);
  ASSERT_TRUE(read);
  // `depth` counts the nodes that have members, the document among them. As each group is one
  // level below the one before it, these nodes form a single chain, and their number is the number
  // of levels.
  int depth = 0, groups = 0;
  std::vector<cruiser_group*> walk{read};
  while (!walk.empty()) {
    cruiser_group* g = walk.back();
    walk.pop_back();
    int members = 0;
    for (queue* q = g->members.next; q != &g->members; q = q->next, ++members) {
      ++groups;
      walk.push_back(as_group(static_cast<cruiser*>(q)));
    }
    if (members) ++depth;
  }
  EXPECT_EQ(groups, kGroups) << "every group is kept";
  EXPECT_EQ(depth, CruiserIterator::kLevels + 1) << "the deepest level holds the rest";
}

TEST_F(NativeReader, AFileWithAGroupRecordButNoPropertiesStillOpens) {
  // A group record whose properties are missing (as a damaged or older file may have it) still
  // makes a group at the top level; nothing after it is lost.
  canvas* doc = Keep(MakeDocument(6, 6, Colour));
  cruiser_group* group = AddItem(doc, make_empty_cruiser_group());
  AddLayer(group, 1, 1, 2, 2, 0x00222222)->name = TKVStringUTF8("Inside");
  AddLayer(doc, 2, 2, 2, 2, 0x00333333)->name = TKVStringUTF8("Last");
  Bytes file = Write(doc);
  // The IPAR of the group record renamed: the reader no longer finds it.
  std::string const bytes(file.begin(), file.end());
  std::size_t const ipar = bytes.find("IPAR");
  ASSERT_NE(ipar, std::string::npos);
  // The group is the document's first item, so the first tag found is the group's. Changing one
  // letter keeps the lengths and offsets valid, and the rest of the file reads as before.
  file[ipar] = 'X';
  canvas* read = Read(file);
  ASSERT_TRUE(read);
  // The name was in the properties, so the group comes back without one. Last stands beside the
  // group and not in it, which shows that the group still ended where it should.
  EXPECT_EQ(Tree(read), "(Inside) Last") << "the group without its properties still holds its member";
}

// One pixel, at row 1 and column 2, has a non-zero top byte. The reader has to look at that byte
// before stripping it, or the selection would go unreported in the second case.
TEST_F(NativeReader, StrippedTopBytesStillReportTheSelection) {
  canvas* doc = Keep(MakeDocument(
      3, 4, [](short v, short h) { return Colour(v, h) | (v == 1 && h == 2 ? 0x80000000u : 0); }));
  Bytes const file = Write(doc);
  struct Case {
    bool strip;
    std::uint32_t top_byte;
  } const cases[] = {{false, 0x80}, {true, 0}};
  for (Case const& c : cases) {
    // Reading a page without a selection leaves the flag as it is, so it has to be reset before
    // each read for the check to mean anything.
    has_selection = false;
    canvas* read = Read(file, c.strip);
    ASSERT_TRUE(read);
    EXPECT_TRUE(has_selection) << c.strip;
    std::uint32_t pixel = 0;
    read->plane(kColourPlane)->pb_get(1, 2, 1, &pixel);
    EXPECT_EQ(pixel >> 24, c.top_byte) << c.strip;
    EXPECT_EQ(pixel & 0xFFFFFF, Colour(1, 2));
  }
  has_selection = false;
  canvas* clean = Keep(MakeDocument(3, 4, Colour));
  ASSERT_TRUE(Read(Write(clean)));
  EXPECT_FALSE(has_selection);
}

bool g_cancel_after_first = false;
int g_fractions = 0;
// Lets the first call pass and cancels from the second on, so the read has begun when it stops.
// While the switch is off, the counter does not move.
bool CancelSoon(float) { return g_cancel_after_first && ++g_fractions > 1; }

TEST_F(NativeReader, ACancelReturnsNothingWithoutAnAlert) {
  canvas* doc = Keep(MakeRich());
  Bytes const file = Write(doc);
  ScopedHook<bool (*)(float)> progress(picture_hooks().progress_fraction, CancelSoon);
  g_cancel_after_first = true;
  g_fractions = 0;
  // A cancel is told apart from a failure by silence: both give null, but here neither an alert
  // nor a message may appear.
  EXPECT_EQ(Read(file), nullptr);
  EXPECT_TRUE(g_alerts.empty());
  EXPECT_TRUE(g_messages.empty());
  g_cancel_after_first = false;
}

TEST_F(NativeReader, TheOlderLiquidInkRecordReadsAsTheNewerOne) {
  // Thirteen values: floats, 16-bit words and a 32-bit integer, in host order.
  std::uint8_t host[liquid_ink_record::kSize] = {};
  // The eight floats run from 0.5 to 7.5 and all differ, so a field read from the wrong place
  // shows.
  for (std::size_t i = 0; i < 8; ++i) {
    float const f = 0.5f + float(i);
    std::memcpy(host + 4 * i, &f, 4);
  }
  put_u16(host, 32, 0x1234);
  put_u16(host, 34, 0x5678);
  put_u16(host, 36, 0x9ABC);
  put_u32(host, 40, 0x01020304);
  put_u16(host, 44, 7);
  put_u16(host, 46, 8);
  put_u16(host, 48, 9);
  host[52] = 1;

  // Builds the smallest record that can hold the resource: a block, 64 zero bytes as its body,
  // then the resource list. The resources follow the body, so the write has to come before
  // ro_AddResource.
  auto record_with = [](std::uint8_t* data, long size) {
    TKVMemoryStream out;
    RIFF_IO_Block* b = ro_open(&out, 0, 0, kRiffColourKind, 0, true, 0);
    EXPECT_TRUE(b);
    out.write(std::string(64, '\0').data(), 64);
    ro_AddResource(b, data, size, riff_read::Code("LIPR"), 0, nullptr);
    ro_EndResources(b);
    ro_close(b, false);
    return out.bytes();
  };
  // Reads the resource back through the function the program uses. The buffer has the full newer
  // size for either form, so the two results can be compared byte for byte.
  auto parameters = [](Bytes const& file) {
    std::vector<std::uint8_t> out(liquid_ink_record::kSize);
    TKVMemoryStream in(file);
    RIFF_IO_Block* b = ri_open(&in, 256, 0);
    EXPECT_TRUE(b);
    EXPECT_TRUE(riff_read::read_liquid_ink_parameters(b, out.data()));
    ri_close(b);
    return out;
  };
  std::uint8_t newer[liquid_ink_record::kSize];
  // A copy is passed on because ro_AddResource takes a pointer it could write through, and `host`
  // is needed unchanged for the comparison.
  std::memcpy(newer, host, sizeof newer);
  std::vector<std::uint8_t> const from_newer = parameters(record_with(newer, long(sizeof newer)));
  // The older form holds the same fields least significant byte first in the file.
  std::uint8_t older[liquid_ink_record::kSize] = {};
  std::memcpy(older, host, liquid_ink_record::kOlderSize);
  convert_v9_LIPR_to_v10(older);  // its own inverse: the file then holds the reversed fields
  std::vector<std::uint8_t> const from_older =
      parameters(record_with(older, long(liquid_ink_record::kOlderSize)));
  EXPECT_EQ(from_newer, std::vector<std::uint8_t>(host, host + sizeof host));
  EXPECT_EQ(from_older, from_newer);
  EXPECT_EQ(float_swap(float_swap(2.75f)), 2.75f);
  // The bits of 1.0 are 0x3F800000, and reversed by bytes they are 0x0000803F. They are looked at
  // through memcpy, as the swapped value means nothing as a number.
  float const one = 1.0f;
  std::uint32_t bits;
  float const swapped = float_swap(one);
  std::memcpy(&bits, &swapped, 4);
  EXPECT_EQ(bits, 0x0000803Fu);
}

TEST_F(NativeReader, DamagedStreamsEndInAnAlertOrAPartialRead) {
  canvas* doc = Keep(MakeRich());
  Bytes const file = Write(doc, true);
  // The order is that of the file: 0 is the document, 1 Ink, 2 Held, 3 Masked and 4 its layer
  // mask. The changes below pick their targets by these numbers.
  std::vector<std::size_t> const records = Records(file);
  ASSERT_EQ(records.size(), 5u) << "document, Ink, Held, Masked, its layer mask";
  std::string const partial = kPartialReadKey;

  struct Case {
    char const* what;
    Bytes bytes;
    bool opens;
    std::vector<short> alerts;
    bool warned;
    std::string tree;
  };
  // Held's field 56 wraps round to Ink's record in 32 bits.
  Bytes backward =
      Patched(file, records[2] + 56, std::uint32_t(0x100000000ull - (records[2] - records[1])), 4);
  // Field 56 is the step from a record to the next one. A step of 8 would land in the record's own
  // header, and reading on from there would take header bytes for a new record.
  Bytes zero_step = Patched(file, records[1] + 56, 8, 4);
  Bytes past_end = Patched(file, records[1] + 56, 0x7FFFFFF0u, 4);
  // Ends the stream in the middle of the document's own record. Without its rows there is no page,
  // so this is the one case that is refused with an alert; the others keep what was read and give
  // the partial-read message.
  Bytes cut_document(file.begin(), file.begin() + std::ptrdiff_t(records[1] / 2));
  Bytes cut_layer(file.begin(), file.begin() + std::ptrdiff_t(records[3] + 100));
  // Ink's first resource claims a length far past the stream.
  std::vector<ResourceEntry> const ink = Resources(file, records[1]);
  // Ink loses its settings, its name among them, and becomes "Layer 1". Its record still leads on
  // to the next, so Held and Masked are read as usual.
  Bytes huge_resource = Patched(file, ink.at(0).start, 0x7FFFFFFFu, 4);
  // The height and width of Masked are the words at 4 and 6. The layer is dropped, and Ink and
  // Held, read before it, are kept.
  Bytes huge_layer = Patched(Patched(file, records[3] + 4, 0xFFFF, 2), records[3] + 6, 0xFFFF, 2);
  Case const cases[] = {
      {"a field 56 that leads back", backward, true, {}, true, "Ink(Held)"},
      {"a field 56 inside the header", zero_step, true, {}, true, "Ink"},
      {"a field 56 past the end", past_end, true, {}, true, "Ink"},
      {"the document's rows cut", cut_document, false, {kAlertRowUnreadable}, false, ""},
      {"a layer record cut", cut_layer, true, {}, true, "Ink(Held)"},
      {"a huge resource length", huge_resource, true, {}, true, "Layer 1(Held) Masked"},
      {"a layer of 65535 x 65535", huge_layer, true, {}, true, "Ink(Held)"},
  };
  for (Case const& c : cases) {
    SCOPED_TRACE(c.what);
    g_alerts.clear();
    g_messages.clear();
    canvas* read = Read(c.bytes);
    EXPECT_EQ(read != nullptr, c.opens);
    EXPECT_EQ(g_alerts, c.alerts);
    // Only the last message is compared, so other messages may come before the partial-read one.
    EXPECT_EQ(!g_messages.empty() && g_messages.back() == partial, c.warned);
    if (read && c.opens && !c.tree.empty()) {
      EXPECT_EQ(Tree(read), c.tree);
    }
  }
}

// A mask channel's slot whose chunk claims 32-bit pixels (found by fuzzing): its rows would not
// fit a channel's bytes; the file is refused as damaged.
TEST_F(NativeReader, AMaskChannelOfWidePixelsIsADamagedFile) {
  // Opened as binary, since the file is compared with nothing and must reach the reader byte for
  // byte.
  std::ifstream in(TestDataDir() + "/mask-channel-of-wide-pixels.riff", std::ios::binary);
  Bytes const file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // A missing test file would give an empty stream. This check keeps that from being mistaken for
  // the refusal the test is about.
  ASSERT_FALSE(file.empty());
  g_alerts.clear();
  EXPECT_EQ(Read(file), nullptr);
  EXPECT_EQ(g_alerts, std::vector<short>{kAlertRowUnreadable});
}

}  // namespace

namespace {

// Builds a path from pairs of horizontal and vertical position, in pixels. The caller owns the
// result until it is put into a document's or a path's queue.
frisket* PathOf(std::initializer_list<std::pair<double, double>> pts, std::uint16_t flags, char const* name) {
  auto* f = new frisket;
  f->flags = flags;
  f->npoints = std::int16_t(pts.size());
  // Two 32-bit values for each point and room for one point more than `npoints` says: the first
  // point is repeated at the end to close the path.
  f->points = static_cast<std::int32_t*>(std::malloc(8 * (pts.size() + 1)));
  int i = 0;
  for (auto const& p : pts) {
    // Positions have 16 bits of fraction, so 3.5 becomes 229376.
    f->points[2 * i] = std::int32_t(p.first * 65536);
    f->points[2 * i + 1] = std::int32_t(p.second * 65536);
    ++i;
  }
  f->points[2 * i] = f->points[0];
  f->points[2 * i + 1] = f->points[1];
  f->name[0] = std::uint8_t(std::strlen(name));
  std::memcpy(f->name + 1, name, f->name[0]);
  return f;
}

// Writes each path as name, flags and point count, with its holes in parentheses by calling itself
// on their queue. One string then checks the order, the nesting and the flags together.
std::string PathsOf(queue* q) {
  std::string s;
  for (queue* e = q->next; e != q; e = e->next) {
    auto* f = static_cast<frisket*>(e);
    s += std::string(reinterpret_cast<char*>(f->name + 1), f->name[0]) + ":" + std::to_string(f->flags) +
         ":" + std::to_string(f->npoints) + "(" + PathsOf(&f->holes) + ") ";
  }
  return s;
}

// A document's impasto lighting: kept as its 702-byte chunk with all 20 light records, and read
// back with its lights; a chunk with more lights than there can be is passed over and the
// document opens without it.
TEST_F(NativeReader, TheImpastoLightingComesBackAndADamagedOneIsLeftOut) {
  ScopedHook<CEmap* (*)()> lighting{documents_hooks().make_lighting,
                                    []() -> CEmap* { return new emap_impasto; }};
  canvas* doc = Keep(MakeDocument(6, 6, Colour));
  auto* e = new emap_impasto;
  // Lights 1 and 2 are set here, and light 0 keeps what the constructor gave it. The comparison of
  // the whole light array below includes it and the unused ones.
  e->nlights = 3;
  e->lights[1] = illuminant{0, 6, 1.5f, 0.6f, 0.0f, 0.8f, 1.0f, 0.5f, 0.25f};
  e->lights[2] = illuminant{0, 1, 0.5f, 0.0f, -1.0f, 0.0f, 0.0f, 1.0f, 0.0f};
  e->exposure = 1.75f;
  e->amount = 120, e->shine = 2000, e->refl = 100;
  doc->impasto = e;
  std::uint8_t packed[kPackedEmapSize];
  e->pack_emap_impasto(packed);
  Bytes const file = Write(doc);
  // Finding the packed bytes in the file proves that they were written unchanged, and their
  // position is used below to damage the chunk.
  auto const at = std::search(file.begin(), file.end(), std::begin(packed), std::end(packed));
  ASSERT_NE(at, file.end()) << "the chunk is written as packed";

  canvas* read = Read(file);
  ASSERT_TRUE(read);
  ASSERT_NE(read->impasto, nullptr);
  EXPECT_NE(dynamic_cast<emap_impasto*>(read->impasto), nullptr);
  EXPECT_EQ(read->impasto->nlights, 3);
  EXPECT_EQ(std::memcmp(read->impasto->lights, e->lights, sizeof e->lights), 0);
  EXPECT_EQ(read->impasto->exposure, 1.75f);
  EXPECT_EQ(read->impasto->amount, 120);
  EXPECT_EQ(read->impasto->shine, 2000);
  EXPECT_EQ(read->impasto->refl, 100);
  // The map is not compared with anything stored; the check is that it has been built to its full
  // square size after reading.
  EXPECT_EQ(read->impasto->map.size(), size_t(read->impasto->map_size) * size_t(read->impasto->map_size));

  // The word at offset 4 of the chunk is the number of lights. 21 is one more than the 20 records
  // the chunk has room for.
  Bytes const damaged = Patched(file, std::size_t(at - file.begin()) + 4, 21, 2);
  canvas* opened = Read(damaged);
  ASSERT_TRUE(opened) << "the document still opens";
  EXPECT_EQ(opened->impasto, nullptr);
  // The lighting is dropped alone: the page's pixels must be the same as if the chunk had been
  // sound.
  EXPECT_EQ(Plane(opened, kColourPlane, Whole(opened)), Plane(doc, kColourPlane, Whole(doc)));

  // Without a lighting no chunk is written.
  canvas* plain = Keep(MakeDocument(4, 4, Colour));
  Bytes const none = Write(plain);
  EXPECT_EQ(std::string(none.begin(), none.end()).find("EIMP"), std::string::npos);
}

// The offset of a resource's data: its 18-byte header follows the tag's 4 bytes at `tag`.
std::size_t ChunkData(Bytes const& file, char const* tag) {
  std::string const text(file.begin(), file.end());
  std::size_t const at = text.find(tag);
  // The tag itself is 4 bytes into the header, so 18 - 4 = 14 bytes lie between its start and the
  // data. A tag that is not found passes npos on, which callers check before using the result.
  return at == std::string::npos ? at : at + 14;
}

// Gives the exact bits of a double, so that the bytes in the file can be compared without any
// rounding.
std::uint64_t Bits(double d) {
  std::uint64_t b;
  std::memcpy(&b, &d, 8);
  return b;
}

TEST_F(NativeReader, TheCompositionGuidesComeBackAndADamagedChunkOpensSafely) {
  canvas* doc = Keep(MakeDocument(6, 8, Colour));
  GoldenGridParam& g = doc->golden_grid;
  g.enabled = 1, g.orientation = 5, g.size = 61.8, g.angle = 1.5, g.axisShown = 0, g.offsetX = -0.125;
  g.levels = 7, g.opacity = 40;
  LayoutGridParam& l = doc->layout_grid;
  // 0x0102 and 0x0304 have two different bytes, so a word written in the wrong order would not
  // pass.
  l.enabled = 1, l.verticalDivisions = 4, l.horizontalDivisions = 0x0102, l.sizesSynced = 1;
  l.verticalSize = 33.25, l.offsetY = 0.5, l.angle = 2.0, l.horizontalColor = 0x00A1B2C3, l.opacity = 0x0304;
  Bytes const file = Write(doc);
  std::size_t const at = ChunkData(file, "LGIO");
  ASSERT_NE(at, std::string::npos);
  // Big-endian words around little-endian size-sync and doubles.
  auto const byte = [&](std::size_t i) { return int(file[at + i]); };
  // The switch is a long stored most significant byte first, so its 1 is in the last byte, at
  // offset 3.
  EXPECT_EQ(byte(3), 1) << "enabled";
  EXPECT_EQ(byte(6) * 256 + byte(7), 0x0102) << "horizontal divisions";
  EXPECT_EQ(byte(12), 1) << "size sync, little-endian";
  EXPECT_EQ(byte(15), 0);
  std::uint64_t size_bits = 0;
  // Starts with the highest byte, at 23, and goes down to 16, which puts together a value stored
  // least significant byte first. The golden size below is read upwards from 8 for the opposite
  // order.
  for (int i = 7; i >= 0; --i) size_bits = size_bits << 8 | file[at + 16 + std::size_t(i)];
  EXPECT_EQ(size_bits, Bits(33.25)) << "vertical size, little-endian";
  EXPECT_EQ(byte(68) << 24 | byte(69) << 16 | byte(70) << 8 | byte(71), 0x00A1B2C3);
  EXPECT_EQ(byte(72) * 256 + byte(73), 0x0304);
  std::size_t const golden = ChunkData(file, "GGIO");
  ASSERT_NE(golden, std::string::npos);
  std::uint64_t golden_size = 0;
  for (int i = 0; i < 8; ++i) golden_size = golden_size << 8 | file[golden + 8 + std::size_t(i)];
  EXPECT_EQ(golden_size, Bits(61.8)) << "the golden size, big-endian";

  for (canvas* read : {Read(file), Keep(duplicate_canvas(doc))}) {
    ASSERT_TRUE(read);
    EXPECT_TRUE(read->golden_grid == g);
    EXPECT_TRUE(read->layout_grid == l);
  }

  // A layout angle of infinity or 1e308 (the word at 48, little-endian) opens, within one turn.
  for (double damaged : {std::numeric_limits<double>::infinity(), 1e308}) {
    Bytes bad = file;
    std::uint64_t const bits = Bits(damaged);
    for (std::size_t i = 0; i < 8; ++i) bad[at + 48 + i] = std::uint8_t(bits >> (8 * i));
    canvas* read = Read(bad);
    ASSERT_TRUE(read);
    // A value that is not a number fails both comparisons, so turning infinity into one would be
    // noticed as well.
    EXPECT_GE(read->layout_grid.angle, 0.0);
    EXPECT_LE(read->layout_grid.angle, 2 * std::numbers::pi);
  }

  // Guides that are off write no chunk, and read back as the defaults.
  canvas* plain = Keep(MakeDocument(4, 4, Colour));
  // The size is changed while the grid is off. As nothing is written for it, the change is lost
  // and the defaults come back.
  plain->golden_grid.size = 50;
  Bytes const none = Write(plain);
  std::string const text(none.begin(), none.end());
  EXPECT_EQ(text.find("GGIO"), std::string::npos);
  EXPECT_EQ(text.find("LGIO"), std::string::npos);
  canvas* back = Read(none);
  ASSERT_TRUE(back);
  EXPECT_TRUE(back->golden_grid == GoldenGridParam{});
  EXPECT_TRUE(back->layout_grid == LayoutGridParam{});
}

TEST(NativeGridChunks, APayloadOfAnotherSizeIsIgnored) {
  canvas doc;
  doc.golden_grid.enabled = 1;
  std::vector<std::uint8_t> golden = pack_golden_grid_chunk(&doc);
  ASSERT_EQ(golden.size(), 68u);
  // Two bytes more than the 68 expected. The payload is refused as a whole and the target keeps
  // its defaults, though its first 68 bytes are good, as the next call shows.
  golden.resize(70);
  canvas other;
  EXPECT_FALSE(unpack_golden_grid_chunk(&other, golden.data(), golden.size()));
  EXPECT_TRUE(other.golden_grid == GoldenGridParam{});
  golden.resize(68);
  EXPECT_TRUE(unpack_golden_grid_chunk(&other, golden.data(), golden.size()));
  EXPECT_EQ(other.golden_grid.enabled, 1);
  // One byte short of the 74 the layout grid takes.
  std::vector<std::uint8_t> layout(73, 0xFF);
  EXPECT_FALSE(unpack_layout_grid_chunk(&other, layout.data(), layout.size()));
  EXPECT_TRUE(other.layout_grid == LayoutGridParam{});
}

}  // namespace

// The document's selection paths and a layer's come back live, and alone they select the pixels
// the file's mask holds; the marquee traced from the read mask is the one of the written document.
TEST_F(NativeReader, SelectionPathsSurviveAndSelectTheSamePixels) {
  canvas* doc = Keep(MakeDocument(30, 40, [](short v, short h) { return 0xFF000000u | Colour(v, h); }));
  frisket* outline = PathOf({{3.5, 2}, {30, 4.25}, {25, 27}, {2, 20}}, kFrisketRendered, "Lasso");
  // The hole goes into the outline's own queue and not beside it, and it carries the inverted
  // flag, so it takes its area out of the path around it.
  insqueue(outline->holes.prev,
           PathOf({{10, 10}, {15, 10}, {15, 15}}, kFrisketRendered | kFrisketInverted, "Hole"));
  insqueue(doc->friskets.prev, outline);
  insqueue(doc->friskets.prev,
           PathOf({{34, 1}, {39, 1}, {39, 29}}, kFrisketSelected | kFrisketWinding, "Kept"));
  layer* l = AddLayer(doc, 2, 3, 6, 7, 0xFF000000);
  insqueue(l->friskets.prev, PathOf({{1, 1}, {5, 1}, {5, 5}}, kFrisketRendered, "OnLayer"));
  // The bounds are worked out before the paths are rendered into the page. The rendered page is
  // then written, so the file holds both the paths and the mask they made.
  frisket_bounds_queue(&doc->friskets, false);
  Rect drawn;
  render_frisket_queue(doc, &doc->friskets, &drawn);

  canvas* read = Read(Write(doc));
  ASSERT_TRUE(read);
  EXPECT_TRUE(g_alerts.empty());
  // Paths come back selected and rendered whatever they were before: Lasso was written with the
  // rendered flag alone and Kept with the selected one.
  std::string const live = std::to_string(kFrisketSelected | kFrisketRendered);
  EXPECT_EQ(
      PathsOf(&read->friskets),
      "Lasso:" + live + ":4(Hole:" + std::to_string(kFrisketSelected | kFrisketRendered | kFrisketInverted) +
          ":3() ) Kept:" + std::to_string(kFrisketSelected | kFrisketRendered | kFrisketWinding) + ":3() ");
  auto* read_layer = static_cast<layer*>(read->members.next);
  EXPECT_EQ(PathsOf(&read_layer->friskets), "OnLayer:" + live + ":3() ");
  std::vector<std::uint32_t> const written = Plane(doc, kColourPlane, Whole(doc));
  EXPECT_EQ(Plane(read, kColourPlane, Whole(read)), written);

  // Drawn afresh from the paths read (the file's "Kept" was not rendered, so it goes first).
  auto* kept = static_cast<frisket*>(read->friskets.prev);
  // Taken out of the queue before it is freed, so that its neighbours do not point to freed
  // memory. After reading, Kept is marked as rendered and would otherwise be drawn too.
  remqueue(kept);
  freefrisket(kept);
  Rect all = Whole(read);
  // The mask from the file is cleared first. Whatever the page shows afterwards comes from the
  // paths alone, and it must equal the pixels written.
  clear_friskets(read, &all, false);
  render_frisket_queue(read, &read->friskets, &drawn);
  EXPECT_EQ(Plane(read, kColourPlane, Whole(read)), written);

  queue outline_written, outline_read;
  initqueue(&outline_written);
  initqueue(&outline_read);
  // The edges are traced with the document in question as the main buffer, so this global is
  // switched for each of the two and put back at the end. The clean-up switches it in the same
  // way.
  canvas* const was = canvas::main_buffer;
  canvas::main_buffer = doc;
  init_edges(doc);
  Rect const b1 = trace_marquee(doc->color_db, Whole(doc), mask_outline(doc));
  canvas::main_buffer = read;
  init_edges(read);
  Rect const b2 = trace_marquee(read->color_db, Whole(read), mask_outline(read));
  EXPECT_EQ(countqueue(mask_outline(doc)), countqueue(mask_outline(read)));
  // Two empty outlines would also have equal counts, so the test asks for at least one edge.
  EXPECT_GT(countqueue(mask_outline(read)), 0);
  EXPECT_EQ((std::array<short, 4>{b1.top, b1.left, b1.bottom, b1.right}),
            (std::array<short, 4>{b2.top, b2.left, b2.bottom, b2.right}));
  cleanup_edges(read);
  canvas::main_buffer = doc;
  cleanup_edges(doc);
  canvas::main_buffer = was;
}

// The packed paths are written in the file's byte order under the type QZKT, named "Friskets".
TEST_F(NativeReader, PathsAreWrittenAsAFrisketsResource) {
  canvas* doc = Keep(MakeDocument(4, 4, Colour));
  insqueue(doc->friskets.prev, PathOf({{0, 0}, {2, 0}, {2, 2}}, kFrisketRendered, "ab"));
  Bytes const bytes = Write(doc);
  bool found = false;
  for (ResourceEntry const& e : Resources(bytes, Records(bytes).front()))
    if (e.type == "QZKT") {
      found = true;
      EXPECT_EQ(e.name, "Friskets");
      // The data starts with the same four letters as the resource type, most significant byte
      // first.
      EXPECT_EQ(BE32(bytes, e.start + e.dataOffset), 0x515A4B54u);
      EXPECT_EQ(BE32(bytes, e.start + e.dataOffset + 4), 1u);
    }
  EXPECT_TRUE(found);
  canvas* none = Keep(MakeDocument(4, 4, Colour));
  Bytes const without = Write(none);
  for (ResourceEntry const& e : Resources(without, Records(without).front())) EXPECT_NE(e.type, "QZKT");
}

// The marching ants of a path selection read back from a file, drawn headless on a surface of the
// document's size where picture and window coincide, against a reference image.
TEST_F(NativeReader, APathSelectionReadBackShowsItsMarquee) {
  canvas* doc = Keep(MakeDocument(48, 64, [](short v, short h) { return 0xFF000000u | Colour(v, h); }));
  frisket* outline = PathOf({{6, 4}, {58, 10}, {50, 42}, {8, 36}}, kFrisketRendered, "Lasso");
  insqueue(outline->holes.prev,
           PathOf({{24, 16}, {36, 16}, {36, 28}, {24, 28}}, kFrisketRendered | kFrisketInverted, "Hole"));
  insqueue(doc->friskets.prev, outline);
  frisket_bounds_queue(&doc->friskets, false);
  Rect drawn;
  render_frisket_queue(doc, &doc->friskets, &drawn);
  canvas* read = Read(Write(doc));
  ASSERT_TRUE(read);
  ASSERT_FALSE(emptyqueue(&read->friskets));

  ScopedRestore<canvas*> current{canvas::main_buffer};
  canvas::main_buffer = read;
  init_edges(read);
  // Done before and after drawing, so the test neither uses marquee bitmaps left by another one
  // nor leaves its own behind.
  release_marquee_bitmaps();
  Rect const all = Whole(read);
  read->selection_bounds = trace_marquee(read->color_db, all, mask_outline(read));
  read->selection_active = 1;
  read->selection_marquee_flag = 1;
  // The ants move with time. A clock that stands still at 100 gives the same picture on each run,
  // which a comparison with a stored image needs.
  platform::FakeClock clock;
  platform::ClockOverride use{clock};
  clock.advance(100);
  platform::Surface surface{64, 48};
  surface.fill(0xFF808080u);
  MarqueeView view;
  view.view = all;
  view.area = &surface;
  // Picture and window coincide, so the mapping just drops the 16 bits of fraction. The input has
  // the horizontal position first, while Point takes the vertical one first.
  view.picture_fixed_to_window_point = [](const void*, int32_t* in, Point* out) {
    *out = Point{short(in[1] >> 16), short(in[0] >> 16)};
  };
  view.surface = &surface;
  view.flush = [](const void*, Rect const&) {};
  EXPECT_TRUE(put_marquee(read, view, false));
  release_marquee_bitmaps();
  cleanup_edges(read);

  ExpectLikeReference(surface, "path-selection-marquee.png");
}

// Two image layers, the upper with a layer mask, and three channels, the second shown as its
// overlay: read back, the document lists its channels and shows the overlay and the cut layer as
// the reference picture does.
TEST_F(NativeReader, MasksReadBackAndShowOnScreen) {
  constexpr short kH = 48, kW = 64;
  canvas* doc = Keep(MakeDocument(kH, kW, [](short v, short h) { return 0xFF000000u | Colour(v, h); }));
  Channel(doc, kH, kW, 0, 3, "Edge");
  user_mask* shown = Channel(doc, kH, kW, 0, 8, "Sky");
  Channel(doc, kH, kW, 1, 5, "Ground");
  // Makes Sky the one visible channel, so the overlay in the picture can come from no other.
  for (queue* q = doc->user_masks.next; q != &doc->user_masks; q = q->next)
    static_cast<user_mask*>(q)->visible = q == shown;
  shown->color = 0xFF2040C0u;
  shown->opacity = 0x6000;
  layer* under = AddLayer(doc, 4, 6, 20, 30, 0x00C03020);
  under->name = TKVStringUTF8("Under");
  layer* cut = AddLayer(doc, 16, 20, 28, 40, 0x0030A050);
  cut->name = TKVStringUTF8("Cut");
  ASSERT_TRUE(new_layer_mask(cut, Whole(doc), 255));
  for (short v = 0; v < kH; ++v)
    for (short h = 0; h < kW; ++h) {
      // A ramp from left to right: 0 in column 0, 125 in column 31 and 255 in column 63. In the
      // picture the layer fades in, and a mask applied at the wrong offset would shift the fade.
      std::uint8_t value = std::uint8_t((h * 255) / (kW - 1));
      RIP_pb_put_mask_packed(cut->layer_mask->database, v, h, 1, &value);
    }

  canvas* read = Read(Write(doc));
  ASSERT_TRUE(read);
  EXPECT_TRUE(g_alerts.empty());
  // The image row and a row for each channel, in order, with the channels' names.
  std::vector<std::string> rows;
  for (queue* q = read->mask_list.next; q != &read->mask_list; q = q->next) {
    auto* row = static_cast<mask_entry*>(q);
    rows.push_back(std::to_string(row->type) + ":" +
                   std::string(reinterpret_cast<char*>(row->name + 1), row->name[0]));
  }
  ASSERT_EQ(rows.size(), 4u);
  // The first row stands for the image and is left out. The others must have type 2 and keep the
  // order in which the channels were made.
  EXPECT_EQ(std::vector<std::string>(rows.begin() + 1, rows.end()),
            (std::vector<std::string>{"2:Edge", "2:Sky", "2:Ground"}));
  // The last member is the upper layer, Cut.
  auto* read_cut = static_cast<layer*>(read->members.prev);
  ASSERT_NE(read_cut->layer_mask, nullptr);
  // The mask keeps the width of the page, 64, though the layer itself ends at column 60.
  EXPECT_EQ(read_cut->layer_mask->GetFullRect().right, kW);

  ScopedRestore<canvas*> current{canvas::main_buffer};
  canvas::main_buffer = read;
  read->current_layer = nullptr;
  read->view_mask = read->view_mask_overlay = true;
  read->view_mask_only = false;
  BandImagingHooks& h = band_imaging_hooks();
  // Saves the whole set of hooks, so the three functions put in below are taken out again at the
  // end of the test, even if an assertion ends it early.
  ScopedRestore<BandImagingHooks> hooks{h};
  h.get_visible_user_mask = get_visible_user_mask;
  h.is_layer_mask_visible = is_layer_mask_visible;
  h.mask_overlay = mask_overlay;
  std::vector<std::uint32_t> band(std::size_t(kH) * kW);
  // No shift and the identity matrix, with 0x10000 as one: a pixel of the page becomes the same
  // pixel of the band.
  int32_t centre[2] = {0, 0}, identity[4] = {0x10000, 0, 0, 0x10000};
  CanvasTransforms view;
  view.Init(centre, centre, 0x10000, identity);
  read->Image(band.data(), Rect{0, 0, kH, kW}, view, false, nullptr, read);
  platform::Surface surface{kW, kH};
  // The top byte of the band is not a colour, so it is made opaque before the picture is compared.
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) surface.setPixel(x, y, 0xFF000000u | band[std::size_t(y) * kW + x]);
  surface.markDirty();

  ExpectLikeReference(surface, "masks-overlay-and-layer-mask.png");
}

namespace {

void Label(picture* p, short v, short h, char const* text) {
  auto* a = new annotation_record;
  a->src = {v, h};
  a->dest = {short(v + 1), short(h + 2)};
  std::strncpy(a->text, text, kAnnotationTextSize - 1);
  insqueue(p->annotations.prev, a);
}

// Writes each label with its two points, as in "Paper White@300,-2>301,0;", so one comparison
// covers text, places and order.
std::string Labels(picture const* p) {
  std::string out;
  for (queue const* q = p->annotations.next; q != &p->annotations; q = q->next) {
    auto const* a = static_cast<annotation_record const*>(q);
    out += std::string(a->text) + "@" + std::to_string(a->src.v) + "," + std::to_string(a->src.h) + ">" +
           std::to_string(a->dest.v) + "," + std::to_string(a->dest.h) + ";";
  }
  return out;
}

// Looks through the document's own members and does not go into groups. Items that are not layers
// are passed over, and the result is null if no name fits.
picture* Named(canvas* doc, char const* name) {
  for (queue* q = doc->members.next; q != &doc->members; q = q->next)
    if (auto* l = dynamic_cast<layer*>(static_cast<cruiser*>(q)); l && l->name == TKVStringUTF8(name))
      return l;
  return nullptr;
}

}  // namespace

TEST_F(NativeReader, LabelsOfTheDocumentAndEachLayerTravelInTheirOwnResources) {
  canvas* doc = Keep(MakeDocument(8, 8, Colour));
  layer* one = AddLayer(doc, 0, 0, 2, 2, 0x00111111);
  one->name = TKVStringUTF8("One");
  layer* two = AddLayer(doc, 1, 1, 3, 3, 0x00222222);
  two->name = TKVStringUTF8("Two");
  AddLayer(doc, 2, 2, 2, 2, 0x00333333)->name = TKVStringUTF8("Bare");
  // The point lies outside the page of 8 by 8 and has a negative part, so neither clipping nor a
  // lost sign would go unnoticed. 300 also needs both bytes of its word.
  Label(doc, 300, -2, "Paper White");
  Label(one, 1, 1, "Ochre*");
  Label(one, 0, 1, "Umber");
  Label(two, 2, 0, "Viridian");
  Bytes const file = Write(doc);

  std::vector<std::uint32_t> sizes;
  // Goes through the resources record by record, so the sizes come in file order: 40 bytes for the
  // document's one label, 80 for One's two and 40 for Two's. Bare has no labels and adds no entry.
  for (std::size_t r : Records(file))
    for (ResourceEntry const& e : Resources(file, r))
      if (e.type == "ANNO") {
        sizes.push_back(e.dataLength);
        if (sizes.size() == 1) {
          EXPECT_EQ(e.name, "Annotations");
          EXPECT_EQ(BE16(file, e.start + e.dataOffset), 300)
              << "points are stored most significant byte first";
        }
      }
  EXPECT_EQ(sizes, (std::vector<std::uint32_t>{40, 80, 40}));

  canvas* read = Read(file);
  ASSERT_TRUE(read);
  EXPECT_EQ(Labels(read), Labels(doc));
  for (char const* name : {"One", "Two", "Bare"}) {
    SCOPED_TRACE(name);
    ASSERT_TRUE(Named(read, name));
    EXPECT_EQ(Labels(Named(read, name)), Labels(Named(doc, name)));
  }
  EXPECT_TRUE(g_alerts.empty());
}

namespace {

// The embedded profile: a document written carries the style's RGB export profile in 'PRFL',
// which LittleCMS opens from memory; read back, rows are converted from it into the internal
// space, unless it is the internal space itself.
TEST_F(NativeReader, TheEmbeddedProfileTravelsAndConvertsTheRowsItDescribes) {
  TempDataHome home;
  std::vector<std::string> const folders = SpGetSystemProfileFolders();
  // Without the system folders, only the profiles written into the temporary home can be found,
  // and the result does not depend on the machine.
  SpSetSystemProfileFolders({});
  WritePreviewStyle(home.folder(), "none");  // internal space: the sRGB profile named "screen"
  icctest::WriteProfile(home.folder() + "/Color Profiles/camera.icc", icctest::kNarrow, cmsSigDisplayClass,
                        "camera");
  CTessaryCMM& cmm = GetTessaryCMM();
  // Run after the profiles and the style are in place, because this is where the colour manager
  // takes them up.
  cmm.Initialize();
  // Returns the data of the document record's profile resource, or nothing if there is none, which
  // the description below reports as not a profile.
  auto embedded = [](Bytes const& file) {
    std::vector<std::uint8_t> bytes;
    for (ResourceEntry const& e : Resources(file, Records(file).front()))
      if (e.type == "PRFL")
        bytes.assign(file.begin() + long(e.start + e.dataOffset),
                     file.begin() + long(e.start + e.dataOffset + e.dataLength));
    return bytes;
  };
  auto description = [](std::vector<std::uint8_t> const& bytes) {
    cmsHPROFILE h = cmsOpenProfileFromMem(bytes.data(), cmsUInt32Number(bytes.size()));
    if (!h) return std::string("(not a profile)");
    char text[64] = {};
    cmsGetProfileInfoASCII(h, cmsInfoDescription, "en", "US", text, sizeof text);
    cmsCloseProfile(h);
    return std::string(text);
  };
  auto red = [](short, short) { return std::uint32_t(0x00FF0000); };
  canvas* doc = Keep(MakeDocument(2, 3, red));

  Bytes const own = Write(doc);
  EXPECT_EQ(description(embedded(own)), "screen");
  canvas* same = Read(own);
  ASSERT_TRUE(same);
  // The pixels must match exactly. Converting from a space to itself could still round, so this
  // shows that no conversion was made.
  EXPECT_EQ(Plane(same, kColourPlane, Rect{0, 0, 2, 3}), std::vector<std::uint32_t>(6, 0x00FF0000))
      << "a document in the internal space reads as it is";

  // Exported as the camera's colours: read back, the camera's red becomes sRGB's.
  StyleInfoRecStruct* style = cmm.GetStyleList()->GetCurrentStyle();
  ASSERT_TRUE(style);
  cmm.CreateProfileGroups();
  style->RGBExportAction = 1;
  std::strcpy(style->RGBConstExportProf, "camera");
  // The style was changed after the engine had been set up, so its options have to be completed
  // again before the next write uses them.
  cmm.CurrentEngine()->CompleteOptions();
  Bytes const camera = Write(doc);
  EXPECT_EQ(description(embedded(camera)), "camera");
  canvas* converted = Read(camera);
  ASSERT_TRUE(converted);
  cmsHPROFILE from = icctest::MakeRgbProfile(icctest::kNarrow, cmsSigDisplayClass);
  cmsHPROFILE to = cmsCreate_sRGBProfile();
  // The expected colour is worked out by LittleCMS directly from the same pair of profiles, apart
  // from the program's own colour code.
  cmsHTRANSFORM direct = cmsCreateTransform(from, TYPE_RGB_8, to, TYPE_RGB_8, INTENT_PERCEPTUAL, 0);
  std::uint8_t in[3] = {255, 0, 0}, out[3] = {};
  cmsDoTransform(direct, in, out, 1);
  cmsDeleteTransform(direct);
  cmsCloseProfile(from);
  cmsCloseProfile(to);
  std::uint32_t const want = std::uint32_t(out[0]) << 16 | std::uint32_t(out[1]) << 8 | out[2];
  for (std::uint32_t got : Plane(converted, kColourPlane, Rect{0, 0, 2, 3})) {
    // One level of difference is allowed for rounding on the two paths.
    EXPECT_LE(icctest::ChannelDistance(got, want), 1) << std::hex << got << " for " << want;
    EXPECT_EQ(got >> 24, 0u) << "the top bytes stay";
  }
  // Without this check the test could pass with a profile so close to sRGB that nothing had to
  // change.
  EXPECT_GT(icctest::ChannelDistance(want, 0x00FF0000), 20) << "the camera's red is duller";
  EXPECT_TRUE(g_alerts.empty());

  // The colour manager is shared by the whole program. It is set up again once the profiles are
  // gone, so that later tests do not find the camera profile, and then the system folders are put
  // back.
  std::filesystem::remove_all(home.folder() + "/Color Profiles");
  cmm.Initialize();
  SpSetSystemProfileFolders(folders);
}

}  // namespace
