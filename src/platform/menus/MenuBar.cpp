/*
 * Lays out and draws the bar's titles and tracks the menus dropped from them. Title places are
 * computed anew from MenuList on each call, so drawing and hit tests agree without a cache.
 * MenuBarTracking keeps the shown menus as a stack of levels, the bar's menu first, each with a
 * modal window of its own. MenuSelect feeds it events until handle answers false, then reads
 * choice. The pressed title lives in a shared BarState, which the tracking sets and clears.
 */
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

// Without an installed callback the menu shows as it is; calling an empty std::function would
// throw.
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
    // Rounded up so that titles start on whole pixels. A text 40.3 wide gives 41 + 18 = 59: as the
    // first title it covers x 8 to 67, and the next starts at 67 with no gap.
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
  // Centres ascent plus descent in the strip above the line: for a strip of 21, ascent 12 and
  // descent 3, (21 + 12 - 3) / 2 = 15 leaves 3 above the text and 3 below.
  const double baseline = std::round((kMenuBarHeight - 1 + m.ascent - m.descent) / 2);
  for (const MenuBarTitle& t : menuBarTitles()) {
    const bool lit = t.menu->id() == hilited;
    if (lit) {
      setSourceArgb(cr, kTitleLit);
      cairo_rectangle(cr, t.rect.x, 0, t.rect.width, kMenuBarHeight - 1);
      cairo_fill(cr);
    }
    // Lit goes before disabled: a disabled menu's title shows the lit colours while pressed,
    // though it drops no menu.
    const std::uint32_t colour = lit ? kTitleLitText : t.menu->enabled() ? kTitleText : kTitleOff;
    drawText(cr, t.menu->title(), t.rect.x + kTitlePadding, baseline, kTitleFont, colour);
  }
  cairo_restore(cr);
}

void setMenuOpening(MenuOpening o) { opening() = std::move(o); }
void bringMenuUpToDate(Menu& menu) { bringUpToDate(menu); }

PopupLayout droppedMenuLayout(const Screen& screen, const Menu& menu, Point topLeft) {
  return popupMenuLayout(screen, menu, topLeft, 0, kPopupTextSize, kMenuBarHeight);
}

Rect droppedMenuBounds(const Screen& screen, const Menu& menu, Point topLeft) {
  return droppedMenuLayout(screen, menu, topLeft).bounds;
}

MenuBarTracking::MenuBarTracking(Backend& backend) : backend_(backend) {}

// Covers exits that do not pass through finish, such as MenuSelect running out of events without
// live input.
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

// The pointer goes into levels_ and is good only until a menu opens or closes.
const PopupLayout* MenuBarTracking::shownLayout(short menuId) const {
  for (const Level& l : levels_)
    if (l.menu->id() == menuId) return &l.layout;
  return nullptr;
}

// Closes the deepest first and keeps the levels before `level`: 0 closes all, 1 leaves the bar's
// menu.
void MenuBarTracking::closeFrom(std::size_t level) {
  while (levels_.size() > level) {
    backend_.screen().closeWindow(levels_.back().window);
    levels_.pop_back();
  }
}

void MenuBarTracking::open(Menu& menu, Point topLeft) {
  // Must come before the layout: the callback may change the items the layout is made from.
  bringUpToDate(menu);
  Level level;
  level.menu = &menu;
  level.layout = droppedMenuLayout(backend_.screen(), menu, topLeft);
  Window& window = backend_.screen().createWindow(WindowLayer::Modal, "", level.layout.bounds, true);
  window.setFrameBoxes(false, false);
  level.window = window.id();
  levels_.push_back(level);
  redraw(levels_.back());
}

void MenuBarTracking::redraw(const Level& level) {
  if (Window* w = backend_.screen().find(level.window))
    drawPopupMenu(*w, *level.menu, level.layout, level.lit);
}

void MenuBarTracking::light(Level& level, short item) {
  if (level.lit == item) return;
  level.lit = item;
  redraw(level);
}

// Searched from the deepest, because a submenu overlaps the menu it hangs from and must win there.
int MenuBarTracking::levelAt(Point p) const {
  for (int i = int(levels_.size()) - 1; i >= 0; --i)
    if (levels_[std::size_t(i)].layout.bounds.contains(p)) return i;
  return -1;
}

void MenuBarTracking::present() { backend_.present(); }

void MenuBarTracking::follow(Point p) {
  pointer_ = p;
  Screen& screen = backend_.screen();
  if (!menuBarRect(screen).contains(p)) return followMenus(p);
  const short title = menuBarTitleAt(p);
  // The margins and the title already pressed change nothing, so sliding back up to that title
  // keeps its menu.
  if (title == 0 || title == title_) return;
  closeFrom(0);
  title_ = title;
  setMenuBarHilite(title);
  // A disabled menu's title is lit but opens no level; handle relies on levels_ being empty then.
  for (const MenuBarTitle& t : menuBarTitles())
    if (t.menu->id() == title && t.menu->enabled()) open(*t.menu, {t.rect.x, kMenuBarHeight});
  present();
}

