// The embedded clone source's arithmetic: the clone-source layer's block in the document (a layer
// partly or wholly outside), what its pixels become, the fit of another picture and the painting's
// new name.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "picture/hooks/CanvasHooks.h"
#include "picture/hooks/PictureHooks.h"
#include "picture/hooks/ScopedHook.h"
#include "picture/model/Canvas.h"
#include "picture/model/Cruiser.h"
#include "picture/model/EmbeddedCloneSource.h"
#include "picture/model/PictureState.h"
#include "picture_test_support.h"

namespace {

TEST(EmbeddedCloneSource, TheLayersBlockIsCutToTheDocumentAndNeverNegative) {
  struct Case {
    const char* name;
    int layer_v, layer_h, layer_height, layer_width;
    CloneLayerCopy want;
  } const cases[] = {
      // 200 x 200 document throughout.
      {"at (-30, 20)", 20, -30, 100, 100, {20, 0, 0, 30, 70, 100}},
      {"inside", 10, 10, 50, 60, {10, 10, 0, 0, 60, 50}},
      {"larger than the document", -5, -5, 300, 300, {0, 0, 5, 5, 200, 200}},
      {"wholly left of it", 0, -150, 100, 100, {0, 0, 0, 150, 0, 100}},
      {"wholly below it", 250, 0, 100, 100, {250, 0, 0, 0, 100, 0}},
  };
  for (auto const& c : cases) {
    const CloneLayerCopy got =
        clone_layer_copy(200, 200, c.layer_v, c.layer_h, c.layer_height, c.layer_width);
    EXPECT_EQ(
        (std::vector<int>{got.doc_top, got.doc_left, got.layer_top, got.layer_left, got.width, got.height}),
        (std::vector<int>{c.want.doc_top, c.want.doc_left, c.want.layer_top, c.want.layer_left, c.want.width,
                          c.want.height}))
        << c.name;
  }
}

TEST(EmbeddedCloneSource, TransparentBlackBecomesThePaperAndEveryPixelIsOpaque) {
  std::vector<uint32_t> row{0xFF000000u, 0x00123456u, 0x7F654321u, 0x00000000u};
  embed_clone_row(row.data(), int(row.size()), 0x00F0E0D0u);
  EXPECT_EQ(row, (std::vector<uint32_t>{0xFFF0E0D0u, 0xFF123456u, 0xFF654321u, 0xFF000000u}));
}

TEST(EmbeddedCloneSource, APictureIsFittedIntoTheDocumentBeforeItIsScaled) {
  struct Case {
    int doc_height, doc_width, src_height, src_width;
    float scale;
    int down, right;
  } const cases[] = {
      {300, 300, 400, 800, 0.375f, 200, 0},
      {300, 300, 100, 200, 1.0f, 100, 50},
      {300, 300, 0, 200, 1.0f, 0, 0},  // an empty picture is not fitted
  };
  for (auto const& c : cases) {
    const CloneSourceFit f = fit_clone_source(c.doc_height, c.doc_width, c.src_height, c.src_width);
    EXPECT_FLOAT_EQ(f.scale, c.scale) << c.src_height << "x" << c.src_width;
    EXPECT_EQ(f.down, c.down) << c.src_height << "x" << c.src_width;
    EXPECT_EQ(f.right, c.right) << c.src_height << "x" << c.src_width;
  }
}

TEST(EmbeddedCloneSource, ThePaintingsNameLosesItsExtensionButNotALeadingDot) {
  struct Case {
    const char* name;
    const char* want;
  } const cases[] = {
      {"Harbour.jpg", "Harbour Painting"},
      {"Harbour.old.tif", "Harbour.old Painting"},
      {".hidden", ".hidden Painting"},
      {"Harbour", "Harbour Painting"},
  };
  for (auto const& c : cases) EXPECT_EQ(painting_file_name(c.name, " Painting"), c.want) << c.name;
}

// The document's clone-source layer at (-30, 20), 100 x 100, in a 200 x 200 document: its columns
// 30 on land at the document's left edge from row 20, its transparent black becomes paper, and
// every row outside the block is paper; a layer wholly outside leaves the source all paper; with
// no such layer the source goes.
TEST(EmbeddedCloneSource, TheSourceIsTheLayerOnPaperAndGoesWithIt) {
  using namespace picturetest;
  constexpr uint32_t kPaper = 0x00F0E0D0, kInk = 0x00112233;
  struct Case {
    const char* name;
    short top, left;
    bool inked;    // the layer's pixels reach the source
    bool floated;  // made as New Layer makes a layer: its pixels away from its stores' corner
  } const cases[] = {{"partly outside", 20, -30, true, false},
                     {"partly outside, as New Layer makes it", 20, -30, true, true},
                     {"wholly outside", 20, 250, false, false}};
  for (auto const& c : cases) {
    SCOPED_TRACE(c.name);
    canvas* doc = make_document(200, 200, 0x00FFFFFF);
    doc->paper_color = kPaper;
    layer* l = nullptr;
    if (c.floated) {
      const Rect area{c.top, c.left, short(c.top + 100), short(c.left + 100)};
      l = add(doc, make_floating_picture(doc, &area, kInk));
      ASSERT_NE(l, nullptr);
      l->bounds = area;
      l->origin_v = short(area.top - l->content_top);
      l->origin_h = short(area.left - l->content_left);
    } else {
      l = add(doc, make_layer(c.top, c.left, 100, 100, kInk));
    }
    l->flags |= kCruiserCloneSource;
    set_pixel(l, kColourPlane, l->content_top, l->content_left + 30, 0xFF000000u);
    doc->UpdateEmbeddedCloneSource();
    canvas* source = doc->GetEmbeddedCloneSource();
    ASSERT_NE(source, nullptr);
    EXPECT_EQ(clone_source, source);
    EXPECT_FALSE(doc->IsEmbeddedCloneSourceInvalid());
    auto at = [&](int v, int h) { return get_pixel(source, kColourPlane, v, h); };
    for (auto [v, h] : {std::pair{19, 0}, std::pair{120, 0}, std::pair{199, 199}, std::pair{20, 70}})
      EXPECT_EQ(at(v, h) & 0x00FFFFFF, kPaper) << v << "," << h;
    EXPECT_EQ(at(20, 0) & 0x00FFFFFF, kPaper) << "transparent black is paper";
    for (auto [v, h] : {std::pair{20, 1}, std::pair{119, 69}})
      EXPECT_EQ(at(v, h), c.inked ? 0xFF000000u | kInk : kPaper) << v << "," << h;

    // Switched off it is no clone source; on again it is, the same one while it is valid.
    doc->SwitchCloneSource(false);
    EXPECT_EQ(clone_source, nullptr);
    doc->SwitchCloneSource(true);
    EXPECT_EQ(clone_source, source);
    EXPECT_EQ(doc->GetEmbeddedCloneSource(), source);

    l->flags &= ~kCruiserCloneSource;
    doc->InvalidateEmbeddedCloneSource();
    doc->SwitchCloneSource(true);
    EXPECT_EQ(doc->GetEmbeddedCloneSource(), nullptr) << "made again: the layer is gone";
    EXPECT_EQ(clone_source, nullptr);
    doc->UpdateEmbeddedCloneSource();
    EXPECT_EQ(doc->GetEmbeddedCloneSource(), nullptr);
    EXPECT_EQ(clone_source, nullptr);
    dispose_picture(doc);
  }
}

// The source gets its hidden window as it is made, and the interface hears of each rebuild
// (category 481); when the window cannot be made the source is given up and nothing changes, and a
// source with a window goes by closing it.
TEST(EmbeddedCloneSource, ASourceWithoutItsWindowIsGivenUpAndTheInterfaceHearsOfEachRebuild) {
  using namespace picturetest;
  static int windows_made = 0, windows_closed = 0, refreshed = 0;
  static bool window_made = false;
  windows_made = windows_closed = refreshed = 0;
  ScopedHook make(canvas_hooks().make_clone_source_window, [](canvas*, canvas* source) {
    ++windows_made;
    if (window_made) source->edit_area = reinterpret_cast<TsryEditArea*>(source);  // stands for its area
    return window_made;
  });
  ScopedHook close(canvas_hooks().close_clone_source_window, [](canvas* source) {
    ++windows_closed;
    source->edit_area = nullptr;
    dispose_picture(source);
    return 1;
  });
  ScopedHook update(picture_hooks().update_void_dispatcher, [](short category, bool) {
    if (category == 481) ++refreshed;
  });
  canvas* doc = make_document(40, 40, 0x00FFFFFF);
  layer* l = add(doc, make_layer(0, 0, 10, 10, 0x00112233));
  l->flags |= kCruiserCloneSource;
  clone_source = nullptr;

  window_made = false;
  doc->UpdateEmbeddedCloneSource();
  EXPECT_EQ(windows_made, 1);
  EXPECT_EQ(doc->GetEmbeddedCloneSource(), nullptr) << "no window, no source";
  EXPECT_EQ(clone_source, nullptr) << "the clone source as it was";
  EXPECT_EQ(refreshed, 0);

  window_made = true;
  doc->UpdateEmbeddedCloneSource();
  ASSERT_NE(doc->GetEmbeddedCloneSource(), nullptr);
  EXPECT_EQ(clone_source, doc->GetEmbeddedCloneSource());
  EXPECT_TRUE(clone_source->flags & kCruiserCloneSource) << "the source is marked as one";
  EXPECT_EQ(refreshed, 1);
  doc->UpdateEmbeddedCloneSource();
  EXPECT_EQ(windows_made, 2) << "rebuilt in place, its window kept";

  l->flags &= ~kCruiserCloneSource;
  doc->UpdateEmbeddedCloneSource();
  EXPECT_EQ(doc->GetEmbeddedCloneSource(), nullptr);
  EXPECT_EQ(windows_closed, 1) << "the source went with its window";
  EXPECT_EQ(clone_source, nullptr);
  EXPECT_GE(refreshed, 3);
  dispose_picture(doc);
}

}  // namespace
