// The sources that show the current brush to the interface descriptions: which kind of brush it
// is (at most one of grain, nozzle and pattern), the brush tool's tooltip, the selector's preview
// (a fresh copy each time, the old one freed), and listeners told only of a change.
#include <gtest/gtest.h>

#include <cairo.h>

#include <string>

#include "ScopedRestore.h"
#include "brushlibrary/BrushDefinition.h"
#include "brushlibrary/BrushVariables.h"
#include "brushlibrary/variants/CurrentBrushSources.h"
#include "brushlibrary/variants/VariantSwitch.h"
#include "framework/NativePicture.h"

namespace {

namespace fw = Vonti::Tessary::Framework;

constexpr int16_t kGrainPenType = 4;  // a pen type that takes paper grain
constexpr int16_t kGrainlessPenType = 1;

TEST(BrushKinds, OneKindAtMostDecidedNozzleGrainPattern) {
  struct Case {
    const char* name;
    int32_t dab_type;
    int16_t stroke_type, brush_source, pen_type;
    BrushKinds kinds;
  } const cases[] = {
      {"an image hose that also takes grain", 0, kStrokeImageHose, 0, kGrainPenType, {false, true, false}},
      {"a plain dab on grain", 0, 0, 0, kGrainPenType, {true, false, false}},
      {"a plain dab without grain", 0, 0, 0, kGrainlessPenType, {}},
      {"rendered from source 2", 13, 0, 2, kGrainlessPenType, {}},
      {"rendered from source 3", 13, 0, 3, kGrainlessPenType, {false, false, true}},
      {"rendered from source 4", 13, 0, 4, kGrainlessPenType, {false, false, true}},
      {"rendered from source 5 on grain", 13, 0, 5, kGrainPenType, {true, false, false}},
      {"rendered from source 5 without grain", 13, 0, 5, kGrainlessPenType, {false, false, true}},
      {"bristles", 5, 0, 0, kGrainPenType, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BrushDefinition d;
    d.dab_type = c.dab_type;
    d.stroke_type = c.stroke_type;
    d.brush_source = c.brush_source;
    d.pen_type = c.pen_type;
    EXPECT_EQ(brush_kinds(d), c.kinds);
  }
}

struct Counter : fw::IDataListener {
  int told = 0;
  void onSourceChanged(const fw::IDataSource*) override { ++told; }
};

int gPictures = 0;
fw::NativePicture* NewPreview() {
  ++gPictures;
  cairo_surface_t* image = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 4, 4);
  auto* picture = new fw::NativePicture(image);
  cairo_surface_destroy(image);
  return picture;
}

class CurrentBrushSources : public ::testing::Test {
 protected:
  void SetUp() override {
    open_current_brush_sources();
    brush_source_hooks() = {};
    variant_selector = {};
    variant_selector.cells = {{"Pen", "Fine Pen"}, {"Blob", ""}};
    variant_selector.selected = 0;
    bdef = BrushDefinition{};
    bdef.pen_type = kGrainPenType;
    update_brush_datasources();
    current_grain_brush().registerForChangeNotifications(&grain, false);
    current_nozzle_brush().registerForChangeNotifications(&nozzle, false);
    current_pattern_brush().registerForChangeNotifications(&pattern, false);
    current_variant_name().registerForChangeNotifications(&name, false);
    current_variant_picture().registerForChangeNotifications(&picture, false);
  }
  void TearDown() override {
    brush_source_hooks() = {};
    update_brush_datasources();  // frees the last preview
  }
  ScopedRestore<BrushDefinition> bdef_{bdef};
  ScopedRestore<BrushSelectorList> selector_{variant_selector};
  ScopedRestore<BrushSourceHooks> hooks_{brush_source_hooks()};
  Counter grain, nozzle, pattern, name, picture;
};

TEST_F(CurrentBrushSources, TheSameBrushAgainTellsNobody) {
  ASSERT_TRUE(current_grain_brush().getValue());
  update_brush_datasources();
  for (const Counter* c : {&grain, &nozzle, &pattern, &name, &picture}) EXPECT_EQ(c->told, 0);

  // An image hose: grain goes off and nozzle comes on; pattern stays off and is not told.
  bdef.stroke_type = kStrokeImageHose;
  update_brush_datasources();
  EXPECT_FALSE(current_grain_brush().getValue());
  EXPECT_TRUE(current_nozzle_brush().getValue());
  EXPECT_EQ(grain.told, 1);
  EXPECT_EQ(nozzle.told, 1);
  EXPECT_EQ(pattern.told, 0);
}

TEST_F(CurrentBrushSources, TheTooltipNamesTheSelectedVariant) {
  const std::wstring full = current_variant_name().getValue();
  ASSERT_GE(full.size(), 8u);
  EXPECT_EQ(full.substr(full.size() - 8), L"Fine Pen");
  const std::wstring prefix = full.substr(0, full.size() - 8);
  variant_selector.selected = 1;  // a variant without a display name shows its key
  update_brush_datasources();
  EXPECT_EQ(current_variant_name().getValue(), prefix + L"Blob");
  EXPECT_EQ(name.told, 1);
}

TEST_F(CurrentBrushSources, EachUpdateTakesAFreshPreviewAndFreesTheOld) {
  EXPECT_EQ(current_variant_picture().getValue(), nullptr) << "no selector preview: none";
  brush_source_hooks().selected_preview_copy = NewPreview;
  gPictures = 0;
  update_brush_datasources();
  fw::NativePicture* first = current_variant_picture().getValue();
  ASSERT_NE(first, nullptr);
  EXPECT_TRUE(first->Valid());
  update_brush_datasources();  // the first is freed here (the sanitizer sees a leak otherwise)
  EXPECT_NE(current_variant_picture().getValue(), nullptr);
  EXPECT_EQ(gPictures, 2);
  EXPECT_EQ(picture.told, 2);
}

// Nobody listening, no preview is copied (each copy decodes the selector's file); the first
// listener to come is told a fresh one, and an update without listeners frees the one held.
TEST_F(CurrentBrushSources, ThePreviewIsCopiedOnlyForAListener) {
  brush_source_hooks().selected_preview_copy = NewPreview;
  current_variant_picture().unregisterForChangeNotifications(&picture);
  gPictures = 0;
  update_brush_datasources();
  update_brush_datasources();
  EXPECT_EQ(gPictures, 0);
  EXPECT_EQ(current_variant_picture().getValue(), nullptr);
  Counter late;
  current_variant_picture().registerForChangeNotifications(&late, true);
  EXPECT_EQ(gPictures, 1);
  ASSERT_NE(current_variant_picture().getValue(), nullptr);
  EXPECT_EQ(late.told, 1);
  update_brush_datasources();  // listened to: a fresh copy, told
  EXPECT_EQ(gPictures, 2);
  EXPECT_EQ(late.told, 2);
  current_variant_picture().unregisterForChangeNotifications(&late);
  update_brush_datasources();  // nobody left: the copy held is freed, none taken
  EXPECT_EQ(gPictures, 2);
  EXPECT_EQ(current_variant_picture().getValue(), nullptr);
  // A listener that is told later finds the preview taken as it comes.
  current_variant_picture().registerForChangeNotifications(&picture, false);
  EXPECT_EQ(gPictures, 3);
  EXPECT_NE(current_variant_picture().getValue(), nullptr);
}

}  // namespace
