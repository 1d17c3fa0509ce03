// The stroke previews: a request queues a button once, hiding takes it off the queue until it is
// shown again, the queue computes oldest first; the sample follows the stroke's point count; the
// mask fades the edge and clips the corners; a failed playback shows a red cross; grid items and
// the main preview paint with their brush clamped and give the user's brush back; an unset item
// and a release outside report nothing.

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "ScratchRoot.h"
#include "base/ResourceMap.h"
#include "base/ResourceStore.h"
#include "brushlab/BLBrushController.h"
#include "brushlab/BLMessages.h"
#include "brushlab/creator/BLPreviews.h"
#include "brushlibrary/BrushVariables.h"
#include "picture/model/Canvas.h"

namespace {

// Exercises the preview buttons with a probe in place of each real stroke preview, so no stroke is
// painted and a case can read how often a button was played and with what brush radius. A request
// puts a button on a static queue, DrawNextTimer plays the one at the front, and calculateStroke
// plays a button directly. The queue and the current brush bdef are global, so the fixture empties
// the one and restores the other after each of its cases.
Rect R(int top, int left, int bottom, int right) {
  return Rect{short(top), short(left), short(bottom), short(right)};
}

// Notes the brush radius it is played with.
class ProbePreview : public StrokePreview {
 public:
  ProbePreview(int32_t w, int32_t h, bool fails) : StrokePreview(w, h, 72.0f, 0xFFFFFFFF), fails(fails) {}
  // Paints just the background, then reports the outcome the case asked for through played_. With
  // fails set, played_ stays false and calculateStroke ends in the red cross.
  void playback_stroke() override {
    if (CreateCanvas()) {
      // fill_background takes no canvas, so the global main_buffer points at the preview's canvas
      // for this one call. Without putting it back, later painting would land in the preview.
      canvas* const kept = canvas::main_buffer;
      canvas::main_buffer = getCanvas();
      fill_background();
      canvas::main_buffer = kept;
    }
    // Has to be read during playback: the button's clamped brush sits in bdef just for that time,
    // and afterwards the user's brush is back.
    radius = bdef.radius;
    played_ = !fails;
    ++plays;
  }
  float radius = -1;
  int plays = 0;
  bool fails;
};

template <typename Button>
Button* Attach(BLView& root, Button* b, bool fails = false) {
  root.addView(b);
  const Rect s = b->getStrokeRect();
  b->setStrokePreview(std::make_unique<ProbePreview>(s.right - s.left, s.bottom - s.top, fails));
  return b;
}

// The cast is unchecked, so the button must have gone through Attach, which gives it a
// ProbePreview.
ProbePreview* Probe(BLPreviewButton* b) { return static_cast<ProbePreview*>(b->getStrokePreview()); }

class Listener : public BLListener {
 public:
  void listenToMessage(int32_t message, void* data) override { heard.push_back({message, data}); }
  std::vector<std::pair<int32_t, void*>> heard;
};

// Let go where the case says.
class Item : public BLGridItem {
 public:
  explicit Item(Rect const& r) : BLGridItem(r) {}
  Point release{};

