// The paint bucket's fill: what a click fills by the document's state, the exact colour fill, the
// limit rectangle, the selection and the rectangle selection from inside and outside, a layer's
// transparent area searched by opacity, the refused clone fill, each fill undone and redone, and
// a feathered, antialiased click on line art against its reference picture.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "ReferenceScreens.h"
#include "colour/CurrentColors.h"
#include "picture/hooks/PictureHooks.h"
#include "picture/hooks/ScopedHook.h"
#include "picture/model/Canvas.h"
#include "picture/undo_test_support.h"
#include "platform/surfaces/Surface.h"
#include "selection/fills/FloodFill.h"
#include "selection/fills/PaintBucket.h"
#include "selection/masks/MaskList.h"
#include "selection/masks/MaskStore.h"

namespace {

using picturetest::get_pixel;
using picturetest::set_pixel;

constexpr uint32_t kWhite = 0x00FFFFFF, kBlack = 0x00000000, kRed = 0x00FF0000, kBlue = 0x000000FF;

std::vector<short> alerts;

class PaintBucket : public picturetest::UndoTest {
 protected:
  void SetUp() override {
    UndoTest::SetUp();
    bucket_settings() = BucketSettings{};
    fore_rgb_color = kRed;
  }
  void TearDown() override {
    disposebitset();
    bucket_settings() = BucketSettings{};
    fore_rgb_color = 0;
    alerts.clear();
    UndoTest::TearDown();
  }
  // A document painted from rows of letters ('.' white, '#' black, 'b' blue), nothing selected.
  void draw(std::vector<std::string> const& rows) {
    delete doc;
    doc = picturetest::make_document(short(rows.size()), short(rows[0].size()), 0xFF000000);
    for (size_t v = 0; v < rows.size(); ++v)
      for (size_t h = 0; h < rows[v].size(); ++h) {
        const char c = rows[v][h];
        set_pixel(doc, kColourPlane, int(v), int(h),
                  0xFF000000u | (c == '#'   ? kBlack
                                 : c == 'b' ? kBlue
                                            : kWhite));
      }
  }
  // The colours as letters ('r' the fill colour, '?' anything else).
  std::vector<std::string> picture_rows() const {
    std::vector<std::string> out;
    for (int v = 0; v < doc->height; ++v) {
      std::string row;
      for (int h = 0; h < doc->width; ++h) {
        const uint32_t c = get_pixel(doc, kColourPlane, v, h) & 0x00FFFFFF;
        row += c == kWhite ? '.' : c == kBlack ? '#' : c == kBlue ? 'b' : c == kRed ? 'r' : '?';
      }
      out.push_back(row);
    }
    return out;
  }
  void exact() {
    BucketSettings& s = bucket_settings();
    s.fill_tolerance = s.fill_feather = 0;
    s.fill_antialias = false;
  }
  // A click at (x, y) as the tool makes it: what to fill decided, the limit the whole target
  // unless one is given.
  bool click(short x, short y, Rect const* limit = nullptr) {
    BucketSettings& s = bucket_settings();
    s.what_to_fill = decide_what_to_fill(doc);
    s.rt_limit = limit ? *limit : Rect{0, 0, doc->height, doc->width};
    if (s.what_to_fill == kFillRegion && !prepare_region_click(doc, doc, x, y)) return true;
    return fillmain(x, y, true);
  }
  void select_rect(Rect r) {
    doc->selection_active = 1;
    doc->rectangle_selection = 1;
    doc->effect_rect = r;
  }
  void select_mask(Rect r) {
    doc->selection_active = 1;
    doc->mask_selection = 1;
    doc->selection_bounds = r;
    for (int v = r.top; v < r.bottom; ++v)
      for (int h = r.left; h < r.right; ++h)
        set_pixel(doc, kColourPlane, v, h, get_pixel(doc, kColourPlane, v, h) & 0x00FFFFFF);
  }

