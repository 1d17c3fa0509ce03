// Text layout: glyphs as float outlines, advances with tracking and kerning, lines and their
// justification, insertion at the end and inside, the text as bytes, bounds in the three curve
// modes, and what happens when memory runs out.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "ScopedRestore.h"
#include "kvcore/memory/KVMemory.h"
#include "kvcore/memory/KVMemorySaver.h"
#include "kvcore/dejavu_fixture.h"
#include "kvcore/strings/KVTextEncoding.h"
#include "picture/hooks/PictureHooks.h"
#include "picture/hooks/ScopedHook.h"
#include "picture/model/TextCruiser.h"
#include "picture/model/UndoFrame.h"
#include "picture_test_support.h"
#include "raster/RIP.h"
#include "text/GlyphOutline.h"
#include "text/TextPlacement.h"
#include "text_outline/FontList.h"
#include "text_outline/OutlineState.h"

namespace {

// Kept at namespace scope because the alert hook is a plain function pointer, so RecordAlert has
// no object to write into. SetUp clears it, so each test sees its own alerts.
std::vector<short> alerts;
void RecordAlert(short id) { alerts.push_back(id); }

// Shared setup: DejaVu Sans, one text item and a placement based at (0, 0), so character points
// read directly as offsets from the origin. Member order matters, since members are destroyed in
// reverse: placement_ goes before the curve, item and font list it was built on, and the list goes
// before its converter. The ScopedRestore members come first and so put the globals back last.
class TextLayout : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { dejavu::UseCoreFacesOnly(); }
  void SetUp() override {
    ASSERT_TRUE(converter_);
    the_scan_converter = converter_.get();
    list_ = std::make_unique<CFontList>(TFontList::GetFontList(), converter_.get());
    list_->AddAllOutlineFonts();
    sans_ = list_->LoadFont(TKVDynamicString("DejaVu Sans"));
    ASSERT_NE(sans_, nullptr);
    item_.text->font = sans_;
    alerts.clear();
    gDisplayMessage = true;
    placement_ = std::make_unique<CTextPlacement>(item_.text, sans_, CPixel{0x00102030}, curve_);
    placement_->InitBasePoint(Vector2D(0, 0));
  }
  void TearDown() override {
    // Runs while the fonts, the item and the curve still exist, as members are destroyed only
    // after TearDown. Stopping the failing allocations here covers a test that an ASSERT leaves
    // between switching them on and off.
    placement_->Dispose();
    KVStopFailingAllocations();
  }

  // Enters text through the same call as typing, at the current selection and without an undo
  // record. The cast keeps bytes above 127 from turning into negative codes. A failed ASSERT in
  // here leaves Type alone; the calling test goes on.
  void Type(const char* text) {
    for (const char* p = text; *p; ++p) {
      DTBounds dirty;
      ASSERT_EQ(placement_->AddAnotherCharacter((unsigned char)*p, dirty, false), 1) << *p;
    }
  }
  // GetText cuts the text at the buffer, so this shows at most 1023 bytes. Tests with longer texts
  // have to compare by Count or by the undo records.
  std::string Text() const {
    char buffer[1024];
    placement_->GetText(buffer, sizeof buffer);
    return buffer;
  }
  CCharacter* At(uint32_t i) const { return placement_->Character(i); }

  ScopedRestore<OutlineState> restoreOutline_{outline_state};
  ScopedRestore<bool> restoreMessage_{gDisplayMessage};
  ScopedHook<void (*)(short)> alertHook_{picture_hooks().stop_alert, RecordAlert};
  std::unique_ptr<CScanConverter> converter_{CScanConverter::Create()};
  std::unique_ptr<CFontList> list_;
  CFont* sans_ = nullptr;
  text_cruiser item_;
  DTCurveTransformation curve_;
  std::unique_ptr<CTextPlacement> placement_;
};

// ---- glyphs ----

