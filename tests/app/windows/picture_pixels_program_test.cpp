// Presses on the program's page reach the picture pixel shown under them, and picture points and
// rectangles taken back to the screen land on the pixels that show them: at 100 %, 50 %, 200 %
// and fit, scrolled and not, on screens whose page is an odd or an even number of pixels across,
// with the window moved. The page is painted with each pixel's own coordinates as its colour, so
// the screen tells which picture pixel shows where and the dropper which one a press reached.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstdint>
#include <string>
#include <vector>

#include "InProcessProgram.h"
#include "app/menus/CommandsTable.h"
#include "colour/CurrentColors.h"
#include "docwindow/DocWindow.h"
#include "docwindow/Documents.h"
#include "docwindow/tools/ToolSelector.h"
#include "docwindow/view/TsryEditArea.h"
#include "picture/model/Canvas.h"
#include "platform/windows/Frame.h"
#include "platform/windows/ScreenMetrics.h"
#include "workspace/PreferencesData.h"

namespace {

using namespace inprocess;

constexpr short kDropperTool = 27;

// A picture pixel's colour: its column and row, 12 bits each.
uint32_t Code(int h, int v) {
  return uint32_t((h & 0xFF) << 16 | (v & 0xFF) << 8 | ((h >> 8) & 0xF) << 4 | ((v >> 8) & 0xF));
}
Point Decode(uint32_t colour) {
  return Point{short((colour >> 8 & 0xFF) | (colour & 0xF) << 8),
               short((colour >> 16 & 0xFF) | (colour >> 4 & 0xF) << 8)};
}
std::string Name(Point p) { return "(" + std::to_string(p.h) + ", " + std::to_string(p.v) + ")"; }

enum class Zoom { kActual, kHalf, kDouble, kFit, kActualAfterScrollingAWheelZoom };

struct ViewCase {
  char const* name;
  Zoom zoom;
  int scrollH, scrollV;  // the view scrolled by so many raster pixels
  int moveH, moveV;      // the window moved by so many screen pixels
  bool scrollBars;       // shown: the page loses 15 pixels each way
  // At a whole zoom every picture pixel has window pixels of its own: the one under a picture
  // point shows that very pixel. Elsewhere a window pixel shows the picture pixel at its corner,
  // which may lie up to 1 / zoom pixels before the point (and off the picture at its edge).
  bool whole;
  // Below 100 % a window pixel shows the picture pixels it covers mixed: what it shows is known
  // to a pixel either way only.
  bool mixed;
};

constexpr ViewCase kCases[] = {
    {"100 %", Zoom::kActual, 0, 0, 0, 0, false, true, false},
    {"100 %, scrolled", Zoom::kActual, 7, -5, 0, 0, false, true, false},
    {"100 %, scroll bars shown", Zoom::kActual, 0, 0, 0, 0, true, true, false},
    {"100 %, the window moved", Zoom::kActual, 0, 0, 9, 4, false, true, false},
    {"100 % after scrolling at a wheel notch", Zoom::kActualAfterScrollingAWheelZoom, 0, 0, 0, 0, false, true,
     false},
    {"200 %", Zoom::kDouble, 0, 0, 0, 0, false, true, false},
    {"200 %, scrolled by an odd step", Zoom::kDouble, -3, 5, 0, 0, true, true, false},
    {"50 %", Zoom::kHalf, 0, 0, 0, 0, false, false, true},
    {"50 %, scrolled", Zoom::kHalf, 5, 3, 0, 0, true, false, true},
    {"fit", Zoom::kFit, 0, 0, 0, 0, false, false, false},
    {"fit, scrolled and moved", Zoom::kFit, 3, -2, -5, 3, false, false, false},
};

// Screens of 480 x 360 and 481 x 361: the page is 315 and 316 pixels high.
struct ScreenSize {
  int width, height;
};
constexpr ScreenSize kScreens[] = {{480, 360}, {481, 361}};

class PicturePixels {
 public:
  explicit PicturePixels(ScreenSize screen) : program(screen.width, screen.height) {}
  ~PicturePixels() { PreferencesData::mgShowScrollbars = scrollBars; }

