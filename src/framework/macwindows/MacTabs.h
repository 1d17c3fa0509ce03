#pragma once
// The window-system twin of `Tabs`: a pane in the parent's window on which the strip is drawn
// (tabs 36 pixels apart from 10 pixels in, the selected one last so that it overlaps its
// neighbours and opens into the frame below), clicks select a category, and the pointer over a
// tab shows the category's name as a help tag. When the library's categories change (the
// selected-tab source tells), the tabs are made again from the selector.

#include <memory>
#include <string>
#include <vector>

#include "framework/NativePicture.h"
#include "framework/windows/Tabs.h"
#include "framework/mac/MacControls.h"
#include "framework/mac/MacEventHandler.h"
#include "platform/controls/Control.h"

namespace Vonti::Tessary::Framework::Mac {

class Tabs : public Framework::Tabs, public EventHandler {
 public:
  static constexpr int kStripHeight = 41;
  static constexpr int kTabWidth = 36;
  static constexpr int kFirstTab = 10;

  explicit Tabs(IFrameworkObject* parent) : Framework::Tabs(parent) {}

  void create() override;
  using Framework::Tabs::moveAndSize;
  void moveAndSize(long newX, long newY, long newWidth, long newHeight) override;
  Point getChildOffset() const override { return {x, y}; }
  void onParentSizeChanged() override;
  // Also takes the categories again from the selector.
  void onSourceChanged(const IDataSource* source) override;
  void setSelectedTab(short index) override { selectedTab = index; }
  void invalidate() override;

  // The tab under a point of the window's content: its index, or -1 beyond the tabs or below
  // the strip.
  int tabAt(Point where) const;
  // A click at a point of the window's content; true when it lay in the strip.
  bool onClick(Point where);
  void onDraw(cairo_t* context) const;
  // The categories taken anew from the selector; their icons and pictures are read when the strip
  // first draws them, since the strip may stay hidden (a library's every icon is a file to decode).
  void reloadCategories();

  int windowEventHandler(platform::UiEvent& event) override;
  platform::Window* getWindowRef() override { return parentWindow(this); }
  platform::Control* getControlRef() const override { return control.get(); }
  bool requiresEmbedding() const override { return false; }

  int getTabCount() const { return tabCount; }
  int getSelectedTab() const { return selectedTab; }
  bool isTagShown() const { return tagShown; }

 private:
  struct Category {
    std::string name;
    std::string iconPath;
    std::string picturePath;
    // Read on the first draw.
    mutable bool read = false;
    mutable std::unique_ptr<NativePicture> icon;
    mutable std::unique_ptr<NativePicture> picture;
    void ReadPictures() const;
  };

  void DrawTab(cairo_t* cr, double x, double y) const;
  void DrawSelectedTab(cairo_t* cr, double x, double y) const;

  int tabCount = 0;
  int selectedTab = -1;
  bool tagShown = false;
  std::vector<Category> categories;
  ControlSlot<platform::Control> control;
};

}  // namespace Vonti::Tessary::Framework::Mac