TEST_F(TextLayout, GlyphContoursNestHolesUnderTheirOuterContour) {
  // Shapes() lists the outer contours and each one keeps its holes in subShapes. So 'O' is one
  // shape with one child, 'B' one shape with two, and 'i' two shapes, stem and dot, with none.
  struct Case {
    char c;
    uint32_t shapes, children;
  } const cases[] = {{'O', 1, 1}, {'i', 2, 0}, {'B', 1, 2}, {'l', 1, 0}};
  for (Case c : cases) {
    CCharacter ch;
    ch.Init(placement_.get(), c.c, sans_, kPixelBlack);
    DTAffine2D G;
    // The matrix is in 16.16 fixed point: 0x240000 / 65536 = 36, the text size these tests work
    // at. Translations use the same scale, so 5 << 16 moves a glyph by 5.
    G.Init(0x240000, 0, 0, 0x240000, 0, 0);
    ASSERT_TRUE(ch.GetCharacter((unsigned char)c.c, &G, sans_)) << c.c;
    ASSERT_EQ(ch.Shapes().GetElemCount(), c.shapes) << c.c;
    uint32_t children = 0;
    for (uint32_t i = 0; i < ch.Shapes().GetElemCount(); ++i) {
      DTShape* s = ch.Shapes()[i];
      children += s->subShapes.GetElemCount();
      EXPECT_EQ(s->BoundaryOrientation(), 0) << c.c << ": outer contours run clockwise";
      EXPECT_FALSE(s->IsOpen());
      // A contour has pointCount + 1 records. The extra one at index pointCount repeats the start,
      // so a segment can read its end point without wrapping round. The last real point, at
      // pointCount - 1, must differ from the start, or the contour would hold a segment of no
      // length.
      EXPECT_TRUE(s->points[s->pointCount].anchor == s->points[0].anchor) << "closing copy";
      EXPECT_FALSE(s->points[s->pointCount - 1].anchor == s->points[0].anchor) << "duplicate end dropped";
      for (int k = 0; k < s->pointCount; ++k)
        EXPECT_EQ(s->points[k].flags & kShapePointKindMask, kShapePointCubic);
    }
    EXPECT_EQ(children, c.children) << c.c;
    EXPECT_GT(ch.GetWidth(), 10) << c.c;
    ch.Dispose();
  }
}

// Records what the font hands out, to compare the glyph's anchors with.
struct RawOutline {
  std::vector<TOutlinePoint> ends;
};
// These callbacks keep just the point each segment ends on and ignore control points, because the
// ends are what become anchors. The last argument is the pointer given to BuildOutline, and
// returning 0 lets the walk go on.
long RawBegin(TOutlinePoint const& p, bool, void* u) {
  static_cast<RawOutline*>(u)->ends.push_back(p);
  return 0;
}
long RawLine(TOutlinePoint const& p, void* u) {
  static_cast<RawOutline*>(u)->ends.push_back(p);
  return 0;
}
long RawCurve(TOutlinePoint const&, TOutlinePoint const& p, void* u) {
  static_cast<RawOutline*>(u)->ends.push_back(p);
  return 0;
}
long RawBezier(TOutlinePoint const&, TOutlinePoint const&, TOutlinePoint const& p, void* u) {
  static_cast<RawOutline*>(u)->ends.push_back(p);
  return 0;
}
long RawEnd(void*) { return 0; }

TEST_F(TextLayout, AnchorsAreTheFontsPointsThroughTheGlyphMatrix) {
  TKVFont* face = sans_->Font();
  RawOutline raw;
  TKVCharacterMetrics metrics;
  ASSERT_EQ(face->BuildOutline(RawBegin, RawLine, RawCurve, RawBezier, RawEnd, 'L', metrics, &raw), 0);
  CCharacter ch;
  ch.Init(placement_.get(), 'L', sans_, kPixelBlack);
  DTAffine2D G;
  G.Init(0x240000, 0, 0, 0x240000, 5 << 16, 7 << 16);  // at (5, 7)
  ASSERT_TRUE(ch.GetCharacter('L', &G, sans_));
  ASSERT_EQ(ch.Shapes().GetElemCount(), 1u);
  DTShape* s = ch.Shapes()[0];
  const float k = 36 / face->GetSize();
  // Compared index by index from the start of the contour. The walk runs to pointCount and not to
  // the size of raw.ends, since the font may also report an end point lying on the start, which
  // the shape drops.
  for (int i = 0; i < s->pointCount; ++i) {
    EXPECT_NEAR(s->points[i].anchor.x, raw.ends[size_t(i)].x * k + 5, 1e-3);
    EXPECT_NEAR(s->points[i].anchor.y, -raw.ends[size_t(i)].y * k + 7, 1e-3) << "y turned downwards";
  }
  // The advance is rounded to 16.16 first, then scaled and truncated; another order can differ in
  // the last unit. With an advance of 10.5 and k = 0.5 it would be 688128, then 344064, which is
  // 5.25.
  EXPECT_EQ(ch.Advance()[0], int32_t(std::trunc(std::floor(metrics.advance.x * 65536 + 0.5) * k)));
  ch.Dispose();
}