void MenuBarTracking::followMenus(Point p) {
  pointer_ = p;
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
  const short item = popupItemAt(level.layout, *level.menu, p);
  // Coming back to the item whose submenu is open leaves that submenu shown.
  if (item == level.lit) return;
  // Drops just the levels after `at`, so the reference `level` stays valid.
  closeFrom(std::size_t(at) + 1);
  light(level, item);
  if (item) {
    const short sub = submenuIdOf(*level.menu->item(item));
    // find may make the submenu now, through its lister. An id with no menu opens nothing.
    if (Menu* submenu = sub ? MenuList::instance().find(sub) : nullptr) {
      const Rect b = level.layout.bounds;
      // Asks for an overlap of two pixels: beside a menu at x 100 and 180 wide, the submenu goes
      // to 278. open grows levels_, so `level` must not be used after it.
      open(*submenu, {b.x + b.width - 2, b.y + popupRowTop(level.layout, item) - 1});
    }
  }
  present();
}

long MenuBarTracking::release(Point p) {
  follow(p);
  long choice = 0;
  if (const int at = levelAt(p); at >= 0) {
    const Level& level = levels_[std::size_t(at)];
    const short item = popupItemAt(level.layout, *level.menu, p);
    // Read before closeFrom destroys the level. Menu 130, item 3 gives 130 × 65536 + 3 = 8519683;
    // an item with a submenu is no choice.
    if (item && !submenuIdOf(*level.menu->item(item))) choice = (long(level.menu->id()) << 16) | item;
  }
  closeFrom(0);
  present();
  return choice;
}

void MenuBarTracking::press(Point p) {
  held_ = true;
  follow(p);
}

// Returns false so that handle can end with it directly. With open_ off, later calls of handle and
// rest do nothing.
bool MenuBarTracking::finish(long choice) {
  choice_ = choice;
  open_ = false;
  closeFrom(0);
  setMenuBarHilite(0);
  present();
  return false;
}

void MenuBarTracking::scroll(std::size_t at, int rows) {
  Level& level = levels_[at];
  if (!scrollPopup(level.layout, *level.menu, rows)) return;
  // The rows moved under the pointer: what hung from the lit item goes.
  closeFrom(at + 1);
  level.lit = popupItemAt(level.layout, *level.menu, pointer_);
  // Its submenu has just closed. Left lit, the item would look unchanged to followMenus, and the
  // submenu would not open again.
  if (level.lit && submenuIdOf(*level.menu->item(level.lit))) level.lit = 0;
  redraw(level);
  present();
}

bool MenuBarTracking::handle(const Event& e) {
  if (!open_) return false;
  const bool inBar = menuBarRect(backend_.screen()).contains(e.where);
  switch (e.type) {
    case EventType::MouseMoved:
      // Without the button the titles stay as they are: a click moves to another menu.
      if (held_) follow(e.where);
      else if (inBar) followMenus({-1, -1});
      else followMenus(e.where);
      return true;
    case EventType::MouseDown: {
      if (inBar) {
        const short title = menuBarTitleAt(e.where);
        // A second press on the title already pressed closes the menus. The press that starts the
        // tracking goes straight to press and skips this test.
        if (title == 0 || title == title_) return finish(0);
      } else if (levelAt(e.where) < 0) {
        return finish(0);
      }
      press(e.where);
      return true;
    }
    case EventType::MouseUp: {
      if (!held_) return true;  // the release of a press the menus did not see
      follow(e.where);
      held_ = false;
      // Let go on the bar: the menu dropped stays; a disabled menu's title drops none to keep.
      if (inBar) return levels_.empty() ? finish(0) : true;
      // Looked up after follow, which may have opened or closed levels.
      const int at = levelAt(e.where);
      if (at < 0) return finish(0);
      const Level& level = levels_[std::size_t(at)];
      const short item = popupItemAt(level.layout, *level.menu, e.where);
      if (item && !submenuIdOf(*level.menu->item(item))) return finish((long(level.menu->id()) << 16) | item);
      return true;  // a separator, a disabled item, an item with a submenu or an arrow
    }
    case EventType::KeyDown:
      return e.keyCode == kKeyEscape ? finish(0) : true;
    case EventType::MouseWheel: {
      int at = levelAt(e.where);
      // Off the menus the wheel goes to the deepest one; with none shown this stays -1 and nothing
      // scrolls.
      if (at < 0) at = int(levels_.size()) - 1;
      if (at >= 0) scroll(std::size_t(at), -e.wheelNotches * kPopupWheelRows);
      return true;
    }
    default:
      return true;
  }
}

void MenuBarTracking::rest() {
  if (!open_) return;
  const int at = levelAt(pointer_);
  if (at < 0) return;
  // Scrolls once per call; MenuSelect calls again at each timeout, so a resting pointer keeps the
  // rows moving.
  if (const int arrow = popupArrowAt(levels_[std::size_t(at)].layout, pointer_))
    scroll(std::size_t(at), arrow);
}

long MenuSelect(Backend& backend, Point start) {
  MenuBarTracking tracking(backend);
  tracking.press(start);
  for (;;) {
    const bool live = backend.deliversLiveInput();
    // With live input the wait is cut into slices, and a Null event is the tick for rest. Without
    // it the wait is 0, and a Null event ends the tracking with no choice.
    const Event e = backend.waitNextEvent(kMenuTrackingEvents, live ? kPopupScrollTicks : 0);
    if (e.type == EventType::Null) {
      if (!live) return 0;
      tracking.rest();
      continue;
    }
    if (!tracking.handle(e)) {
      // Menus closed by a press still have its release to come; closed by a release or Escape they
      // do not.
      if (e.type == EventType::MouseDown) swallowRelease(backend, e.where);
      return tracking.choice();
    }
  }
}

}  // namespace platform
