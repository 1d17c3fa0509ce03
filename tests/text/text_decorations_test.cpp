// What an edited text draws over itself: the caret or the highlight, the origin cross, the text
// box in the three curve modes, the bent lines they are made of and the path's handles, each
// confined to the rectangle being drawn.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>

#include "ScopedRestore.h"
#include "kvcore/dejavu_fixture.h"
#include "picture/model/TextCruiser.h"
#include "raster/Picture.h"
#include "shapes/float/AALine.h"
#include "shapes/float/CurveTransformation.h"
#include "text/TextPlacement.h"
#include "text_outline/FontList.h"
#include "text_outline/OutlineState.h"

namespace {

constexpr int kWidth = 200, kHeight = 140;
constexpr CPixel kWhite{0x00FFFFFF};

// The changed pixels' box and count.
struct Drawn {
  int count = 0;
  int left = kWidth, top = kHeight, right = -1, bottom = -1;
  int Width() const { return count ? right - left + 1 : 0; }
  int Height() const { return count ? bottom - top + 1 : 0; }
};

class TextDecorations : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { dejavu::UseCoreFacesOnly(); }
  void SetUp() override {
    ASSERT_TRUE(converter_);
    the_scan_converter = converter_.get();
    list_ = std::make_unique<CFontList>(TFontList::GetFontList(), converter_.get());
    list_->AddAllOutlineFonts();
    CFont* sans = list_->LoadFont(TKVDynamicString("DejaVu Sans"));
    ASSERT_NE(sans, nullptr);
    item_.text->font = sans;
    placement_ = std::make_unique<CTextPlacement>(item_.text, sans, CPixel{0}, curve_);
    placement_->InitBasePoint(Vector2D(40, 60));
    picture_.Fill(kWhite);
  }
  void TearDown() override { placement_->Dispose(); }

  void Type(const char* text) {
    for (const char* p = text; *p; ++p) {
      DTBounds dirty;
      ASSERT_EQ(placement_->AddAnotherCharacter((unsigned char)*p, dirty, false), 1);
    }
  }
  void Mode(uint8_t mode) {
    curve_.SetCurveMode(mode);
    item_.text->curve_mode = mode;
    placement_->InvalidateCharacterBounds();
  }
  // The pixels changed since the last Fill, inside and outside `inside`.
  Drawn Changed(CRect const& inside = CRect(0, 0, kHeight, kWidth), int* outside = nullptr) {
    Drawn d;
    if (outside) *outside = 0;
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) {
        if (picture_.RowPointer(short(y))[x].v == kWhite.v) continue;
        if (y < inside.top || y >= inside.bottom || x < inside.left || x >= inside.right) {
          if (outside) ++*outside;
          continue;
        }
        ++d.count;
        d.left = std::min(d.left, x), d.right = std::max(d.right, x);
        d.top = std::min(d.top, y), d.bottom = std::max(d.bottom, y);
      }
    return d;
  }
  uint32_t Pixel(int x, int y) { return picture_.RowPointer(short(y))[x].v & 0xFFFFFF; }

  ScopedRestore<OutlineState> restoreOutline_{outline_state};
  std::unique_ptr<CScanConverter> converter_{CScanConverter::Create()};
  std::unique_ptr<CFontList> list_;
  text_cruiser item_;
  DTCurveTransformation curve_;
  std::unique_ptr<CTextPlacement> placement_;
  const CRect whole_{0, 0, kHeight, kWidth};
  CPicture picture_{&whole_};
  DTAffine2D identity_;
};

TEST_F(TextDecorations, TheCaretOrTheHighlight) {
  Type("Jot");
  placement_->SetSelection(1, 1);
  placement_->InitCaretBlink();
  ASSERT_TRUE(placement_->RenderCaretIntoPicture(&picture_, whole_, identity_));
  const Drawn caret = Changed();
  EXPECT_GT(caret.count, 0) << "the caret shows while visible";
  EXPECT_LE(caret.Width(), 2) << "one line, one pixel thick";
  EXPECT_NEAR(caret.Height(), 36 * placement_->GetLeading(), 2) << "one line high";

  // A caret lying outside the rectangle drawn draws nothing, not even clipped into it.
  picture_.Fill(kWhite);
  const CRect away(0, caret.right + 4, kHeight, kWidth);
  ASSERT_TRUE(placement_->RenderCaretIntoPicture(&picture_, away, identity_));
  EXPECT_EQ(Changed().count, 0);

  // A range is highlighted and shows no caret, whatever the blink phase.
  placement_->SetSelection(0, 2);
  for (int phase = 0; phase < 2; ++phase) {
    picture_.Fill(kWhite);
    if (phase) placement_->InitCaretBlink();
    ASSERT_TRUE(placement_->RenderCaretIntoPicture(&picture_, whole_, identity_));
    const Drawn lit = Changed();
    EXPECT_GT(lit.count, 200) << phase;
    int caretColoured = 0;
    for (int y = lit.top; y <= lit.bottom; ++y)
      for (int x = lit.left; x <= lit.right; ++x) caretColoured += Pixel(x, y) == kDecorationColour;
    EXPECT_EQ(caretColoured, 0) << phase;
    EXPECT_EQ(Pixel((lit.left + lit.right) / 2, (lit.top + lit.bottom) / 2), kSelectionHighlightColour);
  }
}

