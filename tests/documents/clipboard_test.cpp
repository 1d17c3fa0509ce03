// The clipboard's private scrap: what Copy takes (a selection's pixels, or the current layer),
// what it leaves alone when there is nothing to copy, where Paste puts the copy, and Cut and
// Clear emptying the selected area.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "ScopedRestore.h"
#include "documents/Clipboard.h"
#include "documents/DocumentsHooks.h"
#include "documents/saving/NewDocumentSettings.h"
#include "picture/hooks/LayerCopyHooks.h"
#include "picture/hooks/PictureHooks.h"
#include "picture/hooks/ScopedHook.h"
#include "picture/hooks/UndoHooks.h"
#include "picture/records/DigitalWet.h"
#include "picture/records/Frisket.h"
#include "selection/floaters/FloatSelection.h"
#include "selection/paths/FrisketTransform.h"
#include "selection/paths/FrisketQueues.h"
#include "picture/model/LayerKinds.h"
#include "picture/records/CanvasRecords.h"
#include "selection/masks/MaskStore.h"
#include "documents/document_test_support.h"
#include "picture/model/Canvas.h"
#include "picture/model/UndoRedo.h"

namespace {

using doctest::AddLayer;
using doctest::MakeDocument;

std::uint32_t PixelOf(picture* p, short v, short h) {
  std::uint32_t value = 0;
  RIP_pb_get(p->plane(kColourPlane), v, h, 1, &value);
  return value;
}

// A 100 x 80 document whose pixel is its position, with paper colour white; current while it lives.
class ClipboardTest : public ::testing::Test {
 protected:
  void SetUp() override {
    doc = MakeDocument(80, 100, [](short v, short h) { return std::uint32_t(v << 8 | h); });
    ASSERT_NE(doc, nullptr);
    doc->paper_color = 0x00FFFFFF;
    canvas::main_buffer = doc;
  }
  void TearDown() override {
    dispose_scrap();
    canvas::main_buffer = nullptr;
    dispose_picture(doc);
  }
  void SelectRectangle(Rect r) {
    doc->selection_active = true;
    doc->rectangle_selection = 1;
    doc->effect_rect = r;
  }
  layer* Scrap() { return static_cast<layer*>(clipboard_state.scrap_cruiser); }

