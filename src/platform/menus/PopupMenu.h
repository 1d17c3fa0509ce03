#pragma once
// A pop-up menu: a window in front of every other that lists a menu's items, follows the pointer
// (the item under it is highlighted) and gives the item the button was released over. Items are
// rows of one height: a separator ("-") draws a line across its row, a disabled item is grey, a
// checked one has a check mark, a shortcut shows its text at the right and an item with a submenu
// (command character 0x1B, the submenu's id in its mark) a triangle. A menu taller than the screen
// scrolls.

#include <cstdint>
#include <functional>
#include <string>

#include "base/Event.h"
#include "base/Geometry.h"
#include "platform/backends/Backend.h"
#include "platform/menus/Menu.h"

namespace platform {

constexpr int kPopupItemHeight = 18;
// The size a pop-up menu's items are written at, in pixels: the standard one, and the small one
// of the menus that drop from palettes (the application font at 10 points). Rows keep their height.
constexpr double kPopupTextSize = 12;
constexpr double kSmallPopupTextSize = 10;
// The command character of an item that opens a submenu; the submenu's id is the item's mark.
constexpr char kSubmenuCommand = 0x1B;

bool isMenuSeparator(const MenuItem& item);
// The id of the submenu the item opens, or 0.
short submenuIdOf(const MenuItem& item);

// How an item's shortcut reads ("Ctrl+Shift+S"); empty without one. The program may name its keys
// itself (special keys by their names); by default only a character with its modifiers shows.
using MenuShortcutNamer = std::function<std::string(const MenuItem&)>;
void setMenuShortcutNamer(MenuShortcutNamer namer);
std::string menuShortcutText(const MenuItem& item);

// Where a menu's window is and which of its rows show. A menu taller than the room it has keeps
// to the room and scrolls: an arrow row at each end, `rows` rows between them from `first` on.
struct PopupLayout {
  Rect bounds;
  short first = 1;
  short rows = 0;
  bool scrolls = false;
};

// Rows a wheel notch scrolls; ticks between the rows scrolled while the pointer rests on an arrow.
constexpr int kPopupWheelRows = 3;
constexpr std::uint64_t kPopupScrollTicks = 3;
// What an open menu takes from the queue; the rest waits until it closes.
constexpr EventMask kMenuTrackingEvents = kMouseEvents | kKeyEvents | maskOf(EventType::MouseWheel);

// Where the menu's window goes: its top left at `topLeft` (screen), or, with `itemUnderPointer`
// above 0, moved up so that item lies at `topLeft`'s height. Kept on the screen between `top`
// and the screen's foot, scrolled to show the item under the pointer there when the menu is
// taller than that. As wide as its widest item written at `textSize`.
PopupLayout popupMenuLayout(const Screen& screen, const Menu& menu, Point topLeft, short itemUnderPointer,
                            double textSize = kPopupTextSize, int top = 0);
Rect popupMenuBounds(const Screen& screen, const Menu& menu, Point topLeft, short itemUnderPointer,
                     double textSize = kPopupTextSize);
// A layout of a menu whose rows all show in `bounds`.
PopupLayout wholePopupLayout(const Rect& bounds, const Menu& menu);
// The top of a row shown in the window, from the window's top (a row scrolled away is placed as if
// the rows ran on).
int popupRowTop(const PopupLayout& layout, short row);
// The row under a screen point, enabled or not; 0 outside, on a scroll arrow and past the last.
short popupRowAt(const PopupLayout& layout, const Menu& menu, Point screenPoint);
short popupRowAt(const Rect& bounds, const Menu& menu, Point screenPoint);
// The item under a screen point; 0 where popupRowAt gives 0 and for a disabled item or separator.
short popupItemAt(const PopupLayout& layout, const Menu& menu, Point screenPoint);
short popupItemAt(const Rect& bounds, const Menu& menu, Point screenPoint);
// The scroll arrow under a screen point: -1 the upper, 1 the lower, 0 none.
int popupArrowAt(const PopupLayout& layout, Point screenPoint);
// Scrolls by `rows` (down positive) as far as the menu goes; whether it moved.
bool scrollPopup(PopupLayout& layout, const Menu& menu, int rows);
// Draws the menu into its window's surface with `highlighted` marked (0: none).
void drawPopupMenu(Window& window, const Menu& menu, short highlighted, double textSize = kPopupTextSize);
void drawPopupMenu(Window& window, const Menu& menu, const PopupLayout& layout, short highlighted,
                   double textSize = kPopupTextSize);

// One pop-up menu shown, event by event. A press that opened it and is released without the
// pointer moving leaves it open: then a click on an item chooses it, and a press elsewhere or
// Escape closes it. While the button is held a release over an item chooses it and one off the
// menu closes it. The wheel scrolls a tall menu, and so does the pointer resting on its arrows.
class PopupMenuTracking {
 public:
  PopupMenuTracking(Backend& backend, const Menu& menu, const PopupLayout& layout, Point start,
                    double textSize = kPopupTextSize);
  ~PopupMenuTracking();
  PopupMenuTracking(const PopupMenuTracking&) = delete;
  PopupMenuTracking& operator=(const PopupMenuTracking&) = delete;

  // False once the menu has closed; chosen() then holds the item (0 for none).
  bool handle(const Event& event);
  // Time passed with the pointer where it was.
  void rest();
  // Nothing more will come (no one is at the screen): the menu closes, an opening click that
  // nothing followed choosing the item it was let go over, as a release there would have.
  short abandon();
  bool open() const { return open_; }
  short chosen() const { return chosen_; }
  short lit() const { return lit_; }
  const PopupLayout& layout() const { return layout_; }

 private:
  void follow(Point p);
  void redraw();
  void close(short item);

  Backend& backend_;
  const Menu& menu_;
  PopupLayout layout_;
  double textSize_;
  WindowId window_ = 0;
  Point start_;
  Point pointer_;
  bool held_ = true;
  bool moved_ = false;
  bool open_ = true;
  short lit_ = 0;
  short chosen_ = 0;
  short clicked_ = 0;  // the item the opening click was let go over, until anything else happens
};

// Shows the menu and tracks it (PopupMenuTracking) until it closes; the item chosen, or 0. The
// press is under way: `start` is where it is (screen).
short popUpMenuSelect(Backend& backend, const Menu& menu, Point topLeft, short itemUnderPointer, Point start,
                      double textSize = kPopupTextSize);

// Waits for the release of a press that closed a menu, so that no one else takes it.
void swallowRelease(Backend& backend, Point at);

}  // namespace platform