TEST_F(TextLayout, QuadraticAndCubicCallsGiveTheSameRecords) {
  DTAffine2D G;
  G.Init(0x240000, 0, 0, 0x240000, 0, 0);
  // The outline procs called below take only points and the context, so the glyph matrix has to be
  // set before the first of them runs.
  SetGlyphMatrix(G, 36);
  auto build = [&](bool quadratic) {
    TKVPtrArray<DTShape> shapes;
    TATMContext ctx = MakeGlyphContext(&shapes, sans_);
    const TOutlinePoint a{0, 0}, q{10, 20}, b{20, 0};
    EXPECT_EQ(DynTextBeginPathProc(a, false, &ctx), 0);
    if (quadratic) {
      EXPECT_EQ(DynTextCurveToProc(q, b, &ctx), 0);
    } else {
      // A quadratic raised to a cubic: each control point lies two thirds of the way from an end
      // to q. Here c1 is about (6.67, 13.33) and c2 about (13.33, 13.33). The rounded constants
      // and the order of the terms matter, because the records are compared byte for byte.
      const TOutlinePoint c1{0.33333334f * a.x + 0.6666667f * q.x, 0.33333334f * a.y + 0.6666667f * q.y};
      const TOutlinePoint c2{0.6666667f * q.x + 0.33333334f * b.x, 0.6666667f * q.y + 0.33333334f * b.y};
      EXPECT_EQ(DynTextBezierToProc(c1, c2, b, &ctx), 0);
    }
    EXPECT_EQ(DynTextLineToProc(a, &ctx), 0);
    EXPECT_EQ(DynTextEndPathProc(&ctx), 0);
    EXPECT_EQ(shapes.GetElemCount(), 1u);
    // Copies the points, closing copy included, before the contour is deleted. The test deletes
    // the finished contour itself.
    std::vector<TShapePoint> records(shapes[0]->points, shapes[0]->points + shapes[0]->pointCount + 1);
    delete shapes[0];
    return records;
  };
  const auto quad = build(true), cubic = build(false);
  ASSERT_EQ(quad.size(), 3u) << "two anchors (the end on the start dropped) and the closing copy";
  ASSERT_EQ(quad.size(), cubic.size());
  EXPECT_EQ(std::memcmp(quad.data(), cubic.data(), quad.size() * sizeof(TShapePoint)), 0);
}

TEST_F(TextLayout, ContoursGrowByThirtyAndStopAtTheLargestCount) {
  DTAffine2D G;
  G.Init(0x10000, 0, 0, 0x10000, 0, 0);
  SetGlyphMatrix(G, 1);
  TKVPtrArray<DTShape> shapes;
  TATMContext ctx = MakeGlyphContext(&shapes, sans_);
  ASSERT_EQ(DynTextBeginPathProc(TOutlinePoint{0, 0}, false, &ctx), 0);
  struct Step {
    int points;
    int capacity;
  } const steps[] = {{30, 30}, {31, 60}, {61, 90}};
  // Starts at 1 because beginning the path already stored the first point. The count carries over
  // between the steps, so the 31st point is the one that takes the capacity from 30 to 60, and the
  // 61st takes it to 90.
  int made = 1;
  for (Step st : steps) {
    for (; made < st.points; ++made) ASSERT_EQ(DynTextLineToProc(TOutlinePoint{float(made), 1}, &ctx), 0);
    EXPECT_EQ(ctx.current->pointCount, st.points);
    EXPECT_EQ(ctx.capacity, st.capacity);
  }
  // The count is 16-bit: the walk fails at the limit instead of running past the array. The
  // contour is brought near the limit directly; growing it there point by point takes long.
  DTShape* s = ctx.current;
  // Room for 32767 points and the closing copy at index 32767, which is why the capacity set below
  // is one less than the records allocated. From 32766 points one more line reaches 32767, the
  // largest signed 16-bit count, and the next must fail and leave the count as it is.
  s->points = static_cast<TShapePoint*>(KVrealloc(s->points, sizeof(TShapePoint) * 32768));
  ASSERT_NE(s->points, nullptr);
  for (int i = s->pointCount; i < 32766; ++i) s->points[i] = s->points[0];
  s->pointCount = 32766;
  ctx.capacity = 32767;
  EXPECT_EQ(DynTextLineToProc(TOutlinePoint{1, 2}, &ctx), 0);
  EXPECT_EQ(DynTextLineToProc(TOutlinePoint{1, 3}, &ctx), kOutlineWalkFailed);
  EXPECT_EQ(s->pointCount, 32767);
  EXPECT_EQ(DynTextEndPathProc(&ctx), 0) << "the full contour can still be closed";
  ASSERT_EQ(shapes.GetElemCount(), 1u);
  EXPECT_TRUE(shapes[0]->points[32767].anchor == shapes[0]->points[0].anchor);
  delete shapes[0];
  ctx.current = nullptr;
  delete ctx.current;
}