  void Start() {
    ASSERT_TRUE(program.started) << program.failure;
    ASSERT_NE(program.Area(), nullptr);
    canvas* doc = Doc();
    for (int v = 0; v < doc->height; ++v) {
      std::vector<uint32_t> row;
      for (int h = 0; h < doc->width; ++h) row.push_back(Code(h, v));
      doc->color_db->pb_put(v, 0, doc->width, row.data());
    }
    CToolSelector::Instance().SetNewTool(kDropperTool);
    ASSERT_EQ(CToolSelector::CurrentTool(), kDropperTool);
    std::copy(doc->picture_center, doc->picture_center + 2, centre);
  }
  static canvas* Doc() { return canvas::main_buffer; }
  TsryEditArea& Area() { return *program.Area(); }
  platform::Window& Window() { return *Area().GetWindow(); }

  // The view of `c` from the document's view as it opened.
  void Show(ViewCase const& c) {
    canvas* doc = Doc();
    Window().moveTo(home);
    PreferencesData::mgShowScrollbars = c.scrollBars;
    Area().GetDocWindow()->ShowScrollBars(c.scrollBars);
    Area().GetDocWindow()->resize_window();
    std::copy(centre, centre + 2, doc->picture_center);
    switch (c.zoom) {
      case Zoom::kActual:
        zoom_window(0x10000, &Area(), nullptr);
        break;
      case Zoom::kHalf:
        zoom_window(0x8000, &Area(), nullptr);
        break;
      case Zoom::kDouble:
        zoom_window(0x20000, &Area(), nullptr);
        break;
      case Zoom::kFit:
        EXPECT_EQ(execute_command("MenuWindow|Zoom_To_Fit", CMDParams(0, 0, true)), CommandStatus::ran);
        break;
      case Zoom::kActualAfterScrollingAWheelZoom: {
        zoom_window(0x10000, &Area(), nullptr);
        Event turn;
        turn.type = EventType::MouseWheel;
        turn.where = program.ScreenPoint(doc->width / 3.0, doc->height / 3.0);
        turn.wheelNotches = 1;
        program.Deliver(turn);
        EXPECT_NE(doc->zoom, 0x10000);
        Area().move_window(3, 2);
        EXPECT_EQ(execute_command("MenuOther|Zoom_to_Actual_Pixels", CMDParams(0, 0, true)),
                  CommandStatus::ran);
        EXPECT_TRUE((doc->picture_center[0] | doc->picture_center[1]) & 0xFFFF)
            << "the view's centre is left between pixels";
        break;
      }
    }
    if (c.scrollH || c.scrollV) Area().move_window(c.scrollH, c.scrollV);
    if (c.moveH || c.moveV) Window().moveTo({home.x + c.moveH, home.y + c.moveV});
    doc->Invalidate();
    program.Settle();
    screen = program.Screen();
  }
  // The window pixel of the image area under the screen point, or nothing outside it.
  bool OnPage(platform::Point s) const {
    platform::Rect const content = platform::contentRect(*program.Area()->GetWindow());
    Rect const image = program.Area()->GetImageRect();
    int const x = s.x - content.x, y = s.y - content.y;
    return x >= image.left && x < image.right && y >= image.top && y < image.bottom && s.x >= 0 && s.y >= 0 &&
           s.x < screen.width() && s.y < screen.height();
  }
  Point ShownAt(platform::Point s) const { return Decode(screen.pixel(s.x, s.y) & 0xFFFFFF); }
  // The picture pixel a press at `s` reaches: the colour the dropper picks there.
  Point PressAt(platform::Point s) {
    fore_rgb_color = 0x00FFFFFF;
    program.Stroke(StraightDrag(s, 0, 0, 0, 1));
    program.Wait(1000, 250);
    return Decode(fore_rgb_color & 0xFFFFFF);
  }
  // The screen pixel of a picture rectangle's window rectangle corner.
  platform::Point ScreenOfWindow(int h, int v) const {
    platform::Rect const content = platform::contentRect(*program.Area()->GetWindow());
    return {content.x + h, content.y + v};
  }

