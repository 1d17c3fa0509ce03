// Drags inside the program: what a drop area hands its target, and how a drag ends for its source.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <tuple>
#include <vector>

#include "ControlsFixture.h"
#include "framework/controls/DragDrop.h"
#include "framework/windows/DrawerDragData.h"
#include "framework/macwindows/DragArea.h"
#include "platform/events/DragLoop.h"
#include "platform/windows/ScreenOverlay.h"
#include "framework/NativePicture.h"
#include "platform/controls/View.h"

namespace Vonti::Tessary::Framework {
namespace {

// The type code that ties the pieces together: NumberData reports it as its identifier, the target
// asks for it through a NumberData, and drags built by hand carry it on their items. An item under
// another code is not taken by the target.
constexpr std::uint32_t kFlavour = platform::fourCC("test");

// Data of a fixed size whose first four bytes are a number.
class NumberData : public DragDrop::IData {
 public:
  // In the initialiser, the size in brackets is the parameter and the one outside is the member.
  // The defaults allow a blank object of 16 bytes, which the target uses to state the type and
  // size it wants.
  explicit NumberData(std::uint32_t n = 0, std::uint32_t size = 16) : number(n), size(size) {}
  std::uint32_t getSize() const override { return size; }
  // The buffer must hold size bytes, and size must be at least 4. With the default of 16, bytes 0
  // to 3 are the number and the other twelve are zero.
  void copyTo(void* buffer) const override {
    std::memset(buffer, 0, size);
    std::memcpy(buffer, &number, 4);
  }
  // Reads only the leading four bytes and leaves size as it was.
  void copyFrom(void* buffer) override { std::memcpy(&number, buffer, 4); }
  std::uint32_t getIdentifier() const override { return kFlavour; }
  void setDragComplete() override { complete = true; }
  bool isDragComplete() const override { return complete; }
  std::uint32_t number;
  std::uint32_t size;
  bool complete = false;
};

// Takes data of its flavour; completes a drop only when told to.
class RecordingTarget : public DragDrop::ITarget {
 public:
  // Null data is noted as 0xFFFFFFFF, so a number under test must not have that value. The cast
  // relies on being given only NumberData, the type getDesiredDataType creates. The method is
  // const, hence the mutable list.
  bool isValid(const DragDrop::IData* data) const override {
    validity.push_back(data ? static_cast<const NumberData*>(data)->number : 0xFFFFFFFF);
    return data != nullptr;
  }
  // The point is recorded before the hook runs, so the list is complete even when the hook leaves
  // early.
  bool onDragOver(const Point& where) override {
    overs.push_back(where);
    if (whileOver) whileOver(where);
    return true;
  }
  // Accepting and completing are kept apart: the return value says only that there was data, while
  // the complete flag decides whether the data is marked done. That lets a test drop successfully
  // and still have the drag count as cancelled.
  bool onDrop(const Point& where, DragDrop::IData* data) override {
    drops.push_back(where);
    if (data) dropped.push_back(static_cast<NumberData*>(data)->number);
    if (data && complete) data->setDragComplete();
    return data != nullptr;
  }
  // A new object on each call; the target keeps no pointer to it.
  DragDrop::IData* getDesiredDataType() const override { return new NumberData; }
  bool complete = false;
  std::function<void(const Point&)> whileOver;
  mutable std::vector<std::uint32_t> validity;
  std::vector<Point> overs, drops;
  std::vector<std::uint32_t> dropped;
};

// Counts the cancel calls, the one sign a source gets here that nobody completed its drag.
class RecordingSource : public DragDrop::ISource {
 public:
  bool onDrag(DragDrop::IData*, const NativePicture*) override { return false; }
  void onDragCancel(DragDrop::IData*) override { ++cancels; }
  int cancels = 0;
};

// A framework object with a pane that receives drags.
class DropBox : public Object, public DragDrop::Mac::DragArea {
 public:
  // The DragArea base is built before window and control are set, so the two getters give nothing
  // usable until this constructor has finished.
  DropBox(IFrameworkObject* parent, platform::Window* w) : Object(parent), DragArea(this), window(w) {
    // The window owns the pane and this object keeps a plain pointer to it. The pane covers x 40
    // to 139 and y 40 to 99 of the content, which decides which points in the tests count as
    // inside.
    control = &w->addControl(std::make_unique<platform::ThemeButton>(platform::ThemeButton::Kind::Pane,
                                                                     platform::Rect{40, 40, 100, 60}));
  }
  // The pane belongs to the window and would otherwise stay there after its drop box is gone.
  ~DropBox() override { window->removeControl(control); }
  platform::Window* getWindowRef() override { return window; }
  platform::Control* getControlRef() const override { return control; }
  bool requiresEmbedding() const override { return false; }
  platform::Window* window;
  platform::Control* control;
};

class DragAndDrop : public ControlsTest {
 protected:
  // The box is given a parent and is not deleted by this fixture. Without setTarget the area would
  // have nobody to pass drags to.
  DragAndDrop() {
    box = new DropBox(owner, window);
    box->setTarget(&target);
  }
  void queue(platform::EventType type, int cx, int cy) { backend.events().post(pointer(type, cx, cy)); }
  // Moves into the box, within it, and releases at the last point.
  void dropAt(int cx, int cy) {
    // This first point is outside the pane, so the move to 60, 50 is a real entry.
    queue(platform::EventType::MouseMoved, 10, 10);
    queue(platform::EventType::MouseMoved, 60, 50);
    queue(platform::EventType::MouseMoved, cx, cy);
    queue(platform::EventType::MouseUp, cx, cy);
  }

