#pragma once
// A dialog built from a template: a modal window whose numbered items (buttons,
// check boxes, radio buttons, static and edit texts, user items, pictures,
// icons) the platform draws and runs.
//
// The modal loop (modal()) reports one item hit per call, so the caller loops
// until it sees the item that closes the dialog:
//     auto d = Dialog::load(host, 130, error);
//     d->show();
//     int item;
//     do item = d->modal(filter); while (item != 1 && item != 2);
// Clicks on enabled controls track the mouse and count when released inside;
// check boxes toggle and radio buttons take their group's "on" by themselves
// before the hit is reported. Typing goes to the focused edit text (a caret or
// a selection), Tab moves to the next edit text and selects it whole. Return
// and Enter hit the default item, Escape and Command-period the cancel item,
// when those are enabled, visible buttons (an alert whose only button is OK:
// that button). A quit request (a Quit event or Control-Q) ends the loop as
// the cancel (or only) item and stays queued for the program's quit check.
//
// A picture item shows its 'PNG ' resource and an icon item its 'PNGI'
// resource (icons 0 to 2: the built-in stop, note and caution icons), scaled
// to the item's rectangle; a missing or damaged image shows as a crossed frame.
//
// Without live input (headless) and with no queued event left, the loop takes
// the next scripted answer of the host, else hits the default item (the cancel
// item when there is no default, item 1 when neither). A dialog that keeps
// running after many such answers throws std::runtime_error rather than spin.

#include "platform/dialogs/DialogHost.h"
#include "base/DialogTemplate.h"
#include "base/Event.h"
#include "platform/surfaces/Font.h"
#include "base/Geometry.h"
#include "platform/windows/Window.h"

#include <cairo.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform {

class Dialog;
class Menu;

// True for Escape and Control-period (or Command-period), the keys that cancel.
bool isCancelKey(const Event& event);
// Removes a key-down of a cancel key from the queue when one waits there
// (other events keep their places); true when one was found.
bool takeCancelKey(EventQueue& events);

// Draws a user item. `cr` has its origin at the dialog content's top left and
// is clipped to the item's rectangle.
using UserItemDraw = std::function<void(Dialog& dialog, int item, cairo_t* cr)>;

// Sees each event before the dialog handles it. Returns true when it took the
// event; `itemHit` (0 on entry) is then what the loop reports, 0 meaning that
// the event was used up without a hit.
using ModalFilter = std::function<bool(Dialog& dialog, Event& event, int& itemHit)>;

// The font of dialog texts and controls.
constexpr FontSpec kDialogFont{12.0, FontWeight::Regular};

class Dialog {
 public:
  enum class Showing { AsTemplateSays, Hidden };

  // Builds template `id` (a 'DLOG', else an 'ALRT') from the host's resource
  // chain; shown at once when the template says so, unless `showing` is
  // Hidden. Null with `error` saying why when the template is missing or damaged.
  static std::unique_ptr<Dialog> load(DialogHost& host, std::int16_t id, std::string& error,
                                      Showing showing = Showing::AsTemplateSays);

  Dialog(DialogHost& host, const DialogTemplate& tmpl, std::int16_t templateId,
         Showing showing = Showing::AsTemplateSays);
  ~Dialog();  // closes the window and marks the record closed
  Dialog(const Dialog&) = delete;
  Dialog& operator=(const Dialog&) = delete;

  DialogHost& host() { return host_; }
  std::int16_t templateId() const { return templateId_; }
  DialogKind kind() const { return kind_; }
  // Alerts: which icon is drawn (the template's kind unless changed).
  void setKind(DialogKind kind);
  std::uint16_t stages() const { return stages_; }

  // --- The window -----------------------------------------------------------
  WindowId windowId() const { return windowId_; }
  Window& window();
  const std::string& title() const;
  void setTitle(std::string title);
  Rect windowBounds() const;   // screen, frame included
  Rect contentBounds() const;  // screen
  void moveTo(Point windowTopLeft);
  // Moves the window so that its content's top left is at the point.
  void moveContentTo(Point contentTopLeft);
  void show();  // draws, shows in front, records the dialog the first time
  void hide();
  bool visible() const;