// The cross keeps its size on screen at every zoom and every text size, and grows with the leading.
TEST_F(TextDecorations, TheOriginCross) {
  Type("Jot");
  struct Case {
    float zoom, textScale, leading;
    int arms;  // pixels from end to end, the moved-on end included
  } const cases[] = {
      {1, 1, 1, 13}, {2, 1, 1, 13}, {0.5f, 1, 1, 13}, {1, 3, 1, 13}, {1, 1, 2, 23},
  };
  for (Case const& c : cases) {
    const std::string label =
        std::to_string(c.zoom) + " " + std::to_string(c.textScale) + " " + std::to_string(c.leading);
    DTMasterAffine2D m;
    m.scale = c.textScale;
    placement_->SetMaster(m);
    placement_->InitBasePoint(Vector2D(40, 60));
    placement_->SetLeading(c.leading);
    DTAffine2D view;
    view.Init(c.zoom, 0.0f, 0.0f, c.zoom, 100 - 40 * c.zoom, 70 - 60 * c.zoom);
    picture_.Fill(kWhite);
    ASSERT_TRUE(placement_->RenderOriginIntoPicture(&picture_, whole_, view)) << label;
    const Drawn cross = Changed();
    EXPECT_NEAR(cross.Width(), c.arms, 1) << label;
    EXPECT_NEAR(cross.Height(), c.arms, 1) << label;
    EXPECT_NEAR((cross.left + cross.right) / 2.0, 100, 1) << label << ": centred on the base point";
  }
}

TEST_F(TextDecorations, AnEmptyTextShowsItsCrossAndABoxOneLineHighSevenPixelsWide) {
  ASSERT_TRUE(placement_->Empty());
  ASSERT_TRUE(placement_->RenderSelectionIntoPicture(&picture_, whole_, identity_));
  EXPECT_GT(Changed().count, 0);
  picture_.Fill(kWhite);
  ASSERT_TRUE(placement_->RenderTextBoundsIntoPicture(&picture_, whole_, identity_));
  const Drawn box = Changed();
  EXPECT_EQ(box.Width(), 7);
  EXPECT_NEAR(box.Height(), 36 + 6, 1) << "one line, grown by 3 pixels above and below";
}

// In mode 2 every character has its own box; in modes 0 and 1 one box holds the text. The gaps
// between the boxes show as columns the frames leave untouched at the middle of the line.
TEST_F(TextDecorations, TextBoxPerModeAndEveryPartStaysInTheRectangle) {
  Type("Jot ok");
  curve_.MoveBezier(Vector2D(10, 100));
  const CRect part(20, 30, 120, 150);
  for (uint8_t mode = 0; mode <= 2; ++mode) {
    Mode(mode);
    placement_->InitBasePoint(mode == 0 ? Vector2D(30, -30) : Vector2D(0, 0));
    picture_.Fill(kWhite);
    ASSERT_TRUE(placement_->RenderTextBoundsIntoPicture(&picture_, whole_, identity_));
    const Drawn box = Changed();
    ASSERT_GT(box.count, 0) << int(mode);
    // Frames crossing the middle row of the box: two for one box, two per character in mode 2.
    int crossings = 0;
    const int row = (box.top + box.bottom) / 2;
    for (int x = 1; x < kWidth; ++x) crossings += Pixel(x, row) != 0xFFFFFF && Pixel(x - 1, row) == 0xFFFFFF;
    if (mode == 2) {
      EXPECT_GT(crossings, 2) << "boxes of the characters";
    } else if (mode == 0) {
      EXPECT_EQ(crossings, 2) << "one box";
    }

    placement_->SetSelection(1, 4);
    picture_.Fill(kWhite);
    ASSERT_TRUE(placement_->RenderSelectionIntoPicture(&picture_, part, identity_));
    int outside = 0;
    EXPECT_GT(Changed(part, &outside).count, 0) << int(mode);
    EXPECT_EQ(outside, 0) << int(mode) << ": only the rectangle drawn is touched";
    placement_->SetSelection(0, 0);
  }
}

// A mapping that sends every point nowhere.
class NowherePlacement : public DTPlacementTransform {
 public:
  void TransformPoint(Vector2D const& p, Vector2D& out, Vector2D const&) const override {
    out = p.x > 50 ? Vector2D(std::numeric_limits<float>::quiet_NaN(), p.y) : p;
  }
};