  canvas* doc = nullptr;
  ScopedRestore<ClipboardState> restore{clipboard_state};
};

TEST_F(ClipboardTest, NothingToCopyLeavesTheScrapAlone) {
  EXPECT_FALSE(copy()) << "no selection and no current layer";
  EXPECT_EQ(clipboard_state.scrap_cruiser, nullptr);
  SelectRectangle({10, 20, 30, 60});
  ASSERT_TRUE(copy());
  cruiser* kept = clipboard_state.scrap_cruiser;
  doc->selection_active = false;
  EXPECT_FALSE(copy());
  EXPECT_EQ(clipboard_state.scrap_cruiser, kept) << "the earlier scrap is still there";
  canvas::main_buffer = nullptr;
  EXPECT_FALSE(copy()) << "no document";
  EXPECT_EQ(clipboard_state.scrap_cruiser, kept);
}

TEST_F(ClipboardTest, CopyTakesTheSelectedPixelsOfTheDocument) {
  SelectRectangle({10, 20, 30, 60});
  ASSERT_TRUE(copy());
  layer* scrap = Scrap();
  ASSERT_NE(scrap, nullptr);
  EXPECT_EQ(scrap->width, 40);
  EXPECT_EQ(scrap->height, 20);
  EXPECT_EQ(scrap->origin_v, 10);
  EXPECT_EQ(scrap->origin_h, 20);
  EXPECT_EQ(PixelOf(scrap, 0, 0) & 0xFFFFFF, std::uint32_t(10 << 8 | 20));
  EXPECT_EQ(PixelOf(scrap, 19, 39) & 0xFFFFFF, std::uint32_t(29 << 8 | 59));
}

TEST_F(ClipboardTest, CopyWithoutASelectionTakesTheCurrentLayerWhole) {
  layer* l = AddLayer(doc, 5, 6, 10, 12, 0x00336699);
  doc->current_layer = l;
  ASSERT_TRUE(copy());
  layer* scrap = Scrap();
  ASSERT_NE(scrap, nullptr);
  EXPECT_NE(static_cast<cruiser*>(scrap), static_cast<cruiser*>(l)) << "a copy, the layer stays";
  EXPECT_EQ(scrap->width, 12);
  EXPECT_EQ(PixelOf(scrap, 3, 3) & 0xFFFFFF, 0x336699u);
}

TEST_F(ClipboardTest, PasteGoesWhereItIsAskedToGo) {
  SelectRectangle({10, 20, 30, 60});
  ASSERT_TRUE(copy());
  doc->selection_active = false;
  doc->picture_center[0] = 50 << 16;  // h
  doc->picture_center[1] = 40 << 16;  // v
  const struct {
    const char* what;
    bool atPosition, inPlace;
    short left, top;
    Rect expected;
  } cases[] = {
      {"centred in the view", false, false, 0, 0, {30, 30, 50, 70}},
      {"at a position", true, false, 3, 7, {7, 3, 27, 43}},
      {"in place", false, true, 0, 0, {10, 20, 30, 60}},
  };
  for (const auto& c : cases) {
    clipboard_state.paste_in_register = c.inPlace;
    ASSERT_TRUE(paste(c.atPosition, c.left, c.top)) << c.what;
    clipboard_state.paste_in_register = false;
    cruiser* pasted = doc->current_layer;
    ASSERT_NE(pasted, nullptr) << c.what;
    EXPECT_EQ(pasted->bounds.top, c.expected.top) << c.what;
    EXPECT_EQ(pasted->bounds.left, c.expected.left) << c.what;
    EXPECT_EQ(pasted->bounds.bottom, c.expected.bottom) << c.what;
    EXPECT_EQ(pasted->bounds.right, c.expected.right) << c.what;
    EXPECT_NE(pasted, clipboard_state.scrap_cruiser) << "the scrap stays for the next paste";
  }
  dispose_scrap();
  EXPECT_FALSE(paste(false, 0, 0)) << "nothing to paste";
}

// The pasted pixels sit where the pasted bounds say, whether the scrap's first pixel is at its own
// origin (a selection's copy) or further inside its stores (a whole layer whose content does not
// start at its origin).
TEST_F(ClipboardTest, PastedPixelsLandOnThePastedRectangle) {
  constexpr std::uint32_t kMarker = 0x00ABCDEF;
  layer* offset = AddLayer(doc, 5, 6, 40, 40, 0xFF000000);
  offset->bounds = {15, 18, 35, 38};  // content from (10, 12) of its stores
  std::uint32_t marker = kMarker;
  RIP_pb_put(offset->plane(kColourPlane), 10, 12, 1, &marker);
  doc->picture_center[0] = 50 << 16;
  doc->picture_center[1] = 40 << 16;
  const struct {
    const char* what;
    bool wholeLayer;
    bool atPosition, inPlace;
    std::uint32_t first;  // the scrap's top-left pixel
    Rect expected;
  } cases[] = {
      {"selection, at a position", false, true, false, std::uint32_t(10 << 8 | 20), {60, 50, 80, 90}},
      {"selection, centred", false, false, false, std::uint32_t(10 << 8 | 20), {30, 30, 50, 70}},
      {"selection, in place", false, false, true, std::uint32_t(10 << 8 | 20), {10, 20, 30, 60}},
      {"offset layer, at a position", true, true, false, kMarker, {60, 50, 80, 70}},
      {"offset layer, centred", true, false, false, kMarker, {30, 40, 50, 60}},
      {"offset layer, in place", true, false, true, kMarker, {15, 18, 35, 38}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.wholeLayer) {
      doc->selection_active = false;
      doc->current_layer = offset;
    } else {
      doc->current_layer = nullptr;
      SelectRectangle({10, 20, 30, 60});
    }
    ASSERT_TRUE(copy());
    doc->selection_active = false;
    clipboard_state.paste_in_register = c.inPlace;
    ASSERT_TRUE(paste(c.atPosition, 50, 60));
    clipboard_state.paste_in_register = false;
    auto* pasted = static_cast<layer*>(doc->current_layer);
    ASSERT_NE(pasted, offset);
    EXPECT_EQ(pasted->bounds.top, c.expected.top);
    EXPECT_EQ(pasted->bounds.left, c.expected.left);
    EXPECT_EQ(pasted->bounds.bottom, c.expected.bottom);
    EXPECT_EQ(pasted->bounds.right, c.expected.right);
    EXPECT_EQ(
        PixelOf(pasted, short(c.expected.top - pasted->origin_v), short(c.expected.left - pasted->origin_h)) &
            0xFFFFFF,
        c.first)
        << "the first pixel at the pasted corner";
    EXPECT_EQ(pasted->content_top, short(pasted->bounds.top - pasted->origin_v));
    EXPECT_EQ(pasted->content_left, short(pasted->bounds.left - pasted->origin_h));
  }
}

TEST_F(ClipboardTest, CutEmptiesTheSelectionWithPaperAndUndoBringsItBack) {
  SelectRectangle({10, 20, 30, 60});
  ASSERT_TRUE(cut());
  ASSERT_NE(Scrap(), nullptr);
  EXPECT_EQ(PixelOf(Scrap(), 0, 0) & 0xFFFFFF, std::uint32_t(10 << 8 | 20)) << "the scrap has the old pixels";
  EXPECT_EQ(PixelOf(doc, 15, 25) & 0xFFFFFF, 0xFFFFFFu) << "paper where the selection was";
  EXPECT_EQ(PixelOf(doc, 9, 25) & 0xFFFFFF, std::uint32_t(9 << 8 | 25)) << "outside untouched";
  EXPECT_TRUE(doc->changed);
  undo(false);
  EXPECT_EQ(PixelOf(doc, 15, 25) & 0xFFFFFF, std::uint32_t(15 << 8 | 25));
}

TEST_F(ClipboardTest, ClearOnALayerMakesTheSelectionTransparent) {
  const struct {
    const char* what;
    unsigned short kind;
  } cases[] = {
      {"image layer", kCruiserImageLayer},
      {"watercolour layer", kCruiserWatercolour},
      {"liquid-ink layer", kCruiserLiquidInk},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    layer* l = AddLayer(doc, 0, 0, 40, 40, 0x00112233);
    l->kind = c.kind;
    doc->current_layer = l;
    SelectRectangle({5, 5, 10, 10});
    EXPECT_TRUE(clear(doc)) << "a layer's clearing is a step of its own";
    EXPECT_EQ(PixelOf(l, 6, 6) >> 24, 0xFFu) << "transparent inside";
    EXPECT_EQ(PixelOf(l, 20, 20), 0x00112233u) << "outside untouched";
    EXPECT_EQ(clipboard_state.scrap_cruiser, nullptr) << "Clear copies nothing";
    doc->current_layer = nullptr;
    doc->selection_active = false;
    remqueue(l);
    dispose_picture(l);
  }
}

// Without pixels of a layer selected, Clear hands a shape layer to the current tool (which records
// its own step) and leaves any other layer alone.
TEST_F(ClipboardTest, ClearHandsAShapeLayerToTheTool) {
  static canvas* handed;
  handed = nullptr;
  ScopedHook shapeClear{documents_hooks().clear_shape_layer, +[](canvas* d) { handed = d; }};
  layer* l = AddLayer(doc, 0, 0, 40, 40, 0x00112233);
  doc->current_layer = l;
  const struct {
    const char* what;
    unsigned short kind;
    bool selection;
    bool handedOn;
  } cases[] = {
      {"shape layer", kCruiserShape, false, true},
      {"shape layer with a selection", kCruiserShape, true, true},
      {"image layer", kCruiserImageLayer, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    handed = nullptr;
    l->kind = c.kind;
    doc->selection_active = c.selection;
    if (c.selection) SelectRectangle({5, 5, 10, 10});
    EXPECT_FALSE(clear(doc)) << "no \"clear\" step of its own";
    EXPECT_EQ(handed, c.handedOn ? doc : nullptr);
    EXPECT_EQ(PixelOf(l, 6, 6), 0x00112233u) << "no pixels cleared";
  }
  l->kind = kCruiserImageLayer;
  doc->current_layer = nullptr;
}

std::uint32_t PlaneValue(picture* p, PictureLayerType t, short v, short h) {
  std::uint32_t value = 0;
  RIP_pb_get(p->plane(t), v, h, 1, &value);
  return value;
}

void PutPlaneValue(picture* p, PictureLayerType t, short v, short h, std::uint32_t value) {
  RIP_pb_put(p->plane(t), v, h, 1, &value);
}

// Wet paint that stays wet: each picture gets a state of its own.
class FakeWet : public DigitalWet {
 public:
  bool AllDry() const override { return false; }
  void ApplyWetPaint(std::uint32_t*, std::uint32_t*, long, long) override {}
  void ApplyWetPaintLayer(std::uint32_t*, std::uint32_t*, long, long) override {}
  DigitalWet* MakeFor(picture*, bool) const override { return new FakeWet; }
};

// A selection copied from a wet layer takes the document's selection paths and a wet state of its
// own into the scrap; the pasted layer gets both again, the paths moved with it. Copying the whole
// layer keeps the wet state too.
TEST_F(ClipboardTest, SelectionPathsAndWetPaintTravelWithTheScrap) {
  ScopedHook copyPaths{undo_hooks().copy_frisket_queue, +[](queue const* from, queue* to) {
                         return copy_frisket_queue(to, const_cast<queue*>(from));
                       }};
  ScopedHook movePaths{picture_hooks().translate_frisket_queue,
                       +[](queue* q, std::int32_t const* d) { translate_frisket_queue(q, d[0], d[1]); }};
  layer* l = AddLayer(doc, 0, 0, 40, 40, 0x00112233);
  ASSERT_TRUE(make_picture_plane(l, kWetPlane, 0, kTileDataColour));
  l->digital_wet = new FakeWet;
  PutPlaneValue(l, kWetPlane, 6, 7, 0x01445566);
  // A rendered path: the paths drawn into the selection are the ones that move with pictures.
  auto* path = new frisket;
  path->flags = kFrisketRendered;
  path->bounds = {5 << 16, 5 << 16, 25 << 16, 15 << 16};
  insqueue(doc->friskets.prev, path);
  doc->current_layer = l;
  SelectRectangle({5, 5, 15, 25});
  ASSERT_TRUE(copy());
  layer* scrap = Scrap();
  ASSERT_NE(scrap, nullptr);
  EXPECT_NE(scrap->digital_wet, nullptr);
  EXPECT_NE(scrap->digital_wet, l->digital_wet);
  ASSERT_EQ(countqueue(&scrap->friskets), 1);
  // A layer keeps its paths in its own coordinates: at its corner here.
  EXPECT_EQ(static_cast<frisket*>(scrap->friskets.next)->bounds.min_a + (scrap->origin_h << 16), 5 << 16);
  EXPECT_EQ(static_cast<frisket*>(scrap->friskets.next)->bounds.min_b + (scrap->origin_v << 16), 5 << 16);

  // A document of its own keeps the wet paint wet and the paths at its corner.
  canvas* made = picture_from_scrap(TKVStringUTF8("Wet"));
  ASSERT_NE(made, nullptr);
  EXPECT_NE(made->digital_wet, nullptr);
  EXPECT_EQ(PlaneValue(made, kWetPlane, 1, 2), 0x01445566u);
  ASSERT_EQ(countqueue(&made->friskets), 1);
  EXPECT_EQ(static_cast<frisket*>(made->friskets.next)->bounds.min_a, 0);
  EXPECT_EQ(static_cast<frisket*>(made->friskets.next)->bounds.min_b, 0);
  dispose_picture(made);

  ASSERT_TRUE(paste(true, 50, 60));
  auto* pasted = static_cast<layer*>(doc->current_layer);
  ASSERT_NE(pasted, l);
  EXPECT_NE(pasted->digital_wet, nullptr);
  EXPECT_NE(pasted->digital_wet, scrap->digital_wet);
  ASSERT_EQ(countqueue(&pasted->friskets), 1);
  frisket const* moved = static_cast<frisket*>(pasted->friskets.next);
  // Still over the first copied pixel, wherever the layer keeps it.
  EXPECT_EQ(moved->bounds.min_a, pasted->content_left << 16) << "moved with the layer's pixels";
  EXPECT_EQ(moved->bounds.min_b, pasted->content_top << 16);
  EXPECT_EQ(PixelOf(pasted, pasted->content_top, pasted->content_left), 0x00112233u);

  doc->selection_active = false;
  doc->current_layer = l;
  ASSERT_TRUE(copy());
  EXPECT_NE(Scrap()->digital_wet, nullptr) << "a whole wet layer";
  EXPECT_NE(Scrap()->digital_wet, l->digital_wet);
  doc->current_layer = nullptr;
}

// A layer of each kind whose selected pixels Copy takes row by row; the wet-media kinds carry the
// plane of their medium.
TEST_F(ClipboardTest, CopyOfASelectionKeepsTheLayerKindAndItsPlanes) {
  const struct {
    const char* what;
    unsigned short kind;
    bool mediumPlane;
  } cases[] = {
      {"image layer", kCruiserImageLayer, false},
      {"watercolour layer", kCruiserWatercolour, true},
      {"liquid-ink layer", kCruiserLiquidInk, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    layer* l = AddLayer(doc, 4, 6, 30, 40, 0x00445566);
    l->kind = c.kind;
    if (c.mediumPlane) {
      ASSERT_TRUE(make_picture_plane(l, kMaskPlane, 0xFFFFFFFF, kTileDataColour));
      PutPlaneValue(l, kMaskPlane, 8, 10, 0x12345678);  // document (12, 16)
    }
    doc->current_layer = l;
    SelectRectangle({12, 16, 22, 36});
    ASSERT_TRUE(copy());
    layer* scrap = Scrap();
    ASSERT_NE(scrap, nullptr);
    EXPECT_EQ(scrap->kind, c.kind);
    EXPECT_EQ(scrap->width, 20);
    EXPECT_EQ(scrap->height, 10);
    EXPECT_EQ(PixelOf(scrap, 0, 0), 0x00445566u);
    EXPECT_EQ(scrap->plane_valid(kMaskPlane), c.mediumPlane);
    if (c.mediumPlane) {
      EXPECT_EQ(PlaneValue(scrap, kMaskPlane, 0, 0), 0x12345678u) << "the medium's plane comes along";
      EXPECT_EQ(PlaneValue(scrap, kMaskPlane, 5, 5), 0xFFFFFFFFu);
    }
    doc->current_layer = nullptr;
    doc->selection_active = false;
    remqueue(l);
    dispose_picture(l);
  }
}

// A selection of any shape: each pixel's selection mask byte (0 inside, 255 outside) decides what
// an auxiliary plane keeps. A plain plane takes its constant outside; a layered depth plane fades
// toward its constant in proportion to the mask.
TEST_F(ClipboardTest, AnyShapedSelectionFadesOrDropsTheAuxiliaryPlanes) {
  layer* l = AddLayer(doc, 0, 0, 20, 20, 0x00102030);
  ASSERT_TRUE(make_picture_plane(l, kDepthPlane, 1000, kTileDataInt));
  ASSERT_TRUE(make_picture_plane(l, kWetPlane, 7, kTileDataColour));
  doc->current_layer = l;
  const struct {
    std::uint32_t mask;  // the document's selection byte at the pixel
    std::uint32_t depth, wet, colourMask;
  } cases[] = {
      {0, 50000, 99, 0},
      {255, 1000, 7, 255},
      {128, (50000u * (65535 - 128 * 257) + 1000u * 128 * 257 + 32767) / 65535, 99, 128},
  };
  for (short h = 0; h < 3; ++h) {
    PutPlaneValue(l, kDepthPlane, 2, h, 50000);
    PutPlaneValue(l, kWetPlane, 2, h, 99);
    PutPlaneValue(doc, kColourPlane, 2, h, cases[h].mask << 24 | 0x000102);
  }
  doc->selection_active = true;
  doc->rectangle_selection = 0;
  doc->mask_selection = 1;
  doc->selection_bounds = {2, 0, 3, 3};
  ASSERT_TRUE(copy());
  layer* scrap = Scrap();
  ASSERT_NE(scrap, nullptr);
  ASSERT_TRUE(scrap->plane_valid(kDepthPlane));
  ASSERT_TRUE(scrap->plane_valid(kWetPlane));
  for (short h = 0; h < 3; ++h) {
    SCOPED_TRACE(h);
    EXPECT_EQ(PlaneValue(scrap, kDepthPlane, 0, h), cases[h].depth);
    EXPECT_EQ(PlaneValue(scrap, kWetPlane, 0, h), cases[h].wet);
    EXPECT_EQ(PixelOf(scrap, 0, h) >> 24, cases[h].colourMask) << "the larger transparency wins";
  }
}

TEST_F(ClipboardTest, CutOfAWetMediaLayerEmptiesItAndKeepsIt) {
  // The wet-media engine makes its layers; here a plain one of the kind stands in.
  ScopedHook<layer* (*)(unsigned short, canvas*, Rect const&)> media{
      layer_copy_hooks().make_media_layer, [](unsigned short kind, canvas* d, Rect const& r) {
        layer* made = make_floating_picture(d, &r, 0xFF000000);
        if (made) made->kind = kind;
        return made;
      }};
  layer* l = AddLayer(doc, 3, 3, 10, 10, 0x00AA5500);
  l->kind = kCruiserWatercolour;
  doc->current_layer = l;
  ASSERT_TRUE(cut());
  ASSERT_NE(Scrap(), nullptr);
  EXPECT_EQ(PixelOf(Scrap(), short(Scrap()->content_top + 5), short(Scrap()->content_left + 5)), 0x00AA5500u)
      << "the scrap holds what the layer held";
  ASSERT_EQ(doc->current_layer, l) << "the layer stays in the document";
  EXPECT_EQ(PixelOf(l, 5, 5) >> 24, 0xFFu) << "emptied";
  EXPECT_TRUE(doc->changed);
  undo(false);
  EXPECT_EQ(PixelOf(l, 5, 5), 0x00AA5500u) << "undo gives the pixels back";
}

// Paste into New Image: the paper colour of new documents under the scrap, the scrap's own
// transparency kept as the new document's mask.
TEST_F(ClipboardTest, PictureFromTheScrapIsThePaperWithTheScrapOverIt) {
  ScopedRestore<NewDocumentSettings> settings{new_document_settings};
  new_document_settings.new_picture_paper_color = 0x00203040;
  EXPECT_EQ(picture_from_scrap(TKVStringUTF8("none")), nullptr) << "no scrap";
  layer* l = AddLayer(doc, 10, 20, 6, 8, 0xFF000000);
  PutPlaneValue(l, kColourPlane, 1, 2, 0x00FF0000);  // opaque red
  PutPlaneValue(l, kColourPlane, 4, 6, 0x800000FF);  // half blue
  doc->resolution = 150;
  doc->current_layer = l;
  ASSERT_TRUE(copy());
  ASSERT_TRUE(scrap_makes_picture());
  canvas* made = picture_from_scrap(TKVStringUTF8("Pasted"));
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->width, 8);
  EXPECT_EQ(made->height, 6);
  EXPECT_EQ(made->paper_color, 0x00203040u);
  EXPECT_FLOAT_EQ(made->resolution, 150.0f) << "the resolution of the document copied from";
  EXPECT_TRUE(made->changed);
  EXPECT_EQ(PixelOf(made, 0, 0), 0xFF203040u) << "paper where the scrap is transparent";
  EXPECT_EQ(PixelOf(made, 1, 2), 0x00FF0000u) << "the scrap where it is opaque";
  const std::uint32_t half = PixelOf(made, 4, 6);
  EXPECT_EQ(half >> 24, 0x80u);
  EXPECT_GT(half & 0xFF, 0x40u) << "blue over the paper";
  EXPECT_LT(half & 0xFF, 0xFFu);
  dispose_picture(made);
}

// A grabbed frame: too narrow, too low or too big frames are dropped without a word, and the old
// scrap goes in every case.
TEST_F(ClipboardTest, AGrabbedFrameBecomesAnOpaqueScrapWithinItsLimits) {
  const std::vector<std::uint32_t> pixels(4 * 3, 0x00336699);
  const struct {
    const char* what;
    int width, height;
    bool pixelsGiven, made;
  } cases[] = {
      {"one pixel wide", 1, 500, true, false},
      {"one pixel high", 500, 1, true, false},
      {"more than 16,000,000 pixels", 4001, 4000, true, false},
      {"no pixels", 4, 3, false, false},
      {"the smallest frame", 2, 2, true, true},
      {"a frame", 4, 3, true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    clipboard_state.scrap_cruiser = make_picture_scrap(2, 2, 0xFF000000);
    EXPECT_EQ(scrap_from_frame(c.width, c.height, c.pixelsGiven ? pixels.data() : nullptr), c.made);
    if (!c.made) {
      EXPECT_EQ(clipboard_state.scrap_cruiser, nullptr) << "the old scrap went";
      continue;
    }
    ASSERT_NE(Scrap(), nullptr);
    EXPECT_EQ(Scrap()->bounds.right, c.width);
    EXPECT_EQ(Scrap()->bounds.bottom, c.height);
    EXPECT_EQ(PixelOf(Scrap(), short(c.height - 1), short(c.width - 1)), 0x00336699u) << "opaque";
    dispose_scrap();
  }
}

// With a mask row selected, Clear empties that mask over the whole document and leaves the pixels;
// with the selection's own row selected it clears the selected pixels as ever.
TEST_F(ClipboardTest, ClearWithAMaskRowSelectedClearsTheMask) {
  const struct {
    const char* what;
    mask_type type;
    bool cleared;
  } cases[] = {
      {"a mask channel of the document", kMaskUser, true},
      {"a mask channel of the layer", kMaskFloaterUser, true},
      {"the selection's row", kMaskCanvas, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    user_mask* channel =
        doctest::AddMaskChannel(doc, doc->height, doc->width, 0, [](short, short) { return 0; });
    mask_entry row;
    row.type = c.type;
    row.mask = channel;
    doc->selected_mask = &row;
    SelectRectangle({0, 0, 10, 10});
    const bool wasLayer = clear(doc);
    doc->selected_mask = nullptr;
    EXPECT_FALSE(wasLayer) << "no step of its own";
    std::uint8_t sample = 0;
    get_mask_span_packed(channel, 70, 90, 1, &sample);
    EXPECT_EQ(sample, c.cleared ? 255 : 0);
    EXPECT_EQ(PixelOf(doc, 70, 90) & 0xFFFFFF, std::uint32_t(70 << 8 | 90)) << "outside the selection";
    EXPECT_EQ(PixelOf(doc, 5, 5) & 0xFFFFFF, c.cleared ? std::uint32_t(5 << 8 | 5) : 0xFFFFFFu)
        << "the selected pixels are cleared only when no mask is";
    doctest::FreeMaskChannels(doc);
    doc->selection_active = false;
  }
}

TEST_F(ClipboardTest, OnlyPixelLayersBecomePictures) {
  auto* group = new cruiser_group;
  group->kind = kCruiserGroup;
  clipboard_state.scrap_cruiser = group;
  EXPECT_FALSE(scrap_makes_picture());
  EXPECT_EQ(picture_from_scrap(TKVStringUTF8("Group")), nullptr);
}

}  // namespace

namespace {

TEST(ClipboardText, TextGoesToTheClipboardUpToItsEndAndComesBackAsACopy) {
  const struct {
    const char* written;
    std::string read;
  } cases[] = {
      {"Harbour at dusk", "Harbour at dusk"},
      {"two\nlines – with a dash", "two\nlines – with a dash"},
      {"", ""},
      {nullptr, ""},  // no text clears it
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.read);
    ASSERT_TRUE(write_text_scrap("something before"));
    EXPECT_TRUE(write_text_scrap(c.written));
    EXPECT_EQ(read_text_scrap(), c.read);
  }
  const char withZero[] = "stops\0here";
  ASSERT_TRUE(write_text_scrap(withZero));
  EXPECT_EQ(read_text_scrap(), "stops");
}

}  // namespace
