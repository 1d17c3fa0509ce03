// Rendering a text placement: the body, drop and inside shadows, blurred or not, the three ways
// of following the path, and the masks that blurring keeps between renders.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "ScopedRestore.h"
#include "ScratchRoot.h"
#include "TestPaths.h"
#include "kvcore/memory/KVMemorySaver.h"
#include "kvcore/dejavu_fixture.h"
#include "picture/model/TextCruiser.h"
#include "platform/surfaces/ImageCompare.h"
#include "raster/Mask8.h"
#include "raster/Picture.h"
#include "shapes/float/ColorPattern.h"
#include "shapes/float/PatternFill.h"
#include "text/TextPlacement.h"
#include "text_outline/FontList.h"
#include "text_outline/OutlineState.h"

namespace {

// Draws the word "Jot" through a CTextPlacement onto a white picture and checks the outcome by
// reference image, by counting pixels, or by whether the body and shadow masks exist afterwards.
// The fixture builds the font list, the font and the placement; a test then changes settings on
// the placement, renders, and looks at picture_ or the masks. Rendering draws over what the
// picture already holds, so a test that renders again and reads the pixels fills it with white
// first. The placement lives through the whole test, so its settings and masks carry over from one
// render to the next.
constexpr int kWidth = 160, kHeight = 80;
constexpr CPixel kWhite{0x00FFFFFF};
constexpr CPixel kInk{0x00203080};
constexpr CPixel kShade{0x00A04020};

class TextRender : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { dejavu::UseCoreFacesOnly(); }
  void SetUp() override {
    ASSERT_TRUE(converter_);
    the_scan_converter = converter_.get();
    list_ = std::make_unique<CFontList>(TFontList::GetFontList(), converter_.get());
    list_->AddAllOutlineFonts();
    sans_ = list_->LoadFont(TKVDynamicString("DejaVu Sans Bold"));
    // The bold face is preferred; the regular one stands in when the list does not have it.
    if (!sans_) sans_ = list_->LoadFont(TKVDynamicString("DejaVu Sans"));
    ASSERT_NE(sans_, nullptr);
    item_.text->font = sans_;
    placement_ = std::make_unique<CTextPlacement>(item_.text, sans_, kInk, curve_);
    placement_->InitBasePoint(Vector2D(80, 52));
    placement_->SetHJust(1);
    placement_->SetShadowColor(kShade);
    placement_->SetShadowOffset(Vector2D(3, 3));
    Type("Jot");
    picture_.Fill(kWhite);
  }
  void TearDown() override { placement_->Dispose(); }

  // Adds the text one character at a time, and each call must return 1. The cast keeps a byte
  // above 127 from reaching the placement as a negative number.
  void Type(const char* text) {
    for (const char* p = text; *p; ++p) {
      DTBounds dirty;
      ASSERT_EQ(placement_->AddAnotherCharacter((unsigned char)*p, dirty, false), 1);
    }
  }
  void Shadow(bool outside) {
    placement_->SetShadowRequested(true, outside);
    placement_->ResetShadow();
  }
  bool Render() { return placement_->RenderIntoPicture(&picture_, whole_, affine_); }
  // Compares the whole pixel value, top byte included, so it only holds after a fill with kWhite
  // that nothing has drawn over.
  bool Blank() const {
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x)
        if (picture_.RowPointer(short(y))[x].v != kWhite.v) return false;
    return true;
  }
  // Copies the picture into an opaque surface, replacing the top byte of each pixel with 0xFF, and
  // accepts small differences from the reference. A mismatch does not end the test, so the
  // remaining cases of a loop still run.
  void Compare(const std::string& name) {
    platform::Surface surface(kWidth, kHeight);
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x)
        surface.setPixel(x, y, 0xFF000000u | (picture_.RowPointer(short(y))[x].Get() & 0xFFFFFF));
    platform::ImageCompareOptions options;
    options.tolerance = 2;
    options.outputDir = (ScratchRoot() / "jotterine-text-diffs").string();
    const auto result = platform::compareWithReference(surface, TestDataDir() + "/" + name + ".png", options);
    EXPECT_TRUE(result.same) << name << ": " << result.message;
  }

  // Declared first, so it is constructed before SetUp changes the_scan_converter and destroyed
  // after the converter, fonts and placement below it.
  ScopedRestore<OutlineState> restoreOutline_{outline_state};
  std::unique_ptr<CScanConverter> converter_{CScanConverter::Create()};
  std::unique_ptr<CFontList> list_;
  CFont* sans_ = nullptr;
  text_cruiser item_;
  DTCurveTransformation curve_;
  // Must stay below list_, item_ and curve_: members are destroyed in reverse order, so the
  // placement goes before the objects it was built from.
  std::unique_ptr<CTextPlacement> placement_;
  // The order is top, left, bottom, right, hence height before width. picture_ is constructed from
  // this rectangle's address, so it has to follow it.
  const CRect whole_{0, 0, kHeight, kWidth};
  CPicture picture_{&whole_};
  DTAffine2D affine_;
};

