#include "platform/menus/PopupMenu.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/windows/Frame.h"
#include "platform/windows/Screen.h"
#include "platform/windows/WindowViews.h"
#include "platform/surfaces/Text.h"

namespace platform {
namespace {

constexpr int kCheckColumn = 18;  // room for the check mark at the left
constexpr int kRightMargin = 16;
constexpr int kShortcutGap = 24;  // between an item's text and its shortcut
constexpr int kSubmenuColumn = 14;
constexpr std::uint32_t kFace = 0xFFF7F7F7, kLine = 0xFF8A8A8A, kText = 0xFF1E1E1E, kTextOff = 0xFFA0A0A0;
constexpr std::uint32_t kSeparator = 0xFFD0D0D0;
constexpr std::uint32_t kHighlight = 0xFF3875D7, kHighlightText = 0xFFFFFFFF;

void fill(cairo_t* cr, double x, double y, double w, double h, std::uint32_t argb) {
  setSourceArgb(cr, argb);
  cairo_rectangle(cr, x, y, w, h);
  cairo_fill(cr);
}

MenuShortcutNamer& namer() {
  static MenuShortcutNamer installed;
  return installed;
}

std::string defaultShortcutText(const MenuItem& item) {
  if (item.commandChar == 0 || item.commandChar == kSubmenuCommand) return {};
  std::string text;
  if (!(item.shortcutModifiers & kMenuNoCommandModifier)) text += "Ctrl+";
  if (item.shortcutModifiers & kMenuShiftModifier) text += "Shift+";
  if (item.shortcutModifiers & kMenuOptionModifier) text += "Alt+";
  if (item.shortcutModifiers & kMenuControlModifier) text += "Super+";
  return text + item.commandChar;
}

// A right-pointing triangle at the row's right end.
void drawSubmenuArrow(cairo_t* cr, int right, int top, std::uint32_t colour) {
  const double cx = right - 9, cy = top + kPopupItemHeight / 2.0;
  setSourceArgb(cr, colour);
  cairo_move_to(cr, cx - 3, cy - 4.5);
  cairo_line_to(cr, cx + 3, cy);
  cairo_line_to(cr, cx - 3, cy + 4.5);
  cairo_close_path(cr);
  cairo_fill(cr);
}

// A triangle pointing up or down, centred in the arrow row from `top`.
void drawScrollArrow(cairo_t* cr, double cx, int top, bool up, std::uint32_t colour) {
  const double cy = top + kPopupItemHeight / 2.0, dy = up ? -3 : 3;
  setSourceArgb(cr, colour);
  cairo_move_to(cr, cx - 5, cy - dy);
  cairo_line_to(cr, cx + 5, cy - dy);
  cairo_line_to(cr, cx, cy + dy);
  cairo_close_path(cr);
  cairo_fill(cr);
}

}  // namespace

bool isMenuSeparator(const MenuItem& item) { return item.text == "-"; }

short submenuIdOf(const MenuItem& item) {
  if (item.commandChar != kSubmenuCommand) return 0;
  return static_cast<short>(static_cast<unsigned char>(item.mark));
}

void setMenuShortcutNamer(MenuShortcutNamer n) { namer() = std::move(n); }

std::string menuShortcutText(const MenuItem& item) {
  if (submenuIdOf(item) || isMenuSeparator(item)) return {};
  return namer() ? namer()(item) : defaultShortcutText(item);
}

PopupLayout popupMenuLayout(const Screen& screen, const Menu& menu, Point topLeft, short itemUnderPointer,
                            double textSize, int top) {
  const FontSpec font{textSize};
  double width = 60, shortcuts = 0;
  bool submenus = false;
  for (short i = 1; i <= menu.itemCount(); ++i) {
    const MenuItem& item = *menu.item(i);
    width = std::max(width, textWidth(item.text, font));
    if (const std::string keys = menuShortcutText(item); !keys.empty())
      shortcuts = std::max(shortcuts, textWidth(keys, font));
    submenus = submenus || submenuIdOf(item) != 0;
  }
  if (shortcuts > 0) width += kShortcutGap + shortcuts;
  const int w = kCheckColumn + int(std::ceil(width)) + kRightMargin + (submenus ? kSubmenuColumn : 0);
  const int count = menu.itemCount();
  const int h = std::max(1, count) * kPopupItemHeight + 2;
  const bool underPointer = itemUnderPointer > 0 && itemUnderPointer <= count;
  int y = topLeft.y;
  if (underPointer) y -= (itemUnderPointer - 1) * kPopupItemHeight + kPopupItemHeight / 2 + 1;
  const int x = std::clamp(topLeft.x, 0, std::max(0, screen.width() - w));
  PopupLayout layout;
  const int room = screen.height() - top;
  // Too little room for a row between two arrows: the menu runs off the screen's foot instead.
  if (h <= room || room < 2 + 3 * kPopupItemHeight) {
    y = std::clamp(y, top, std::max(top, screen.height() - h));
    layout.bounds = {x, y, w, h};
    layout.rows = short(count);
    return layout;
  }
  layout.scrolls = true;
  layout.rows = short((room - 2) / kPopupItemHeight - 2);
  layout.bounds = {x, top, w, 2 + (layout.rows + 2) * kPopupItemHeight};
  if (underPointer) {
    const int shownAt = std::clamp((topLeft.y - top - 1) / kPopupItemHeight - 1, 0, layout.rows - 1);
    layout.first = short(std::clamp(itemUnderPointer - shownAt, 1, count - layout.rows + 1));
  }
  return layout;
}

Rect popupMenuBounds(const Screen& screen, const Menu& menu, Point topLeft, short itemUnderPointer,
                     double textSize) {
  return popupMenuLayout(screen, menu, topLeft, itemUnderPointer, textSize).bounds;
}

PopupLayout wholePopupLayout(const Rect& bounds, const Menu& menu) {
  PopupLayout layout;
  layout.bounds = bounds;
  layout.rows = menu.itemCount();
  return layout;
}

int popupRowTop(const PopupLayout& layout, short row) {
  return 1 + (layout.scrolls ? kPopupItemHeight : 0) + (row - layout.first) * kPopupItemHeight;
}

short popupRowAt(const PopupLayout& layout, const Menu& menu, Point p) {
  if (!layout.bounds.contains(p)) return 0;
  const int y = p.y - layout.bounds.y - popupRowTop(layout, layout.first);
  if (y < 0 || y / kPopupItemHeight >= layout.rows) return 0;
  const int row = layout.first + y / kPopupItemHeight;
  return row > menu.itemCount() ? short(0) : short(row);
}

short popupRowAt(const Rect& bounds, const Menu& menu, Point p) {
  return popupRowAt(wholePopupLayout(bounds, menu), menu, p);
}

short popupItemAt(const PopupLayout& layout, const Menu& menu, Point p) {
  const short row = popupRowAt(layout, menu, p);
  return row && menu.isItemEnabled(row) && !isMenuSeparator(*menu.item(row)) ? row : short(0);
}

short popupItemAt(const Rect& bounds, const Menu& menu, Point p) {
  return popupItemAt(wholePopupLayout(bounds, menu), menu, p);
}

int popupArrowAt(const PopupLayout& layout, Point p) {
  if (!layout.scrolls || !layout.bounds.contains(p)) return 0;
  const int y = p.y - layout.bounds.y;
  if (y < 1 + kPopupItemHeight) return -1;
  return y >= 1 + (layout.rows + 1) * kPopupItemHeight ? 1 : 0;
}

bool scrollPopup(PopupLayout& layout, const Menu& menu, int rows) {
  if (!layout.scrolls) return false;
  const int last = std::max(1, menu.itemCount() - layout.rows + 1);
  const short first = short(std::clamp(layout.first + rows, 1, last));
  if (first == layout.first) return false;
  layout.first = first;
  return true;
}

void drawPopupMenu(Window& window, const Menu& menu, short highlighted, double textSize) {
  drawPopupMenu(window, menu, wholePopupLayout(window.bounds(), menu), highlighted, textSize);
}

void drawPopupMenu(Window& window, const Menu& menu, const PopupLayout& layout, short highlighted,
                   double textSize) {
  const FontSpec font{textSize};
  CairoContext cr(window.surface());
  const int w = window.bounds().width, h = window.bounds().height;
  fill(cr, 0, 0, w, h, kFace);
  setSourceArgb(cr, kLine);
  cairo_set_line_width(cr, 1);
  cairo_rectangle(cr, 0.5, 0.5, w - 1, h - 1);
  cairo_stroke(cr);
  const FontMetrics m = fontMetrics(font);
  const int last = std::min<int>(menu.itemCount(), layout.first + layout.rows - 1);
  for (short i = layout.first; i <= last; ++i) {
    const MenuItem* item = menu.item(i);
    const int top = popupRowTop(layout, i);
    if (isMenuSeparator(*item)) {
      fill(cr, 1, top + kPopupItemHeight / 2, w - 2, 1, kSeparator);
      continue;
    }
    const bool lit = i == highlighted;
    if (lit) fill(cr, 1, top, w - 2, kPopupItemHeight, kHighlight);
    const std::uint32_t colour = lit ? kHighlightText : item->enabled ? kText : kTextOff;
    const double baseline = top + std::round((kPopupItemHeight + m.ascent - m.descent) / 2);
    if (item->checked && !submenuIdOf(*item)) drawText(cr, "\u2713", 4, baseline, font, colour);
    drawText(cr, item->text, kCheckColumn, baseline, font, colour);
    if (submenuIdOf(*item)) {
      drawSubmenuArrow(cr, w - 1, top, colour);
    } else if (const std::string keys = menuShortcutText(*item); !keys.empty()) {
      drawText(cr, keys, w - kRightMargin - textWidth(keys, font), baseline, font, colour);
    }
  }
  if (layout.scrolls) {
    drawScrollArrow(cr, w / 2.0, 1, true, layout.first > 1 ? kText : kTextOff);
    drawScrollArrow(cr, w / 2.0, 1 + (layout.rows + 1) * kPopupItemHeight, false,
                    last < menu.itemCount() ? kText : kTextOff);
  }
}

PopupMenuTracking::PopupMenuTracking(Backend& backend, const Menu& menu, const PopupLayout& layout,
                                     Point start, double textSize)
    : backend_(backend), menu_(menu), layout_(layout), textSize_(textSize), start_(start), pointer_(start) {
  Window& window = backend.screen().createWindow(WindowLayer::Modal, "", layout.bounds, true);
  window.setFrameBoxes(false, false);
  window_ = window.id();
  lit_ = popupItemAt(layout_, menu_, start);
  redraw();
}

PopupMenuTracking::~PopupMenuTracking() {
  if (open_) backend_.screen().closeWindow(window_);
}

void PopupMenuTracking::redraw() {
  if (Window* w = backend_.screen().find(window_)) {
    drawPopupMenu(*w, menu_, layout_, lit_, textSize_);
    backend_.present(layout_.bounds);
  }
}

void PopupMenuTracking::close(short item) {
  chosen_ = item;
  open_ = false;
  backend_.screen().closeWindow(window_);
}

void PopupMenuTracking::follow(Point p) {
  pointer_ = p;
  if (std::abs(p.x - start_.x) > kDoubleClickSlop || std::abs(p.y - start_.y) > kDoubleClickSlop)
    moved_ = true;
  const short now = popupItemAt(layout_, menu_, p);
  if (now == lit_) return;
  lit_ = now;
  redraw();
}

short PopupMenuTracking::abandon() {
  if (open_) close(clicked_);
  return chosen_;
}

bool PopupMenuTracking::handle(const Event& e) {
  if (!open_) return false;
  // Anything after the opening click asks for a choice of its own.
  if (e.type != EventType::KeyUp) clicked_ = 0;
  switch (e.type) {
    case EventType::MouseMoved:
      follow(e.where);
      return true;
    case EventType::MouseDown:
      if (!layout_.bounds.contains(e.where)) {
        close(0);
        return false;
      }
      held_ = true;
      follow(e.where);
      return true;
    case EventType::MouseUp: {
      follow(e.where);
      // The press that opened the menu, let go where it was: a click, after which the menu stays.
      const bool click = !moved_;
      moved_ = true;
      held_ = false;
      if (click) {
        clicked_ = popupItemAt(layout_, menu_, e.where);
        return true;
      }
      if (const short item = popupItemAt(layout_, menu_, e.where)) {
        close(item);
        return false;
      }
      if (!layout_.bounds.contains(e.where)) {
        close(0);
        return false;
      }
      return true;  // on a separator, a disabled item or an arrow
    }
    case EventType::KeyDown:
      if (e.keyCode == kKeyEscape) {
        close(0);
        return false;
      }
      return true;
    case EventType::MouseWheel:
      if (scrollPopup(layout_, menu_, -e.wheelNotches * kPopupWheelRows)) {
        lit_ = popupItemAt(layout_, menu_, pointer_);
        redraw();
      }
      return true;
    default:
      return true;
  }
}

void PopupMenuTracking::rest() {
  const int arrow = popupArrowAt(layout_, pointer_);
  if (open_ && arrow && scrollPopup(layout_, menu_, arrow)) redraw();
}

void swallowRelease(Backend& backend, Point at) {
  trackMouse(backend, at, [](Point) {});
}

short popUpMenuSelect(Backend& backend, const Menu& menu, Point topLeft, short itemUnderPointer, Point start,
                      double textSize) {
  PopupMenuTracking tracking(backend, menu,
                             popupMenuLayout(backend.screen(), menu, topLeft, itemUnderPointer, textSize),
                             start, textSize);
  for (;;) {
    const bool live = backend.deliversLiveInput();
    const Event e = backend.waitNextEvent(kMenuTrackingEvents, live ? kPopupScrollTicks : 0);
    if (e.type == EventType::Null) {
      if (!live) return tracking.abandon();
      tracking.rest();
      continue;
    }
    if (!tracking.handle(e)) {
      if (e.type == EventType::MouseDown) swallowRelease(backend, e.where);
      return tracking.chosen();
    }
  }
}

}  // namespace platform
