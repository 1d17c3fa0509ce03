// The brush ghost on the program started in process, switched on as a user would in the
// preferences: the ring over the document for the first run's Pencil and for a flat brush at
// 100 % and 200 % with the pen's tilt (45 degrees) and bearing (90 degrees) given to it; the
// outline with the ring switched off; and after the pointer moved back and forth and left the
// document, the screen as the document shows without a ghost. The screens are compared with
// reviewed references; run with JOT_WRITE_REFERENCES=1 to write them anew (then look at them).
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "InProcessProgram.h"
#include "ReferenceScreens.h"
#include "app/core/Prefs.h"
#include "brushlibrary/BrushVariables.h"
#include "brushlibrary/variants/VariantSwitch.h"
#include "docwindow/brushghost/BrushGhost.h"
#include "docwindow/brushghost/EnhancedBrushGhost.h"
#include "docwindow/Documents.h"
#include "picture/model/Canvas.h"
#include "platform/windows/OverlayWindow.h"

namespace {

using namespace inprocess;

constexpr int kTolerance = 8;
constexpr std::int32_t kFixed = 0x10000;

class BrushGhostProgram : public ::testing::Test {
 protected:
  void SetUp() override {
    program = std::make_unique<Program>();
    ASSERT_TRUE(program->started) << program->failure;
    ASSERT_NE(program->Area(), nullptr);
    prefs.brush_ghost = 1;
    prefs.enhanced_brush_cursor = 1;
  }
  void TearDown() override { program.reset(); }

  void Hover(double h, double v) {
    Event move;
    move.type = EventType::MouseMoved;
    move.where = program->ScreenPoint(h, v);
    program->Deliver(move);
  }
  // The pointer onto the menu bar, off every document.
  void Leave() {
    Event move;
    move.type = EventType::MouseMoved;
    move.where = platform::Point{kScreenWidth / 2, 5};
    program->Deliver(move);
    program->Settle();
  }
  void Zoom(std::int32_t scale) {
    canvas* doc = canvas::main_buffer;
    DocPoint const centre{doc->width / 2, doc->height / 2};
    zoom_window(scale, program->Area(), &centre);
    program->Settle();
  }
  CBrushGhost* Ghost() { return program->Area()->brushGhostIfAny(); }
  CMacEnhancedBrushGhost* Ring() { return dynamic_cast<CMacEnhancedBrushGhost*>(Ghost()); }

