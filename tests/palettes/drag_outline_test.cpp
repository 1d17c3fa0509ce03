// Dragging a rectangle's outline out of a palette on a headless screen: a click that never leaves
// the dead zone, drops back over the start or over the menu bar, drops elsewhere, and a release
// off the screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "FloatingPalettes.h"
#include "palettes/windows/DragOutline.h"
#include "platform/surfaces/CurrentPort.h"
#include "platform/windows/OutlineDrag.h"
#include "platform/windows/ScreenMetrics.h"
#include "platform/windows/ScreenOverlay.h"

namespace {

using namespace palettes;

class DragOutline : public FloatingPalettes {
 protected:
  palette* p = nullptr;
  platform::Window* saved_port = nullptr;

  void SetUp() override {
    FloatingPalettes::SetUp();
    p = add(200, 150, 160, 120);
    saved_port = platform::currentPort();
    platform::setCurrentPort(p->window);
  }
  void TearDown() override {
    platform::setCurrentPort(saved_port);
    FloatingPalettes::TearDown();
  }

  platform::Point screen_of(Point local) const {
    const platform::Rect c = platform::contentRect(*p->window);
    return {c.x + local.h, c.y + local.v};
  }
  // Queues moves through `path` (screen) and a release at its last point.
  void queue_path(const std::vector<platform::Point>& path) {
    for (std::size_t i = 0; i < path.size(); ++i) {
      platform::Event e;
      e.type = i + 1 == path.size() ? platform::EventType::MouseUp : platform::EventType::MouseMoved;
      e.where = path[i];
      backend.events().post(e);
    }
  }
};

// What the action procedure saw: how often it ran, and the outline's extent at its first call.
int moves_seen = 0;
platform::Rect first_seen{};
bool seen_grey = false;  // only every other pixel, the grey pattern of the screen
void look() {
  if (++moves_seen != 1) return;
  const std::vector<platform::Point> px = platform::screenOverlay().pixels();
  if (px.empty()) return;
  seen_grey = std::all_of(px.begin(), px.end(), [](platform::Point q) { return (q.x + q.y) % 2 == 0; });
  int l = px[0].x, t = px[0].y, r = l, b = t;
  for (platform::Point q : px) {
    l = std::min(l, q.x), t = std::min(t, q.y);
    r = std::max(r, q.x), b = std::max(b, q.y);
  }
  first_seen = {l, t, r - l + 1, b - t + 1};
}

TEST_F(DragOutline, TellsWhetherAndWhereTheOutlineWasDropped) {
  const Rect outline{10, 10, 40, 60};
  const Point start{20, 20};
  const platform::Point s = screen_of(start);
  struct Case {
    const char* what;
    std::vector<platform::Point> path;
    short expected;
    Point offset;  // when dropped
  };
  const Case cases[] = {
      {"released within the slop", {{s.x + 2, s.y + 1}, {s.x + 3, s.y + 3}}, kDragNotStarted, {}},
      {"back over the start", {{s.x + 90, s.y}, {s.x + 5, s.y + 5}}, kDragNotMoved, {}},
      {"over the menu bar", {{s.x, s.y - 50}, {s.x, platform::kMenuBarHeight / 2}}, kDragNotMoved, {}},
      {"off the screen", {{s.x + 90, s.y}, {-30, s.y}}, kDragNotMoved, {}},
      {"elsewhere", {{s.x + 30, s.y + 30}, {s.x + 100, s.y + 80}}, kDragDropped, {80, 100}},
      {"leaving the zone with the release itself", {{s.x + 100, s.y + 90}}, kDragDropped, {90, 100}},
  };
  for (const Case& c : cases) {
    queue_path(c.path);
    Point offset{-1, -1};
    EXPECT_EQ(DoDragDropRect(outline, start, short(4), offset, nullptr), c.expected) << c.what;
    if (c.expected == kDragDropped) {
      EXPECT_EQ(offset.v, c.offset.v) << c.what;
      EXPECT_EQ(offset.h, c.offset.h) << c.what;
    }
    EXPECT_TRUE(platform::screenOverlay().empty()) << c.what << ": the outline is taken away";
  }
}

TEST_F(DragOutline, TheOutlineFollowsThePointerOverTheScreenAndCallsTheAction) {
  moves_seen = 0;
  first_seen = {};
  seen_grey = false;
  const platform::Point s = screen_of({5, 5});
  queue_path({{s.x + 40, s.y}, {s.x + 60, s.y + 10}, {s.x + 60, s.y + 10}});
  Point offset{};
  EXPECT_EQ(DoDragDropRect(Rect{0, 0, 20, 30}, {5, 5}, short(2), offset, look), kDragDropped);
  EXPECT_EQ(moves_seen, 2) << "once where it left the zone, once for the move after";
  const platform::Point origin = screen_of({0, 0});
  EXPECT_EQ(first_seen, (platform::Rect{origin.x + 40, origin.y, 30, 20}));
  EXPECT_TRUE(seen_grey);
}

}  // namespace