  bool const scrollBars = PreferencesData::mgShowScrollbars;
  Program program;
  int32_t centre[2] = {0, 0};  // the picture point at the window's centre as the document opened
  platform::Point home{0, platform::kMenuBarHeight};
  platform::Surface screen;
};

TEST(PicturePixelsProgram, APressReachesThePixelShownAndPicturePointsComeBackToIt) {
  for (ScreenSize const& size : kScreens) {
    PicturePixels p(size);
    ASSERT_NO_FATAL_FAILURE(p.Start());
    canvas* doc = PicturePixels::Doc();
    short const W = doc->width, H = doc->height;
    for (ViewCase const& c : kCases) {
      SCOPED_TRACE(std::to_string(size.width) + " x " + std::to_string(size.height) + ", " + c.name);
      p.Show(c);
      // Picture points about the one at the view's centre, and the picture's far corners.
      short const ch = short(doc->picture_center[0] >> 16), cv = short(doc->picture_center[1] >> 16);
      std::vector<Point> const points{{cv, ch},
                                      {short(cv + 1), short(ch + 1)},
                                      {short(cv + 7), short(ch - 13)},
                                      {short(cv - 9), short(ch + 21)},
                                      {0, 0},
                                      {short(H - 1), short(W - 1)}};
      int checked = 0;
      for (Point const& at : points) {
        bool const corner = (at.h == 0 && at.v == 0) || (at.h == W - 1 && at.v == H - 1);
        if (at.h < 0 || at.v < 0 || at.h >= W || at.v >= H || (corner && !c.whole)) continue;
        platform::Point const s = p.program.ScreenPoint(at.h, at.v);
        if (!p.OnPage(s)) continue;
        ++checked;
        Point const shown = p.ShownAt(s);
        int const before = c.whole ? 0 : c.mixed ? 3 : 1;
        EXPECT_TRUE(shown.h <= at.h + c.mixed && shown.h >= at.h - before && shown.v <= at.v + c.mixed &&
                    shown.v >= at.v - before)
            << Name(at) << " comes to the screen where " << Name(shown) << " shows";
        auto expectReached = [&](platform::Point where, Point seen, char const* what) {
          Point const reached = p.PressAt(where);
          if (c.mixed) {
            EXPECT_TRUE(std::abs(reached.h - seen.h) <= 1 && std::abs(reached.v - seen.v) <= 1)
                << what << ": " << Name(reached) << " reached where " << Name(seen) << " shows";
          } else {
            EXPECT_EQ(Name(reached), Name(seen)) << what;
          }
        };
        expectReached(s, shown, ("a press where " + Name(at) + " comes to the screen").c_str());
        platform::Point const after{s.x + 1, s.y + 1};
        if (!corner && p.OnPage(after)) expectReached(after, p.ShownAt(after), "the pixel after");
      }
      EXPECT_GE(checked, 3) << "points in view";

      // The picture's window rectangle starts on the window pixel showing its first pixel; it
      // reaches one pixel beyond the window point of its far corner, so its last pixel shows two
      // pixels in from that edge.
      if (!c.whole) continue;
      Rect whole{0, 0, H, W}, shown{};
      p.Area().picture_rect_to_window_rect(&whole, &shown);
      platform::Point const first = p.ScreenOfWindow(shown.left, shown.top);
      if (p.OnPage(first)) {
        EXPECT_EQ(Name(p.ShownAt(first)), Name(Point{0, 0})) << "the rectangle's corner";
      }
      platform::Point const last = p.ScreenOfWindow(shown.right - 2, shown.bottom - 2);
      if (p.OnPage(last)) {
        EXPECT_EQ(Name(p.ShownAt(last)), Name(Point{short(H - 1), short(W - 1)})) << "the far corner";
      }
    }
  }
}

}  // namespace
