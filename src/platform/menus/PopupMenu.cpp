#include "platform/menus/PopupMenu.h"

#include <algorithm>
#include <cmath>

#include "platform/windows/Frame.h"
#include "platform/windows/Screen.h"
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

Rect popupMenuBounds(const Screen& screen, const Menu& menu, Point topLeft, short itemUnderPointer,
                     double textSize) {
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
  const int h = std::max<int>(1, menu.itemCount()) * kPopupItemHeight + 2;
  int y = topLeft.y;
  if (itemUnderPointer > 0 && itemUnderPointer <= menu.itemCount())
    y -= (itemUnderPointer - 1) * kPopupItemHeight + kPopupItemHeight / 2 + 1;
  const int x = std::clamp(topLeft.x, 0, std::max(0, screen.width() - w));
  y = std::clamp(y, 0, std::max(0, screen.height() - h));
  return {x, y, w, h};
}

short popupRowAt(const Rect& bounds, const Menu& menu, Point p) {
  if (!bounds.contains(p) || p.y - bounds.y < 1) return 0;
  const int row = (p.y - bounds.y - 1) / kPopupItemHeight + 1;
  return row > menu.itemCount() ? short(0) : short(row);
}

short popupItemAt(const Rect& bounds, const Menu& menu, Point p) {
  const short row = popupRowAt(bounds, menu, p);
  return row && menu.isItemEnabled(row) && !isMenuSeparator(*menu.item(row)) ? row : short(0);
}

void drawPopupMenu(Window& window, const Menu& menu, short highlighted, double textSize) {
  const FontSpec font{textSize};
  CairoContext cr(window.surface());
  const int w = window.bounds().width, h = window.bounds().height;
  fill(cr, 0, 0, w, h, kFace);
  setSourceArgb(cr, kLine);
  cairo_set_line_width(cr, 1);
  cairo_rectangle(cr, 0.5, 0.5, w - 1, h - 1);
  cairo_stroke(cr);
  const FontMetrics m = fontMetrics(font);
  for (short i = 1; i <= menu.itemCount(); ++i) {
    const MenuItem* item = menu.item(i);
    const int top = 1 + (i - 1) * kPopupItemHeight;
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
}

short popUpMenuSelect(Backend& backend, const Menu& menu, Point topLeft, short itemUnderPointer, Point start,
                      double textSize) {
  const Rect bounds = popupMenuBounds(backend.screen(), menu, topLeft, itemUnderPointer, textSize);
  Window& window = backend.screen().createWindow(WindowLayer::Modal, "", bounds, true);
  window.setFrameBoxes(false, false);
  short lit = popupItemAt(bounds, menu, start);
  drawPopupMenu(window, menu, lit, textSize);
  backend.present(bounds);
  const Point released = trackMouse(backend, start, [&](Point at) {
    const short now = popupItemAt(bounds, menu, at);
    if (now == lit) return;
    lit = now;
    drawPopupMenu(window, menu, lit, textSize);
    backend.present(bounds);
  });
  const short chosen = popupItemAt(bounds, menu, released);
  backend.screen().closeWindow(window.id());
  return chosen;
}

}  // namespace platform
