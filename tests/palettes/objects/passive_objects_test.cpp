// The passive objects as they show in a palette window: the dividers and rails line by line, and
// the flat colour rectangle in its normal and hilited looks around its split.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "palettes/PaletteDrawingFixture.h"
#include "palettes/objects/Dividers.h"
#include "palettes/objects/FlatColorRect.h"
#include "palettes/windows/PaletteDrawing.h"
#include "palettes/windows/PaletteTheme.h"

namespace {

using namespace palettes;

constexpr std::uint32_t kWhite = 0xFFFFFF, kBlack = 0, kGrey = 0x808080;
const std::uint32_t kDark = theme_brush_colour(kBrushBevelDark);
// Nothing paints the offscreen: the palette shows the theme's background around the objects.
const std::uint32_t kBack = theme_brush_colour(kBrushDialogBackground);

class PassiveObjects : public PaletteDrawingFixture {
 protected:
  palette* p_ = nullptr;
  std::vector<std::unique_ptr<palette_obj>> objects_;

  void SetUp() override {
    PaletteDrawingFixture::SetUp();
    p_ = add(10, 30, 120, 80);
  }
  void TearDown() override {
    for (auto& o : objects_) TQueue::Remove(o.get());
    objects_.clear();
    PaletteDrawingFixture::TearDown();
  }
  template <class T>
  T* place(short type, Rect r) {
    auto o = std::make_unique<T>(short(objects_.size() + 1), type, 0, p_, nullptr, nullptr);
    o->rect = o->update_rect = r;
    T* raw = o.get();
    p_->objects.PushBack(raw);
    objects_.push_back(std::move(o));
    return raw;
  }
  std::uint32_t px(int x, int y) { return at(p_, x, y); }
};

// Each separator's lines, pixel by pixel, with what lies just outside them.
TEST_F(PassiveObjects, SeparatorsDrawTheirLines) {
  place<horiz_divider_object>(kHorizDividerType, {10, 10, 30, 60});
  place<horizontal_rail_object>(kHorizontalRailType, {40, 10, 60, 60});
  place<vertical_divider_object>(kVerticalDividerType, {10, 70, 50, 80});
  place<vertical_rail_object>(kVerticalRailType, {10, 90, 50, 100});
  draw_palette(p_, nullptr, 0);
  struct Pixel {
    const char* what;
    int x, y;
    std::uint32_t rgb;
  } pixels[] = {
      {"divider: dark line from left", 10, 10, kDark},
      {"divider: dark line to its right edge", 59, 10, kDark},
      {"divider: clipped to its frame", 60, 10, kBack},
      {"divider: white under it", 35, 11, kWhite},
      {"divider: nothing below", 35, 12, kBack},
      {"rail row 1 starts 3 in", 13, 40, kDark},
      {"rail row 1 not before", 12, 40, kBack},
      {"rail row 2 white from 2 in", 12, 41, kWhite},
      {"rail row 3 dark from 1 in", 11, 42, kDark},
      {"rail row 4 black whole width", 10, 43, kBlack},
      {"rail row 4 black to its right edge", 59, 43, kBlack},
      {"rail: nothing under", 30, 44, kBack},
      {"vertical divider dark", 70, 20, kDark},
      {"vertical divider white beside", 71, 20, kWhite},
      {"vertical divider nothing further", 72, 20, kBack},
      {"vertical rail grey", 90, 30, kGrey},
      {"vertical rail white", 91, 30, kWhite},
      {"vertical rail grey again", 92, 30, kGrey},
      {"vertical rail black", 93, 30, kBlack},
      {"vertical rail nothing further", 94, 30, kBack},
  };
  for (const Pixel& p : pixels) EXPECT_EQ(px(p.x, p.y), p.rgb) << p.what;
}

// The horizontal separators draw whenever asked in the window pass, leaving the clip to keep them
// inside; the vertical ones only when the area meets them. None draws in another pass.
TEST_F(PassiveObjects, WhichSeparatorsTestTheArea) {
  const Rect far{70, 100, 80, 110};
  struct Case {
    palette_obj* o;
    bool draws_far;
  } cases[] = {
      {place<horiz_divider_object>(kHorizDividerType, {10, 10, 12, 60}), true},
      {place<horizontal_rail_object>(kHorizontalRailType, {20, 10, 24, 60}), true},
      {place<vertical_divider_object>(kVerticalDividerType, {10, 70, 50, 72}), false},
      {place<vertical_rail_object>(kVerticalRailType, {10, 80, 50, 84}), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.o->type);
    EXPECT_EQ(c.o->draw(nullptr, &far, 3), c.draws_far);
    EXPECT_TRUE(c.o->draw(nullptr, &c.o->rect, 3));
    EXPECT_FALSE(c.o->draw(nullptr, &c.o->rect, 2));
    EXPECT_EQ(c.o->packsizedeep(), 0);
  }
}

TEST_F(PassiveObjects, VerticalDividerSizesItself) {
  auto* d = place<vertical_divider_object>(kVerticalDividerType, {5, 6, 100, 100});
  d->IdealResize();
  EXPECT_EQ(d->rect.right - d->rect.left, 2);
  EXPECT_EQ(d->rect.bottom - d->rect.top, 28);
  EXPECT_EQ(d->update_rect.right, d->rect.right);
}

// Left of the split the hilite colour, right of it the normal one.
TEST_F(PassiveObjects, FlatColourRectangleShowsItsSplit) {
  constexpr std::uint32_t kNormal = 0x0000FF, kHilite = 0xFF0000;
  struct Case {
    const char* what;
    bool hilited;
    short split;
    std::uint32_t left, middle, right;  // at x 10, 29 and 59
  } cases[] = {
      {"not hilited", false, 30, kNormal, kNormal, kNormal},
      {"hilited wholly", true, kSplitWhole, kHilite, kHilite, kHilite},
      {"split inside", true, 30, kHilite, kHilite, kNormal},
      {"split left of it", true, 0, kNormal, kNormal, kNormal},
      {"split right of it", true, 100, kHilite, kHilite, kHilite},
      {"split at its left edge", true, 10, kNormal, kNormal, kNormal},
  };
  auto* r = place<rect_flat_color_object>(kFlatColorRectType, {10, 10, 30, 60});
  r->color = kNormal;
  r->hilite_color = kHilite;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    r->split = c.split;
    r->flags = c.hilited ? kHilited : 0;
    draw_palette(p_, nullptr, 0);
    EXPECT_EQ(px(10, 20), c.left);
    EXPECT_EQ(px(29, 20), c.middle);
    EXPECT_EQ(px(59, 20), c.right);
    EXPECT_EQ(px(60, 20), kBack) << "nothing right of the rectangle";
    EXPECT_EQ(px(9, 20), kBack) << "nothing left of it";
  }
  const Rect elsewhere{50, 80, 60, 90};
  EXPECT_FALSE(r->draw(nullptr, &elsewhere, 3)) << "an area that misses it";
}

}  // namespace