  std::unique_ptr<Program> program;
};

struct RingCase {
  const char* category;
  const char* variant;
  std::int32_t zoom;
  float radiusX, radiusY;
  const char* reference;
};

TEST_F(BrushGhostProgram, TheRingHasTheBrushsSizeAndShapeAtEachZoom) {
  // Pencil: radius 1, its squeeze above 1 (not a squeezed brush), the dab 2 r + 5 across.
  // Flat: its stored radius (just below 10) narrowed by 0.9, 0.3 of it across: 21 and 39 pixels.
  const RingCase cases[] = {
      {"Scrivelle", "Pencil", kFixed, 3.5f, 3.5f, "brush-ring-pencil-100.png"},
      {"Scrivelle", "Pencil", 2 * kFixed, 4.5f, 4.5f, "brush-ring-pencil-200.png"},
      {"Bristles", "Flat", kFixed, 3, 10.5f, "brush-ring-flat-100.png"},
      {"Bristles", "Flat", 2 * kFixed, 5.5f, 19.5f, "brush-ring-flat-200.png"},
  };
  for (RingCase const& c : cases) {
    SCOPED_TRACE(c.reference);
    goto_brush_by_key(c.category, c.variant);
    program->Settle();
    ASSERT_EQ(installed_variant, c.variant);
    Zoom(c.zoom);
    Hover(150, 110);
    Hover(152, 112);
    CMacEnhancedBrushGhost* ring = Ring();
    ASSERT_NE(ring, nullptr);
    ASSERT_TRUE(ring->isGhostVisible());
    // The pen's tilt of 45 degrees and bearing of 90, a tick after the last drawing.
    program->clock.advance(20);
    ring->setBrushMetrics({0.5f, 0.25f, 0, 0});
    EXPECT_FLOAT_EQ(ring->radiusXValue(), c.radiusX);
    EXPECT_FLOAT_EQ(ring->radiusYValue(), c.radiusY);
    platform::Rect const b = ring->overlay()->bounds();
    const platform::Point at = program->ScreenPoint(152, 112);
    EXPECT_NEAR(b.x + b.width / 2, at.x, 1);
    EXPECT_NEAR(b.y + b.height / 2, at.y, 1);
    program->Settle();
    referencescreens::ExpectLikeReference(program->Screen(), c.reference, kTolerance);
    Leave();
  }
}

TEST_F(BrushGhostProgram, WithTheRingOffTheOutlineShowsAndLeavesNoTrace) {
  prefs.enhanced_brush_cursor = 0;
  goto_brush_by_key("Bristles", "Flat");
  ASSERT_EQ(installed_variant, "Flat");
  Leave();
  const platform::Surface document = program->Screen();
  Hover(150, 110);
  ASSERT_NE(Ghost(), nullptr);
  EXPECT_FALSE(Ghost()->isEnhanced());
  ASSERT_TRUE(Ghost()->isGhostVisible());
  program->Settle();
  referencescreens::ExpectLikeReference(program->Screen(), "brush-outline-flat-100.png", kTolerance);
  // Back and forth, resting twice on one point, then off the document.
  for (double h : {152.0, 160.0, 171.0, 160.0, 152.0, 152.0, 140.0, 150.0}) Hover(h, 110 + (h - 150) / 4);
  Leave();
  EXPECT_FALSE(Ghost()->isGhostVisible());
  EXPECT_EQ(platform::countDifferingPixels(program->Screen(), document, 0), 0u);
}

TEST_F(BrushGhostProgram, TheRingLeavesTheDocumentAsItWasWhenThePointerGoes) {
  Leave();
  const platform::Surface document = program->Screen();
  for (double h : {150.0, 158.0, 150.0, 166.0}) Hover(h, 110);
  ASSERT_NE(Ring(), nullptr);
  EXPECT_GT(platform::countDifferingPixels(program->Screen(), document, 0), 0u);
  Leave();
  EXPECT_EQ(platform::countDifferingPixels(program->Screen(), document, 0), 0u);
}

// Where the pointer goes from the picture: the grey around the picture inside the document
// window, the menu bar, and off the screen (where the display puts it when it leaves the
// program's window).
enum class Away { kGreyAround, kMenuBar, kOffScreen };

struct AwayCase {
  const char* name;
  bool ring;
  Away to;
};

TEST_F(BrushGhostProgram, TheGhostGoesWhenThePointerLeavesThePicture) {
  const AwayCase cases[] = {
      {"ring to the grey", true, Away::kGreyAround},   {"outline to the grey", false, Away::kGreyAround},
      {"ring to the menu bar", true, Away::kMenuBar},  {"outline to the menu bar", false, Away::kMenuBar},
      {"ring off the screen", true, Away::kOffScreen}, {"outline off the screen", false, Away::kOffScreen},
  };
  goto_brush_by_key("Bristles", "Flat");
  ASSERT_EQ(installed_variant, "Flat");
  // At a quarter the picture leaves grey room around it in the window.
  Zoom(kFixed / 4);
  canvas const* doc = canvas::main_buffer;
  const platform::Point grey = program->ScreenPoint(-12, doc->height / 2.0);
  const platform::Rect content = platform::contentRect(*program->Area()->GetWindow());
  ASSERT_TRUE(content.contains(grey)) << "the fixture's grey point lies outside the window";
  for (AwayCase const& c : cases) {
    SCOPED_TRACE(c.name);
    prefs.enhanced_brush_cursor = c.ring;
    Leave();
    const platform::Surface document = program->Screen();
    Hover(doc->width / 2.0, doc->height / 2.0);
    Hover(doc->width / 2.0 + 4, doc->height / 2.0);
    ASSERT_NE(Ghost(), nullptr);
    ASSERT_EQ(Ghost()->isEnhanced(), c.ring);
    ASSERT_TRUE(Ghost()->isGhostVisible());
    ASSERT_GT(platform::countDifferingPixels(program->Screen(), document, 0), 0u);
    Event move;
    move.type = EventType::MouseMoved;
    move.where = c.to == Away::kGreyAround ? grey
                 : c.to == Away::kMenuBar  ? platform::Point{kScreenWidth / 2, 5}
                                           : platform::Point{-1, -1};
    program->Deliver(move);
    program->Settle();
    if (CBrushGhost* ghost = Ghost()) {
      EXPECT_FALSE(ghost->isGhostVisible());
    }
    if (CMacEnhancedBrushGhost* ring = Ring(); ring && ring->overlay()) {
      EXPECT_FALSE(ring->overlay()->shown());
    }
    EXPECT_EQ(platform::countDifferingPixels(program->Screen(), document, 0), 0u);
    // Back on the picture it shows again.
    Hover(doc->width / 2.0, doc->height / 2.0);
    ASSERT_NE(Ghost(), nullptr);
    EXPECT_TRUE(Ghost()->isGhostVisible());
  }
}

}  // namespace
