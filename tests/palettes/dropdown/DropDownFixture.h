// A drop-down list over the headless screen: the selector window, a settings file in the scratch
// root, tips switched on, and the drops and menu commands the list hands upward, recorded.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "EventBuilders.h"
#include "ScopedFlippers.h"
#include "ScopedRestore.h"
#include "ScratchRoot.h"
#include "base/ResourceStore.h"
#include "palettes/WindowObjects.h"
#include "palettes/controls/DropDownListControl.h"
#include "palettes/layouts/PaletteLayoutHooks.h"
#include "palettes/windows/ToolTips.h"
#include "platform/backends/HeadlessBackend.h"
#include "platform/windows/Frame.h"

namespace dropdowntest {

// A square icon of one colour, `side` pixels.
inline std::vector<std::uint8_t> Icon(std::uint32_t rgb, short side = 30) {
  // 8 bytes of bounds and four bytes a pixel: a side of 10 gives 408 bytes. The side is widened to
  // size_t before multiplying so that the product is not computed in a narrower type.
  std::vector<std::uint8_t> icon(8 + size_t(side) * size_t(side) * 4);
  const std::int16_t bounds[4] = {0, 0, side, side};
  std::memcpy(icon.data(), bounds, sizeof bounds);
  for (size_t i = 0; i < size_t(side) * size_t(side); ++i) std::memcpy(icon.data() + 8 + i * 4, &rgb, 4);
  return icon;
}

// `count` cells "k0", "k1"... with names "Item 0"...; it counts its picks.
class TestList : public CDropDownListControl {
 public:
  // The settings ID is the key the view state is stored under, so lists sharing an ID share their
  // state. Tests that check what was stored pass IDs of their own.
  explicit TestList(int count, short settingsID = 1, int rows = 0) : CDropDownListControl(rows) {
    SetSettingsID(settingsID);
    // The colour step differs in all three channels, so neighbouring cells can be told apart by a
    // single pixel.
    for (int i = 0; i < count; ++i)
      m_cells.push_back(std::make_unique<CellInfo>("k" + std::to_string(i), "Item " + std::to_string(i),
                                                   Icon(0x204060u + 0x1F0B05u * std::uint32_t(i))));
  }
  void OnSelectionChanged() override { ++picks; }
  int picks = 0;
};

// One call of the drop hook: the release point on the screen, the list it came from and the cell
// index, which is -1 when the closed control's selected item was dragged.
struct Drop {
  platform::Point where;
  CDropDownListControl* control = nullptr;
  short index = 0;
};

class DropDownFixture : public ::testing::Test {
 protected:
  // Static because the hook lambdas capture nothing and could not reach an instance. Static values
  // outlast a test, so SetUp clears the two lists.
  static inline std::vector<Drop> drops;
  static inline std::vector<long> commands;
  static inline std::int16_t settings = -1;

  void SetUp() override {
    make_window_queue();
    reset_window_queue();
    window = &backend.screen().createWindow(platform::WindowLayer::Floating, "", {0, 0, 200, 240}, false);
    window->setFrameBoxes(false, false);
    blessD(&selector, kSelectorWindowKind);
    selector.Init(&selector, window);
    glSelectorWindow = window;
    drops.clear();
    commands.clear();
    // The process ID keeps test programs running side by side off each other's file, and a
    // leftover is removed so that creating it can succeed.
    path = ScratchRoot() / ("dropdown-settings-" + std::to_string(::getpid()) + ".rsrc");
    std::filesystem::remove(path);
    ASSERT_EQ(store().CreateFile(path.string()), 0);
    settings = store().OpenFile(path.string(), platform::kResPermReadWrite);
    ASSERT_GE(settings, 0);
    // Empties all layout hooks before setting the two that the lists need here.
    palette_layout_hooks() = {};
    palette_layout_hooks().settings_file = [] { return settings; };
    palette_layout_hooks().tool_tips_on = [] { return true; };
  }
  void TearDown() override {
    // The tip and its waiting state are global, so they are cleared while the screen still exists;
    // otherwise the next test could start with a tip showing.
    palettes::dispose_global_tool_tip();
    palettes::tool_tip_state = {};
    selector.Destroy(&selector);
    reset_window_queue();
    palette_layout_hooks() = savedLayoutHooks;
    // The file is closed before it is deleted, and the ID goes back to -1 so that the hook no
    // longer hands out a closed file.
    store().CloseFile(settings);
    settings = -1;
    std::filesystem::remove(path);
  }
  static platform::ResourceStore& store() { return platform::ResourceStore::Instance(); }

