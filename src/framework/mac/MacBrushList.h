#pragma once
// The window-system twin of `BrushList`, and what the element "brushlist" makes: a list pane that
// draws its rows with cairo and a vertical scroll bar shown while the rows do not fit (rows ×
// cell height at least the height). A press that moves more than 14 pixels on either axis drags
// the row's brush (telling every framework object "drawer-drag" start and end); one released
// before, or whose brush cannot be read, chooses the variant.

#include <map>
#include <memory>
#include <string>

#include "framework/controls/BrushList.h"
#include "framework/mac/MacControls.h"
#include "platform/controls/ScrollBar.h"

namespace Vonti::Tessary::Framework::Mac {

class BrushList : public Framework::BrushList {
 public:
  // A press moves this far on either axis and stays a click.
  static constexpr long kDragSlop = 14;

  explicit BrushList(IFrameworkObject* parent) : Framework::BrushList(parent) {}

  void create() override;
  using Framework::BrushList::moveAndSize;
  void moveAndSize(long newX, long newY, long newWidth, long newHeight) override;
  // A short source: the variants to show have changed; the rows are made again from the top.
  void onSourceChanged(const IDataSource* source) override;
  void invalidate() override;

  // The 1-based row at a point of the window's content; 0 for none.
  int rowAt(platform::Point contentPoint) const;
  // A press on `row` at `start` (screen), followed until the release.
  void trackRow(int row, platform::Point start, std::uint16_t modifiers);
  void drawRows(cairo_t* context) const;

  int getRowCount() const { return rows; }
  bool isScrollBarShown() const { return scrollBar && scrollBar->shown(); }
  bool isShown() const { return list && list->shown(); }
  int getScrollTop() const { return scrollTop; }
  platform::Control* getListControl() const { return list.get(); }

 private:
  void updateScrollBar();
  platform::Rect listBounds() const;

  ControlSlot<platform::Control> list;
  ControlSlot<platform::ScrollBar> scrollBar;
  int rows = 0;
  int scrollTop = 0;  // pixels
};

}  // namespace Vonti::Tessary::Framework::Mac
