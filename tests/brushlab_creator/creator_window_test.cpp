// The creator window's handler without a window: the clear button's geometry from string 38, the
// bound controls after a resize, message 3 and the current-layer text, the tab control's limits,
// the slider's ticks, and the settings record: its stored bytes, a version 0 record that changes
// nothing, a missing or short record that gives the defaults.

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "ScopedRestore.h"
#include "ScratchRoot.h"
#include "base/ResourceStore.h"
#include "brushlab/BLBrushController.h"
#include "brushlab/creator/BLEventHandler.h"
#include "brushlab/creator/BLSettings.h"
#include "brushlibrary/BrushVariables.h"
#include "documents/byteorder/ResourceByteOrder.h"
#include "framework/IndexString.h"
#include "palettes/layouts/PaletteLayoutData.h"
#include "palettes/layouts/PaletteLayoutHooks.h"

namespace {

Rect R(int top, int left, int bottom, int right) {
  return Rect{short(top), short(left), short(bottom), short(right)};
}

bool Same(Rect const& a, Rect const& b) {
  return a.top == b.top && a.left == b.left && a.bottom == b.bottom && a.right == b.right;
}

std::string Str(Rect const& r) {
  return std::to_string(r.top) + "," + std::to_string(r.left) + "," + std::to_string(r.bottom) + "," +
         std::to_string(r.right);
}

std::string& clearGeometry() {
  static std::string s;
  return s;
}

// String 38 of list 800 as the case sets it; every other string empty.
unsigned char const* Strings(short list, short index) {
  static unsigned char buffer[256];
  if (list != kBLStrings || index != 38 || clearGeometry().empty()) return nullptr;
  buffer[0] = static_cast<unsigned char>(clearGeometry().size());
  std::memcpy(buffer + 1, clearGeometry().data(), clearGeometry().size());
  return buffer;
}

class CreatorWindowTest : public ::testing::Test {
 protected:
  CreatorWindowTest() : savedBrush(bdef) {
    SetIndexStringSource(Strings);
    folder = ScratchRoot() / ("jot-creator-" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    const std::string path = (folder / "Settings.rsrc").string();
    EXPECT_EQ(store.CreateFile(path), platform::kResOK);
    settings() = store.OpenFile(path, platform::kResPermReadWrite);
    palette_layout_hooks().settings_file = [] { return settings(); };
    InstallFlippers();
  }
  ~CreatorWindowTest() override {
    SetIndexStringSource(nullptr);
    clearGeometry().clear();
    store.CloseFile(settings());
    std::filesystem::remove_all(folder);
    bdef = savedBrush;
  }
  static std::int16_t& settings() {
    static std::int16_t s = -1;
    return s;
  }
  // The record as the file holds it, without the byte-order rule.
  std::vector<std::uint8_t> storedBytes() {
    store.SetFlipper(palettes::kBLSE, {});
    platform::CurrentResourceFileScope in(settings());
    std::vector<std::uint8_t> bytes;
    if (platform::ResourceHandle res = store.GetOne(palettes::kBLSE, kBLSettingsId)) {
      bytes = res->data;
      store.Release(res);
    }
    InstallFlippers();
    return bytes;
  }

  platform::ResourceStore& store = platform::ResourceStore::Instance();
  platform::CurrentResourceFileScope current;
  ScopedRestore<PaletteLayoutHooks> layoutHooks{palette_layout_hooks()};
  std::filesystem::path folder;
  BrushDefinition savedBrush;
};

TEST_F(CreatorWindowTest, ClearButtonGeometryFromString38) {
  struct Case {
    const char* text;
    Rect clear;  // in a 448 x 369 content
  };
  const Case cases[] = {
      {"", R(420, 379, 442, 444)},         // the defaults 22 65 6
      {"24 80 4", R(418, 379, 442, 459)},  // 24 high, 80 wide, 30 above the bottom
      {"30", R(420, 379, 450, 444)},       // missing numbers keep the defaults
      {"x", R(420, 379, 442, 444)},
  };
  for (Case const& c : cases) {
    const BLCreatorLayout l = bl_creator_layout(R(0, 0, 448, 369), c.text);
    EXPECT_TRUE(Same(l.clearButton, c.clear)) << c.text << ": " << Str(l.clearButton);
  }
  clearGeometry() = "24 80 4";
  BLEventHandler handler(nullptr, true);
  ASSERT_NE(handler.getClearButton(), nullptr);
  EXPECT_TRUE(
      Same(handler.getClearButton()->getViewRect(), R(-30, 379, -6, 459)));  // no window: an empty content
}

TEST_F(CreatorWindowTest, ResizeMovesTheBoundViews) {
  // Without a window the handler starts as the empty rectangle; two resizes make it 940 x 630.
  const BLCreatorLayout base = bl_creator_layout(R(0, 0, 0, 0), "");
  BLEventHandler handler(nullptr, true);
  handler.resize(900, 600);
  handler.resize(40, 30);
  const int dx = 940, dy = 630;
  auto moved = [](Rect r, int mx, int my) { return R(r.top + my, r.left + mx, r.bottom + my, r.right + mx); };
  auto grown = [](Rect r, int gx, int gy) { return R(r.top, r.left, r.bottom + gy, r.right + gx); };
  struct Case {
    const char* name;
    BLView* view;
    Rect expected;
  };
  const Case cases[] = {
      {"scale slider", handler.GetScaleSlider(), moved(base.scaleSlider, dx, dy)},
      {"size slider", handler.getSizeSlider(), moved(base.sizeSlider, dx, 0)},
      {"clear button", handler.getClearButton(), moved(base.clearButton, 0, dy)},
      {"main preview", handler.getMainPreview(), moved(base.mainPreview, 0, dy)},
      {"scratch pad", handler.getScratchPad(), grown(base.scratchPad, dx, dy)},
      {"tabs", handler.getTabControl(), grown(base.tabs, 0, dy)},
      {"layer label", handler.getLayerLabel(), base.layerLabel},
  };
  for (Case const& c : cases) {
    ASSERT_NE(c.view, nullptr) << c.name;
    EXPECT_TRUE(Same(c.view->getViewRect(), c.expected)) << c.name << ": " << Str(c.view->getViewRect());
  }
  // The same as laying out the larger window from the start, for the views bound to its edges.
  const BLCreatorLayout large = bl_creator_layout(R(0, 0, dy, dx), "");
  EXPECT_TRUE(Same(handler.GetScaleSlider()->getViewRect(), large.scaleSlider));
  EXPECT_TRUE(Same(handler.getScratchPad()->getViewRect(), large.scratchPad));
}

TEST_F(CreatorWindowTest, BrushSizeMessageUpdatesTheLayerLabel) {
  bdef = BrushDefinition{};
  bdef.radius = 5;
  BLEventHandler handler(nullptr, true);
  EXPECT_EQ(handler.currentLayerString(), 20);
  bdef.dab_type = 0;
  for (int32_t type = 0; type < 64; ++type) {
    bdef.dab_type = type;
    if (bdef.is_water_color_brush()) break;
  }
  ASSERT_TRUE(bdef.is_water_color_brush());
  handler.getSizeSlider()->valueChanged();  // message 3 through the handler
  EXPECT_EQ(handler.currentLayerString(), 22);
  bdef.dab_type = 0;
  BLBrushController::instance().currentBrushChanged();  // the controller's message 3 as well
  EXPECT_EQ(handler.currentLayerString(), 20);
}

TEST_F(CreatorWindowTest, TabControlLimits) {
  BLEventHandler handler(nullptr, true);
  BLTabControl* tabs = handler.getTabControl();
  ASSERT_EQ(tabs->countTabs(), 3);
  EXPECT_EQ(tabs->getCurrentTab(), 2);  // no settings yet: the stroke designer
  tabs->setCurrentTab(3);               // one past the pages: nothing
  EXPECT_EQ(tabs->getCurrentTab(), 2);
  tabs->setCurrentTab(0);
  EXPECT_EQ(tabs->getCurrentTab(), 0);
  int shown = 0;
  for (BLView* page : tabs->getChildren()) shown += page->isVisible();
  EXPECT_EQ(shown, 1);
}

TEST(SliderTicksTest, TenTicksOverA180PixelTrack) {
  BLSlider s(R(0, 0, 14, 198));
  s.setTicks(10);
  const std::vector<short> expected{9, 29, 49, 69, 89, 109, 129, 149, 169, 189};
  EXPECT_EQ(s.tickPositions(), expected);
  EXPECT_EQ(s.getSliderRect().top, 5);  // ticks push the track down
}

TEST_F(CreatorWindowTest, StoredBytesOfTheRecord) {
  BLSettings s;
  s.version = 1;
  s.currentTab = 2;
  s.panelCount = 20;
  s.userColor = 0x00FF0000;
  s.windowBounds = R(40, 300, 488, 669);
  ASSERT_TRUE(write_bl_settings(s));
  const std::vector<std::uint8_t> bytes = storedBytes();
  ASSERT_EQ(bytes.size(), 240u);
  EXPECT_EQ(std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + 8),
            (std::vector<std::uint8_t>{0, 1, 0, 0, 0, 2, 0, 0}));
  EXPECT_EQ(std::vector<std::uint8_t>(bytes.begin() + 12, bytes.begin() + 14),
            (std::vector<std::uint8_t>{0, 40}));
  EXPECT_EQ(std::vector<std::uint8_t>(bytes.begin() + 20, bytes.begin() + 28),
            (std::vector<std::uint8_t>{0, 0, 0xFF, 0, 0, 0x14, 0, 0}));
  BLSettings back;
  ASSERT_TRUE(read_bl_settings(back));
  EXPECT_EQ(back.currentTab, 2);
  EXPECT_EQ(back.userColor, 0x00FF0000u);
  EXPECT_EQ(back.windowBounds.right, 669);
}

TEST_F(CreatorWindowTest, VersionZeroShortAndMissingRecords) {
  {
    BLSettings s;
    s.version = 0;
    s.currentTab = 1;
    ASSERT_TRUE(write_bl_settings(s));
    BLEventHandler handler(nullptr, true);
    EXPECT_EQ(handler.getTabControl()->getCurrentTab(), 0);  // not even the tab
  }
  {
    BLSettings s;
    s.currentTab = 1;
    s.userColor = 0x123456;
    ASSERT_TRUE(write_bl_settings(s));
    BLEventHandler handler(nullptr, true);
    EXPECT_EQ(handler.getTabControl()->getCurrentTab(), 1);
    EXPECT_EQ(handler.getUserColor(), 0x123456u);
    handler.getTabControl()->setCurrentTab(0);
  }  // closing writes the record: the tab comes back next time
  {
    BLEventHandler handler(nullptr, true);
    EXPECT_EQ(handler.getTabControl()->getCurrentTab(), 0);
  }
  {
    // A record shorter than 240 bytes counts as missing, and the next write replaces it.
    platform::CurrentResourceFileScope in(settings());
    if (platform::ResourceHandle old = store.GetOne(palettes::kBLSE, kBLSettingsId)) store.Remove(old);
    platform::ResourceHandle shortOne =
        store.Add(std::vector<std::uint8_t>(100, 0), palettes::kBLSE, kBLSettingsId, std::string());
    ASSERT_TRUE(shortOne);
    store.Write(shortOne);
    store.Release(shortOne);
    BLSettings read;
    EXPECT_FALSE(read_bl_settings(read));
    BLEventHandler handler(nullptr, true);
    EXPECT_EQ(handler.getTabControl()->getCurrentTab(), 2);
  }
  EXPECT_EQ(storedBytes().size(), 240u);
}

}  // namespace