  // A point of the selector window's content, on the screen.
  platform::Point Global(short h, short v) const {
    const platform::Rect content = platform::contentRect(*window);
    return {content.x + h, content.y + v};
  }
  // A press at a point of the content released `dh`, `dv` further on.
  platform::Event PressAndRelease(short h, short v, int dh, int dv) {
    const platform::Point from = Global(h, v);
    return testevents::PressQueuingRelease(backend.events(), from, {from.x + dh, from.y + dv});
  }
  // The state stored under `id`, in the settings file.
  bool Stored(short id, CDropDownListControl::ControlState& state) {
    // The store has one current file for everybody. It is noted here and put back at the end,
    // unless it was negative, meaning there was none.
    const std::int16_t before = store().CurrentFile();
    store().UseFile(settings);
    platform::ResourceHandle res = store().GetOne(CDropDownListControl::kStateType, id);
    // The size is compared before copying, so a shorter or longer resource counts as not found
    // instead of being read past its end.
    const bool found = res && res->data.size() == sizeof state;
    if (found) std::memcpy(&state, res->data.data(), sizeof state);
    if (res) store().Release(res);
    if (before >= 0) store().UseFile(before);
    return found;
  }
  // Stores `bytes` under `id`: as they are to lie in the file when `raw`, else in host order.
  void Store(short id, std::vector<std::uint8_t> bytes, bool raw = true) {
    const std::int16_t before = store().CurrentFile();
    store().UseFile(settings);
    // With the flipper removed, the bytes reach the file in the order given. It must stay off
    // until Write is done, and InstallFlippers then brings it back for later reads.
    if (raw) store().SetFlipper(CDropDownListControl::kStateType, {});
    // An older resource with the same ID is removed first, so a lookup cannot find it in place of
    // the new one.
    if (platform::ResourceHandle old = store().GetOne(CDropDownListControl::kStateType, id))
      store().Remove(old);
    platform::ResourceHandle res =
        store().Add(std::move(bytes), CDropDownListControl::kStateType, id, "DDSS");
    ASSERT_TRUE(res);
    store().Write(res);
    store().Release(res);
    if (raw) InstallFlippers();
    if (before >= 0) store().UseFile(before);
  }
  int StoredCount() {
    const std::int16_t before = store().CurrentFile();
    store().UseFile(settings);
    const int n = store().CountOne(CDropDownListControl::kStateType);
    if (before >= 0) store().UseFile(before);
    return n;
  }

  // Static, since it runs while the host member is being initialised, before the rest of the
  // fixture is built.
  static WindowObjectHooks Hooks(platform::Backend* backend) {
    WindowObjectHooks h;
    h.backend = backend;
    h.drop_list_item = [](platform::Point where, CDropDownListControl* control, short index) {
      drops.push_back({where, control, index});
    };
    h.do_menu = [](long menuAndItem, short, palettes::palette_obj*) { commands.push_back(menuAndItem); };
    return h;
  }

  ScopedFlippers flippers;
  platform::HeadlessBackend backend{640, 480};
  ScopedWindowObjectHooks host{Hooks(&backend)};
  ScopedRestore<platform::Window*> keepSelector{glSelectorWindow};
  // Copied during construction, before SetUp changes the hooks, so TearDown can bring back what
  // was there before.
  PaletteLayoutHooks savedLayoutHooks = palette_layout_hooks();
  platform::Window* window = nullptr;
  selector_window_obj selector;
  std::filesystem::path path;
};

}  // namespace dropdowntest