  ScopedHook<void (*)(short)> alert{picture_hooks().stop_alert, [](short id) { alerts.push_back(id); }};
};

const std::vector<std::string> kWalls = {"..#...",  //
                                         "..#.b.",  //
                                         "###.#.",  //
                                         "...#..",  //
                                         "......"};

TEST_F(PaintBucket, WhatAClickFillsFollowsTheSelectionAndTheCelSetting) {
  draw(kWalls);
  struct Case {
    bool rect, mask;
    short layer_to_fill, want;
  } const cases[] = {
      {false, false, 0, kFillRegion},   {false, false, 1, kFillCel}, {true, false, 0, kFillRectSelection},
      {false, true, 0, kFillSelection}, {true, false, 1, kFillCel},
  };
  for (Case const& c : cases) {
    doc->selection_active = c.rect || c.mask;
    doc->rectangle_selection = c.rect;
    doc->mask_selection = c.mask;
    bucket_settings().layer_to_fill = c.layer_to_fill;
    EXPECT_EQ(decide_what_to_fill(doc), c.want) << "rect " << c.rect << " mask " << c.mask;
  }
}

// Tolerance, feather and antialias all 0 fill exactly the joined pixels of the clicked colour; the
// selection mask byte of the document never changes.
TEST_F(PaintBucket, AnExactFillTakesOnlyTheJoinedPixelsOfTheClickedColour) {
  draw(kWalls);
  exact();
  ASSERT_TRUE(click(4, 4));
  EXPECT_EQ(picture_rows(), (std::vector<std::string>{"..#rrr", "..#rbr", "###r#r", "rrr#rr", "rrrrrr"}));
  EXPECT_EQ(get_pixel(doc, kColourPlane, 0, 3) >> 24, 0xFFu) << "the selection mask stays";

  undo(false);
  EXPECT_EQ(picture_rows(), kWalls) << "undone";
  redo();
  EXPECT_EQ(picture_rows()[4], "rrrrrr") << "redone";
}

TEST_F(PaintBucket, TheLimitRectangleStopsTheFill) {
  draw(kWalls);
  exact();
  const Rect limit{3, 0, 5, 3};
  ASSERT_TRUE(click(0, 4, &limit));
  EXPECT_EQ(picture_rows(), (std::vector<std::string>{"..#...", "..#.b.", "###.#.", "rrr#..", "rrr..."}));
}

TEST_F(PaintBucket, TheRectangleSelectionFillsInsideOrEverythingOutside) {
  struct Case {
    short x, y;
    std::vector<std::string> want;
  } const cases[] = {
      {1, 1, {"......", ".rr...", ".rr...", "......"}},
      {5, 0, {"rrrrrr", "r..rrr", "r..rrr", "rrrrrr"}},
  };
  for (Case const& c : cases) {
    draw({"......", "......", "......", "......"});
    select_rect(Rect{1, 1, 3, 3});
    ASSERT_TRUE(click(c.x, c.y));
    EXPECT_EQ(picture_rows(), c.want) << "click at " << c.x << "," << c.y;
  }
}

TEST_F(PaintBucket, TheSelectionFillsInsideOrEverythingOutside) {
  struct Case {
    short x, y;
    std::vector<std::string> want;
  } const cases[] = {
      {2, 1, {"......", ".rrr..", "......"}},
      {0, 0, {"rrrrrr", "r...rr", "rrrrrr"}},
  };
  for (Case const& c : cases) {
    draw({"......", "......", "......"});
    select_mask(Rect{1, 1, 2, 4});
    ASSERT_TRUE(click(c.x, c.y));
    EXPECT_EQ(picture_rows(), c.want) << "click at " << c.x << "," << c.y;
  }
}

TEST_F(PaintBucket, AClonedFillWithoutACloneSourceIsRefusedAndChangesNothing) {
  draw(kWalls);
  bucket_settings().fill_with = 2;
  EXPECT_FALSE(click(0, 0));
  EXPECT_EQ(alerts, std::vector<short>{kBucketNoCloneAlert});
  EXPECT_EQ(picture_rows(), kWalls);
}

TEST_F(PaintBucket, TheLockOutColourMakesAClickDoNothing) {
  draw(kWalls);
  exact();
  bucket_settings().do_lockout = true;
  bucket_settings().lockout_pix = kWhite;
  ASSERT_TRUE(click(0, 0));
  EXPECT_EQ(picture_rows(), kWalls);
}

// On a layer without preserve transparency, a nearly transparent pixel (top byte above 249)
// searches by opacity; 249 still searches by colour.
TEST_F(PaintBucket, ALayerIsSearchedByOpacityAboveTopByte249) {
  draw({"......"});
  for (uint32_t top : {249u, 250u, 255u}) {
    layer* l = picturetest::make_layer(0, 0, 1, 4, top << 24 | kWhite);
    EXPECT_TRUE(prepare_region_click(doc, l, 1, 0));
    EXPECT_EQ(fill_values.search_visibility_mask, top > 249) << "top byte " << top;
    dispose_picture(l);
  }
}

TEST_F(PaintBucket, LegacyDirectionsGiveAnglesInEighthsOfATurn) {
  struct Case {
    short direction;
    long angle;
  } const cases[] = {{0, 102944}, {5, 360304}, {6, 0}, {7, 51472}, {8, -1}, {-1, -1}};
  for (Case const& c : cases) EXPECT_EQ(legacy_direction_angle(c.direction), c.angle) << c.direction;
}

// With a mask channel selected and a selection, a click outside the selection fills nothing and
// one inside writes the colour's luminance into the channel, inside the selection only.
TEST_F(PaintBucket, AMaskChannelIsFilledOnlyFromInsideTheSelection) {
  struct Case {
    const char* what;
    bool rectangle;
    short expected;
  } const cases[] = {
      {"a path selection", false, kFillChannelInSelection},
      {"a rectangle selection", true, kFillChannelInRect},
  };
  for (Case const& c : cases) {
    SCOPED_TRACE(c.what);
    draw({"......"});
    doc->mask_selection = doc->rectangle_selection = 0;
    user_mask* channel = new_user_mask(doc, doc, nullptr);
    ASSERT_NE(channel, nullptr);
    mask_entry* entry = new_mask(doc, doc, kMaskUser, nullptr, channel);
    ASSERT_NE(entry, nullptr);
    doc->selected_mask = entry;
    if (c.rectangle) select_rect(Rect{0, 1, 1, 4});
    else select_mask(Rect{0, 1, 1, 4});
    auto values = [&] {
      std::vector<uint32_t> out;
      for (short h = 0; h < 6; ++h) {
        uint32_t v = 0;
        get_mask_span(channel, 0, h, 1, &v, 0);
        out.push_back(v & 0xFF);
      }
      return out;
    };
    const std::vector<uint32_t> before = values();
    EXPECT_EQ(decide_what_to_fill(doc), c.expected);
    ASSERT_TRUE(click(5, 0));
    EXPECT_EQ(values(), before) << "outside the selection";
    ASSERT_TRUE(click(2, 0));
    const uint32_t L = (255 * 30 + 50) / 100;  // red's luminance
    EXPECT_EQ(values(), (std::vector<uint32_t>{before[0], L, L, L, before[4], before[5]}));
    doc->selected_mask = nullptr;
    delete_mask(doc, entry);
    delete_user_mask(doc, channel);
  }
}

// The colour feather slider holds 16.16 pixels, taken to the nearest whole pixel (halves up) and
// added to the tolerance.
TEST_F(PaintBucket, TheFeatherSliderRoundsToWholePixelsAndWidensTheTolerance) {
  set_bucket_tolerance(10L << 16);
  struct Case {
    long slider;
    short feather;
  } const cases[] = {{0x27FFF, 2}, {0x28000, 3}, {0, 0}, {300L << 16, 255}, {-(4L << 16), 0}};
  for (Case const& c : cases) {
    set_bucket_color_feather(c.slider);
    EXPECT_EQ(bucket_settings().fill_feather, c.feather) << std::hex << c.slider;
    EXPECT_EQ(bucket_settings().fill_total_tolerance, bucket_settings().fill_tolerance + c.feather);
  }
}

// A cel fill on a layer runs between line art by opacity: the transparent pixels take the
// colour, a half-covered line pixel the colour at half brightness, and both become opaque; the
// line itself and what lies beyond it stay.
TEST_F(PaintBucket, ACelFillOnALayerShadesTheLineArtsEdgeAndMakesItOpaque) {
  draw({"......"});
  layer* l = picturetest::make_layer(0, 0, 1, 6, 0xFF000000u | kWhite);
  set_pixel(l, kColourPlane, 0, 2, 0x80000000u);
  set_pixel(l, kColourPlane, 0, 3, 0x00000000u);
  doc->current_layer = l;
  bucket_settings().layer_to_fill = 1;
  set_mask_threshold(0);
  ASSERT_TRUE(click(0, 0));
  const uint32_t half = (0xFFu * (0x80u * 257u) / 65536u) << 16;
  const std::vector<uint32_t> want = {kRed, kRed, half, 0, 0xFF000000u | kWhite, 0xFF000000u | kWhite};
  for (int h = 0; h < 6; ++h) EXPECT_EQ(get_pixel(l, kColourPlane, 0, h), want[size_t(h)]) << "column " << h;
  doc->current_layer = nullptr;
  dispose_picture(l);
}

// Line art: a black ring, its edge shaded; a feathered, antialiased click inside fills up to the
// line and softens into it.
TEST_F(PaintBucket, AFeatheredAntialiasedClickOnLineArtMatchesItsPicture) {
  delete doc;
  constexpr int kSide = 48;
  doc = picturetest::make_document(kSide, kSide, 0xFF000000);
  for (int v = 0; v < kSide; ++v)
    for (int h = 0; h < kSide; ++h) {
      const double d = std::abs(std::hypot(h + 0.5 - 24, v + 0.5 - 24) - 16);
      const int ink = d < 1.0 ? 0 : d < 2.5 ? int((d - 1.0) / 1.5 * 255) : 255;
      set_pixel(doc, kColourPlane, v, h, 0xFF000000u | uint32_t(ink) * 0x010101u);
    }
  BucketSettings& s = bucket_settings();
  set_bucket_tolerance(32L << 16);
  set_bucket_color_feather(4L << 16);
  s.fill_antialias = true;
  fore_rgb_color = 0x002060C0;
  ASSERT_TRUE(click(24, 24));
  platform::Surface got(kSide, kSide);
  for (int v = 0; v < kSide; ++v)
    for (int h = 0; h < kSide; ++h)
      got.row(v)[h] = 0xFF000000u | (get_pixel(doc, kColourPlane, v, h) & 0x00FFFFFF);
  got.markDirty();
  referencescreens::ExpectLikeReference(got, "bucket-line-art.png", 0, "bucket-diffs");
  EXPECT_EQ(get_pixel(doc, kColourPlane, 0, 0) & 0x00FFFFFF, kWhite) << "outside the ring stays";
}

}  // namespace
