// Custom windows: attributes and placement, resizing by the aspect modes, docking, the close
// button, showing before and after loading, modal dialogs, refused descriptions and the metrics
// kept between runs.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "PaletteFixture.h"
#include "platform/windows/WindowLook.h"
#include "ProbeType.h"
#include "framework/controls/UnitText.h"
#include "framework/macwindows/MacTemporalPalette.h"
#include "kvcore/strings/KVStringUTF8.h"

namespace palettetest {
namespace {

using namespace Vonti::Tessary::Framework;

// Builds palette windows from attribute lists, drives them with direct mouse calls, messages and a
// clock moved on by advance(), and checks the frame, the drawing area inside it, the platform
// window and the bound visibility sources. Many tests use the type "Probe", whose sizes, resize
// bounds and part under the pointer are set by hand, so that the window's own logic is tested
// apart from a real palette's shape. Tests of stored metrics put the windows between startRun()
// and endRun(), and look at UserPrefs.xml or at windows built in a later run.
std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  // A file that is missing or empty gives an empty string.
  text << in.rdbuf();
  return text.str();
}

class CustomWindowTest : public PalettesTest {
 protected:
  // Being a member of the derived class, the registration is made after the base fixture is set up
  // and ends before that is torn down.
  ProbeTypeRegistration probe;
};

class CustomWindowSmallScreen : public PalettesTest {
 protected:
  CustomWindowSmallScreen() : PalettesTest(1280, 800) {}
};

TEST_F(CustomWindowSmallScreen, CentreAttributePlacesTheFrameOnTheScreensMiddle) {
  Mac::CustomWindow* w =
      build({{"type", "TemporalPalette"}, {"scale", "maximum:0.5"}, {"center", "x=50%w;y=50%h"}});
  ASSERT_NE(w, nullptr);
  // Half of the screen height 800 gives a frame of 400. Its middle goes to 50% of 1280 and of 800,
  // so the corner is 640 - 200 = 440 and 400 - 200 = 200.
  EXPECT_EQ(w->getObjectRect(), Rect(440, 200, 400, 400));
  ASSERT_NE(w->getWindowRef(), nullptr);
  EXPECT_EQ(w->getWindowRef()->bounds(), (platform::Rect{440, 200, 400, 400}));
  EXPECT_TRUE(platform::windowLook(*w->getWindowRef()).frameless);
  EXPECT_EQ(w->getWindowRef()->layer(), platform::WindowLayer::Floating);
}

TEST_F(CustomWindowTest, AttributesReadTheirNumbersAndKeepDefaultsOnBadText) {
  // Aspect names are case-sensitive, so "Square" falls back to free. A ratio that cannot be read,
  // such as "wide", leaves the default of 1.
  const struct {
    Attributes attributes;
    float alpha;
    CustomWindow::AspectMode aspect;
    float ratio;
  } cases[] = {
      {{{"type", "Probe"}}, 0.375f, CustomWindow::kAspectFree, 1.0f},
      {{{"type", "Probe"}, {"aspect", "square"}, {"default-aspect-ratio", "0.25"}},
       0.375f,
       CustomWindow::kAspectSquare,
       0.25f},
      {{{"type", "Probe"}, {"aspect", "fixed"}, {"default-aspect-ratio", "wide"}},
       0.375f,
       CustomWindow::kAspectFixed,
       1.0f},
      {{{"type", "Probe"}, {"aspect", "fixed-auto"}, {"minimum-alpha", "0.5"}},
       0.5f,
       CustomWindow::kAspectFixedAuto,
       0.1f},
      {{{"type", "Probe"}, {"aspect", "Square"}}, 0.375f, CustomWindow::kAspectFree, 1.0f},
  };
  for (const auto& c : cases) {
    Mac::CustomWindow* w = build(c.attributes);
    ASSERT_NE(w, nullptr);
    // The type sets the inactive opacity last, over "alpha".
    EXPECT_FLOAT_EQ(w->getAlpha(), c.alpha);
    EXPECT_EQ(w->getAspectMode(), c.aspect);
    EXPECT_FLOAT_EQ(w->getAspectRatio(), c.ratio) << "fixed-auto without children: 0.1";
    EXPECT_EQ(w->getObjectRect().size(), Size(400, 400)) << "the frame takes the maximum size";
    EXPECT_EQ(w->getDrawingWidth(), 200);
  }
}

TEST_F(CustomWindowTest, DrawingBoundsSitAgainstTheDockedEdge) {
  // The drawing area is 200 wide in a frame of 400. On an axis without docking it is centred, (400
  // - 200) / 2 = 100; on the docked axis it touches the edge, at 0 or at 400 - 200 = 200. The
  // frame is placed the same way on the main window: (1280 - 400) / 2 = 440, (1000 - 400) / 2 =
  // 300 and 1280 - 400 = 880.
  const struct {
    const char* dock;
    Rect bounds;
    platform::Point origin;  // where the window goes on a 1280 x 1000 main window
  } cases[] = {
      {"", Rect(100, 100, 200, 200), {0, 0}},
      {"top", Rect(100, 0, 200, 200), {440, 0}},
      {"left", Rect(0, 100, 200, 200), {0, 300}},
      {"right", Rect(200, 100, 200, 200), {880, 300}},
  };
  for (const auto& c : cases) {
    Attributes a{{"type", "Probe"}};
    if (*c.dock) a["dock"] = c.dock;
    Mac::CustomWindow* w = build(a);
    EXPECT_EQ(w->getDrawingBounds(), c.bounds) << c.dock;
    if (*c.dock) {
      EXPECT_EQ(w->getWindowRef()->bounds().x, c.origin.x) << c.dock;
      EXPECT_EQ(w->getWindowRef()->bounds().y, c.origin.y) << c.dock;
      // The tracker holds the visible palette in screen coordinates.
      const auto& entry = MouseOverTracker::Instance().GetTrackedObjects().back();
      EXPECT_EQ(entry.region, Rect(c.origin.x + c.bounds.x, c.origin.y + c.bounds.y, 200, 200)) << c.dock;
    }
  }
}

TEST_F(CustomWindowTest, SquareModeSetsTheDiameterFromThePointer) {
  Mac::CustomWindow* w = build({{"type", "Probe"}, {"aspect", "square"}});
  // The type object belonging to the window built last, so it has to be fetched again after each
  // build.
  ProbeType* type = ProbeType::last();
  // Leaves room for the 240 expected below, which would otherwise be held to the maximum.
  type->maximum = {1000, 1000};
  type->resizeBounds = Rect(0, 0, 200, 200);
  type->part = WindowParts::kBottomRight;
  w->onMouseDown({190, 190});
  EXPECT_TRUE(w->isSizing());
  w->onMouseDrag({220, 100});  // 120 from the centre (100, 100)
  EXPECT_EQ(w->getDrawingWidth(), 240);
  EXPECT_EQ(w->getDrawingHeight(), 240);
  w->onMouseUp({220, 100});
  EXPECT_FALSE(w->isSizing());
  EXPECT_EQ(state().cursors.front(), Mac::CustomWindow::kResizeCursor);
}

TEST_F(CustomWindowTest, FixedModeOnTopDragsTheNearerEndAndKeepsTheRatioWithinTheLimits) {
  // The resize bounds run from x = 100 to 500 and the ratio is 400 : 100. A pointer at 80 is
  // nearer the left end, so the width is 500 - 80 = 420 and the height 420 / 4 = 105. At 600 the
  // result would be 500 by 125, and each side is clamped by itself, which is why 450 by 110 is not
  // exactly 4 : 1.
  const struct {
    long pointerX;
    Size result;
  } cases[] = {
      {80, {420, 105}},   // left end dragged out by 20
      {120, {380, 95}},   // left end dragged in by 20
      {480, {380, 95}},   // right end dragged in by 20
      {600, {450, 110}},  // right end out by 100: both clamped to the maximum
      {300, {200, 50}},   // a tie takes the right end: 400 - 200
  };
  for (const auto& c : cases) {
    Mac::CustomWindow* w = build({{"type", "Probe"}, {"aspect", "fixed"}, {"dock", "top"}});
    ProbeType* type = ProbeType::last();
    type->standard = {400, 100};
    type->maximum = {450, 110};
    type->minimum = {100, 50};
    type->resizeBounds = Rect(100, 0, 400, 100);
    // The part is the left edge in every case, even where the right end moves: the pointer's
    // distance to the two ends decides, not the part that was pressed.
    type->part = WindowParts::kLeft;
    w->setDrawingSize(400, 100);
    w->onMouseDown({100, 50});
    w->onMouseDrag({c.pointerX, 50});
    EXPECT_EQ(Size(w->getDrawingWidth(), w->getDrawingHeight()), c.result) << c.pointerX;
  }
}

TEST_F(CustomWindowTest, FixedModeWithoutADefaultSizeKeepsTheSize) {
  Mac::CustomWindow* w = build({{"type", "Probe"}, {"aspect", "fixed"}, {"dock", "bottom"}});
  ProbeType* type = ProbeType::last();
  // With a zero default size there is nothing to divide by, so the drag must leave the 200 by 200
  // alone and not take over the resize bounds' 200 by 100.
  type->standard = {0, 0};  // no ratio to keep
  type->resizeBounds = Rect(100, 0, 200, 100);
  type->part = WindowParts::kLeft;
  w->onMouseDown({100, 50});
  w->onMouseDrag({20, 50});
  EXPECT_EQ(Size(w->getDrawingWidth(), w->getDrawingHeight()), Size(200, 200));
}

TEST_F(CustomWindowTest, FreeModeAndMovesLeaveTheSize) {
  Mac::CustomWindow* w = build({{"type", "Probe"}});
  ProbeType* type = ProbeType::last();
  type->part = WindowParts::kMove;
  w->move(100, 100);
  w->onMouseDown({150, 150});
  EXPECT_TRUE(w->isMoving());
  // The last two arguments are the distance moved, and they match the pointer's way from (150,
  // 150). The frame goes from (100, 100) to (110, 120).
  w->onMouseDrag({160, 170}, 10, 20);
  EXPECT_EQ(w->getObjectRect().location(), Point(110, 120));
  EXPECT_EQ(w->getWindowRef()->bounds().x, 110);
  EXPECT_EQ(w->getDrawingWidth(), 200);
  w->onMouseUp({160, 170});
  EXPECT_FALSE(w->isMoving());
}

TEST_F(CustomWindowTest, TheCloseButtonDoesNotActivateAndItsReleaseHides) {
  addVisibilitySource("probe-shown");
  Mac::CustomWindow* w = build({{"type", "Probe"}, {"visible", "data-source:probe-shown"}});
  loaded();
  ProbeType* type = ProbeType::last();
  EXPECT_TRUE(w->getVisibility());
  // Loading may already have activated the type, so the press is judged by the difference and not
  // by the count itself.
  const int before = type->activations;
  type->part = WindowParts::kClose;
  w->onMouseDown({10, 10});
  EXPECT_EQ(type->activations, before);
  w->onMouseUp({10, 10});
  EXPECT_FALSE(w->getVisibility());
  // The bound source turns false at once on release, while the platform window stays up until the
  // fade has run.
  EXPECT_FALSE(sources.back()->getValue());
  advance(300);
  EXPECT_FALSE(w->getWindowRef()->visible()) << "hidden once the fade-out ends";
}

TEST_F(CustomWindowTest, ShowWaitsForTheApplicationToFinishLoading) {
  addVisibilitySource("probe-shown");
  Mac::CustomWindow* w = build({{"type", "Probe"}, {"visible", "data-source:probe-shown"}});
  // The request is not lost: the window opens when loaded() is called, without a second show().
  w->show();
  EXPECT_FALSE(w->getWindowRef()->visible());
  EXPECT_FALSE(w->isLoaded());
  loaded();
  EXPECT_TRUE(w->getWindowRef()->visible());
  EXPECT_FLOAT_EQ(w->getAlpha(), 0.0f) << "the fade-in starts clear";
  advance(300);
  EXPECT_FLOAT_EQ(w->getAlpha(), 0.375f);
  // 0.375 is 3/8 and exact in binary, so the float and the double can be compared without a
  // tolerance.
  EXPECT_DOUBLE_EQ(platform::windowLook(*w->getWindowRef()).alpha, 0.375);
}

TEST_F(CustomWindowTest, AModalDialogHidesThePalettesAndTheirVisibilityComesBackWhenItCloses) {
  addVisibilitySource("probe-a");
  addVisibilitySource("probe-b");
  Mac::CustomWindow* shown = build({{"type", "Probe"}, {"visible", "data-source:probe-a"}});
  Mac::CustomWindow* closed = build({{"type", "Probe"}, {"visible", "data-source:probe-b"}});
  loaded();
  // Sources are kept in the order they were added, so this is "probe-b", the one that the second
  // window follows.
  sources[1]->setValue(false);  // the user closed this one before
  advance(300);
  for (auto* w : windows) w->notify(Messages::kShowModalDialog);
  advance(300);
  EXPECT_FALSE(shown->getWindowRef()->visible());
  EXPECT_FALSE(shown->isEnabled());
  for (auto* w : windows) w->notify(Messages::kCloseModalDialog);
  // Much longer than the 300 allowed for a fade elsewhere, so that the restoring as well as the
  // fade-in is over.
  advance(2000);
  EXPECT_TRUE(shown->isEnabled());
  EXPECT_TRUE(sources[0]->getValue());
  EXPECT_TRUE(shown->getWindowRef()->visible());
  EXPECT_FALSE(sources[1]->getValue()) << "a palette closed before stays closed";
  EXPECT_FALSE(closed->getWindowRef()->visible());
}

TEST_F(CustomWindowTest, PointInsideAnswersForVisibleWindowsOnly) {
  addVisibilitySource("probe-shown");
  Mac::CustomWindow* w = build({{"type", "Probe"}, {"visible", "data-source:probe-shown"}});
  // The frame of 400 by 400 now covers x from 100 to 499 and y from 50 to 449, so 500 is the first
  // column outside. The whole frame counts, not just the smaller drawing area within it.
  w->move(100, 50);
  loaded();
  const struct {
    const char* location;
    bool inside;
  } cases[] = {{"100;50", true}, {"499;449", true}, {"500;100", false}, {"", false}, {"junk", false}};
  for (bool visible : {false, true}) {
    sources.back()->setValue(visible);
    for (const auto& c : cases) {
      // A hit is reported by adding the key "inside" to this map, so each query needs a new one;
      // an old answer would otherwise remain in it.
      std::map<std::string, std::string> parameters{{"global-location", c.location}};
      w->notify(Messages::kPointInside, parameters);
      EXPECT_EQ(parameters.count("inside") == 1, visible && c.inside) << c.location << " " << visible;
    }
  }
}

TEST_F(CustomWindowTest, CursorsFollowThePartsAndTheEnabling) {
  Mac::CustomWindow* w = build({{"type", "Probe"}});
  ProbeType* type = ProbeType::last();
  for (WindowPart part : {WindowParts::kTop, WindowParts::kClose, WindowParts::kRight, WindowParts::kMove}) {
    type->part = part;
    w->onMouseMove({5, 5});
  }
  w->disable();
  type->part = WindowParts::kLeft;
  w->onMouseMove({5, 5});
  type->part = WindowParts::kLeft;
  w->onMouseMove({5, 5});  // the same part: no cursor set
  // Five entries for six moves: the top and right edges set 216, the close button and the move
  // area set -1, the left edge of the disabled window sets 0, and the repeated move over that same
  // part adds nothing.
  EXPECT_EQ(state().cursors, (std::vector<int>{216, -1, 216, -1, 0}));
  w->onMouseLeaving();
  EXPECT_EQ(w->getWindowPart(), WindowParts::kNone);
}

TEST(UnitsText, LengthsAreWrittenWithAPointAndTheirSuffix) {
  platform::HeadlessBackend backend(1280, 1000);
  // Declared after the backend and so destroyed before it: the hooks are put back while the
  // backend still exists.
  ScopedRestore<FrameworkHostHooks> restore(framework_host_hooks());
  // Being static, it can be used in the lambda without a capture. It is assigned separately
  // because a static initialiser runs just once and would keep the old backend's address if the
  // test were repeated.
  static platform::Backend* shown;
  shown = &backend;
  framework_host_hooks().backend = [] { return shown; };
  // Percentages are taken of 1280 by 1000, so 333 of the height is 33.3% and one pixel of the
  // width 0.078125%. Lengths use 96 pixels to the inch: 48 / 96 * 2.54 = 1.27cm. An unknown unit
  // such as 42 gives the bare number.
  const struct {
    float pixels;
    long unit;
    const wchar_t* text;
  } cases[] = {
      {640, 5, L"50%w"},  {300, 6, L"30%h"},   {333, 6, L"33.3%h"}, {96, 4, L"1in"},       {48, 3, L"1.27cm"},
      {48, 2, L"12.7mm"}, {12.5f, 1, L"12.5"}, {7, 42, L"7"},       {1, 5, L"0.078125%w"},
  };
  for (const auto& c : cases) EXPECT_EQ(Units<float>::toUnit(c.pixels, c.unit), c.text) << c.pixels;
}

TEST_F(CustomWindowTest, MetricsAreStoredAsPercentagesOfTheScreen) {
  startRun();
  Mac::CustomWindow* w = build({{"type", "Probe"}, {"guid", "probe-guid"}});
  w->move(640, 0);
  w->setDrawingSize(300, 300);
  endRun();
  const std::string file = ReadFile(folder / "user" / "UserPrefs.xml");
  // The width is stored against the screen height, just like the height: 300 / 1000 is 30%h for
  // both. The names begin with the guid, which keeps the windows' entries apart.
  for (const char* stored :
       {"probe-guid/Custom Window Metrics/CoordX\">50%w<", "probe-guid/Custom Window Metrics/CoordY\">0%h<",
        "probe-guid/Custom Window Metrics/Width\">30%h<", "probe-guid/Custom Window Metrics/Height\">30%h<"})
    EXPECT_NE(file.find(stored), std::string::npos) << stored << "\n" << file;
}

TEST_F(CustomWindowTest, AWindowWithoutGuidKeepsNoMetrics) {
  startRun();
  Mac::CustomWindow* w = build({{"type", "Probe"}});
  w->move(640, 10);
  endRun();
  EXPECT_EQ(ReadFile(folder / "user" / "UserPrefs.xml").find("Custom Window Metrics"), std::string::npos);
}

TEST_F(CustomWindowTest, PlaceSizeAndPinComeBackInTheNextRun) {
  addVisibilitySource("tp-shown");
  const Attributes temporal{{"type", "TemporalPalette"}, {"guid", "tp"}, {"visible", "data-source:tp-shown"}};
  const Attributes probe{{"type", "Probe"}, {"guid", "pb"}};
  startRun();
  Mac::CustomWindow* t = build(temporal);
  Mac::CustomWindow* p = build(probe);
  t->move(300, 333);
  t->setDrawingSize(350, 351);
  // Odd places on purpose: 17 of 1280 is 1.328125%, so a percentage rounded too coarsely would
  // bring the window back a pixel off.
  p->move(17, 29);
  auto* palette = dynamic_cast<Mac::TemporalPalette*>(t->customType());
  ASSERT_NE(palette, nullptr);
  ASSERT_TRUE(palette->isPinned());
  // A release on the pin unpins it; the pin is drawn first so that it can be hit.
  loaded();
  drawUpdates();
  const Rect b = t->getDrawingBounds();
  // The pin's side is 12% of the drawing height, cut to a whole number: 351 * 0.12 = 42.12 gives
  // 42. Its centre is then 175 to the right of the drawing area's corner and 0.05 * 42 + 21 =
  // 23.1, cut to 23, below it.
  const double s = double(long(double(b.height) * double(0.12f)));
  const Point pin(long(double(b.x) + (double(b.width) - s) / 2 + s / 2),
                  long(double(b.y) + 0.05 * s + s / 2));
  ASSERT_EQ(palette->hitTest(pin), WindowParts::kPin);
  // The release alone toggles the pin; no press has to come before it.
  t->onMouseUp(pin);
  EXPECT_FALSE(palette->isPinned());
  endRun();

  startRun();
  addVisibilitySource("tp-shown");
  t = build(temporal);
  p = build(probe);
  EXPECT_EQ(t->getObjectRect().location(), Point(300, 333));
  EXPECT_EQ(t->getDrawingWidth(), 350);
  EXPECT_EQ(t->getDrawingHeight(), 351);
  EXPECT_EQ(p->getObjectRect().location(), Point(17, 29));
  EXPECT_FALSE(t->customType()->isPinned());
}

TEST_F(CustomWindowTest, ADamagedStoredLengthKeepsTheCurrentValue) {
  // The temporary stream closes at the end of the statement, so the file is complete before
  // startRun().
  std::ofstream(folder / "user" / "UserPrefs.xml")
      << "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n<preferences>\n"
         "<datasource name=\"pb/Custom Window Metrics/CoordX\">left%w</datasource>\n"
         "<datasource name=\"pb/Custom Window Metrics/CoordY\">10%h</datasource>\n"
         "</preferences>\n";
  startRun();
  Mac::CustomWindow* w = build({{"type", "Probe"}, {"guid", "pb"}, {"x", "25"}});
  // Each coordinate is read by itself: the unreadable one leaves the 25 from the attributes, while
  // 10%h of 1000 still gives 100.
  EXPECT_EQ(w->getObjectRect().location(), Point(25, 100));
}

TEST_F(CustomWindowTest, AKeptSizeTooLargeForTheScreenIsHeldToTheMaximum) {
  std::ofstream(folder / "user" / "UserPrefs.xml")
      << "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n<preferences>\n"
         "<datasource name=\"big/Custom Window Metrics/Width\">90%h</datasource>\n"
         "<datasource name=\"big/Custom Window Metrics/Height\">2%h</datasource>\n"
         "</preferences>\n";
  startRun();
  Mac::CustomWindow* w = build({{"type", "TemporalPalette"}, {"guid", "big"}});
  // The stored 90%h would be 900 and is held to 625. The height is corrected the other way, from
  // 2%h = 20 up to the minimum of 187.
  EXPECT_EQ(w->getDrawingWidth(), 625);
  EXPECT_EQ(w->getDrawingHeight(), 187);
}

TEST_F(CustomWindowTest, AnUnknownTypeIsReportedOnceAndTheRestOfTheFileLoads) {
  const std::filesystem::path file = folder / "interface" / "palettes.xml";
  std::ofstream(file)
      << "<tessary-ui>\n"
         "  <custom type=\"Nope\" guid=\"n\"><button caption=\"A\"/><button caption=\"B\"/></custom>\n"
         "  <custom type=\"Probe\" guid=\"ok\"><button caption=\"C\"/></custom>\n"
         "  <custom guid=\"untyped\"/>\n"
         "</tessary-ui>\n";
  // Loading succeeds although two of the three elements are refused; refusals show up as warnings,
  // not as a failed load.
  ASSERT_TRUE(ItemFactory::instance()->load(TKVStringUTF8(file.string()), true));
  const auto& made = ItemFactory::instance()->getContainers();
  ASSERT_EQ(made.size(), 1u);
  auto* kept = dynamic_cast<CustomWindow*>(made.front());
  ASSERT_NE(kept, nullptr);
  EXPECT_EQ(kept->getGuid(), "ok");
  // The buttons of the refused element must not end up in the next window, which has just its own.
  EXPECT_EQ(kept->getChildren().size(), 1u);
  // One warning for each refused element: the unknown type's two buttons add none of their own.
  ASSERT_EQ(state().warnings.size(), 2u);
  EXPECT_EQ(state().warnings[0].message, FrameworkMessage::ElementRefused);
  EXPECT_EQ(state().warnings[0].file, file.string());
  EXPECT_NE(state().warnings[0].detail.find("\"Nope\""), std::string::npos);
  EXPECT_NE(state().warnings[1].detail.find("names no window type"), std::string::npos);
  // Only the kept window is tracked, and only one platform window was made.
  EXPECT_EQ(MouseOverTracker::Instance().GetTrackedObjects().size(), 1u);
  EXPECT_EQ(backend->screen().windowsBackToFront().size(), 1u);
  ItemFactory::shutdown();
}

}  // namespace
}  // namespace palettetest
