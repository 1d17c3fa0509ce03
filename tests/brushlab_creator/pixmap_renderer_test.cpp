// Painting through an off-screen picture: the area is halved while no picture can be had and a
// band that cannot have even one row stays unpainted; what the picture holds reaches the window
// only through the view's clip. The transposer's icons: the white laid over a copy of the
// category icon, and the selector answering no icon when it has none to show.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "TestPaths.h"
#include "base/ResourceStore.h"
#include "brushlab/creator/BLControls.h"
#include "brushlab/creator/BLDraw.h"
#include "brushlab/creator/BLPixmapRenderer.h"
#include "brushlab/creator/BLTransposer.h"
#include "palettes/controls/DropDownListControl.h"
#include "picture/model/PictureState.h"
#include "picture/pixels/PicBuffers.h"
#include "raster/MemoryHelpers.h"
#include "platform/windows/Frame.h"
#include "platform/windows/Window.h"

namespace {

Rect R(int top, int left, int bottom, int right) {
  return Rect{short(top), short(left), short(bottom), short(right)};
}

// Fills its picture with one colour and records what it was asked to draw.
class Recorder : public BLPixmapRenderer {
 public:
  using BLPixmapRenderer::BLPixmapRenderer;
  std::vector<Rect> drawn;
  uint32_t colour = 0xCC2020;

 protected:
  void drawToPixmap(char** picture, Rect const& rect) override {
    drawn.push_back(rect);
    fillPicture(picture, rect, rect, colour);
  }
};

// The shared picture's capacity, for the case; given back afterwards.
class QuickPicture {
 public:
  QuickPicture() : saved(picture_state.quick_pic_capacity) {
    // Made once at its full size, so that a smaller capacity only refuses larger pictures.
    if (quick_make_new_pic(1, 1)) dispose_quick_pic();
  }
  ~QuickPicture() {
    picture_state.quick_pic_capacity = saved;
    picture_state.quick_pic_in_use = false;
  }
  void allowRows(int rows, int width) {
    picture_state.quick_pic_capacity = kPicHeaderBytes + 4L * rows * width;
  }