TEST_F(TextDecorations, BentLinesThroughPointsThatMapNowhereDrawNothingThere) {
  const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
  struct Case {
    Vector2D a, b;
    bool nowhere;  // through the mapping that fails right of x = 50
    bool drawn;
  } const cases[] = {
      {{10, 20}, {40, 20}, false, true},   {{nan, 20}, {40, 20}, false, false},
      {{10, 20}, {inf, 20}, false, false}, {{10, nan}, {nan, 30}, false, false},
      {{60, 20}, {90, 40}, true, false},   {{10, 20}, {40, 30}, true, true},
  };
  CAALine line;
  CRect clip = whole_;
  line.SetContext(&picture_, &clip);
  DTPlacementTransform const* straight = placement_.get();
  const DTAffine2D none;
  const NowherePlacement nowhere;
  for (Case const& c : cases) {
    picture_.Fill(kWhite);
    Vector2D a = c.a, b = c.b;
    if (c.nowhere)
      DrawTransformedLine(line, a, b, DTFullTransform(nowhere, {0, 0}, {0, 0}), none, 65536, 0x8080FF);
    else {
      placement_->InitBasePoint(Vector2D(0, 0));
      DTMasterAffine2D m;
      placement_->SetMaster(m);
      DrawTransformedLine(line, a, b, DTFullTransform(*straight, {0, 0}, {0, 0}), none, 65536, 0x8080FF);
    }
    EXPECT_EQ(Changed().count > 0, c.drawn) << c.a.x << "," << c.a.y << " " << c.b.x << "," << c.b.y;
  }
}

// The path's handles: nothing without a path; otherwise every pixel drawn lies within the bounds
// the text asks for, the squares sit on the line at every zoom, and drawing a part of the picture
// gives the same pixels there as drawing all of it.
TEST_F(TextDecorations, PathHandlesStayWithinTheirBounds) {
  curve_.MoveBezier(Vector2D(20, 90));
  ASSERT_TRUE(curve_.RenderBezierIntoPicture(&picture_, whole_, identity_));
  EXPECT_EQ(Changed().count, 0) << "mode 0 has no path";
  DTBounds none;
  curve_.BezierPictureBounds(none, 1);
  EXPECT_TRUE(none.Null());

  curve_.SetCurveMode(1);
  struct Case {
    float zoom;
    int selected;
  } const cases[] = {{1, -1}, {1, 0}, {1, 1}, {0.5f, 1}, {0.75f, 0}};
  for (Case const& c : cases) {
    const std::string label = std::to_string(c.zoom) + " selected " + std::to_string(c.selected);
    curve_.SelectBezierPoint(-1);
    if (c.selected >= 0) {
      ASSERT_TRUE(curve_.SelectBezierPoint(c.selected)) << label;
    }
    DTAffine2D view;
    view.Init(c.zoom, 0.0f, 0.0f, c.zoom, 0.0f, 0.0f);
    picture_.Fill(kWhite);
    ASSERT_TRUE(curve_.RenderBezierIntoPicture(&picture_, whole_, view));
    const Drawn all = Changed();
    ASSERT_GT(all.count, 0) << label;
    DTBounds b;
    curve_.BezierPictureBounds(b, view.GetScale());
    view.TransformBounds(&b);
    CRect r;
    b.ConvertToRect(&r);
    EXPECT_GE(all.left, r.left) << label;
    EXPECT_GE(all.top, r.top) << label;
    EXPECT_LT(all.right, r.right) << label;
    EXPECT_LT(all.bottom, r.bottom) << label;
    // Each anchor square is filled in the path's colour, 4 target pixels wide.
    Vector2D end = curve_.Shown().beziers.Pointer(0)->anchor;
    view.Transform(end);
    EXPECT_EQ(Pixel(int(end.x), int(end.y)), kBezierHandle.v) << label;

    std::unique_ptr<uint32_t[]> whole(new uint32_t[kWidth * kHeight]);
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) whole[y * kWidth + x] = Pixel(x, y);
    const CRect part(all.top + 3, all.left + 20, all.bottom - 2, all.right - 30);
    picture_.Fill(kWhite);
    ASSERT_TRUE(curve_.RenderBezierIntoPicture(&picture_, part, view));
    int outside = 0, differing = 0;
    Changed(part, &outside);
    for (int y = part.top; y < part.bottom; ++y)
      for (int x = part.left; x < part.right; ++x) differing += Pixel(x, y) != whole[y * kWidth + x];
    EXPECT_EQ(outside, 0) << label;
    EXPECT_EQ(differing, 0) << label << ": lines and squares of a part land where they do in the whole";
  }
}

}  // namespace