TEST_F(TextLayout, AFailedWalkKeepsFinishedContoursAndLeaksNothing) {
  // A second contour that cannot grow: the first stays, the unfinished one is deleted once.
  CCharacter ch;
  ch.Init(placement_.get(), 'i', sans_, kPixelBlack);
  DTAffine2D G;
  G.Init(0x240000, 0, 0, 0x240000, 0, 0);
  // Each round lets one more allocation succeed before the rest fail, so the failure moves step by
  // step through the building of the glyph. Disposing first makes every round start from an empty
  // character. A failed round may keep one of the two contours of 'i' at most, and the first round
  // that succeeds ends the loop.
  for (long after = 0; after < 12; ++after) {
    ch.Dispose();
    KVFailAllocationsAfter(after);
    const bool built = ch.GetCharacter('i', &G, sans_);
    KVStopFailingAllocations();
    if (built) {
      EXPECT_EQ(ch.Shapes().GetElemCount(), 2u);
      break;
    }
    EXPECT_LE(ch.Shapes().GetElemCount(), 1u) << after;
  }
  ch.Dispose();
}

// ---- advances and lines ----

TEST_F(TextLayout, TrackingAndKerningAdvanceThePen) {
  placement_->SetHJust(0);
  ASSERT_TRUE(placement_->SetTracking(0.1f));
  // The tracking is held in 16.16: 0.1 x 65536 = 6553.6 is rounded to 6554, times 36 gives 235944,
  // and divided by 65536 that is 3.6002197265625 and not 3.6.
  EXPECT_EQ(placement_->TrackingAdvance(), 3.6002197265625f);
  Type("AVA");
  // The kerning offset is multiplied by the text size and truncated to a whole 1/65536 before it
  // becomes a distance. An offset of -4096 would give -147456 / 65536 = -2.25.
  const float K = float(std::trunc(double(sans_->GetKerningOffset('A', 'V')) * 36) / 65536);
  EXPECT_LT(K, 0) << "DejaVu Sans kerns AV";
  EXPECT_EQ(At(0)->GetCharPoint().x, 0) << "the first character is not kerned";
  EXPECT_FLOAT_EQ(At(1)->GetCharPoint().x, At(0)->GetWidth() + 3.6002197265625f + K);
  // A full layout gives the same places as typing at the end.
  const float typed = At(2)->GetCharPoint().x;
  // Typing at the end places just the new character, while this lays out the whole text. Both must
  // agree exactly, or characters would jump at the first property change.
  ASSERT_TRUE(placement_->UpdateProperties());
  EXPECT_EQ(At(2)->GetCharPoint().x, typed);
  EXPECT_EQ(placement_->GetPen().x, typed + At(2)->GetWidth() + 3.6002197265625f)
      << "the caret after the text advances by the layout's tracking";
}

TEST_F(TextLayout, NoKerningAcrossABreak) {
  placement_->SetHJust(0);
  // The break is a character of its own at index 1, so V is index 2. V starts a new line at x = 0,
  // one line of 36 down, with no pair kerning carried over from the A.
  Type("A\rV");
  EXPECT_EQ(At(2)->GetCharPoint().x, 0);
  EXPECT_EQ(At(2)->GetCharPoint().y, 36);
  EXPECT_EQ(At(1)->GetCharPoint().x, At(0)->GetWidth()) << "the break keeps the end of its line";
}

TEST_F(TextLayout, CentredLinesWithOneAndTwoBreaks) {
  struct Case {
    const char* text;
    float leading;
    std::vector<float> baselines;  // of the lines that have characters
  } const cases[] = {
      {"Ab\rc", 1.0f, {0, 36}},
      {"Ab\r\rcd", 1.0f, {0, 72}},
      {"W\rii", 1.5f, {0, 54}},
  };
  for (Case const& c : cases) {
    placement_->Dispose();
    placement_->InitBasePoint(Vector2D(0, 0));
    placement_->SetHJust(1);
    ASSERT_TRUE(placement_->SetLeading(c.leading));
    Type(c.text);
    size_t line = 0;
    // Walks the text line by line: i is the first character of a line and j its break or the end
    // of the text. An empty line has j == i and is skipped, yet it still takes up height. So
    // "Ab\r\rcd" has characters at 0 and at 2 x 36 = 72, and a leading of 1.5 puts the second line
    // at 54.
    for (uint32_t i = 0; i < placement_->Count();) {
      uint32_t j = i;
      while (j < placement_->Count() && !At(j)->IsReturn()) ++j;
      if (j > i) {
        const float start = At(i)->GetCharPoint().x;
        const float end = At(j - 1)->GetCharPoint().x + At(j - 1)->GetWidth();
        EXPECT_NEAR((start + end) / 2, 0, 1e-3) << c.text << " line " << line;
        ASSERT_LT(line, c.baselines.size());
        EXPECT_EQ(At(i)->GetCharPoint().y, c.baselines[line]) << c.text;
        ++line;
      }
      i = j + 1;
    }
    EXPECT_EQ(line, c.baselines.size()) << c.text;
  }
}

