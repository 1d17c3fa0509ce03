#pragma once
// The menu bar: a strip kMenuBarHeight high across the top of the screen, in front of every
// window, with the titles of MenuList's bar menus (a disabled menu's title grey). A press on a
// title drops that menu below it and tracks the pointer across titles, items and submenus; a
// click leaves it open until an item is clicked. The choice reads menu id × 65536 + item number.

#include <functional>
#include <memory>
#include <vector>

#include "base/Geometry.h"
#include "platform/backends/Backend.h"
#include "platform/menus/Menu.h"
#include "platform/menus/PopupMenu.h"
#include "platform/windows/ScreenMetrics.h"

namespace platform {

// The program has one menu bar, hidden until its menus are there. `hilite` is the id of the menu
// whose title shows pressed (0 none).
void setMenuBarShown(bool shown);
bool menuBarShown();
void setMenuBarHilite(short menuId);
short menuBarHilite();

// The strip across the top of the screen.
Rect menuBarRect(const Screen& screen);
// True when the bar shows and the screen point is in it.
bool inMenuBar(const Screen& screen, Point p);

struct MenuBarTitle {
  Menu* menu = nullptr;
  Rect rect;  // screen
};
// The bar's titles, left to right.
std::vector<MenuBarTitle> menuBarTitles();
// The id of the bar menu whose title is under the screen point; 0 for none.
short menuBarTitleAt(Point screenPoint);

// Draws the bar into a cairo context on the screen, `hilited` (a menu id, 0 none) shown pressed.
void drawMenuBar(cairo_t* cr, int screenWidth, short hilited);

// Called before a menu shows (a bar menu or a submenu): the program brings its items up to date.
using MenuOpening = std::function<void(Menu&)>;
void setMenuOpening(MenuOpening opening);
// The same for a menu the program drops itself (a palette card's menu).
void bringMenuUpToDate(Menu& menu);

// Where a menu dropped from the bar (its top left at `topLeft`) or a submenu goes: on the screen,
// below the bar, scrolling when it is taller than the room there.
PopupLayout droppedMenuLayout(const Screen& screen, const Menu& menu, Point topLeft);
Rect droppedMenuBounds(const Screen& screen, const Menu& menu, Point topLeft);

// One use of the menu bar, step by step: the menus it has dropped stay shown until it ends.
// A press on a title drops its menu; released over an item, the item is chosen; released on the
// bar, the menu stays open: the pointer then lights items without the button, a click on an item
// chooses it, and a click on the same title, elsewhere on the bar or off the menus, or Escape,
// closes it (a click on another title drops that one instead). Released off every menu, or on a
// disabled menu's title, it closes. The wheel scrolls a tall menu, and so does the pointer resting on its
// arrows.
class MenuBarTracking {
 public:
  explicit MenuBarTracking(Backend& backend);
  ~MenuBarTracking();
  MenuBarTracking(const MenuBarTracking&) = delete;
  MenuBarTracking& operator=(const MenuBarTracking&) = delete;

  // The pointer is at `p` (screen) with the button down: a title drops its menu (and closes the
  // one shown), an item is highlighted, an item with a submenu opens it beside.
  void follow(Point p);
  // The button went up at `p`: the choice (menu × 65536 + item), or 0; the menus close.
  long release(Point p);

  // The press that starts the tracking, at `p`.
  void press(Point p);
  // The next event; false once the menus have closed, choice() then holds what was chosen.
  bool handle(const Event& event);
  // Time passed with the pointer where it was.
  void rest();
  bool open() const { return open_; }
  long choice() const { return choice_; }

  short openMenu() const { return levels_.empty() ? short(0) : levels_.front().menu->id(); }
  // The menus shown, the bar's first, each submenu after the menu it opened from.
  std::vector<short> shownMenus() const;
  // How a shown menu lies and which of its rows show; null for a menu not shown.
  const PopupLayout* shownLayout(short menuId) const;

 private:
  struct Level {
    Menu* menu = nullptr;
    PopupLayout layout;
    WindowId window = 0;
    short lit = 0;
  };
  void closeFrom(std::size_t level);
  void open(Menu& menu, Point topLeft);
  void light(Level& level, short item);
  void redraw(const Level& level);
  // The pointer over the menus (not the bar): items light, submenus open and close.
  void followMenus(Point p);
  void scroll(std::size_t level, int rows);
  bool finish(long choice);
  // The deepest level whose window holds the point; -1 for none.
  int levelAt(Point p) const;
  void present();

  Backend& backend_;
  std::vector<Level> levels_;
  Point pointer_;
  short title_ = 0;  // the title shown pressed
  bool held_ = false;
  bool open_ = true;
  long choice_ = 0;
};

// Tracks a press at `start` that is under way in the menu bar until the menus close
// (MenuBarTracking); the choice (menu × 65536 + item), or 0.
long MenuSelect(Backend& backend, Point start);

}  // namespace platform