 protected:
  // Answers with the point set by the case, so a click runs from press to release without a real
  // mouse.
  Point trackRelease(Point) override { return release; }
};

BrushDefinition Brush(float radius) {
  BrushDefinition b;
  b.radius = radius;
  b.opacity = 0.5f;
  return b;
}

class PreviewsTest : public ::testing::Test {
 protected:
  PreviewsTest() : saved(bdef) { bdef = Brush(30); }
  // The loop ends because removePreviewFromDirty shortens the list it reads. This body runs before
  // the member root is destroyed, so the buttons still queued under it exist here.
  ~PreviewsTest() override {
    while (!BLPreviewButton::dirtyList().empty())
      BLPreviewButton::dirtyList().front()->removePreviewFromDirty();
    bdef = saved;
  }
  BrushDefinition saved;
  BLView root{R(0, 0, 400, 400)};
};

TEST_F(PreviewsTest, QueuedOnceHiddenWaitsOldestFirst) {
  auto* a = Attach(root, new BLPreviewButton(R(0, 0, 50, 50)));
  auto* b = Attach(root, new BLPreviewButton(R(0, 60, 50, 110)));
  a->recalculatePreview();
  a->recalculatePreview();
  b->recalculatePreview();
  EXPECT_EQ(BLPreviewButton::dirtyList(), (std::vector<BLPreviewButton*>{a, b}));
  // Hidden: off the queue until shown again, then at its end.
  a->show(false);
  EXPECT_EQ(BLPreviewButton::dirtyList(), std::vector<BLPreviewButton*>{b});
  EXPECT_TRUE(a->waitsToBeShown());
  a->show(true);
  EXPECT_FALSE(a->waitsToBeShown());
  EXPECT_EQ(BLPreviewButton::dirtyList(), (std::vector<BLPreviewButton*>{b, a}));
  // A request while hidden only marks it.
  b->show(false);
  b->recalculatePreview();
  EXPECT_EQ(BLPreviewButton::dirtyList(), std::vector<BLPreviewButton*>{a});
  b->show(true);
  // The queue is a, b again, since b went off it when hidden and came back behind a. One call
  // plays one button, so b waits for the next.
  BLPreviewButton::DrawNextTimer();
  EXPECT_EQ(Probe(a)->plays, 1);
  EXPECT_EQ(Probe(b)->plays, 0);
  BLPreviewButton::DrawNextTimer();
  EXPECT_EQ(Probe(b)->plays, 1);
  EXPECT_TRUE(BLPreviewButton::dirtyList().empty());
  BLPreviewButton::DrawNextTimer();  // nothing left: nothing more is played
  EXPECT_EQ(Probe(a)->plays + Probe(b)->plays, 2);
  delete b;  // a deleted button leaves the queue
  // Its earlier turn took a off the queue, so it is queued again to be deleted while waiting. A
  // pointer left behind would be played after its button is gone.
  a->recalculatePreview();
  delete a;
  EXPECT_TRUE(BLPreviewButton::dirtyList().empty());
}

TEST_F(PreviewsTest, SampleFollowsThePointCount) {
  platform::ResourceStore& store = platform::ResourceStore::Instance();
  platform::CurrentResourceFileScope current;
  const std::filesystem::path folder = ScratchRoot() / ("jot-previews-" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  const std::string path = (folder / "Strokes.rsrc").string();
  ASSERT_EQ(store.CreateFile(path), platform::kResOK);
  const std::int16_t file = store.OpenFile(path, platform::kResPermReadWrite);
  ASSERT_GE(file, 0);
  struct Case {
    std::int16_t id, points, sample;
  };
  // The samples match the point count divided by 40, rounded down: 79 gives 1, 120 gives 3 and 39
  // gives 0.
  const Case cases[] = {{1, 79, 1}, {2, 120, 3}, {3, 39, 0}};
  {
    platform::CurrentResourceFileScope in(file);
    for (Case const& c : cases) {
      // A two-byte count and then 32 bytes a point: 79 points take 2 + 79 × 32 = 2530 bytes. The
      // points stay zero, as the count alone decides the sample here.
      std::vector<std::uint8_t> data(2 + size_t(c.points) * 32, 0);
      std::memcpy(data.data(), &c.points, 2);
      ASSERT_TRUE(store.Add(std::move(data), platform::MakeResType("STRK"), c.id, std::string()));
    }
    for (Case const& c : cases) {
      auto* b = Attach(root, new BLPreviewButton(R(0, 0, 50, 50)));
      b->setStrokeResourceID(c.id);
      EXPECT_EQ(b->getStrokePreview()->get_stroke_number(), c.points);
      EXPECT_EQ(b->getStrokePreview()->sample(), c.sample) << c.points << " points";
      delete b;
    }
    auto* missing = Attach(root, new BLPreviewButton(R(0, 0, 50, 50)));
    // No stroke 77 was added above, so this is the missing resource, which must leave the sample
    // at 0.
    missing->setStrokeResourceID(77);
    EXPECT_EQ(missing->getStrokePreview()->sample(), 0);
    delete missing;
  }
  store.CloseFile(file);
  std::filesystem::remove_all(folder);
}

TEST(PreviewMaskTest, FadesTheEdgeAndClipsTheCorners) {
  const std::vector<uint32_t> mask = createMask(10, 8, 3);
  ASSERT_EQ(mask.size(), 80u);
  struct Case {
    int x, y;
    uint32_t value;
  };
  // By the edge rule alone (1, 1) lies 1 in and would be 0xAAAAAA; the full value shows that the
  // corner clip wins there.
  const Case cases[] = {
      {1, 1, 0xFFFFFF}, {8, 6, 0xFFFFFF},  // diagonally inside the corners
      {0, 0, 0xFFFFFF}, {0, 4, 0xFFFFFF},  // the edge: (3 - 0) × 85
      {2, 4, 0x555555},                    // 2 in from the edge: 85
      {1, 4, 0xAAAAAA}, {4, 4, 0},         // 1 in: 170; 3 in: drawn fully
  };
  for (Case const& c : cases) EXPECT_EQ(mask[size_t(c.y) * 10 + size_t(c.x)], c.value) << c.x << "," << c.y;
  EXPECT_TRUE(createMask(0, 8, 3).empty());
}

TEST_F(PreviewsTest, FailedPlaybackShowsARedCross) {
  auto* b = Attach(root, new BLPreviewButton(R(0, 0, 12, 22)), true);
  b->calculateStroke();
  std::vector<uint32_t> const& px = b->getStrokePreview()->get_pixmap();
  const int w = 20, h = 10;
  ASSERT_EQ(px.size(), size_t(w * h));
  EXPECT_EQ(px[0], 0xFF0000u);
  EXPECT_EQ(px[size_t(h - 1) * w], 0xFF0000u);
  // The two pixels above start the two diagonals at the left edge; this one, at 5 × 20 + 10 = 110,
  // is where they meet.
  EXPECT_EQ(px[size_t(h / 2) * w + size_t(w / 2)], 0xFF0000u);
  EXPECT_NE(px[5], 0xFF0000u);  // off the diagonals
}

TEST_F(PreviewsTest, GridItemsAndTheMainPreviewClampTheBrushAndGiveItBack) {
  auto* item = Attach(root, new BLGridItem(R(0, 0, 40, 40)));
  auto* main = Attach(root, new BLMainPreview(R(100, 0, 190, 360)));
  BrushDefinition wet = Brush(20);
  for (int32_t type = 0; type < 64 && !wet.is_water_color_brush(); ++type) wet.dab_type = type;
  ASSERT_TRUE(wet.is_water_color_brush());
  item->setBrush(wet);
  EXPECT_EQ(BLPreviewButton::dirtyList(), std::vector<BLPreviewButton*>{item});
  const BrushDefinition user = bdef;
  BLPreviewButton::DrawNextTimer();
  EXPECT_FLOAT_EQ(Probe(item)->radius, 7);
  main->calculateStroke();
  EXPECT_FLOAT_EQ(Probe(main)->radius, 14);
  EXPECT_FALSE(bdef != user) << "the user's brush comes back";
  // The dab ends at the same edge, 81, where the stroke begins, so the two areas neither overlap
  // nor leave a gap.
  EXPECT_EQ(main->getStrokeRect().left, 81);
  EXPECT_EQ(main->getDabRect().right, 81);
}

TEST_F(PreviewsTest, MainPreviewIgnoresSizesAboveItsClamp) {
  auto* main = Attach(root, new BLMainPreview(R(100, 0, 190, 360)));
  main->calculateStroke();  // computed from radius 30
  struct Case {
    float radius;
    bool queued;
  };
  // Radii are compared after the clamp to 14, against the last computed preview: 40 and 30 both
  // count as 14, while 13 lies below it. The final 30 is not queued although 13 was requested just
  // before, because 13 was never computed.
  const Case cases[] = {{40, false}, {14, false}, {13, true}, {30, false}};
  for (Case const& c : cases) {
    bdef.radius = c.radius;
    // Each row starts off the queue; otherwise the entry left by 13 would make the 30 after it
    // look queued.
    main->removePreviewFromDirty();
    main->recalculatePreview();
    EXPECT_EQ(!BLPreviewButton::dirtyList().empty(), c.queued) << c.radius;
  }
  bdef.opacity = 0.9f;  // another setting always counts
  main->recalculatePreview();
  EXPECT_FALSE(BLPreviewButton::dirtyList().empty());
}

TEST_F(PreviewsTest, GridItemClicks) {
  Listener l;
  auto* item = Attach(root, new Item(R(0, 0, 40, 40)));
  item->setValueMessage(kBLMsgGridItem);
  item->addListener(&l);
  item->release = Point{10, 10};
  EXPECT_TRUE(root.mouse_down_event(BLEvent{Point{5, 5}}));
  EXPECT_TRUE(l.heard.empty()) << "an unset item reports nothing";
  item->setBrush(Brush(5));
  item->release = Point{60, 60};
  root.mouse_down_event(BLEvent{Point{5, 5}});
  EXPECT_TRUE(l.heard.empty()) << "let go outside";
  item->release = Point{20, 20};
  root.mouse_down_event(BLEvent{Point{5, 5}});
  ASSERT_EQ(l.heard.size(), 1u);
  EXPECT_EQ(l.heard[0].first, kBLMsgGridItem);
  // The data arrives as a void pointer, so it must be the address of the BLGridItem for a listener
  // to cast it back.
  EXPECT_EQ(l.heard[0].second, static_cast<BLGridItem*>(item));
  // The listener is a local and dies before the fixture's root, so the item must not keep a
  // pointer to it.
  item->removeListener(&l);
}

}  // namespace

namespace {

TEST_F(PreviewsTest, TheMainPreviewsDabIsShadedWithASeparatorDownItsRightEdge) {
  auto* main = Attach(root, new BLMainPreview(R(100, 0, 190, 360)));
  EXPECT_TRUE(main->dabPixels().empty());
  main->calculateStroke();
  const std::vector<uint32_t> dab = main->dabPixels();
  const int w = 80, h = 88;
  ASSERT_EQ(dab.size(), size_t(w * h));
  EXPECT_FALSE(show_brush) << "the schematic switch is given back";
  struct Case {
    int x, y;
    uint32_t value;
  };
  // The divisions drop the remainder: 81 × 44 / 88 gives 40, and 153 + 40 = 193 is 0xC1; 81 × 87 /
  // 88 gives 80, and 233 is 0xE9. The last row checks the column beside the separator, which keeps
  // the plain shade, so the line is one pixel wide.
  const Case cases[] = {
      {0, 0, 0xF3F3F3},          // white shaded by 3084 / 65536 (no dab drawn without an engine)
      {w - 1, 0, 0x999999},      // the separator: 153 at the top
      {w - 1, h / 2, 0xC1C1C1},  // 153 + 81 × 44 / 88
      {w - 1, h - 1, 0xE9E9E9},  // 153 + 81 × 87 / 88
      {w - 2, h - 1, 0xF3F3F3},
  };
  for (Case const& c : cases) EXPECT_EQ(dab[size_t(c.y) * w + size_t(c.x)], c.value) << c.x << "," << c.y;
}

}  // namespace