  RecordingTarget target;
  RecordingSource source;
  DropBox* box = nullptr;
};

TEST_F(DragAndDrop, ADropThatNoTargetCompletesCancelsTheDrag) {
  const struct {
    bool targetCompletes;
    bool result;
    int cancels;
  } cases[] = {{false, false, 1}, {true, true, 0}};
  for (const auto& c : cases) {
    // Assigning over the object clears its lists, flag and hook but keeps its address, so the
    // pointer given to the box stays good.
    target = RecordingTarget();
    target.complete = c.targetCompletes;
    source.cancels = 0;
    NumberData data(42);
    dropAt(70, 60);
    EXPECT_EQ(DragDrop::execute(&source, &data, nullptr), c.result) << c.targetCompletes;
    EXPECT_EQ(source.cancels, c.cancels);
    // The list has to hold one entry before it is indexed, and both cases must reach the drop;
    // they differ only in whether it was completed.
    ASSERT_EQ(target.dropped.size(), 1u);  // the drop happened either way
    EXPECT_EQ(target.dropped[0], 42u);
    EXPECT_EQ(target.drops[0], Point(70, 60));
  }
  // A drop outside every area: nobody completes it.
  source.cancels = 0;
  NumberData data(7);
  queue(platform::EventType::MouseMoved, 5, 5);
  queue(platform::EventType::MouseUp, 5, 5);
  EXPECT_FALSE(DragDrop::execute(&source, &data, nullptr));
  EXPECT_EQ(source.cancels, 1);
}

TEST_F(DragAndDrop, LeavingTheAreaSendsOneUnsetPoint) {
  NumberData data(1);
  queue(platform::EventType::MouseMoved, 60, 50);
  queue(platform::EventType::MouseMoved, 80, 55);
  queue(platform::EventType::MouseMoved, 300, 150);
  queue(platform::EventType::MouseUp, 300, 150);
  DragDrop::execute(&source, &data, nullptr);
  ASSERT_EQ(target.overs.size(), 3u);
  EXPECT_EQ(target.overs[0], Point(60, 50));
  EXPECT_EQ(target.overs[1], Point(80, 55));
  // The move to 300, 150 is outside the pane and gives the unset point once. The release at the
  // same place adds no further call.
  EXPECT_EQ(target.overs[2], Point(kNotSet, kNotSet));
  EXPECT_TRUE(target.drops.empty());
  // The braces make a list holding the single value 1: validity was asked once, on entry, and not
  // again for the second move inside.
  EXPECT_EQ(target.validity, std::vector<std::uint32_t>{1});
}

TEST_F(DragAndDrop, OnlyItemsOfTheTargetsTypeAndSizeAreTakenAndTheLastWins) {
  const std::uint32_t seven = 7, nine = 9, three = 3;
  const struct {
    const char* name;
    // Items are numbered from 1, and every item in a case gets the same byte size.
    std::vector<std::tuple<std::uint32_t, std::uint32_t, std::uint32_t>> items;  // item, type, number
    std::uint32_t size;
    std::uint32_t taken;  // 0xFFFFFFFF: none
  } cases[] = {
      {"a wrong size", {{1, kFlavour, seven}}, 12, 0xFFFFFFFF},
      {"another type", {{1, platform::fourCC("othr"), seven}}, 16, 0xFFFFFFFF},
      {"one match", {{1, kFlavour, seven}}, 16, seven},
      {"two matches", {{1, kFlavour, seven}, {2, kFlavour, nine}}, 16, nine},
      {"a match, then another type", {{1, kFlavour, three}, {2, platform::fourCC("othr"), nine}}, 16, three},
  };
  for (const auto& c : cases) {
    // Each case counts its validity calls from zero.
    target = RecordingTarget();
    // The drag is built by hand and given straight to the loop, because NumberData through execute
    // could not offer a foreign type or two items.
    platform::Drag drag;
    for (const auto& [item, type, number] : c.items) {
      // Zeroed to the case's full size, which must be at least 4 for the copy that follows.
      std::vector<unsigned char> bytes(c.size, 0);
      std::memcpy(bytes.data(), &number, 4);
      drag.addFlavour(item, type, bytes.data(), bytes.size());
    }
    queue(platform::EventType::MouseMoved, 60, 50);
    queue(platform::EventType::MouseUp, 60, 50);
    const platform::DragOutcome outcome = platform::runDrag(backend, drag, screenPoint(60, 50));
    // Even when nothing matches, the target is asked once, with null data; that is how the marker
    // value gets into the list.
    ASSERT_EQ(target.validity.size(), 1u) << c.name;
    EXPECT_EQ(target.validity[0], c.taken) << c.name;
    // A target that refused the drag on entering is not offered the drop.
    EXPECT_EQ(outcome.received, c.taken != 0xFFFFFFFF) << c.name;
  }
}

TEST_F(DragAndDrop, ThePictureFollowsThePointerAtHalfOpacityAboveEveryWindow) {
  // A modal window is opened first, so that finding the drag window in front means it stands above
  // that layer too.
  platform::Window& modal =
      backend.screen().createWindow(platform::WindowLayer::Modal, "", {400, 300, 100, 100}, true);
  cairo_surface_t* image = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 20, 10);
  cairo_t* cr = cairo_create(image);
  cairo_set_source_rgb(cr, 1, 0, 0);
  cairo_paint(cr);
  cairo_destroy(cr);
  NativePicture picture(image);
  // The picture is used after this release, so the test depends on NativePicture keeping its own
  // hold on the surface or its pixels.
  cairo_surface_destroy(image);
  std::vector<platform::Rect> seen;
  std::uint32_t pixel = 0;
  target.whileOver = [&](const Point& where) {
    // The unset point means the drag has left the area, so there is nothing to measure.
    if (where.x == kNotSet) return;
    platform::Window* top = backend.screen().windowsBackToFront().back();
    // A failed ASSERT leaves only this lambda, so the check that seen is not empty is still needed
    // after the drag.
    ASSERT_EQ(top->layer(), platform::WindowLayer::Drag);
    seen.push_back(top->bounds());
    // Row 5, column 10 is the middle of the 20 by 10 picture, well away from its edges.
    pixel = top->surface().row(5)[10];
  };
  NumberData data(3);
  dropAt(70, 60);
  DragDrop::execute(&source, &data, &picture);
  const platform::Point at = screenPoint(70, 60);
  ASSERT_FALSE(seen.empty());
  // The picture is centred on the pointer: half of 20 to the left and half of 10 up.
  EXPECT_EQ(seen.back(), (platform::Rect{at.x - 10, at.y - 5, 20, 10}));
  // Alpha is the top byte and red the next. Half of 255 is 127.5, so the tolerance of 1 admits
  // both 127 and 128.
  EXPECT_NEAR(double(pixel >> 24), 127.5, 1.0);  // red at half opacity, premultiplied
  EXPECT_NEAR(double((pixel >> 16) & 0xFF), 127.5, 1.0);
  // The picture's window goes with the drag.
  for (platform::Window* w : backend.screen().windowsBackToFront())
    EXPECT_NE(w->layer(), platform::WindowLayer::Drag);
  backend.screen().closeWindow(modal.id());
}

TEST_F(DragAndDrop, AnAreaSwitchedOffIsNotOffered) {
  box->enableDragArea(false);
  NumberData data(5);
  dropAt(70, 60);
  EXPECT_FALSE(DragDrop::execute(&source, &data, nullptr));
  // The target is not even asked whether it would take the data, so the area is skipped before any
  // validity check.
  EXPECT_TRUE(target.validity.empty());
  EXPECT_TRUE(target.drops.empty());
  box->enableDragArea(true);
  dropAt(70, 60);
  DragDrop::execute(&source, &data, nullptr);
  // The target is not reset between the two drags, so a single 5 shows that only the second one
  // arrived.
  EXPECT_EQ(target.dropped, std::vector<std::uint32_t>{5});
}

// A drag released where nobody takes it flies back to its start when asked to, as an outline of
// its picture's size, one frame a tick; the brush drag passes its flag on.
TEST_F(DragAndDrop, ARefusedDragFliesBackOnlyWhenAskedAndWithAPicture) {
  // One surface serves all the cases and is released after the loop.
  cairo_surface_t* image = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 20, 10);
  const struct {
    const char* name;
    bool brushDrag;  // through the brush drag rather than the drag loop itself
    bool zoomBack;
    bool picture;
    int releaseX;  // content point of the release: 70 is over the drop box
    bool fliesBack;
  } cases[] = {
      {"refused, asked", false, true, true, 300, true},
      {"refused, not asked", false, false, true, 300, false},
      {"refused, no picture", false, true, false, 300, false},
      {"taken", false, true, true, 70, false},
      {"brush drag, asked", true, true, true, 300, true},
      {"brush drag, not asked", true, false, true, 300, false},
  };
  for (const auto& c : cases) {
    target = RecordingTarget();
    struct Frame {
      platform::Point centre;
      std::uint64_t ms;
      bool pictureShown;
    };
    std::vector<Frame> frames;
    // Taken before the drag, so that the first interval has a starting point.
    std::uint64_t last = clock.milliseconds();
    // Called whenever the clock advances, which is when the outline of a flight can be seen.
    // Advances with an empty overlay add no frame, so a drag that does not fly back leaves the
    // list empty.
    clock.onAdvance([&](std::uint64_t now) {
      const std::vector<platform::Point> pixels = platform::screenOverlay().pixels();
      if (!pixels.empty()) {
        // Finds the box around the outline's pixels. Both ends are included, so left 100 and right
        // 119 make a width of 20.
        int left = pixels[0].x, right = left, top = pixels[0].y, bottom = top;
        for (const platform::Point& p : pixels) {
          left = std::min(left, p.x), right = std::max(right, p.x);
          top = std::min(top, p.y), bottom = std::max(bottom, p.y);
        }
        EXPECT_EQ(right - left + 1, 20) << c.name;
        EXPECT_EQ(bottom - top + 1, 10) << c.name;
        bool shown = false;
        for (platform::Window* w : backend.screen().windowsBackToFront())
          shown = shown || w->layer() == platform::WindowLayer::Drag;
        // The added 1 makes up for the inclusive right edge: with 100 and 119 the centre is 220 /
        // 2 = 110, ten from the left like the pointer in the picture.
        frames.push_back({{(left + right + 1) / 2, (top + bottom + 1) / 2}, now - last, shown});
      }
      // Moved on even when nothing was drawn, so a frame's time covers just the one advance that
      // led to it.
      last = now;
    });
    // The start is given to the drag separately and is none of the queued points, so a flight
    // ending there cannot have got it from the pointer's moves.
    const platform::Point start = screenPoint(150, 120), release = screenPoint(c.releaseX, 60);
    queue(platform::EventType::MouseMoved, 60, 50);
    queue(platform::EventType::MouseMoved, c.releaseX, 60);
    queue(platform::EventType::MouseUp, c.releaseX, 60);
    if (c.brushDrag) {
      DrawerDragData record;
      const Point from(start.x, start.y);
      // The return value is true even though the release is refused, so it does not tell whether
      // the drag was taken.
      EXPECT_TRUE(Mac::DoDrawerDragDrop(record, c.picture ? image : nullptr, &from, nullptr, c.zoomBack));
    } else {
      platform::Drag drag;
      NumberData data(4);
      std::vector<unsigned char> bytes(data.getSize());
      data.copyTo(bytes.data());
      drag.addFlavour(1, kFlavour, bytes.data(), bytes.size());
      if (c.picture) drag.setImage(image);
      drag.zoomBack = c.zoomBack;
      const platform::DragOutcome outcome = platform::runDrag(backend, drag, start);
      EXPECT_EQ(outcome.zoomedBack, c.fliesBack) << c.name;
      EXPECT_EQ(outcome.received, c.releaseX == 70) << c.name;
    }
    // The callback refers to frames and last, which end with this pass of the loop, so it must be
    // taken off before then.
    clock.onAdvance(nullptr);
    // Whether or not there was a flight, no outline may be left on the screen.
    EXPECT_TRUE(platform::screenOverlay().empty()) << c.name;
    if (!c.fliesBack) {
      EXPECT_TRUE(frames.empty()) << c.name;
      continue;
    }
    ASSERT_EQ(frames.size(), std::size_t(platform::kZoomBackFrames)) << c.name;
    std::uint64_t total = 0;
    // Distance is the sum of the steps across and down. From 300, 60 to 150, 120 that is 150 + 60
    // = 210.
    int distance = std::abs(release.x - start.x) + std::abs(release.y - start.y);
    for (const Frame& f : frames) {
      // The outline takes the place of the dragged picture, whose window must be gone before the
      // first frame.
      EXPECT_FALSE(f.pictureShown) << c.name;
      const int now = std::abs(f.centre.x - start.x) + std::abs(f.centre.y - start.y);
      EXPECT_LT(now, distance) << c.name << ": each frame nearer the start";
      distance = now;
      total += f.ms;
    }
    EXPECT_EQ(frames.back().centre, start) << c.name;
    // Only the sum is compared, so the frames need not all last the same number of milliseconds.
    EXPECT_EQ(total, platform::millisecondsFromTicks(platform::kZoomBackFrames)) << c.name;
    // It slows down as it arrives.
    const auto step = [&](std::size_t i) {
      // The step before the first frame is counted from the release point, as there is no earlier
      // frame to measure from.
      const platform::Point a = i ? frames[i - 1].centre : release, b = frames[i].centre;
      return std::abs(a.x - b.x) + std::abs(a.y - b.y);
    };
    EXPECT_GT(step(0), 4 * step(frames.size() - 1)) << c.name;
  }
  cairo_surface_destroy(image);
}

}  // namespace
}  // namespace Vonti::Tessary::Framework