TEST_F(TextRender, BodyAndUnblurredDropShadowNeedNoMask) {
  ASSERT_TRUE(Render());
  Compare("text_body");
  picture_.Fill(kWhite);
  Shadow(true);
  ASSERT_TRUE(Render());
  EXPECT_EQ(placement_->BodyMask(), nullptr);
  EXPECT_EQ(placement_->ShadowMask(), nullptr);
  Compare("text_drop_shadow");
  // The shadow pass puts every shape's own colour back.
  for (uint32_t i = 0; i < placement_->Count(); ++i)
    for (uint32_t k = 0; k < placement_->Character(i)->Shapes().GetElemCount(); ++k)
      EXPECT_EQ(placement_->Character(i)->Shapes()[k]->fillColor.v, kInk.v);
}

// All cases run on the same placement, so each one sets every blur amount, zeros included, to keep
// the previous case's values out. A shadow mask is expected even for text_inside_shadow, which has
// no blur at all, whereas an unblurred drop shadow needs none.
TEST_F(TextRender, BlurredShadowsAndBodies) {
  struct Case {
    const char* name;
    bool outside;
    float focus, shadowFocus, mb, shadowMb;
  } const cases[] = {
      {"text_defocused", true, 1.5f, 3, 0, 0},
      {"text_motion_blurred", true, 0, 0, 2, 4},
      {"text_inside_shadow", false, 0, 0, 0, 0},
      {"text_inside_shadow_blurred", false, 0, 2, 0, 0},
  };
  for (Case const& c : cases) {
    picture_.Fill(kWhite);
    Shadow(c.outside);
    placement_->SetFocus(c.focus);
    placement_->SetShadowFocus(c.shadowFocus);
    placement_->SetMBAmount(c.mb);
    placement_->SetShadowMBAmount(c.shadowMb);
    placement_->SetMBAngle(0.5f);
    placement_->SetShadowMBAngle(0.5f);
    ASSERT_TRUE(Render()) << c.name;
    Compare(c.name);
    EXPECT_NE(placement_->ShadowMask(), nullptr) << c.name;
  }
}

TEST_F(TextRender, CurveModesOnTheArch) {
  // The arch runs from (-20, 100) to (180, 100) with its top near (80, 48); along it the text is
  // centred on the middle of the path.
  curve_.MoveBezier(Vector2D(-20, 100));
  for (unsigned char mode = 0; mode <= 2; ++mode) {
    picture_.Fill(kWhite);
    placement_->InitBasePoint(mode == 0 ? Vector2D(100, -20) : Vector2D(0, 0));
    curve_.SetCurveMode(mode);
    // The mode is held both by the curve and by the text, and the two are kept equal.
    item_.text->curve_mode = mode;
    // Bounds worked out for the previous base point and mode no longer fit, so they are dropped
    // before rendering.
    placement_->InvalidateCharacterBounds();
    ASSERT_TRUE(Render());
    // to_string takes the unsigned char as an int, so mode 1 gives "text_curve_mode_1" and not a
    // control character.
    Compare("text_curve_mode_" + std::to_string(mode));
  }
}

TEST_F(TextRender, NothingToDrawDrawsNothing) {
  Shadow(true);
  placement_->SetOpacity(0);
  placement_->SetShadowOpacity(0);
  EXPECT_TRUE(Render());
  EXPECT_TRUE(Blank());

  // A blurred text wholly outside the rectangle drops its masks.
  placement_->SetOpacity(1);
  placement_->SetShadowOpacity(1);
  placement_->SetFocus(2);
  placement_->SetShadowFocus(2);
  ASSERT_TRUE(Render());
  // Proves that a mask exists at this point, so that the null checks below show it was dropped and
  // not that it was never made.
  ASSERT_NE(placement_->BodyMask(), nullptr);
  picture_.Fill(kWhite);
  // Moves the base point from x = 80 to 480, far beyond the 160 pixel width, so even the blurred
  // edges stay outside.
  placement_->Translate(Vector2D(400, 0));
  EXPECT_TRUE(Render());
  EXPECT_EQ(placement_->BodyMask(), nullptr);
  EXPECT_EQ(placement_->ShadowMask(), nullptr);
  EXPECT_TRUE(Blank());
}

