#include "platform/backends/HeadlessBackend.h"
#include "platform/surfaces/ImageCompare.h"
#include "platform/windows/Screen.h"
#include "platform/windows/WindowLook.h"
#include "TestPaths.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace platform {
namespace {

Window& addWindow(Screen& screen, WindowLayer layer, const char* title, Rect bounds, std::uint32_t color,
                  bool visible = true) {
  Window& w = screen.createWindow(layer, title, bounds, visible);
  w.surface().fill(color);
  return w;
}

std::vector<std::string> titlesBackToFront(const Screen& screen) {
  std::vector<std::string> titles;
  for (const Window* w : screen.windowsBackToFront()) titles.push_back(w->title());
  return titles;
}

// The scene that data/make_screen_fixture.py draws by hand.
TEST(ScreenComposition, LayersStackingVisibilityAndClipping) {
  Screen screen(64, 48);
  screen.setDesktopColor(0xFF404040);
  addWindow(screen, WindowLayer::Modal, "dialog", {40, 30, 20, 14}, 0xFFFFFF00);
  Window& palette = addWindow(screen, WindowLayer::Floating, "palette", {24, 16, 20, 16}, 0x80000080);
  Window& docA = addWindow(screen, WindowLayer::Document, "A", {4, 4, 28, 20}, 0xFFFF0000);
  addWindow(screen, WindowLayer::Document, "B", {14, 10, 28, 20}, 0xFF00FF00);
  addWindow(screen, WindowLayer::Document, "hidden", {0, 0, 64, 48}, 0xFFFF00FF, false);
  addWindow(screen, WindowLayer::Document, "C", {52, -4, 20, 12}, 0xFF00FFFF);
  addWindow(screen, WindowLayer::Floating, "hidden palette", {0, 40, 10, 8}, 0xFFFFFFFF, false);
  screen.bringToFront(docA.id());
  screen.bringToFront(palette.id());  // stays below the dialog

  screen.compose();
  const auto result = compareWithReference(screen.surface(), TestDataDir() + "/screen-composition.png");
  EXPECT_TRUE(result.same) << result.message;
}

// Composing a part of the screen: within it the screen is as a whole composition of the windows
// now makes it (desktop, overlapping windows, a translucent palette, a window past the screen's
// edge), outside it as the last composition left it.
TEST(ScreenComposition, APartIsComposedAloneAndTheRestStays) {
  // The scene with the document and palette in the colours given.
  auto scene = [](Screen& screen, std::uint32_t docColour, std::uint32_t paletteColour) {
    screen.setDesktopColor(0xFF404040);
    addWindow(screen, WindowLayer::Document, "doc", {4, 4, 40, 30}, docColour);
    addWindow(screen, WindowLayer::Floating, "palette", {30, 20, 20, 16}, paletteColour);
    addWindow(screen, WindowLayer::Document, "edge", {56, -4, 20, 12}, 0xFF00FFFF);
  };
  Screen before(64, 48), after(64, 48);
  scene(before, 0xFFFF0000, 0x80000080);
  scene(after, 0xFF00FF00, 0x40400000);
  before.compose();
  after.compose();

  struct Case {
    const char* what;
    Rect area;
    Rect changed;  // the part of the screen expected as `after`
  } const cases[] = {
      {"inside one window", {10, 10, 5, 4}, {10, 10, 5, 4}},
      {"across a window's edge, the palette and the desktop", {0, 15, 64, 12}, {0, 15, 64, 12}},
      {"past the screen's corner", {50, -10, 30, 20}, {50, 0, 14, 10}},
      {"off the screen", {70, 50, 10, 10}, {0, 0, 0, 0}},
      {"empty", {20, 20, 0, 5}, {0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    Screen screen(64, 48);
    scene(screen, 0xFFFF0000, 0x80000080);
    screen.compose();
    for (Window* w : screen.windowsBackToFront()) {
      if (w->title() == "doc") w->surface().fill(0xFF00FF00);
      if (w->title() == "palette") w->surface().fill(0x40400000);
    }
    screen.compose(c.area);
    int wrong = 0;
    for (int y = 0; y < 48; ++y)
      for (int x = 0; x < 64; ++x) {
        const Screen& expected = c.changed.contains({x, y}) ? after : before;
        const std::uint32_t want = expected.surface().pixel(x, y), got = screen.surface().pixel(x, y);
        if (got != want && ++wrong <= 3)
          ADD_FAILURE() << c.what << ": (" << x << ", " << y << ") is " << std::hex << got << ", not "
                        << want;
      }
    EXPECT_EQ(wrong, 0) << c.what;
  }
}

// A part lying wholly in an opaque window is that window's pixels with what stands in front of it
// composed over them: each case's part shows just what composing the whole screen shows, also where
// the window turns out not to be opaque there or a window in front covers the part.
TEST(ScreenComposition, APartInsideAnOpaqueWindowShowsWhatTheWholeScreenShows) {
  // The document's pixels vary with their place, so that a copy from the wrong place shows.
  auto paint = [](Window& w, std::uint32_t salt) {
    Surface& s = w.surface();
    for (int y = 0; y < s.height(); ++y)
      for (int x = 0; x < s.width(); ++x)
        s.row(y)[x] = 0xFF000000u | std::uint32_t(x * 5) << 16 | std::uint32_t(y * 7) << 8 | salt;
    s.markDirty();
  };
  struct Case {
    const char* what;
    Rect area;
    void (*change)(Screen&, Window& doc);
  } const cases[] = {
      {"inside the document", {8, 6, 12, 10}, [](Screen&, Window&) {}},
      {"a translucent palette in front across it", {20, 14, 20, 12}, [](Screen&, Window&) {}},
      {"one clear pixel in the document there",
       {8, 6, 12, 10},
       [](Screen&, Window& doc) {
         doc.surface().row(9)[10] = 0x40201000;
         doc.surface().markDirty();
       }},
      {"the document at half opacity",
       {8, 6, 12, 10},
       [](Screen&, Window& doc) {
         setWindowLook(doc, {false, 0.5});
       }},
      {"a frameless translucent window in front covering it",
       {8, 6, 12, 10},
       [](Screen& screen, Window&) {
         Window& tag = addWindow(screen, WindowLayer::Floating, "tag", {6, 4, 20, 16}, 0x60006000);
         setWindowLook(tag, {true, 1.0});
       }},
      {"a frameless translucent window in front and one clear pixel in the document",
       {8, 6, 12, 10},
       [](Screen& screen, Window& doc) {
         Window& tag = addWindow(screen, WindowLayer::Floating, "tag", {6, 4, 20, 16}, 0x60006000);
         setWindowLook(tag, {true, 1.0});
         doc.surface().row(12)[9] = 0x40201000;
         doc.surface().markDirty();
       }},
      {"an opaque window in front covering it",
       {8, 6, 12, 10},
       [](Screen& screen, Window&) {
         addWindow(screen, WindowLayer::Floating, "card", {6, 4, 20, 16}, 0xFF0000FF);
       }},
      {"a hidden window in front covering it",
       {8, 6, 12, 10},
       [](Screen& screen, Window&) {
         addWindow(screen, WindowLayer::Floating, "hidden", {0, 0, 64, 48}, 0xFF0000FF, false);
       }},
      {"past the document's edge", {30, 20, 20, 20}, [](Screen&, Window&) {}},
      {"one column past its right edge", {8, 6, 37, 10}, [](Screen&, Window&) {}},
      {"one column past its left edge", {3, 6, 12, 10}, [](Screen&, Window&) {}},
      {"one row past its bottom edge", {8, 6, 12, 29}, [](Screen&, Window&) {}},
      {"all of it", {4, 4, 40, 30}, [](Screen&, Window&) {}},
      {"the document's overlay inverting some of it",
       {8, 6, 12, 10},
       [](Screen&, Window& doc) {
         doc.overlay().drawPolyline({{6, 4}, {14, 9}}, false, Rect{0, 0, 40, 30});
       }},
  };
  for (const Case& c : cases) {
    auto scene = [&](Screen& screen, std::uint32_t salt) -> Window& {
      screen.setDesktopColor(0xFF404040);
      addWindow(screen, WindowLayer::Document, "behind", {0, 0, 64, 48}, 0x80808000);
      Window& doc = addWindow(screen, WindowLayer::Document, "doc", {4, 4, 40, 30}, 0);
      doc.overlay().resize(40, 30);
      paint(doc, salt);
      addWindow(screen, WindowLayer::Floating, "palette", {30, 20, 20, 16}, 0x80000080);
      return doc;
    };
    Screen whole(64, 48);
    c.change(whole, scene(whole, 0));
    whole.compose();
    // The part is composed over a screen that showed other pixels before.
    Screen part(64, 48);
    Window& doc = scene(part, 0x33);
    part.compose();
    paint(doc, 0);
    c.change(part, doc);
    part.compose(c.area);
    int wrong = 0;
    for (int y = c.area.y; y < c.area.y + c.area.height && y < 48; ++y)
      for (int x = c.area.x; x < c.area.x + c.area.width && x < 64; ++x) {
        const std::uint32_t want = whole.surface().pixel(x, y), got = part.surface().pixel(x, y);
        if (got != want && ++wrong <= 3)
          ADD_FAILURE() << c.what << ": (" << x << ", " << y << ") is " << std::hex << got << ", not "
                        << want;
      }
    EXPECT_EQ(wrong, 0) << c.what;
  }
}

TEST(ScreenOrder, BringToFrontMovesWithinTheLayerOnly) {
  Screen screen(100, 100);
  const WindowId d1 = screen.createWindow(WindowLayer::Document, "d1", {0, 0, 10, 10}).id();
  screen.createWindow(WindowLayer::Modal, "m", {0, 0, 10, 10});
  screen.createWindow(WindowLayer::Document, "d2", {0, 0, 10, 10});
  const WindowId f1 = screen.createWindow(WindowLayer::Floating, "f1", {0, 0, 10, 10}).id();
  screen.createWindow(WindowLayer::Floating, "f2", {0, 0, 10, 10});
  EXPECT_EQ(titlesBackToFront(screen), (std::vector<std::string>{"d1", "d2", "f1", "f2", "m"}));

  screen.bringToFront(d1);
  screen.bringToFront(f1);
  screen.bringToFront(9999);  // unknown: ignored
  EXPECT_EQ(titlesBackToFront(screen), (std::vector<std::string>{"d2", "d1", "f2", "f1", "m"}));
  EXPECT_EQ(screen.frontWindow(WindowLayer::Document)->title(), "d1");

  screen.closeWindow(d1);
  EXPECT_EQ(screen.find(d1), nullptr);
  EXPECT_EQ(titlesBackToFront(screen), (std::vector<std::string>{"d2", "f2", "f1", "m"}));
}

TEST(ScreenOrder, WindowAtFindsTheFrontMostVisibleWindow) {
  Screen screen(100, 100);
  screen.createWindow(WindowLayer::Floating, "palette", {50, 50, 20, 20});
  screen.createWindow(WindowLayer::Document, "doc", {0, 0, 80, 80});
  screen.createWindow(WindowLayer::Document, "hidden", {0, 0, 100, 100}, false);
  struct Case {
    Point p;
    const char* title;  // nullptr: the desktop
  } cases[] = {{{0, 0}, "doc"},     {{69, 69}, "palette"}, {{79, 79}, "doc"}, {{55, 55}, "palette"},
               {{80, 10}, nullptr}, {{49, 49}, "doc"},     {{70, 70}, "doc"}, {{99, 99}, nullptr}};
  for (const Case& c : cases) {
    const Window* w = screen.windowAt(c.p);
    if (c.title) EXPECT_TRUE(w && w->title() == c.title) << c.p.x << "," << c.p.y;
    else EXPECT_EQ(w, nullptr) << c.p.x << "," << c.p.y;
  }
}

TEST(ScreenWindow, ResizeGivesANewClearedSurfaceAndAsksForAnUpdate) {
  Screen screen(100, 100);
  Window& w = screen.createWindow(WindowLayer::Document, "doc", {0, 0, 10, 10});
  EXPECT_TRUE(screen.takeUpdate());
  w.surface().fill(0xFFFFFFFF);
  w.resize(30, 0);
  EXPECT_EQ(w.bounds(), (Rect{0, 0, 30, 1}));
  EXPECT_EQ(w.surface().width(), 30);
  EXPECT_EQ(w.surface().height(), 1);
  EXPECT_EQ(w.surface().pixel(0, 0), 0u);
  EXPECT_EQ(screen.takeUpdate(), w.id());
}

// The screen made anew at another size: the windows keep their places and pixels, the next
// composition fills the new size, and the program is told once for each real change.
TEST(ScreenSize, AResizedScreenKeepsItsWindowsAndIsToldOnce) {
  HeadlessBackend backend(40, 30);
  Window& w = addWindow(backend.screen(), WindowLayer::Document, "doc", {5, 5, 10, 10}, 0xFFFF0000);
  EXPECT_FALSE(backend.resizeScreen(40, 30)) << "the same size changes nothing";
  EXPECT_FALSE(backend.events().peek(maskOf(EventType::ScreenChanged)));
  ASSERT_TRUE(backend.resizeScreen(60, 20));
  EXPECT_EQ(backend.screen().width(), 60);
  EXPECT_EQ(backend.screen().height(), 20);
  EXPECT_EQ(w.bounds(), (Rect{5, 5, 10, 10}));
  backend.screen().compose();
  EXPECT_EQ(backend.screen().surface().width(), 60);
  EXPECT_EQ(backend.screen().surface().pixel(10, 10), 0xFFFF0000u);
  EXPECT_EQ(backend.screen().surface().pixel(55, 15), Screen::kDefaultDesktopColor);
  EXPECT_EQ(backend.events().take(kEveryEvent)->type, EventType::ScreenChanged);
  EXPECT_FALSE(backend.events().take(kEveryEvent));
}

// A backend that shows nothing composes the screen only when it is read: presents of the whole
// screen and of parts are counted, the screen takes no pixels of its own until read, and a read
// (or a screenshot) then gives what a backend with a display would show for the windows as they
// stand.
class ShowingBackend final : public Backend {
 public:
  ShowingBackend(int width, int height) : Backend(width, height) {}
  const char* name() const override { return "showing"; }

 protected:
  void pumpNativeEvents() override {}
  void idle(std::uint64_t) override {}
  void showScreen(const Surface&) override {}
};

TEST(ScreenComposedWhenRead, TheReaderGetsWhatADisplayWouldShow) {
  struct Case {
    const char* what;
    void (*present)(Backend& backend);
  };
  const Case cases[] = {
      {"a whole present", [](Backend& b) { b.present(); }},
      {"held presents, released",
       [](Backend& b) {
         const HeldPresents held(&b);
         b.present();
         b.present();
       }},
      {"a whole present, then a part of the screen",
       [](Backend& b) {
         b.present();
         b.present(Rect{10, 10, 8, 8});
       }},
      {"parts only, the rest never composed",
       [](Backend& b) {
         b.present(Rect{10, 10, 8, 8});
         b.present(Rect{40, 30, 30, 30});
       }},
      {"parts over a whole present of other pixels",
       [](Backend& b) {
         for (Window* w : b.screen().windowsBackToFront()) w->surface().fill(0xFF00FF00);
         b.present();
         b.screen().surface();
         for (Window* w : b.screen().windowsBackToFront()) w->surface().fill(0xFFFF0000);
         b.present(Rect{0, 15, 64, 12});
       }},
  };
  for (const Case& c : cases) {
    auto scene = [](Backend& backend) {
      Screen& screen = backend.screen();
      screen.setDesktopColor(0xFF404040);
      addWindow(screen, WindowLayer::Document, "doc", {4, 4, 40, 30}, 0xFFFF0000);
      addWindow(screen, WindowLayer::Floating, "palette", {30, 20, 20, 16}, 0x80000080);
      addWindow(screen, WindowLayer::Document, "hidden", {0, 0, 64, 48}, 0xFFFF00FF, false);
    };
    ShowingBackend shown(64, 48);
    scene(shown);
    c.present(shown);
    HeadlessBackend headless(64, 48);
    scene(headless);
    c.present(headless);
    const bool readBefore = c.present == cases[4].present;
    EXPECT_EQ(headless.presentCount(), shown.presentCounts().whole + shown.presentCounts().frames) << c.what;
    EXPECT_EQ(headless.screen().wholeComposes(), readBefore ? 1 : 0) << c.what << ": composed only when read";
    if (!readBefore) {
      EXPECT_TRUE(headless.screen().surfaceAsComposed().empty()) << c.what << ": no pixels before a read";
    }
    EXPECT_EQ(headless.presentCounts().whole, shown.presentCounts().whole) << c.what;
    EXPECT_EQ(headless.presentCounts().frames, shown.presentCounts().frames) << c.what;
    const Surface& want = shown.screen().surface();
    const Surface& got = headless.screen().surface();
    ASSERT_EQ(got.width(), 64) << c.what;
    int wrong = 0;
    for (int y = 0; y < 48; ++y)
      for (int x = 0; x < 64; ++x)
        if (got.pixel(x, y) != want.pixel(x, y) && ++wrong <= 3)
          ADD_FAILURE() << c.what << ": (" << x << ", " << y << ") is " << std::hex << got.pixel(x, y)
                        << ", not " << want.pixel(x, y);
    EXPECT_EQ(wrong, 0) << c.what;
    EXPECT_FALSE(headless.screen().composeOwed()) << c.what;
    EXPECT_EQ(headless.screen().wholeComposes(), shown.screen().wholeComposes()) << c.what;
  }
}

TEST(ScreenComposedWhenRead, AReadAfterPresentsShowsTheWindowsAsTheyStandThen) {
  HeadlessBackend backend(40, 30);
  Window& doc = addWindow(backend.screen(), WindowLayer::Document, "doc", {5, 5, 10, 10}, 0xFFFF0000);
  EXPECT_EQ(backend.screen().surface().pixel(10, 10), 0u) << "never presented: transparent, as made";
  backend.present();
  doc.surface().fill(0xFF00FF00);
  backend.present(Rect{5, 5, 10, 10});
  EXPECT_EQ(backend.screen().surface().pixel(10, 10), 0xFF00FF00u);
  EXPECT_EQ(backend.screen().surface().pixel(30, 20), Screen::kDefaultDesktopColor);
  // A part composed by hand over a screen owed a whole composition composes all of it.
  doc.surface().fill(0xFF0000FF);
  backend.present();
  backend.screen().compose(Rect{0, 0, 2, 2});
  EXPECT_FALSE(backend.screen().composeOwed());
  EXPECT_EQ(backend.screen().surfaceAsComposed().pixel(10, 10), 0xFF0000FFu);
  // A screen made anew at another size is composed at that size when read.
  backend.present();
  ASSERT_TRUE(backend.resizeScreen(50, 20));
  backend.present();
  EXPECT_EQ(backend.screen().surface().width(), 50);
  EXPECT_EQ(backend.screen().surface().pixel(10, 10), 0xFF0000FFu);
}

TEST(ScreenComposedWhenRead, AScreenOfNoSizeIsRefused) {
  EXPECT_THROW(Screen(0, 10), std::invalid_argument);
  Screen screen(10, 10);
  EXPECT_THROW(screen.resize(10, -1), std::invalid_argument);
  EXPECT_EQ(screen.width(), 10);
}

}  // namespace
}  // namespace platform

namespace platform {
namespace {

// A window whose pixels are drawn only when read: each way of reading them draws them first, once;
// presents nobody reads, closing the window, and a paint taken back draw nothing.
TEST(ScreenWindow, PixelsOwedAreDrawnAtTheirFirstRead) {
  const struct {
    const char* what;
    int (*read)(HeadlessBackend& backend, Window& w);  // the pixel read at the window's (2, 2)
    int paints;
  } cases[] = {
      {"the screen composed",
       [](HeadlessBackend& b, Window&) {
         b.screen().compose();
         return int(b.screen().surface().pixel(12, 12) != 0);
       },
       1},
      {"a part of it composed",
       [](HeadlessBackend& b, Window&) {
         b.screen().compose(Rect{11, 11, 2, 2});
         return int(b.screen().surface().pixel(12, 12) != 0);
       },
       1},
      {"read after a present",
       [](HeadlessBackend& b, Window&) {
         b.present();
         return int(b.screen().surface().pixel(12, 12) != 0);
       },
       1},
      {"the window's own pixels",
       [](HeadlessBackend&, Window& w) { return int(w.surface().pixel(2, 2) != 0); }, 1},
      {"through a const window",
       [](HeadlessBackend&, Window& w) {
         const Window& seen = w;
         return int(seen.surface().pixel(2, 2) != 0);
       },
       1},
      {"a present nobody reads",
       [](HeadlessBackend& b, Window&) {
         b.present();
         b.present(Rect{10, 10, 5, 5});
         return 0;
       },
       0},
      {"taken back",
       [](HeadlessBackend& b, Window& w) {
         w.paintWhenRead(nullptr);
         b.screen().compose();
         return int(w.surface().pixel(2, 2) != 0);
       },
       0},
      {"closed unread",
       [](HeadlessBackend& b, Window& w) {
         b.screen().closeWindow(w.id());
         b.screen().compose();
         return 0;
       },
       0},
  };
  for (const auto& c : cases) {
    HeadlessBackend backend(40, 30);
    Window& w = backend.screen().createWindow(WindowLayer::Modal, "", {10, 10, 8, 8});
    int paints = 0, stale = 0;
    w.paintWhenRead([&stale] { ++stale; });
    w.paintWhenRead([&paints, &w] {
      ++paints;
      w.surface().fill(0xFF2060A0);  // its own read inside finds nothing owed
    });
    EXPECT_TRUE(w.paintOwed()) << c.what;
    const WindowId id = w.id();
    const int drawn = c.read(backend, w);
    EXPECT_EQ(paints, c.paints) << c.what;
    EXPECT_EQ(drawn, c.paints) << c.what;
    EXPECT_EQ(stale, 0) << c.what << ": the later paint replaced it";
    if (backend.screen().find(id)) {
      // Read again: what was drawn stays; a paint still owed (nobody read) is drawn now.
      const bool owed = w.paintOwed();
      EXPECT_EQ(owed, c.paints == 0 && std::string(c.what) == "a present nobody reads") << c.what;
      w.surface();
      backend.screen().compose();
      EXPECT_EQ(paints, c.paints + (owed ? 1 : 0)) << c.what << ": drawn once";
    }
  }
}

// A window's pixels are made at their first read, clear and at the size it has then: making,
// moving, resizing, hiding or restyling a window nobody reads touches no pixel memory.
TEST(ScreenWindow, PixelsAreMadeAtTheirFirstRead) {
  const struct {
    const char* what;
    void (*act)(HeadlessBackend& backend, Window& w);
    bool makesPixels;
  } cases[] = {
      {"made", [](HeadlessBackend&, Window&) {}, false},
      {"resized twice",
       [](HeadlessBackend&, Window& w) {
         w.resize(30, 20);
         w.resize(12, 9);
       },
       false},
      {"moved, restyled, invalidated",
       [](HeadlessBackend&, Window& w) {
         w.moveTo({2, 3});
         setWindowLook(w, {true, 0.5});
         (void)windowLook(w);
         w.invalidate(Rect{1, 1, 2, 2});
       },
       false},
      {"hidden, the screen composed",
       [](HeadlessBackend& b, Window& w) {
         w.setVisible(false);
         b.screen().compose();
       },
       false},
      {"a present nobody reads", [](HeadlessBackend& b, Window&) { b.present(); }, false},
      {"the screen composed", [](HeadlessBackend& b, Window&) { b.screen().compose(); }, true},
      {"its controls drawn, it has none",
       [](HeadlessBackend&, Window& w) {
         w.drawControls({0, 0});
       },
       false},
      {"scrolled",
       [](HeadlessBackend&, Window& w) {
         w.scrollRect(Rect{0, 0, 8, 8}, 0, 2);
       },
       true},
  };
  for (const auto& c : cases) {
    HeadlessBackend backend(40, 30);
    Window& w = backend.screen().createWindow(WindowLayer::Floating, "", {10, 10, 8, 8});
    c.act(backend, w);
    EXPECT_EQ(w.hasPixels(), c.makesPixels) << c.what;
    // Read now, they are there at the window's size; never drawn, they are clear.
    const Surface& s = w.surface();
    EXPECT_TRUE(w.hasPixels()) << c.what;
    EXPECT_EQ(s.width(), w.bounds().width) << c.what;
    EXPECT_EQ(s.height(), w.bounds().height) << c.what;
    EXPECT_EQ(s.pixel(s.width() - 1, s.height() - 1), 0u) << c.what;
  }
}

// A resize drops the pixels drawn: the next read makes them anew, clear, at the new size.
TEST(ScreenWindow, AResizeDropsThePixelsTillTheNextRead) {
  Screen screen(100, 100);
  Window& w = screen.createWindow(WindowLayer::Document, "doc", {0, 0, 10, 10});
  w.surface().fill(0xFFFFFFFF);
  ASSERT_TRUE(w.hasPixels());
  w.resize(20, 5);
  EXPECT_FALSE(w.hasPixels());
  EXPECT_EQ(w.surface().width(), 20);
  EXPECT_EQ(w.surface().pixel(19, 4), 0u);
  w.resize(20, 5);
  EXPECT_TRUE(w.hasPixels()) << "the same size keeps them";
}

}  // namespace
}  // namespace platform
