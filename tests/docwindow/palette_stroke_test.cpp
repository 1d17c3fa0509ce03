// A brush stroke under the palettes: the tool's press puts the mouse-over tracker in hide mode,
// so a palette the pointer passes under fades out; the release brings back a pinned palette
// over the longer brush-up fade, and leaves an unpinned one hidden.

#include <gtest/gtest.h>

#include <fstream>

#include "controls/PaletteFixture.h"
#include "docwindow/input/DocEvent.h"
#include "docwindow/tools/Tool.h"
#include "framework/macwindows/MacTemporalPalette.h"

namespace palettetest {
namespace {

using namespace Vonti::Tessary::Framework;

struct BrushLikeTool : CTool {
  BrushLikeTool() { SetToolId(1); }
};

class PaletteUnderStroke : public PalettesTest {
 protected:
  Mac::CustomWindow* open(const std::string& guid) {
    addVisibilitySource(guid + "-shown");
    Mac::CustomWindow* w = build({{"type", "TemporalPalette"},
                                  {"guid", guid},
                                  {"center", "x=50%w;y=50%h"},
                                  {"visible", "data-source:" + guid + "-shown"}});
    w->notify(Messages::kApplication_FinishedLoading);
    return w;
  }
  // The middle of a palette on the screen.
  static Vonti::Tessary::Framework::Point middle(Mac::CustomWindow* w) {
    const auto b = w->getDrawingBounds();
    return {w->getObjectRect().x + b.x + b.width / 2, w->getObjectRect().y + b.y + b.height / 2};
  }
};

TEST_F(PaletteUnderStroke, APinnedPaletteFadesOutUnderTheStrokeAndBackAfterIt) {
  Mac::CustomWindow* w = open("stroke");
  advance(300);
  const auto over = middle(w);
  pointerAt(over.x, over.y);
  advance(400);
  ASSERT_TRUE(w->IsActivated());

  BrushLikeTool tool;
  DocEvent press;
  tool.OnMouseDown(press);
  advance(100);  // the tracker's next look at the pointer
  EXPECT_FALSE(w->getVisibility());
  EXPECT_TRUE(w->getWindowRef()->visible()) << "fading out";
  advance(150);  // the brush-over fade lasts 0.1 s
  EXPECT_FALSE(w->getWindowRef()->visible());

  pointerAt(5, 5);  // the stroke ends away from the palette
  tool.OnMouseUp(press);
  EXPECT_TRUE(w->getVisibility());
  EXPECT_TRUE(w->getWindowRef()->visible());
  advance(1000);
  EXPECT_LT(w->getAlpha(), 0.375f) << "the brush-up fade lasts 1.5 s";
  advance(600);
  EXPECT_FLOAT_EQ(w->getAlpha(), 0.375f);
  EXPECT_EQ(MouseOverTracker::Instance().GetMode(), MouseOverTracker::kActivate);
}

TEST_F(PaletteUnderStroke, AnUnpinnedPaletteStaysHiddenAfterTheStroke) {
  std::ofstream(folder / "user" / "UserPrefs.xml")
      << "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n<preferences>\n"
         "<datasource name=\"loose/Temporal Window/Pinned\">0</datasource>\n</preferences>\n";
  startRun();
  pointerAt(640, 500);
  Mac::CustomWindow* w = open("loose");
  ASSERT_FALSE(w->customType()->isPinned());
  advance(300);
  BrushLikeTool tool;
  DocEvent press;
  tool.OnMouseDown(press);
  advance(300);
  EXPECT_FALSE(w->getWindowRef()->visible());
  tool.OnMouseUp(press);
  advance(2000);
  EXPECT_FALSE(w->getVisibility());
  EXPECT_FALSE(w->getWindowRef()->visible());
}

}  // namespace
}  // namespace palettetest
