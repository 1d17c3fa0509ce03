// The Stroke Designer tab: the brush controls palette drawn inside the creator window, its panels
// filled with the brush-control cards' controls while the tab is shown, and a column of vertical
// tabs beside it that choose a panel and can be dragged into a new order.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "brushlab/BLBroadcaster.h"
#include "brushlab/creator/BLCommonTab.h"
#include "brushlab/creator/BLPixmapRenderer.h"
#include "brushlab/creator/BLView.h"

namespace palettes {
struct palette;
struct palette_state;
}  // namespace palettes
namespace platform {
class Window;
}
struct BLSettings;

// Hosts the brush controls palette while shown and active; the controls go back to their cards
// when it is hidden, deactivated or destroyed.
class BLSwitchingPalette : public BLPixmapRenderer, public BLBroadcaster {
 public:
  // How far the palette's objects sit below the content top of its own window beyond where they
  // go in the view: our palette windows carry their title in the frame, so the objects keep their
  // own distance from the top.
  static constexpr int kPaletteTitleHeight = 0;

  explicit BLSwitchingPalette(Rect const& r) : BLPixmapRenderer(r) {}
  ~BLSwitchingPalette() override;

  void onShow();
  void onHide();
  palettes::palette* hostedPalette() const { return hosted; }
  void ShowToolTip(Point point) override;

 protected:
  void create() override;
  void activateSelf(bool active) override;
  void showSelf(bool on) override;
  void drawToPixmap(char** picture, Rect const& rect) override;
  void postPixmapDraw(Rect const& rect) override;
  bool mouseDownSelf(BLEvent const& event) override;

 private:
  // The palette's background pattern lines up with the tab's top while its objects draw or hit.
  void setPatternShift();
  palettes::palette* hosted = nullptr;
  platform::Window* ownWindow = nullptr;
  short ownWidth = 0, ownHeight = 0;
  // The creator's window the palette was moved into; none when there was no window to move to.
  platform::Window* hostWindow = nullptr;
};

class BLVerticalTab : public BLPixmapRenderer {
 public:
  static constexpr int kTabHeight = 16;
  static constexpr int kDragSlop = 2;

  BLVerticalTab(Rect const& r, BLSwitchingPalette* palette);

  Rect tabRect(int i) const;
  // None of its enabled-flagged controls is enabled (or it has none).
  static bool isDisabled(palettes::palette_state const* panel);
  void updateTab(int32_t i);
  std::vector<palettes::palette_state*> const& getPanels() const { return panels; }
  void getSettings(BLSettings& settings) const;
  void setSettings(BLSettings const& settings);

 protected:
  void drawToPixmap(char** picture, Rect const& rect) override;
  bool mouseDownSelf(BLEvent const& event) override;
  // Follows the pressed pointer, calling `moved` with each point, until it is let go.
  virtual void followMouse(Point start, std::function<void(Point)> const& moved);

 private:
  void drawOneTab(char** picture, Rect const& area, int i);
  int tabAt(Point p) const { return (p.v - viewRect.top) / kTabHeight; }

  BLSwitchingPalette* palette;
  std::vector<palettes::palette_state*> panels;
};

class BLStrokeDesigner : public BLCommonTab, public BLBroadcaster {
 public:
  explicit BLStrokeDesigner(Rect const& r) : BLCommonTab(r) {}

  void listenToMessage(int32_t message, void* data) override;
  void getSettings(BLSettings& settings) const;
  void setSettings(BLSettings const& settings);
  BLVerticalTab* getVerticalTab() const { return verticalTab; }
  BLSwitchingPalette* getSwitchingPalette() const { return switchingPalette; }

 protected:
  void create() override;

 private:
  BLVerticalTab* verticalTab = nullptr;
  BLSwitchingPalette* switchingPalette = nullptr;
};
