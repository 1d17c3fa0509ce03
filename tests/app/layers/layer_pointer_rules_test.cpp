// The layer pointer's small decisions against the rules written out case by case: the double
// click (time and reach), the dead zone about the press, what an Alt press does, the rubber band's
// least size and the overlap that picks a layer.
#include <gtest/gtest.h>

#include "docwindow/layertools/LayerPointerRules.h"

namespace {

constexpr std::uint64_t kDoubleTicks = 30;

TEST(LayerPointerRules, ADoubleClickComesSoonAndWithinFourPixels) {
  PointerPress const before{true, 1000, Point{100, 200}};  // v 100, h 200
  struct Case {
    PointerPress previous;
    std::uint64_t ticks;
    Point at;
    bool doubled;
  } const cases[] = {
      {before, 1000, Point{100, 200}, true},           // at once, same place
      {before, 1030, Point{100, 200}, true},           // the last tick that counts
      {before, 1031, Point{100, 200}, false},          // one tick late
      {before, 1010, Point{104, 196}, true},           // four pixels on both axes
      {before, 1010, Point{105, 200}, false},          // five down
      {before, 1010, Point{100, 195}, false},          // five left
      {before, 999, Point{100, 200}, false},           // a clock that went back makes no double click
      {PointerPress{}, 1000, Point{100, 200}, false},  // no press before
  };
  for (Case const& c : cases)
    EXPECT_EQ(is_double_click(c.previous, c.ticks, c.at, kDoubleTicks), c.doubled)
        << c.ticks << " at " << c.at.v << "," << c.at.h;
}

TEST(LayerPointerRules, ThePointerLeavesTheDeadZoneBeyondFivePixelsOnEitherAxis) {
  Point const press{50, 50};
  struct Case {
    short dv, dh;
    bool left;
  } const cases[] = {{0, 0, false}, {5, 5, false}, {-5, -5, false}, {5, -5, false}, {6, 0, true},
                     {0, 6, true},  {-6, 0, true}, {0, -6, true},   {6, 6, true},   {-6, 5, true}};
  for (Case const& c : cases)
    EXPECT_EQ(left_dead_zone(press, Point{short(press.v + c.dv), short(press.h + c.dh)}), c.left)
        << c.dv << "," << c.dh;
}

TEST(LayerPointerRules, AnAltPressImprintsOnTheHoldingLayerOrDuplicatesOnce) {
  struct Case {
    bool copy, floated_copy, floating_on_layer;
    AltPress does;
  } const cases[] = {
      {false, false, false, AltPress::kNothing},  {false, false, true, AltPress::kNothing},
      {true, true, false, AltPress::kNothing},  // the press floated a copy already
      {true, true, true, AltPress::kNothing},     {true, false, true, AltPress::kImprint},
      {true, false, false, AltPress::kDuplicate},
  };
  for (Case const& c : cases)
    EXPECT_EQ(alt_press(c.copy, c.floated_copy, c.floating_on_layer), c.does)
        << c.copy << c.floated_copy << c.floating_on_layer;
}

TEST(LayerPointerRules, ABandSelectsFromThreePixelsAndPicksWhatItTouches) {
  struct BandCase {
    Point a, b;
    bool selects;
  } const bands[] = {{{10, 10}, {12, 12}, false},
                     {{10, 10}, {13, 10}, true},
                     {{10, 10}, {10, 7}, true},
                     {{10, 10}, {8, 8}, false}};
  for (BandCase const& c : bands) EXPECT_EQ(band_selects(c.a, c.b), c.selects) << c.b.v << "," << c.b.h;

  Rect const layer{10, 10, 20, 20};
  struct TouchCase {
    Rect band;
    bool picked;
  } const touches[] = {
      {{0, 0, 10, 10}, true},    // corner to corner
      {{20, 20, 30, 30}, true},  // the far corner
      {{0, 0, 9, 30}, false},    // above
      {{0, 21, 30, 30}, false},  // to the right
      {{12, 12, 14, 14}, true},  // inside
      {{0, 0, 30, 30}, true},    // around
  };
  for (TouchCase const& c : touches)
    EXPECT_EQ(rects_touch(layer, c.band), c.picked) << c.band.top << "," << c.band.left;
}

}  // namespace
