/*
 * Draws the brush variants as scrollable rows and turns a press on a row into either a choice or a
 * drag. The row data comes through brush_list_hooks(); onSourceChanged() caches the count in
 * `rows`, which drawing and hit testing both use. create() ties the callbacks of the pane and the
 * bar to this object, and a press then runs from onClick through rowAt() to trackRow().
 * `scrollTop` is the shared pixel offset: the bar's action sets it, drawRows() subtracts it and
 * rowAt() adds it.
 */
#include "framework/mac/MacBrushList.h"

#include <cairo.h>

#include <cstdlib>

#include "framework/ItemFactory.h"
#include "framework/Messages.h"
#include "framework/controls/BrushListHooks.h"
#include "framework/windows/DrawerDragData.h"
#include "platform/backends/Backend.h"
#include "platform/windows/Frame.h"
#include "platform/windows/ScreenMetrics.h"
#include "platform/surfaces/Surface.h"
#include "platform/surfaces/Text.h"
#include "platform/events/ViewDispatch.h"

namespace Vonti::Tessary::Framework::Mac {
namespace {

constexpr std::uint32_t kNameColour = 0xFF000000;

void TellEveryObject(const std::string& value) {
  std::map<std::string, std::string> parameters{{Messages::kDrawer_Drag, value}};
  if (ItemFactory* factory = ItemFactory::instance()) factory->notify(Messages::kDrawer_Drag, parameters);
}

}  // namespace

platform::Rect BrushList::listBounds() const {
  const Point at = getLocationRelativeToObject(getParentPtr());
  return toPlatformRect(Rect(at, Size(width, height)));
}

void BrushList::create() {
  onParentSizeChanged();
  platform::Window* window = parentWindow(this);
  if (platform::Control* made = list.make(window, std::make_unique<platform::Control>(listBounds()))) {
    made->onDraw = [this](platform::Surface& surface, platform::Point origin) {
      platform::CairoContext cr(surface);
      const platform::Rect b = list->bounds();
      // With the origin at the pane's corner drawRows() can count from 0, and the clip cuts off
      // rows that are only partly scrolled into view.
      cairo_translate(cr, origin.x + b.x, origin.y + b.y);
      cairo_rectangle(cr, 0, 0, b.width, b.height);
      cairo_clip(cr);
      drawRows(cr);
    };
    made->onClick = [this](platform::Point at, std::uint16_t modifiers, platform::ControlPart,
                           std::uint64_t) {
      const int row = rowAt(at);
      if (row < 1) return false;
      // `at` counts from the window's content, trackRow() from the screen: with the content at
      // (100, 50), a press at (20, 30) starts at (120, 80).
      platform::Point start = at;
      if (platform::Window* w = list.window()) {
        const platform::Rect content = platform::contentRect(*w);
        start = {at.x + content.x, at.y + content.y};
      }
      trackRow(row, start, modifiers);
      return true;
    };
    made->setRefCon(this);
    made->setShown(true);
    const platform::Rect b = listBounds();
    auto bar = std::make_unique<platform::ScrollBar>(
        platform::Rect{b.x + b.width - platform::kScrollBarWidth, b.y, platform::kScrollBarWidth, b.height});
    if (platform::ScrollBar* madeBar = scrollBar.make(window, std::move(bar))) {
      madeBar->setShown(false);
      madeBar->action = [this](platform::ScrollBar& s, platform::ControlPart part) {
        // A page is one row short of the height, so a row stays in view across the jump: 200 high
        // with 40-pixel rows moves 160.
        const int page = int(height) - int(cellHeight);
        int value = s.value();
        if (part == platform::ScrollBar::kUpArrow) value -= int(cellHeight);
        if (part == platform::ScrollBar::kDownArrow) value += int(cellHeight);
        if (part == platform::ScrollBar::kPageUp) value -= page;
        if (part == platform::ScrollBar::kPageDown) value += page;
        s.setValue(value);
        scrollTop = s.value();
        invalidate();
      };
      // The bar follows its own press: the arrows and the track repeat while held.
      madeBar->onClick = [this](platform::Point at, std::uint16_t, platform::ControlPart, std::uint64_t) {
        platform::Backend* backend = currentBackend();
        platform::Window* w = scrollBar.window();
        if (!backend || !w) return false;
        return scrollBar->track(*backend, *w, at) != 0;
      };
    }
  }
  Object::create();
}

void BrushList::moveAndSize(long newX, long newY, long newWidth, long newHeight) {
  Object::moveAndSize(newX, newY, newWidth, newHeight);
  if (!list) return;
  list->setBounds(listBounds());
  if (scrollBar) {
    const platform::Rect b = listBounds();
    scrollBar->setBounds(
        {b.x + b.width - platform::kScrollBarWidth, b.y, platform::kScrollBarWidth, b.height});
  }
  auto count = brush_list_hooks().variant_count;
  if (count && count() > 0) updateScrollBar();
  invalidate();
}

void BrushList::updateScrollBar() {
  if (!scrollBar) return;
  auto count = brush_list_hooks().variant_count;
  const long cells = count ? count() : 0;
  // An exact fit shows the bar too: 5 rows of 40 in 200 pixels give a shown bar with maximum 0,
  // while 10 rows in 300 give a maximum of 100.
  const bool shown = cells * cellHeight >= height;
  scrollBar->setShown(shown);
  scrollBar->setMinimum(0);
  scrollBar->setMaximum(int(std::max(0L, cells * cellHeight - height)));
  scrollBar->setViewSize(int(height));
  platform::invalidateControl(*scrollBar.get());
}

void BrushList::onSourceChanged(const IDataSource* source) {
  if (!dynamic_cast<const DataSource<short>*>(source)) return;
  auto count = brush_list_hooks().variant_count;
  rows = count ? std::max(0, count()) : 0;
  if (rows > 0) {
    updateScrollBar();
    scrollTop = 0;
    if (scrollBar) scrollBar->setValue(0);
  }
  if (list) list->setShown(true);
  invalidate();
}

void BrushList::invalidate() {
  if (list) platform::invalidateControl(*list.get());
}

int BrushList::rowAt(platform::Point p) const {
  if (!list || cellHeight <= 0) return 0;
  const platform::Rect b = list->bounds();
  const int usable = b.width - (isScrollBarShown() ? platform::kScrollBarWidth : 0);
  if (p.x < b.x || p.x >= b.x + usable || p.y < b.y || p.y >= b.y + b.height) return 0;
  // With 40-pixel cells, scrollTop 60 and a point 30 below the top, 90 / 40 + 1 gives row 3. The
  // space below the last row gives 0.
  const int row = (p.y - b.y + scrollTop) / int(cellHeight) + 1;
  return row <= rows ? row : 0;
}

// Runs its own loop until waitMouseMoved() returns nothing or the pointer passes the slop. Rows
// count from 1 here, while the hooks and the drag record take them from 0, hence each `row - 1`.
// Without a backend there is nothing to follow, and the press chooses the variant at once.
void BrushList::trackRow(int row, platform::Point start, std::uint16_t) {
  platform::Backend* backend = currentBackend();
  bool dragged = false;
  if (backend) {
    for (platform::Point at = start;;) {
      std::optional<platform::Point> moved = platform::waitMouseMoved(*backend, at);
      if (!moved) break;
      at = *moved;
      // The distance is taken from the start, not the last point, so slow movement adds up: from x
      // 100, 114 is still a click and 115 a drag.
      if (std::labs(long(at.x - start.x)) <= kDragSlop && std::labs(long(at.y - start.y)) <= kDragSlop)
        continue;
      TellEveryObject("start");
      Mac_DrawerDragData record;
      if (record.FillFromBrushList(row - 1)) {
        BrushCell cell;
        auto cellOf = brush_list_hooks().variant_cell;
        // Declared outside the `if` so that the surface handed to the drag as a bare pointer lives
        // until the call returns.
        std::unique_ptr<NativePicture> picture;
        if (cellOf && cellOf(row - 1, cell) && !cell.picturePath.empty())
          picture.reset(NativePicture::Load(TKVStringUTF8(cell.picturePath.c_str()), 0, true));
        const Point from(start.x, start.y);
        dragged = DoDrawerDragDrop(record, picture ? picture->GetPicture() : nullptr, &from, nullptr, true);
      }
      // Sent even when the record could not be filled, so that the "start" above gets its "end".
      TellEveryObject("end");
      break;
    }
  }
  if (!dragged)
    if (auto choose = brush_list_hooks().set_brush_variant_notify) choose(static_cast<short>(row - 1));
}

void BrushList::drawRows(cairo_t* cr) const {
  const BrushListHooks& hooks = brush_list_hooks();
  const std::string shownCategory =
      hooks.selected_category_key ? hooks.selected_category_key() : std::string();
  const std::string currentCategory =
      hooks.current_category_key ? hooks.current_category_key() : std::string();
  const std::string currentVariant = hooks.current_variant_key ? hooks.current_variant_key() : std::string();
  const int width = list ? list->bounds().width : 0;
  platform::FontSpec font;
  font.size = 12;
  for (int row = 1; row <= rows; ++row) {
    // Row 3 of 40 pixels with scrollTop 60 lies at 80 - 60 = 20. Rows wholly out of view are
    // skipped before their cell is fetched or their picture loaded.
    const double top = double((row - 1) * cellHeight - scrollTop);
    if (top + double(cellHeight) < 0 || top > double(height)) continue;
    BrushCell cell;
    const bool exists = hooks.variant_cell && hooks.variant_cell(row - 1, cell);
    // The variant key alone is not enough: the highlight also needs the shown category to be the
    // current one, so an equal key under another category is not marked.
    const NativePicture* highlight = exists && shownCategory == currentCategory && cell.key == currentVariant
                                         ? getSelectedPicture()
                                         : nullptr;
    if (highlight && highlight->Valid()) {
      cairo_set_source_surface(cr, highlight->GetPicture(), -3, top);
      cairo_paint(cr);
    }
    if (exists && !cell.picturePath.empty()) {
      std::unique_ptr<NativePicture> preview(
          NativePicture::Load(TKVStringUTF8(cell.picturePath.c_str()), 0, true));
      if (preview && preview->Valid()) {
        cairo_set_source_surface(cr, preview->GetPicture(), 0, top + 3);
        cairo_paint(cr);
      }
    }
    const platform::Rect box{0, int(top) + int(textOffsetY) - 3, width, int(cellHeight)};
    platform::drawTextBox(cr, cell.name, box, font, kNameColour);
  }
}

}  // namespace Vonti::Tessary::Framework::Mac
