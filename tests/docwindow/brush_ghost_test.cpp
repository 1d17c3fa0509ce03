// The brush ghost: its picture's size per dab type and zoom, the outline of a dab, and the
// inverted outline in a headless document window: drawn and erased without a trace, clipped to
// the image, given up under a redraw, and chosen by the preferences.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "brushengine/DabTestSupport.h"
#include "brushlibrary/BrushVariables.h"
#include "docwindow/brushghost/BrushGhost.h"
#include "docwindow/brushghost/BrushGhostPlaces.h"
#include "docwindow/brushtool/BrushSubstitution.h"
#include "docwindow/brushtool/BrushTool.h"
#include "docwindow/input/DocEvent.h"
#include "docwindow/DocWindowHooks.h"
#include "docwindow/brushghost/EnhancedBrushGhost.h"
#include "docwindow/tools/ToolSelector.h"
#include "docwindow/document_fixture.h"
#include "picture/hooks/ScopedHook.h"
#include "platform/windows/Frame.h"

namespace {

constexpr std::int32_t kFixed = 0x10000;
constexpr std::int32_t kRound = 0, kSinglePixel = 1, kStaticBristle = 2, kFlat = 6, kKnife = 7;

// --- The picture's size.

struct DabSizeCase {
  std::int32_t dabType;
  std::int32_t r;  // 16.16
  int size;
};

TEST(BrushGhostSize, FollowsTheDabType) {
  const DabSizeCase cases[] = {
      {kSinglePixel, 10 * kFixed, 1},
      {kSinglePixel, 0, 1},
      {kStaticBristle, 10 * kFixed, 22},
      {kStaticBristle, 3 * kFixed / 2, 5},
      {kStaticBristle, 0, 2},
      {kRound, 10 * kFixed, 25},
      {kRound, 10 * kFixed + 0xFFFF, 25},
      {kRound, 0, 5},
      {3, kFixed, 7},
      {27, 150 * kFixed, 305},
      {28, 10 * kFixed, 0},
      {-1, 10 * kFixed, 0},
  };
  for (DabSizeCase const& c : cases)
    EXPECT_EQ(ghost_dab_size(c.dabType, c.r), c.size) << "type " << c.dabType << " r " << c.r;
}

struct RadiusCase {
  std::int32_t dabType;
  float radius;
  std::int32_t scale;
  int size;
};

TEST(BrushGhostSize, ScalesWithTheViewAndNarrowsAFlatBrush) {
  const RadiusCase cases[] = {
      {kRound, 10, kFixed, 25},    {kRound, 10, 2 * kFixed, 45},   {kFlat, 10, kFixed, 23},
      {kRound, 150, kFixed, 305},  {kRound, 150, 2 * kFixed, 605}, {kRound, 10, kFixed / 4, 9},
      {kFlat, 10, 2 * kFixed, 41}, {kRound, 2.5f, kFixed, 9},
  };
  for (RadiusCase const& c : cases) {
    BrushDefinition brush;
    brush.dab_type = c.dabType;
    brush.radius = c.radius;
    EXPECT_EQ(ghost_dab_size(c.dabType, ghost_screen_radius(brush, c.scale)), c.size)
        << "type " << c.dabType << " radius " << c.radius << " scale " << c.scale;
  }
}

// --- The outline of a dab.

GhostPicture FromRows(std::vector<std::string> const& rows) {
  GhostPicture pic;
  pic.height = int(rows.size());
  pic.width = int(rows[0].size());
  for (std::string const& row : rows)
    for (char c : row) pic.pixels.push_back(c == '#' ? 0xFF000000u : 0xFFFFFFFFu);
  return pic;
}

std::vector<std::string> ToRows(GhostPicture const& pic) {
  std::vector<std::string> rows;
  for (int y = 0; y < pic.height; ++y) {
    std::string row;
    for (int x = 0; x < pic.width; ++x) {
      const std::uint32_t p = pic.at(x, y);
      row += p == kGhostOutlineBlack ? 'o' : p == kGhostOutlineWhite ? '.' : '?';
    }
    rows.push_back(row);
  }
  return rows;
}

// Worked by hand from the rule: first and last rows by horizontal pairs, the rows between by 2 x 2
// blocks, each mark one column right of its outside pixel. The dab touches the right edge in the
// first and the last row: those marks fall beyond the last column and are dropped (written, they
// would land in the next row, or past the picture).
TEST(BrushGhostOutline, MarksTheOutsideOfTheDabOneColumnRight) {
  const GhostPicture dab = FromRows({
      "...#.",
      "..##.",
      ".###.",
      "..##.",
      "...#.",
  });
  const GhostPicture outline = outline_from_picture(dab);
  ASSERT_EQ(outline.width, 5);
  ASSERT_EQ(outline.height, 5);
  const std::vector<std::string> expected = {
      "..oo.", ".oo..", ".o...", ".oo..", "...o.",
  };
  EXPECT_EQ(ToRows(outline), expected);
}

TEST(BrushGhostOutline, AnEmptyOrFullPictureHasNoInnerLine) {
  EXPECT_EQ(ToRows(outline_from_picture(FromRows({"...", "...", "..."}))),
            (std::vector<std::string>{"...", "...", "..."}));
  // A full dab: only the virtual column on the left is outside.
  EXPECT_EQ(ToRows(outline_from_picture(FromRows({"###", "###", "###"}))),
            (std::vector<std::string>{"o..", "o..", "o.."}));
  EXPECT_EQ(ToRows(outline_from_picture(FromRows({"#"}))), (std::vector<std::string>{"o"}));
}

// --- The ghost in a window.

struct GhostHooks {
  bool shown = true, enhanced = false;
};
GhostHooks gPrefs;

class BrushGhostWindow : public OpenDocument {
 protected:
  DabHost host;
  ScopedHook<DocWindowHooks> docHost{docwindow_hooks(), DocWindowHooks{}};
  BrushDefinition savedBrush = ::bdef;