 private:
  long saved;
};

TEST(PixmapRenderer, HalvesTheAreaUntilAPictureCanBeHad) {
  QuickPicture quick;
  platform::Window window{1, platform::WindowLayer::Floating, "", {0, 0, 200, 100}, true};
  BLWindow root(&window);
  auto* view = new Recorder(R(0, 0, 40, 100));
  root.addView(view);

  struct Case {
    int rowsThatFit;
    std::vector<int> bandTops;  // each band reaches to the next one's top, the last to 40
  } const cases[] = {
      {40, {0}}, {25, {0, 20}}, {10, {0, 10, 20, 30}}, {7, {0, 5, 10, 15, 20, 25, 30, 35}},
      {0, {}},  // not even one row: nothing drawn, and the halving stops
  };
  for (Case const& c : cases) {
    SCOPED_TRACE(c.rowsThatFit);
    view->drawn.clear();
    quick.allowRows(c.rowsThatFit, 100);
    view->render(R(0, 0, 40, 100));
    ASSERT_EQ(view->drawn.size(), c.bandTops.size());
    for (size_t i = 0; i < c.bandTops.size(); ++i) {
      const int bottom = i + 1 < c.bandTops.size() ? c.bandTops[i + 1] : 40;
      EXPECT_EQ(view->drawn[i].top, c.bandTops[i]);
      EXPECT_EQ(view->drawn[i].bottom, bottom);
      EXPECT_EQ(view->drawn[i].right - view->drawn[i].left, 100);
    }
    EXPECT_FALSE(picture_state.quick_pic_in_use) << "the shared picture is given back";
  }
}

TEST(PixmapRenderer, PaintsOnlyWhatItsClipShows) {
  QuickPicture quick;
  platform::Window window{1, platform::WindowLayer::Floating, "", {0, 0, 200, 100}, true};
  BLWindow root(&window);
  auto* view = new Recorder(R(10, 10, 50, 110));
  root.addView(view);
  // An opaque child over the right half: its parent never paints under it.
  auto* cover = new Recorder(R(10, 60, 50, 110));
  cover->colour = 0x2040CC;
  view->addView(cover);
  root.update_event(nullptr);

  const platform::Point o = platform::contentOrigin(window);
  auto at = [&](int v, int h) { return window.surface().pixel(o.x + h, o.y + v) & 0xFFFFFF; };
  EXPECT_EQ(at(20, 20), 0xCC2020u);
  EXPECT_EQ(at(49, 59), 0xCC2020u);
  EXPECT_EQ(at(20, 70), 0x2040CCu) << "the child's own colour, not the parent's";
  EXPECT_NE(at(5, 20), 0xCC2020u) << "nothing outside the view";
  ASSERT_EQ(view->drawn.size(), 1u);
  EXPECT_EQ(view->drawn[0].right, 60) << "the picture covers the clip's bounds only";
}

TEST(PicBuffers, TransparentFillBlendsEachChannelAndKeepsTheTopByte) {
  struct Case {
    uint32_t pixel, colour;
    long opacity;
    uint32_t expected;
  } const cases[] = {
      {0x12000000, 0xFFFFFF, 0, 0x12000000},
      {0x00000000, 0xFFFFFF, 0x10000, 0x00FFFFFF},
      {0x7F808080, 0xFFFFFF, 0x8000, 0x7FBFBFBF},
      {0x00C80300, 0x000000, 0x8000, 0x00640100},  // 3 towards 0 by half: the shift rounds down to 1
      {0xFF102030, 0x102030, 0xD000, 0xFF102030},
  };
  for (Case const& c : cases) {
    SCOPED_TRACE(c.expected);
    char** pic = make_new_pic(2, 3);
    ASSERT_NE(pic, nullptr);
    Rect all = pic_bounds(pic);
    fill_pic_rect(pic, &all, c.pixel);
    Rect inner = R(0, 1, 2, 3);
    transparent_fill_pic_rect(pic, &inner, c.colour, c.opacity);
    EXPECT_EQ(pic_pixels(pic)[0], c.pixel) << "outside the rectangle";
    EXPECT_EQ(pic_pixels(pic)[1], c.expected);
    EXPECT_EQ(pic_pixels(pic)[5], c.expected);
    FullDisposeHandle(pic);
  }
}

void report_percent(long value, unsigned char* text, bool) {
  const std::string s = std::to_string(value >> 16) + "%";
  text[0] = static_cast<unsigned char>(s.size());
  std::copy(s.begin(), s.end(), text + 1);
}

// The track made for the legacy slider leaves room for the picture and the title on the left
// and the report of the maximum on the right; a picture that is not there takes no room.
TEST(SliderTrack, ShortenedForPictureTitleAndReport) {
  const std::int16_t resources =
      platform::ResourceStore::Instance().OpenFile(BinaryDir() + "/resources/Jotterine.rsrc");
  ASSERT_NE(resources, -1);
  platform::Window window{1, platform::WindowLayer::Floating, "", {0, 0, 320, 80}, true};
  BLWindow root(&window);
  const int titleRoom = int(bl_label_width("Amount")) + 5;
  const int reportRoom = int(bl_label_width("10%")) + 7;
  struct Case {
    short picture;
    bool title, report;
    int left, right;  // the track's edges beyond the slider's
  } const cases[] = {
      {0, false, false, 0, 0},
      {802, false, false, 14 + 5, 0},
      {3999, false, false, 0, 0},  // no such picture
      {802, true, true, 14 + 5 + titleRoom, -reportRoom},
      {0, true, false, titleRoom, 0},
  };
  for (Case const& c : cases) {
    SCOPED_TRACE(c.picture);
    auto* slider = new BLSlider(R(10, 10, 36, 300), 1, 10, 8);
    if (c.picture) slider->setPictureID(c.picture);
    if (c.title) slider->setTitle("Amount");
    if (c.report) slider->setReportProc(report_percent);
    root.addView(slider);
    EXPECT_EQ(slider->getPictureID(), c.picture == 802 ? 802 : 0);
    EXPECT_EQ(slider->getTrackRect().left - slider->getSliderRect().left, c.left);
    EXPECT_EQ(slider->getTrackRect().right - slider->getSliderRect().right, c.right);
    delete slider;
  }
  platform::ResourceStore::Instance().CloseFile(resources);
}

// A category list with icons of one colour each.
class IconList : public CDropDownListControl {
 public:
  void add(std::string const& key, uint32_t colour, bool withIcon = true) {
    std::vector<std::uint8_t> icon;
    if (withIcon) {
      const int16_t bounds[4] = {0, 0, 30, 30};
      icon.resize(8 + 30 * 30 * 4);
      std::memcpy(icon.data(), bounds, sizeof bounds);
      std::vector<uint32_t> pixels(30 * 30, colour);
      std::memcpy(icon.data() + 8, pixels.data(), pixels.size() * 4);
    }
    m_cells.push_back(std::make_unique<CellInfo>(key, key, std::move(icon)));
  }
};

TEST(TransposerIcon, FadesACopyOfTheSelectedIcon) {
  IconList list;
  list.add("Pencils", 0x000000);
  list.add("Blank", 0, false);
  EXPECT_EQ(list.GetSelectedIcon(), nullptr) << "nothing selected";
  BLTransposerIcon icon(R(0, 0, 30, 30), &list);
  icon.updateIcon();
  EXPECT_EQ(icon.getPicture(), nullptr);

  struct Case {
    int16_t level;
    uint32_t grey;  // black under ⌊13 × level / 100⌋ sixteenths of white
  } const cases[] = {{0, 0x00}, {40, 0x4F}, {60, 0x6F}, {100, 0xCF}};
  ASSERT_TRUE(list.SelectByIndex(0));
  for (Case const& c : cases) {
    SCOPED_TRACE(c.level);
    icon.setTransparencyLevel(c.level);
    icon.updateIcon();
    ASSERT_NE(icon.getPicture(), nullptr);
    EXPECT_EQ(pic_pixels(icon.getPicture())[0] & 0xFFFFFF, c.grey * 0x010101u);
  }
  EXPECT_EQ(reinterpret_cast<uint32_t const*>(list.GetSelectedIcon()->data() + 8)[0], 0u)
      << "the selector's icon itself is not faded";
  ASSERT_TRUE(list.SelectByIndex(1));
  EXPECT_EQ(list.GetSelectedIcon(), nullptr) << "a cell without an icon";
}

}  // namespace
