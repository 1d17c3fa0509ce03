#include "platform/menus/MenuBar.h"

#include <algorithm>
#include <cmath>

#include "platform/windows/Frame.h"
#include "platform/menus/PopupMenu.h"
#include "platform/windows/Screen.h"
#include "platform/surfaces/Text.h"

namespace platform {
namespace {

const FontSpec kTitleFont{13};
constexpr int kFirstTitle = 8;    // the bar's left margin
constexpr int kTitlePadding = 9;  // either side of a title's text
constexpr std::uint32_t kBarFace = 0xFFEDEDED, kBarLine = 0xFFB4B4B4, kTitleText = 0xFF1E1E1E;
constexpr std::uint32_t kTitleOff = 0xFFA0A0A0, kTitleLit = 0xFF3875D7, kTitleLitText = 0xFFFFFFFF;

struct BarState {
  bool shown = false;
  short hilite = 0;
};

BarState& bar() {
  static BarState state;
  return state;
}

MenuOpening& opening() {
  static MenuOpening installed;
  return installed;
}

void bringUpToDate(Menu& menu) {
  if (opening()) opening()(menu);
}

}  // namespace

void setMenuBarShown(bool shown) { bar().shown = shown; }
bool menuBarShown() { return bar().shown; }
void setMenuBarHilite(short menuId) { bar().hilite = menuId; }
short menuBarHilite() { return bar().hilite; }

Rect menuBarRect(const Screen& screen) { return {0, 0, screen.width(), kMenuBarHeight}; }

bool inMenuBar(const Screen& screen, Point p) { return menuBarShown() && menuBarRect(screen).contains(p); }

std::vector<MenuBarTitle> menuBarTitles() {
  std::vector<MenuBarTitle> titles;
  int x = kFirstTitle;
  for (Menu* menu : MenuList::instance().barMenus()) {
    const int w = int(std::ceil(textWidth(menu->title(), kTitleFont))) + 2 * kTitlePadding;
    titles.push_back({menu, {x, 0, w, kMenuBarHeight}});
    x += w;
  }
  return titles;
}

short menuBarTitleAt(Point p) {
  for (const MenuBarTitle& t : menuBarTitles())
    if (t.rect.contains(p)) return t.menu->id();
  return 0;
}

void drawMenuBar(cairo_t* cr, int screenWidth, short hilited) {
  cairo_save(cr);
  setSourceArgb(cr, kBarFace);
  cairo_rectangle(cr, 0, 0, screenWidth, kMenuBarHeight - 1);
  cairo_fill(cr);
  setSourceArgb(cr, kBarLine);
  cairo_rectangle(cr, 0, kMenuBarHeight - 1, screenWidth, 1);
  cairo_fill(cr);
  const FontMetrics m = fontMetrics(kTitleFont);
  const double baseline = std::round((kMenuBarHeight - 1 + m.ascent - m.descent) / 2);
  for (const MenuBarTitle& t : menuBarTitles()) {
    const bool lit = t.menu->id() == hilited;
    if (lit) {
      setSourceArgb(cr, kTitleLit);
      cairo_rectangle(cr, t.rect.x, 0, t.rect.width, kMenuBarHeight - 1);
      cairo_fill(cr);
    }
    const std::uint32_t colour = lit ? kTitleLitText : t.menu->enabled() ? kTitleText : kTitleOff;
    drawText(cr, t.menu->title(), t.rect.x + kTitlePadding, baseline, kTitleFont, colour);
  }
  cairo_restore(cr);
}

void setMenuOpening(MenuOpening o) { opening() = std::move(o); }
void bringMenuUpToDate(Menu& menu) { bringUpToDate(menu); }

Rect droppedMenuBounds(const Screen& screen, const Menu& menu, Point topLeft) {
  Rect bounds = popupMenuBounds(screen, menu, topLeft, 0);
  // A menu taller than the room below keeps its top below the bar and runs off the screen's foot.
  bounds.y = std::max(bounds.y, kMenuBarHeight);
  return bounds;
}

MenuBarTracking::MenuBarTracking(Backend& backend) : backend_(backend) {}

MenuBarTracking::~MenuBarTracking() {
  closeFrom(0);
  setMenuBarHilite(0);
  present();
}

std::vector<short> MenuBarTracking::shownMenus() const {
  std::vector<short> ids;
  for (const Level& l : levels_) ids.push_back(l.menu->id());
  return ids;
}

void MenuBarTracking::closeFrom(std::size_t level) {
  while (levels_.size() > level) {
    backend_.screen().closeWindow(levels_.back().window);
    levels_.pop_back();
  }
}

void MenuBarTracking::open(Menu& menu, Point topLeft) {
  bringUpToDate(menu);
  Level level;
  level.menu = &menu;
  level.bounds = droppedMenuBounds(backend_.screen(), menu, topLeft);
  Window& window = backend_.screen().createWindow(WindowLayer::Modal, "", level.bounds, true);
  window.setFrameBoxes(false, false);
  level.window = window.id();
  drawPopupMenu(window, menu, 0);
  levels_.push_back(level);
}

void MenuBarTracking::light(Level& level, short item) {
  if (level.lit == item) return;
  level.lit = item;
  if (Window* w = backend_.screen().find(level.window)) drawPopupMenu(*w, *level.menu, item);
}

int MenuBarTracking::levelAt(Point p) const {
  for (int i = int(levels_.size()) - 1; i >= 0; --i)
    if (levels_[std::size_t(i)].bounds.contains(p)) return i;
  return -1;
}

void MenuBarTracking::present() { backend_.present(); }

void MenuBarTracking::follow(Point p) {
  Screen& screen = backend_.screen();
  if (menuBarRect(screen).contains(p)) {
    const short title = menuBarTitleAt(p);
    if (title == 0 || title == openMenu()) return;
    closeFrom(0);
    setMenuBarHilite(title);
    for (const MenuBarTitle& t : menuBarTitles())
      if (t.menu->id() == title && t.menu->enabled()) open(*t.menu, {t.rect.x, kMenuBarHeight});
    present();
    return;
  }
  const int at = levelAt(p);
  if (at < 0) {
    // Off every menu: the deepest menu's item goes out; the menus it hangs from keep theirs lit.
    if (!levels_.empty() && levels_.back().lit) {
      light(levels_.back(), 0);
      present();
    }
    return;
  }
  Level& level = levels_[std::size_t(at)];
  const short item = popupItemAt(level.bounds, *level.menu, p);
  if (item == level.lit) return;
  closeFrom(std::size_t(at) + 1);
  light(level, item);
  if (item) {
    const short sub = submenuIdOf(*level.menu->item(item));
    if (Menu* submenu = sub ? MenuList::instance().find(sub) : nullptr) {
      const Rect b = level.bounds;
      open(*submenu, {b.x + b.width - 2, b.y + (item - 1) * kPopupItemHeight});
    }
  }
  present();
}

long MenuBarTracking::release(Point p) {
  follow(p);
  long choice = 0;
  if (const int at = levelAt(p); at >= 0) {
    const Level& level = levels_[std::size_t(at)];
    const short item = popupItemAt(level.bounds, *level.menu, p);
    if (item && !submenuIdOf(*level.menu->item(item))) choice = (long(level.menu->id()) << 16) | item;
  }
  closeFrom(0);
  present();
  return choice;
}

long MenuSelect(Backend& backend, Point start) {
  MenuBarTracking tracking(backend);
  tracking.follow(start);
  const Point released = trackMouse(backend, start, [&](Point p) { tracking.follow(p); });
  return tracking.release(released);
}

}  // namespace platform