TEST_F(TextLayout, InsertingInsideLaysOutAgainAppendingDoesNot) {
  placement_->SetHJust(0);
  Type("AB");
  const float bBefore = At(1)->GetCharPoint().x;
  placement_->SetSelection(1, 1);
  Type("X");
  EXPECT_EQ(Text(), "AXB");
  // The selection must end as an empty one behind the typed character, at 2, so that the next
  // character typed follows it. The pen then stands where B now starts.
  uint32_t s, e;
  placement_->GetSelection(s, e);
  EXPECT_EQ(s, 2u);
  EXPECT_EQ(e, 2u);
  EXPECT_GT(At(2)->GetCharPoint().x, bBefore);
  // The same places as a layout of the whole text.
  std::vector<float> xs;
  for (uint32_t i = 0; i < 3; ++i) xs.push_back(At(i)->GetCharPoint().x);
  ASSERT_TRUE(placement_->UpdateProperties());
  for (uint32_t i = 0; i < 3; ++i) EXPECT_EQ(At(i)->GetCharPoint().x, xs[i]);
  EXPECT_TRUE(placement_->GetPen() == At(2)->GetCharPoint()) << "pen and caret at the insertion";
  // Typing over a selection replaces it.
  placement_->SetSelection(0, 2);
  Type("Z");
  EXPECT_EQ(Text(), "ZB");
}

TEST_F(TextLayout, VerticalJustificationMovesNothingAndAnEmptyTextStaysOnTheBasePoint) {
  ASSERT_TRUE(placement_->UpdateProperties());
  EXPECT_TRUE(placement_->GetPen() == Vector2D(0, 0));
  EXPECT_TRUE(placement_->GetCaretPoint() == Vector2D(0, 0));
  DTBounds changed;
  // Without characters there is nothing to move, so the call succeeds and leaves the changed
  // bounds null.
  EXPECT_TRUE(placement_->Rejustify(changed));
  EXPECT_TRUE(changed.Null());
  Type("Hi");
  const Vector2D before = At(1)->GetCharPoint();
  EXPECT_TRUE(placement_->SetVJust(0));
  EXPECT_EQ(placement_->GetVJust(), 0);
  EXPECT_TRUE(At(1)->GetCharPoint() == before);
}

TEST_F(TextLayout, GetTextStopsAtTheBuffer) {
  Type("Hello");
  // The size counts the terminating zero: 3 bytes hold "He", and 1 byte holds just the terminator.
  // Four guard bytes follow the stated size, and the first of them must keep its '#'.
  struct Case {
    size_t size;
    const char* text;
  } const cases[] = {{1, ""}, {3, "He"}, {6, "Hello"}, {64, "Hello"}};
  for (Case c : cases) {
    std::vector<char> buffer(c.size + 4, '#');
    placement_->GetText(buffer.data(), c.size);
    EXPECT_STREQ(buffer.data(), c.text) << c.size;
    EXPECT_EQ(buffer[c.size], '#') << "nothing written past the size";
  }
}

// A code above 255 is two bytes on a Japanese system, high byte first, and one (its low byte)
// elsewhere; a two-byte character that does not fit whole is left out.
TEST_F(TextLayout, TheTextAsBytesFollowsTheSystemScript) {
  // The last case has room for 'A', one more byte and the terminator. The two-byte character would
  // need 4 bytes in all, so it is dropped whole and no lone lead byte is left. Bytes() has no size
  // limit and still returns it.
  struct Case {
    bool japanese;
    std::vector<long> codes;
    size_t size;
    std::string bytes;
  } const cases[] = {
      {false, {'A', 0x82A0}, 64, "A\xA0"},
      {true, {'A', 0x82A0, 0x8341}, 64, "A\x82\xA0\x83\x41"},
      {true, {'A', 0x82A0}, 3, "A"},
  };
  for (Case const& c : cases) {
    // The script setting is global, so the previous value is kept and put back at the end of the
    // round.
    const bool was = KVSetJapanSystem(c.japanese);
    placement_->Dispose();
    placement_->InitBasePoint(Vector2D(0, 0));
    for (long code : c.codes) {
      DTBounds dirty;
      ASSERT_EQ(placement_->AddAnotherCharacter(code, dirty, false), 1);
    }
    std::vector<char> buffer(c.size, '#');
    placement_->GetText(buffer.data(), c.size);
    EXPECT_EQ(std::string(buffer.data()), c.bytes) << c.japanese << " " << c.size;
    EXPECT_EQ(placement_->Bytes(0, placement_->Count()), c.size == 64 ? c.bytes : "A\x82\xA0");
    KVSetJapanSystem(was);
  }
}