  void SetUp() override {
    OpenDocument::SetUp();
    host.context.bdef = &::bdef;
    host.Install();
    build_standard_dab();
    ::bdef = BrushDefinition{};
    ::bdef.radius = 10;
    ::bdef.min_radius_fraction = 1;
    ::bdef.thinness = 1;
    ::bdef.max_x_squeeze = ::bdef.max_y_squeeze = ::bdef.min_x_squeeze = ::bdef.min_y_squeeze = 1;
    ::bdef.profile = 3;
    gPrefs = GhostHooks{};
    docwindow_hooks().brush_ghost_shown = [] { return gPrefs.shown; };
    docwindow_hooks().enhanced_ghost_shown = [] { return gPrefs.enhanced; };
    TsryEditArea::SetCurrent(area);
    Paint();
  }
  void TearDown() override {
    ::bdef = savedBrush;
    OpenDocument::TearDown();
  }

  platform::Window& window() { return *area->GetWindow(); }
  platform::Point origin() { return platform::contentOrigin(window()); }
  // Every pixel of the window's surface.
  std::vector<std::uint32_t> Snapshot() {
    platform::Surface& s = window().surface();
    std::vector<std::uint32_t> all;
    for (int y = 0; y < s.height(); ++y) all.insert(all.end(), s.row(y), s.row(y) + s.width());
    return all;
  }
  // The window's picture area painted with a pattern, so that inverted pixels show.
  void Paint() {
    platform::Surface& s = window().surface();
    for (int y = 0; y < s.height(); ++y)
      for (int x = 0; x < s.width(); ++x) s.row(y)[x] = 0xFF000000u | std::uint32_t((x * 7) << 8 | (y * 3));
    s.markDirty();
  }
  std::uint32_t At(int x, int y) { return window().surface().pixel(origin().x + x, origin().y + y); }
  Rect Image() {
    Rect r;
    clip_image_area(*area, &r);
    return r;
  }
};

TEST_F(BrushGhostWindow, ThePreferencesChooseTheKindAndAChangeReplacesIt) {
  struct Case {
    bool shown, enhanced;
    int kind;  // 0 none, 1 outline, 2 ring
  };
  const Case cases[] = {
      {false, false, 0}, {false, true, 0}, {true, false, 1}, {true, true, 2}, {true, false, 1}};
  for (Case const& c : cases) {
    gPrefs = {c.shown, c.enhanced};
    CBrushGhost* ghost = area->getBrushGhost();
    const int kind = !ghost ? 0 : ghost->isEnhanced() ? 2 : 1;
    EXPECT_EQ(kind, c.kind) << c.shown << c.enhanced;
    EXPECT_EQ(area->getBrushGhost(), ghost) << "asked again, the same ghost";
  }
}

TEST_F(BrushGhostWindow, AnOutlineReplacedWhileShownLeavesNoTrace) {
  const auto before = Snapshot();
  ASSERT_TRUE(area->getBrushGhost()->draw(WinPoint(200, 150), false));
  EXPECT_NE(Snapshot(), before);
  gPrefs.enhanced = true;
  ASSERT_TRUE(area->getBrushGhost()->isEnhanced());
  EXPECT_EQ(Snapshot(), before);
}

TEST_F(BrushGhostWindow, DrawsTheOutlineInvertedWhereItsPixelsAreDark) {
  CBrushGhost* ghost = area->getBrushGhost();
  const auto before = Snapshot();
  ASSERT_TRUE(ghost->draw(WinPoint(200, 150), false));
  ASSERT_TRUE(ghost->isGhostVisible());
  GhostPicture const* pic = ghost->picture();
  ASSERT_NE(pic, nullptr);
  ASSERT_EQ(pic->width, 25);
  int dark = 0;
  const int left = 200 - 12, top = 150 - 12;
  for (int y = 0; y < pic->height; ++y)
    for (int x = 0; x < pic->width; ++x) {
      const std::uint32_t was =
          before[std::size_t(origin().y + top + y) * window().surface().width() + origin().x + left + x];
      const bool black = pic->at(x, y) == kGhostOutlineBlack;
      dark += black;
      EXPECT_EQ(At(left + x, top + y), black ? was ^ 0x00FFFFFFu : was) << x << "," << y;
    }
  // A ring around a radius-10 dab: some tens of pixels, far fewer than the square.
  EXPECT_GT(dark, 40);
  EXPECT_LT(dark, 200);
  // The centre of the dab is inside: not marked.
  EXPECT_EQ(At(200, 150),
            before[std::size_t(origin().y + 150) * window().surface().width() + origin().x + 200]);
}

TEST_F(BrushGhostWindow, MovingBackAndForthLeavesTheWindowAsItWas) {
  CBrushGhost* ghost = area->getBrushGhost();
  const auto before = Snapshot();
  const WinPoint path[] = {{100, 100}, {103, 100}, {110, 104}, {103, 100}, {100, 100}, {100, 100}, {140, 90}};
  for (WinPoint p : path) ASSERT_TRUE(ghost->draw(p, false));
  ASSERT_TRUE(ghost->draw(WinPoint(140, 90), true));
  EXPECT_FALSE(ghost->isGhostVisible());
  EXPECT_EQ(Snapshot(), before);
  // Drawn again and erased on its own.
  ghost->draw(WinPoint(60, 60), false);
  ghost->erase();
  EXPECT_EQ(Snapshot(), before);
}

TEST_F(BrushGhostWindow, AnInvalidatedGhostTakesTheOldOutlineAwayAndShowsTheNewBrush) {
  CBrushGhost* ghost = area->getBrushGhost();
  const auto before = Snapshot();
  ghost->draw(WinPoint(200, 150), false);
  ::bdef.radius = 30;
  TsryEditArea::invalidateBrushGhost();
  ASSERT_TRUE(ghost->draw(WinPoint(200, 150), false));
  EXPECT_EQ(ghost->picture()->width, 65);
  ghost->erase();
  EXPECT_EQ(Snapshot(), before);
}

TEST_F(BrushGhostWindow, ASubstituteChangeTakesTheGhostOffAndInvalidatesIt) {
  CBrushGhost* ghost = area->getBrushGhost();
  const auto before = Snapshot();
  ghost->draw(WinPoint(200, 150), false);
  erase_and_invalidate_brush_ghost();
  EXPECT_FALSE(ghost->isGhostVisible());
  EXPECT_FALSE(ghost->isValid());
  EXPECT_EQ(Snapshot(), before);
}

TEST_F(BrushGhostWindow, IsClippedToTheImageArea) {
  CBrushGhost* ghost = area->getBrushGhost();
  const Rect image = Image();
  const auto before = Snapshot();
  const int w = window().surface().width();
  ghost->draw(WinPoint(image.left + 2, image.top + 2), false);
  for (int y = 0; y < window().surface().height(); ++y)
    for (int x = 0; x < w; ++x) {
      const int wx = x - origin().x, wy = y - origin().y;
      if (wx >= image.left && wy >= image.top && wx < image.right && wy < image.bottom) continue;
      ASSERT_EQ(window().surface().pixel(x, y), before[std::size_t(y) * w + x]) << x << "," << y;
    }
  EXPECT_NE(Snapshot(), before);
  ghost->erase();
  EXPECT_EQ(Snapshot(), before);
}

TEST_F(BrushGhostWindow, OffTheImageNothingIsDrawnAndItStaysCountedShown) {
  CBrushGhost* ghost = area->getBrushGhost();
  const Rect image = Image();
  const auto before = Snapshot();
  EXPECT_TRUE(ghost->draw(WinPoint(image.right + 100, image.bottom + 100), false));
  EXPECT_EQ(Snapshot(), before);
  ghost->erase();
  EXPECT_TRUE(ghost->isGhostVisible()) << "an erase that met nothing leaves it counted";
  // Back over the image: drawn there, and the old place's erase does nothing.
  ghost->draw(WinPoint(100, 100), false);
  ghost->erase();
  EXPECT_EQ(Snapshot(), before);
}

TEST_F(BrushGhostWindow, ARedrawUnderTheGhostCountsItErased) {
  CBrushGhost* ghost = area->getBrushGhost();
  ghost->draw(WinPoint(200, 150), false);
  // A band of the picture drawn over the ghost's top half only.
  std::vector<std::uint32_t> band(std::size_t(20) * 600, 0xFF336699u);
  const Rect r{130, 100, 150, 700};
  area->CopyBand(band.data(), r, Rect{0, 0, 1000, 1000});
  EXPECT_FALSE(ghost->isGhostVisible());
  // No inverted pixel left below the band, none in it.
  Paint();
  const auto painted = Snapshot();
  area->CopyBand(band.data(), r, Rect{0, 0, 1000, 1000});
  const auto expected = Snapshot();
  Paint();
  ghost->draw(WinPoint(200, 150), false);
  area->CopyBand(band.data(), r, Rect{0, 0, 1000, 1000});
  EXPECT_EQ(Snapshot(), expected);
  (void)painted;
}

TEST_F(BrushGhostWindow, SmallDabsShowFilledLargerOnesAsTheirOutline) {
  struct Case {
    std::int32_t dabType;
    float radius;
    std::int32_t zoom;
    int size;
    bool outline;
  };
  const Case cases[] = {
      {kRound, 0.5f, kFixed, 5, false},        {kRound, 1, kFixed, 7, true},
      {kSinglePixel, 10, kFixed, 1, false},    {kRound, 10, 2 * kFixed, 45, true},
      {kFlat, 10, kFixed, 23, true},           {kStaticBristle, 2, kFixed, 6, false},
      {kStaticBristle, 10, kFixed, 22, false},
  };
  for (Case const& c : cases) {
    ::bdef.dab_type = c.dabType;
    ::bdef.radius = c.radius;
    doc->zoom = c.zoom;
    CMacBrushGhost ghost(area);
    ghost.computeDab();
    ASSERT_TRUE(ghost.isValid()) << c.dabType << " " << c.radius;
    GhostPicture const* pic = ghost.picture();
    EXPECT_EQ(pic->width, c.size) << c.dabType << " " << c.radius;
    EXPECT_EQ(pic->height, c.size);
    // The dab as the engine renders it at this size, shown as it is or as its outline.
    GhostPicture rendered;
    ghost.computeResizePic(rendered);
    ASSERT_EQ(rendered.width, c.size);
    const auto expected = c.outline ? outline_from_picture(rendered).pixels : rendered.pixels;
    EXPECT_EQ(pic->pixels == expected, true) << c.dabType << " " << c.radius;
  }
  doc->zoom = kFixed;
}

TEST_F(BrushGhostWindow, APaletteKnifesGhostIsOffsetAlongItsBearing) {
  struct Case {
    float bearing;
    int dx, dy;
  };
  // A 25-pixel picture: halves of 12.
  const Case cases[] = {{0, -12, 0}, {0.25f, 0, 12}, {0.5f, 12, 0}, {0.75f, 0, -12}};
  for (Case const& c : cases) {
    ::bdef.dab_type = kKnife;
    ::bdef.mouse_bearing = c.bearing;
    CMacBrushGhost ghost(area);
    ASSERT_TRUE(ghost.draw(WinPoint(200, 150), false));
    EXPECT_EQ(ghost.drawnAt(), WinPoint(200 + c.dx, 150 + c.dy)) << c.bearing;
    ghost.erase();
  }
}

// The hover shows the brush's ghost over the picture, in a document and in the Brush Creator's
// preview alike; over the grey around the picture it takes the ghost away.
TEST_F(BrushGhostWindow, TheBrushToolsHoverShowsItOverThePictureOnly) {
  canvas const* doc = area->GetCanvas();
  const platform::Rect content = platform::contentRect(window());
  CBrushTool& tool = *dynamic_cast<CBrushTool*>(CToolSelector::GetCurrentTool());
  auto windowPoint = [&](int h, int v) {
    int32_t at[2] = {h << 16, v << 16};
    Point p{};
    area->picture_fixed_to_window_point(at, &p);
    return WinPoint(p.h, p.v);
  };
  const WinPoint middle = windowPoint(doc->width / 2, doc->height / 2),
                 grey = windowPoint(-8, doc->height / 2);
  ASSERT_TRUE(content.contains({content.x + grey.x, content.y + grey.y})) << "the fixture has grey beside";
  struct Case {
    bool brushLab;
    WinPoint at;
    bool shown;
  } const cases[] = {
      {false, middle, true},
      {false, grey, false},
      {true, WinPoint(middle.x + 4, middle.y), true},
      {true, WinPoint(grey.x, grey.y + 4), false},
  };
  for (Case const& c : cases) {
    area->SetBrushLab(c.brushLab);
    tool.OnTrackCursor(DocEvent(area->GetWindow(), c.at, true, 0));
    CBrushGhost* ghost = area->brushGhostIfAny();
    ASSERT_NE(ghost, nullptr);
    EXPECT_EQ(ghost->isGhostVisible(), c.shown) << "brush lab " << c.brushLab << " at " << c.at.x;
  }
  area->SetBrushLab(false);
  tool.EraseGhost(area, true);
}

}  // namespace