TEST_F(TextRender, MasksThatCannotBeMadeLeaveTheCacheEmpty) {
  placement_->SetFocus(2);
  KVFailAllocationsAfter(0);
  // The result is stored and checked only after allocations work again, because the test macros
  // may allocate too, and an early return would leave the failure switched on.
  const bool rendered = Render();
  KVStopFailingAllocations();
  EXPECT_TRUE(rendered) << "render failures are not reported";
  EXPECT_EQ(placement_->BodyMask(), nullptr);
  EXPECT_TRUE(Blank()) << "a missing mask composites nothing";
  // Nothing on the placement has changed since the failed render, so this shows that the failure
  // is not remembered and the mask is made on the next try.
  ASSERT_TRUE(Render());
  EXPECT_NE(placement_->BodyMask(), nullptr);
  CMask8* cached = placement_->BodyMask();
  ASSERT_TRUE(Render());
  EXPECT_EQ(placement_->BodyMask(), cached) << "a mask of the same size is reused";
}

TEST_F(TextRender, IntoTwoMasks) {
  Shadow(true);
  CMask8 body(&whole_), shadow(&whole_);
  // Starts as the opposite of what is expected, so the check below passes only if the call writes
  // it.
  bool outside = false;
  ASSERT_TRUE(placement_->RenderIntoMask8s(&body, &shadow, whole_, affine_, outside));
  EXPECT_TRUE(outside);
  int bodyCovered = 0, shadowCovered = 0;
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      // Only fully covered pixels count. The shadow offset is (3, 3), so its edges fall on the
      // same sub-pixel positions as the body's, and the totals can be equal exactly.
      bodyCovered += body.RowPointer(short(y))[x] == 255;
      shadowCovered += shadow.RowPointer(short(y))[x] == 255;
    }
  EXPECT_GT(bodyCovered, 100);
  EXPECT_EQ(bodyCovered, shadowCovered) << "the shadow is the body moved by whole pixels";
}

TEST_F(TextRender, PatternFillsDrawAsTheirPatternsBlurredOrNot) {
  // A checker for the body and stripes for the shadow, tiled from the document's origin.
  CColorPattern body(kInk.v), shade(kShade.v);
  ASSERT_TRUE(body.AllocPattern(Rect{0, 0, 2, 2}));
  ASSERT_TRUE(shade.AllocPattern(Rect{0, 0, 1, 2}));
  // Equal colours sit on the diagonals of the 2 by 2 tile. None of the pattern colours equals kInk
  // or kShade, so a pixel drawn in a flat colour can be told apart.
  const uint32_t checker[] = {0x00D01010u, 0x0010D010u, 0x0010D010u, 0x00D01010u};
  for (int i = 0; i < 4; ++i) body.PatternPixels()[i] = checker[i];
  shade.PatternPixels()[0] = 0x001010D0u;
  shade.PatternPixels()[1] = 0x00D0D010u;
  placement_->SetFillPatterns(&body, &shade);
  // Built with the same transformation that Render uses, so At(x, y) gives the colour the pattern
  // should have at that pixel.
  const PatternFill bodyFill(&body, affine_), shadeFill(&shade, affine_);

  struct Case {
    const char* what;
    bool outside;
    float focus, shadowFocus;
  } const cases[] = {
      {"plain body and drop shadow", true, 0, 0},
      {"blurred body and drop shadow", true, 1.5f, 1},
      {"inside shadow", false, 0, 0},
      {"blurred inside shadow", false, 0, 2},
  };
  for (Case const& c : cases) {
    picture_.Fill(kWhite);
    Shadow(c.outside);
    placement_->SetFocus(c.focus);
    placement_->SetShadowFocus(c.shadowFocus);
    ASSERT_TRUE(Render()) << c.what;
    int bodyPixels = 0, shadePixels = 0, flat = 0;
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) {
        const uint32_t v = picture_.RowPointer(short(y))[x].v & 0xFFFFFFu;
        // Counts exact matches only: a pixel blended at a soft edge normally matches neither
        // pattern, which is why the checks ask for a minimum and not a total.
        bodyPixels += v == (bodyFill.At(x, y, kInk).v & 0xFFFFFFu);
        shadePixels += v == (shadeFill.At(x, y, kShade).v & 0xFFFFFFu);
        flat += v == kInk.v || v == kShade.v;
      }
    EXPECT_GT(bodyPixels, 100) << c.what;
    EXPECT_GT(shadePixels, 20) << c.what;
    EXPECT_EQ(flat, 0) << c.what << ": a pattern never draws as its flat colour";
  }

  // A plain colour again draws flat.
  placement_->SetFillPatterns(nullptr, nullptr);
  picture_.Fill(kWhite);
  Shadow(true);
  placement_->SetFocus(0);
  // The last case left a shadow focus of 2, which would otherwise carry over into this render.
  placement_->SetShadowFocus(0);
  ASSERT_TRUE(Render());
  int flat = 0;
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) flat += (picture_.RowPointer(short(y))[x].v & 0xFFFFFFu) == kInk.v;
  EXPECT_GT(flat, 100);
}

}  // namespace