TEST_F(TextLayout, AGlyphThatCannotBeBuiltIsReportedOncePerFont) {
  placement_->SetHJust(0);
  Type("ab");
  KVFailAllocationsAfter(0);
  DTBounds dirty;
  // The character itself cannot be had either: -1 and the text unchanged.
  EXPECT_EQ(placement_->AddAnotherCharacter('c', dirty, false), -1);
  EXPECT_EQ(Text(), "ab");
  // With no memory the layout may either fail or go through with a character that has no shapes;
  // both are accepted. What counts is the single alert, although neither 'a' nor 'b' can be built.
  EXPECT_FALSE(placement_->UpdateProperties() && placement_->Character(0)->Shapes().GetElemCount() > 0);
  KVStopFailingAllocations();
  EXPECT_EQ(alerts, std::vector<short>{kAlertGlyphWhileLayingOut});
  EXPECT_EQ(At(0)->GetWidth(), 0) << "no advance without a glyph";
  EXPECT_EQ(At(0)->SideBearing()[0], 0) << "nor side bearing";
  ASSERT_TRUE(placement_->UpdateProperties());
  EXPECT_EQ(alerts.size(), 1u) << "once";
  // Setting the font again, even the same one, makes the characters build their glyphs anew, which
  // gives them back their widths.
  ASSERT_TRUE(placement_->SetFont(sans_));
  EXPECT_GT(At(0)->GetWidth(), 0);
  EXPECT_TRUE(placement_->AddCarriageReturn(false));
  EXPECT_EQ(Text(), "ab\r");
}

// ---- bounds ----

TEST_F(TextLayout, TextBoxes) {
  float px, py;
  placement_->OneScreenPixel(&px, &py);
  EXPECT_NEAR(px, 1, 1e-5);
  DTBounds box;
  // An empty text has a box one screen pixel wide and one line high. At size 36 the line reaches
  // 27 above the baseline and 9 below, and the box grows by 3 on every side. After "A\r" the
  // second baseline is at 36, so the bottom is 36 + 9 + 3 = 48.
  placement_->CalculatePlacementSpaceTextBounds(box);
  EXPECT_FLOAT_EQ(box.MinX(), -3);
  EXPECT_FLOAT_EQ(box.MaxX(), 1 + 3);
  EXPECT_FLOAT_EQ(box.MinY(), -27 - 3);
  EXPECT_FLOAT_EQ(box.MaxY(), 9 + 3);
  placement_->SetHJust(0);
  Type("A\r");
  placement_->CalculatePlacementSpaceTextBounds(box);
  EXPECT_FLOAT_EQ(box.MaxY(), 36 + 9 + 3) << "the empty last line is inside";
}

TEST_F(TextLayout, DisplayBoundsHoldTheShadowOnlyWhenAsked) {
  Type("T");
  placement_->SetShadowOffset(Vector2D(40, 50));
  DTBounds plain, shadowed;
  // Measured before the shadow is requested: the offset alone must not enlarge the bounds. Once
  // requested, the bottom edge moves down by the shadow's y offset of 50.
  placement_->GetDisplayBounds(&plain);
  placement_->SetShadowRequested(true, true);
  placement_->ResetShadow();
  placement_->GetDisplayBounds(&shadowed);
  DTBounds text;
  placement_->GetTextBoundsNoBlur(text);
  EXPECT_LT(plain.MaxY(), text.MaxY() + 40);
  EXPECT_FLOAT_EQ(shadowed.MaxY(), text.MaxY() + 50);
  // Motion blur at angle 0 grows horizontally by trunc(1.25 x 36 x amount) + 1 and vertically by 1.
  placement_->SetMBAmount(2);
  DTBounds blurred;
  placement_->GetTextDisplayBounds(blurred);
  EXPECT_FLOAT_EQ(blurred.MaxX(), text.MaxX() + 3);
  EXPECT_FLOAT_EQ(blurred.MaxY(), text.MaxY() + 1);
}