  // --- Items (numbered from 1; numbers out of range are ignored, reads give
  // empty values) -------------------------------------------------------------
  int itemCount() const;
  DialogItemType itemType(int item) const;
  Rect itemRect(int item) const;  // content coordinates
  void setItemRect(int item, Rect rect);
  const std::string& itemText(int item) const;
  // What the item shows: static texts with ^0 to ^3 substituted, else itemText.
  std::string displayedText(int item) const;
  void setItemText(int item, std::string text);  // an edit text's caret goes to the end
  int itemValue(int item) const;                 // check boxes and radio buttons: 0 or 1
  void setItemValue(int item, int value);
  bool itemEnabled(int item) const;
  void setItemEnabled(int item, bool enabled);  // a disabled control is drawn dimmed
  bool itemHidden(int item) const;
  void setItemHidden(int item, bool hidden);
  std::int16_t itemResourceId(int item) const;
  int itemGroup(int item) const;
  // Pop-up buttons: the menu they drop (at first the menu list's menu of the template's resource
  // id), the chosen item as their value (from 1) and the number of the menu's items as their
  // maximum. A click drops the menu over the button; a choice sets the value and hits the item.
  Menu* itemMenu(int item) const;
  short itemMenuId(int item) const;
  void setItemMenu(int item, Menu* menu, short menuId);
  int itemMaximum(int item) const;
  void setItemMaximum(int item, int maximum);
  void setUserItemDraw(int item, UserItemDraw draw);
  // Drawing of the program's own over the items (a titled box around a group
  // of items, say), done again whenever the dialog or part of it is redrawn.
  // `cr` has its origin at the content's top left.
  void setDecoration(std::function<void(Dialog& dialog, cairo_t* cr)> decoration);

  // Edit texts: the selection in bytes of the UTF-8 text, start <= end; values
  // past the end are clamped (so 0, 32767 selects all).
  void selectText(int item, std::size_t start, std::size_t end);
  std::pair<std::size_t, std::size_t> textSelection(int item) const;
  int focusedItem() const { return focus_; }  // 0 when no edit text has the focus
  void setFocus(int item);                    // an edit text; selects its whole text

  int defaultItem() const { return defaultItem_; }
  void setDefaultItem(int item);
  int cancelItem() const { return cancelItem_; }
  void setCancelItem(int item);
  // A value the program keeps with the dialog (the chain of its pop-ups); null at first.
  void* refCon() const { return refCon_; }
  void setRefCon(void* value) { refCon_ = value; }

  // --- Drawing ---------------------------------------------------------------
  void draw();              // frame and every item, then shows the screen
  void drawItem(int item);  // one item (user items through their hook), then shows the screen
  // Shows a button pressed for `ticks`, then released (keyboard equivalents).
  void pressButtonBriefly(int item, std::uint64_t ticks = 8);

  // --- Running ---------------------------------------------------------------
  // Waits for and returns the next item hit.
  int modal(const ModalFilter& filter = {});
  // Modeless use (a progress window): handles the events that wait without
  // blocking, returns the first item hit or 0. Escape and Command-period
  // waiting in the queue hit the cancel item.
  int poll(const ModalFilter& filter = {});
  // One event as the loops handle it, after the filter: true with `itemHit`
  // set when it hit an item.
  bool handleEvent(const Event& event, int& itemHit);

 private:
  struct Item;
  Item* itemAt(int item);
  const Item* itemAt(int item) const;
  Point toContent(Point screen) const;
  int itemUnder(Point content) const;
  bool trackControl(int item);
  // Drops a pop-up button's menu with its value over the button; true when an item was chosen
  // (then the value).
  bool trackPopupButton(int item, Point start);
  void hitControl(int item);
  bool handleKey(const Event& event, int& itemHit);
  bool keyEquivalent(const Event& event, int& itemHit);
  bool isUsableButton(int item) const;  // an enabled, visible button
  int onlyButton() const;               // the one usable button, 0 when there are none or several
  // What Escape, Command-period and a quit request answer: the cancel item, or
  // an alert's only button (OK); 0 when neither is a usable button.
  int dismissingItem() const;
  // A Quit event (a signal, the window closed) or Control-Q.
  static bool isQuitRequest(const Event& event);
  void typeInto(int item, const Event& event);
  void clickInText(int item, Point content, bool extend);
  int nextEditText(int after) const;
  void paintItem(cairo_t* cr, int item);
  void paintFrameAndBackground();
  void paintDecoration(cairo_t* cr);
  void present();
  // The next scripted or default item; 0 after running a scripted look.
  int automaticAnswer();
  // Draws this dialog and the other windows that wait to be drawn.
  void drawPendingUpdates();
  void updateRecord();

  DialogHost& host_;
  std::int16_t templateId_;
  DialogKind kind_;
  std::uint16_t stages_;
  WindowId windowId_ = 0;
  std::vector<Item> items_;
  int defaultItem_;
  int cancelItem_;
  int focus_ = 0;
  int pressed_ = 0;  // a control drawn pressed while tracking
  std::function<void(Dialog&, cairo_t*)> decoration_;
  std::uint64_t record_ = 0;  // serial in the recorder; 0 before the first show
  std::optional<DialogAnswer> answer_;
  std::size_t answerHit_ = 0;
  int automaticAnswers_ = 0;
  void* refCon_ = nullptr;
};

}  // namespace platform
