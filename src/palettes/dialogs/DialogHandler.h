// The base of the older modal dialogs built from dialog templates. A subclass draws its user
// items, answers keys, hits, OK and Cancel, and may follow the pointer in one document window
// (the edit window) while the dialog runs. `Popup` is a pop-up menu of such a dialog that counts
// its items and can be refilled.
//
// The dialog's reference value is shared: the pop-up records of the dialog are chained from it,
// and the handler keeps itself there except while pop-ups are installed or removed.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <functional>
#include <memory>

#include "base/Event.h"
#include "base/Geometry.h"
#include "picture/hooks/PaletteHooks.h"

namespace platform {
class Dialog;
class Menu;
class Window;
}  // namespace platform

namespace palettes {

using PopupDraw = std::function<void(platform::Dialog&, int, cairo_t*)>;

// The change procedure of the sliders that dialog handlers make: the handler reads the value itself.
void CDialogSliderChangeCallBack();

class CDialogHandler {
 public:
  // With a location the dialog is loaded with item 1 as its default and its window moved there
  // (screen); without one it is loaded hidden and centred. `behind` is not used: dialogs open in
  // front. Owners check `dialog()` before running it.
  CDialogHandler(int dialog_id, platform::Window* edit_window, const platform::Point* location,
                 platform::Window* behind = nullptr);
  virtual ~CDialogHandler();
  CDialogHandler(const CDialogHandler&) = delete;
  CDialogHandler& operator=(const CDialogHandler&) = delete;

  // Draws user item `item`; `cr` has its origin at the content's top left, clipped to the item.
  virtual bool HandleItem(short item, cairo_t* cr);
  // An item other than 1 and 2 was hit: the result for the loop (1 OK, 2 Cancel, else goes on).
  virtual short OnEvent(short item, const platform::Event& event);
  // An event that is not the dialog's: a result as OnEvent answers.
  virtual short OnDeactivate(const platform::Event& event) = 0;
  // A press in the edit window's content, and a null event with the pointer over it; `local` is
  // in the edit window's content coordinates.
  virtual void OnEventEditWindow(const platform::Event& event, platform::Point local) = 0;
  virtual void NullEventEditWindow(const platform::Event& event, platform::Point local) = 0;
  // Every update event, whichever window it is for.
  virtual void OnUpdateEvent();
  // True when the key was used up.
  virtual bool OnKey(int ch, const platform::Event& event);
  // True when the dialog may close with success.
  virtual bool OnOk() = 0;
  virtual void OnCancel() = 0;
  virtual void OnNullEvent(const platform::Event& event);
  virtual void GetMessage(int message, int item, void* data);
  virtual bool SetParameter(short which, float value);
  virtual float GetParameter(short which);

  platform::Dialog* dialog() const { return dialog_.get(); }
  platform::Window* edit_window() const { return edit_window_; }
  int dialog_id() const { return dialog_id_; }

  // Moves the dialog's window so that its top-left corner is at the point (screen), not to the front.
  void Move(const platform::Point& top_left);
  // Makes `item` a user item drawn by HandleItem.
  void AddHandler(short item);
  // The user items' drawing: the handler in the dialog's reference value draws `item` unless the
  // item is hidden.
  static void DialogGenericHandler(platform::Dialog& dialog, int item, cairo_t* cr);

  std::string GetText(short item) const;
  void SetText(short item, const std::string& text);
  void SetControlValue(short item, int value);
  void EnableDItem(short item);
  void DisableDItem(short item);
  void Enable(short item) { EnableDItem(item); }
  void Disable(short item) { DisableDItem(item); }
  void Hide(short item);

  // A legacy slider over the item's rectangle writing `value`; the bounds and the step are turned
  // into 16.16 fixed point (times 65536, plus a half, truncated). Its change procedure does
  // nothing: the subclass tracks it, reads `value` and redraws. The caller disposes of it; null
  // without a dialog.
  slider* MakeSlider(short item, double min, double max, long& value, const char* label,
                     void (*format)(long value, unsigned char* text, bool flag), double step);

  // Frames the item's rectangle as a group, titled with the next item's text when `titled`; for
  // HandleItem's drawing.
  void FrameTitledBox(short item, bool titled, cairo_t* cr);

  // Runs the dialog: true for OK, false for Cancel. Unless `keep_menus`, the menus are in their
  // modal state while it runs.
  bool DoModal(bool keep_menus = false);

  // The reference value holds the pop-up list (StdRefCon) or the handler (CustRefCon).
  void StdRefCon();
  void CustRefCon();
  void SendDialogMessage(int message, int item, void* data) { GetMessage(message, item, data); }

  // The handler kept in a dialog's reference value; null when it holds none.
  static CDialogHandler* From(const platform::Dialog& dialog);

 private:
  std::unique_ptr<platform::Dialog> dialog_;
  platform::Window* edit_window_ = nullptr;
  int dialog_id_ = 0;
  bool user_item_proc_made_ = false;
  // What the reference value held before the handler put itself there: the pop-up list's head.
  void* saved_ref_con_ = nullptr;
  bool has_saved_ref_con_ = false;
};

// A pop-up menu of a handler's dialog; `count` follows the number of the menu's items.
class Popup : public popup_record {
 public:
  Popup() = default;
  Popup(platform::Dialog* dialog, short item, short title_item, short menu_id, platform::Menu* menu,
        short* value, PopupDraw draw = {}, bool check_now = false);
  void Install(platform::Dialog* dialog, short item, short title_item, short menu_id, platform::Menu* menu,
               short* value, PopupDraw draw = {}, bool check_now = false);
  // Removes every item of the menu.
  void Empty();
  // Adds an item whose text is shown as it stands (no character of it is taken as a mark).
  void Append(const unsigned char* text);
  long count() const { return count_; }

 private:
  long count_ = 0;
};

}  // namespace palettes