TEST_F(TextLayout, CurveModesBendTheBox) {
  placement_->SetHJust(0);
  Type("I   I");
  // The mode is held both by the curve and by the text item, so the two are set together. The
  // character bounds are then invalidated, since those computed for the old mode no longer hold.
  curve_.SetCurveMode(2);
  item_.text->curve_mode = 2;
  placement_->InvalidateCharacterBounds();
  DTBounds box;
  DTAffine2D A;
  placement_->CalculateTextBoxBounds(&box, A);
  EXPECT_FALSE(box.Null());
  // Mode 1: the top edge bent along the arch is cut into pieces until each lies close to its chord.
  curve_.SetCurveMode(1);
  item_.text->curve_mode = 1;
  DTFullTransform F(*placement_, Vector2D(0, 0), Vector2D(0, 0));
  Vector2D a(0, -30), b(200, -30);
  DTBounds bent;
  TransformedLinePictureBounds(a, b, F, A, bent);
  Vector2D mid;
  // Maps the middle of the edge itself. Since y grows downwards, the bent box must reach at least
  // as high as this point, with half a pixel allowed; a box made from the two mapped ends alone
  // could miss it.
  F.TransformPoint(Vector2D(100, -30), mid);
  EXPECT_LE(bent.MinY(), mid.y + 0.5f) << "the pieces follow the arch, not only the chord's ends";
}

class NotFinite : public DTPlacementTransform {
 public:
  void TransformPoint(Vector2D const& p, Vector2D& out, Vector2D const&) const override {
    // Division by zero sends every positive x to infinity. The line below runs from 1 to 2, so its
    // ends and every point between them are infinite, differences between them are not numbers,
    // and no test of closeness to the chord can succeed. The subdivision must end for another
    // reason.
    out = Vector2D(p.x / 0.0f, p.y);
  }
};

TEST(TextBounds, ANonFiniteMappingEndsTheSubdivision) {
  NotFinite bad;
  DTFullTransform F(bad, Vector2D(0, 0), Vector2D(0, 0));
  DTAffine2D A;
  Vector2D a(1, 0), b(2, 0);
  DTBounds out;
  TransformedLinePictureBounds(a, b, F, A, out);  // returns instead of overflowing the stack
  SUCCEED();
}

}  // namespace

namespace {

TEST_F(TextLayout, ContoursBecomeVectorShapes) {
  placement_->SetHJust(0);
  // Colour and composite method are set before typing, and the shapes made from the characters
  // must carry them.
  placement_->ColorChange(CPixel{0x00112233});
  placement_->SetCompositeMethod(13);
  Type("Oi");
  cruiser_group group;
  placement_->GenerateShapesBody(nullptr, &group);
  int made = 0, withHoles = 0;
  // The member list is circular with group.members as its head, so the walk ends on coming back to
  // the head. The hole of the O does not appear here as a member; it sits inside its outer shape,
  // which is why three shapes are counted.
  for (queue* q = group.members.next; q != &group.members; q = q->next) {
    auto* s = static_cast<shape*>(static_cast<cruiser*>(q));
    ++made;
    withHoles += s->has_subshapes();
    EXPECT_EQ(s->shape_type, 104);
    EXPECT_EQ(s->depth, 2);
    EXPECT_EQ(s->fill_color, 0x00112233u);
    EXPECT_EQ(s->fill_opacity, 0xFFFF);
    EXPECT_EQ(s->fill_method(), 13);
    EXPECT_TRUE(s->has_points());
  }
  EXPECT_EQ(made, 3) << "the O's outline and the i's two";
  EXPECT_EQ(withHoles, 1);
  // The shadow's conversion takes its colour for the moment only.
  placement_->SetShadowColor(CPixel{0x00445566});
  cruiser_group shadows;
  placement_->GenerateShapesShadow(nullptr, &shadows);
  auto* first = static_cast<shape*>(static_cast<cruiser*>(shadows.members.next));
  EXPECT_EQ(first->fill_color, 0x00445566u);
  // The glyph's own contour must still have the text colour after the shadow was made, or the next
  // conversion of the text would come out in the shadow's colour.
  EXPECT_EQ(At(0)->Shapes()[0]->fillColor.v, 0x00112233u);
}

// What typing leaves in the document's undo frame, for the undo of the text to read back: typing
// over a selection stores the selected text as a deletion of the range, then the typed character
// as an insertion at its start, in one frame; a line break likewise. Typing that is not recorded
// (a script's replay, a whole text replaced) opens no frame.
class TypingRecords : public TextLayout {
 protected:
  // This hides the base version instead of extending it, so the base has to be called for the
  // fonts to be set up.
  static void SetUpTestSuite() {
    TextLayout::SetUpTestSuite();
    ASSERT_TRUE(RIP_init());
  }
  void SetUp() override {
    TextLayout::SetUp();
    ASSERT_TRUE(init_undo_vector(kUndoPoolCapacity));
    doc = picturetest::make_document(64, 64, 0);
    placement_->SetHJust(0);
  }
  // Goes back through SetUp in reverse: the document with its undo list is deleted before the undo
  // pool is released. The global main buffer is cleared so that it does not keep pointing at a
  // deleted document.
  void TearDown() override {
    delete doc;
    canvas::main_buffer = nullptr;
    release_undo_vector();
    TextLayout::TearDown();
  }
  int Frames() const { return countqueue(&doc->undo_list); }
  // The top frame's text records: "-" a deletion, "+" an insertion; position and text.
  std::vector<std::string> Records() const {
    std::vector<std::string> out;
    undo_stack_entry* f = top_undo_frame(doc);
    if (!f) return out;
    for (queue* q = f->records.next; q != &f->records; q = q->next) {
      auto* r = static_cast<undo_record*>(q);
      // A record reads as sign, position, space, text: deleting "ell" at 1 gives "-1 ell". A
      // record without characters shows as "(none)", so it cannot pass for an empty text.
      out.push_back(std::string(r->rec_kind == kRecTextDelete ? "-" : "+") + std::to_string(r->pos) + " " +
                    (r->chars ? r->chars : "(none)"));
    }
    return out;
  }
  canvas* doc = nullptr;
};

TEST_F(TypingRecords, TypingOverASelectionRecordsWhatItReplacesAndWhatItTypes) {
  struct Case {
    uint32_t from, to;
    long code;
    bool record;
    std::vector<std::string> records;  // empty: no frame opened
    std::string text;
  } const cases[] = {
      {1, 4, 'a', true, {"-1 ell", "+1 a"}, "Hao"},
      {1, 4, '\r', true, {"-1 ell", "+1 \r"}, "H\ro"},
      {5, 5, '!', true, {"+5 !"}, "Hello!"},
      {5, 5, '\r', true, {"+5 \r"}, "Hello\r"},
      {0, 2, '\r', true, {"-0 He", "+0 \r"}, "\rllo"},
      {1, 4, 'a', false, {}, "Hao"},
      {1, 4, '\r', false, {}, "H\ro"},
      {5, 5, '\r', false, {}, "Hello\r"},
  };
  for (Case const& c : cases) {
    placement_->Dispose();
    placement_->InitBasePoint(Vector2D(0, 0));
    Type("Hello");
    placement_->SetSelection(c.from, c.to);
    // Frames from earlier cases stay in the document, so the count is compared with the one just
    // before the typing. For the same reason the records are checked just when one was asked for:
    // otherwise the top frame would still be that of an earlier case.
    const int frames = Frames();
    DTBounds dirty;
    ASSERT_EQ(placement_->AddAnotherCharacter(c.code, dirty, c.record), 1);
    EXPECT_EQ(Text(), c.text);
    EXPECT_EQ(Frames(), frames + (c.record ? 1 : 0)) << c.text;
    if (c.record) {
      EXPECT_EQ(Records(), c.records) << c.text;
    }
  }
}

// However long the selection, its undo record holds all of it: typing over it or deleting it and
// then undoing gives back the whole text.
TEST_F(TypingRecords, ALongSelectionIsRecordedWhole) {
  std::string long_text;
  // The letters cycle through the alphabet, so a record that is cut short or shifted differs from
  // the expected text.
  for (int i = 0; i < 1100; ++i) long_text += char('a' + i % 26);
  Type(long_text.c_str());
  ASSERT_EQ(placement_->Count(), 1100u);
  placement_->SetSelection(0, 1100);
  DTBounds dirty;
  ASSERT_EQ(placement_->AddAnotherCharacter('!', dirty, true), 1);
  EXPECT_EQ(Records(), (std::vector<std::string>{"-0 " + long_text, "+0 !"}));

  placement_->Dispose();
  placement_->InitBasePoint(Vector2D(0, 0));
  Type(long_text.c_str());
  placement_->SetSelection(0, 1100);
  // With a range selected, this deletes the whole range and not one character. The frame then
  // holds a single deletion at 0 and no insertion.
  ASSERT_TRUE(placement_->DeleteLastCharacter(true));
  EXPECT_EQ(placement_->Count(), 0u);
  EXPECT_EQ(Records(), (std::vector<std::string>{"-0 " + long_text}));
}

}  // namespace
