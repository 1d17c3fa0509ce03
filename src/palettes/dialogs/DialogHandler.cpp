/*
 * Runs modal dialogs and ties each platform dialog to its handler object through the dialog's
 * reference value. The constructor makes the dialog and puts the handler in that value, keeping
 * the earlier one; drawing callbacks find the handler again through From. DoModal pulls events,
 * passes them to the overridable On... methods and ends when a result of 1 (OK) is accepted, or on
 * 2 (Cancel), Escape or a quit. Pop-ups need the same reference value for their own list, so
 * StdRefCon and CustRefCon swap the two around pop-up work. A dialog that could not be made leaves
 * a null pointer, which the methods test first.
 */
#include "palettes/dialogs/DialogHandler.h"

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "palettes/WindowObjects.h"
#include "palettes/sliders/LegacySlider.h"
#include "platform/dialogs/Dialog.h"
#include "platform/dialogs/DialogHost.h"
#include "platform/menus/Menu.h"
#include "platform/windows/Frame.h"

namespace palettes {
namespace {

using platform::EventType;

constexpr short kOk = 1, kCancel = 2;
constexpr short kArrowCursor = -1;
constexpr std::uint64_t kSleepTicks = 6;
// Items moved this far right are hidden.
constexpr int kHiddenLeft = 8192;

// The live handlers: the reference value holds either one of them or the head of a pop-up list.
std::vector<const CDialogHandler*>& live_handlers() {
  // Each constructor adds its handler and the destructor removes it, even when no dialog was made.
  static std::vector<const CDialogHandler*> handlers;
  return handlers;
}

void set_arrow() {
  if (auto f = window_object_hooks().set_cursor) f(kArrowCursor);
}

void menus_modal(bool on) {
  if (auto f = window_object_hooks().modal_menu_state) f(on);
}

bool is_key(const platform::Event& e) { return e.type == EventType::KeyDown || e.type == EventType::AutoKey; }

// The character a key stands for; keys without one give their key code.
int key_char(const platform::Event& e) {
  // Enter becomes 3, which DoModal takes as OK just like Return.
  if (e.keyCode == platform::kKeyEnter) return 3;
  if (e.character) return static_cast<int>(e.character);
  return static_cast<int>(e.keyCode);
}

// A change of the whole program's activation: the system's own event, never the dialog's.
bool is_system_event(const platform::Event& e) { return e.type == EventType::Activate && e.window == 0; }

// Whether the dialog takes the event as its own: what happens over it, keys while it is in front,
// and the updates and activations of its window.
bool dialog_claims(platform::Dialog& dialog, const platform::Event& e) {
  // Pointer events need no window test here, because DoModal has already checked what lies under
  // the pointer. Updates and activations name their window, so they are matched by its id.
  switch (e.type) {
    case EventType::Null:
    case EventType::MouseDown:
    case EventType::MouseUp:
    case EventType::KeyDown:
    case EventType::KeyUp:
    case EventType::AutoKey:
      return true;
    case EventType::Update:
    case EventType::Activate:
      return e.window == dialog.windowId();
    default:
      return false;
  }
}

// 16.16 fixed point: 1.5 becomes 98304, and the added half rounds to the nearest unit.
long to_fixed(double value) { return static_cast<long>(value * 65536.0 + 0.5); }

}  // namespace

void CDialogSliderChangeCallBack() {}

CDialogHandler::CDialogHandler(int dialog_id, platform::Window* edit_window, const platform::Point* location,
                               platform::Window* /*behind*/)
    : edit_window_(edit_window), dialog_id_(dialog_id) {
  live_handlers().push_back(this);
  platform::DialogHost* host = platform::DialogHost::current();
  const WindowObjectHooks& h = window_object_hooks();
  if (!host) return;
  if (location) {
    if (h.get_carbon_dialog) dialog_ = h.get_carbon_dialog(*host, static_cast<short>(dialog_id));
    if (dialog_) dialog_->moveTo(*location);
  } else if (h.get_center_dialog_no_show) {
    dialog_ = h.get_center_dialog_no_show(*host, static_cast<short>(dialog_id));
  }
  if (!dialog_) return;
  // The pop-up set-up runs first, so that the value it leaves is the one saved before the handler
  // takes its place.
  if (h.popup_initialize) h.popup_initialize(dialog_.get());
  else dialog_->setRefCon(nullptr);
  saved_ref_con_ = dialog_->refCon();
  has_saved_ref_con_ = true;
  dialog_->setRefCon(this);
}

CDialogHandler::~CDialogHandler() {
  // The saved value goes back before popup_terminate runs, which would otherwise meet the handler
  // where it expects the pop-up value.
  if (dialog_ && has_saved_ref_con_) {
    dialog_->setRefCon(saved_ref_con_);
    if (auto f = window_object_hooks().popup_terminate) f(dialog_.get());
  }
  dialog_.reset();
  auto& handlers = live_handlers();
  handlers.erase(std::remove(handlers.begin(), handlers.end(), this), handlers.end());
}

// The value is only compared with the addresses of live handlers and not dereferenced, so a pop-up
// list head or a null gives null instead of a wrong cast.
CDialogHandler* CDialogHandler::From(const platform::Dialog& dialog) {
  const void* value = dialog.refCon();
  for (const CDialogHandler* h : live_handlers())
    if (h == value) return const_cast<CDialogHandler*>(h);
  return nullptr;
}

// The defaults take nothing: 0 from OnEvent keeps the dialog open, and false from OnKey lets the
// key go on to the standard handling.
bool CDialogHandler::HandleItem(short, cairo_t*) { return false; }
short CDialogHandler::OnEvent(short, const platform::Event&) { return 0; }
void CDialogHandler::OnUpdateEvent() {}
bool CDialogHandler::OnKey(int, const platform::Event&) { return false; }
void CDialogHandler::OnNullEvent(const platform::Event&) {}
void CDialogHandler::GetMessage(int, int, void*) {}
bool CDialogHandler::SetParameter(short, float) { return false; }
float CDialogHandler::GetParameter(short) { return 0.0f; }

void CDialogHandler::Move(const platform::Point& top_left) {
  if (dialog_) dialog_->moveTo(top_left);
}

void CDialogHandler::AddHandler(short item) {
  if (!dialog_) return;
  user_item_proc_made_ = true;
  dialog_->setUserItemDraw(item, DialogGenericHandler);
}

void CDialogHandler::DialogGenericHandler(platform::Dialog& dialog, int item, cairo_t* cr) {
  CDialogHandler* handler = From(dialog);
  if (!handler) return;
  // An item at x = 8192 is still drawn; one at 8193 is not.
  if (dialog.itemHidden(item) || dialog.itemRect(item).x > kHiddenLeft) return;
  handler->HandleItem(static_cast<short>(item), cr);
}

std::string CDialogHandler::GetText(short item) const {
  return dialog_ ? dialog_->itemText(item) : std::string();
}

void CDialogHandler::SetText(short item, const std::string& text) {
  if (dialog_) dialog_->setItemText(item, text);
}

void CDialogHandler::SetControlValue(short item, int value) {
  if (dialog_) dialog_->setItemValue(item, value);
}

void CDialogHandler::EnableDItem(short item) {
  if (dialog_) dialog_->setItemEnabled(item, true);
}

void CDialogHandler::DisableDItem(short item) {
  if (dialog_) dialog_->setItemEnabled(item, false);
}

void CDialogHandler::Hide(short item) {
  if (dialog_) dialog_->setItemHidden(item, true);
}

slider* CDialogHandler::MakeSlider(short item, double min, double max, long& value, const char* label,
                                   void (*format)(long value, unsigned char* text, bool flag), double step) {
  if (!dialog_) return nullptr;
  const platform::Rect r = dialog_->itemRect(item);
  // The platform rectangle holds a corner and a size, the slider's holds top, left, bottom, right:
  // x 10, y 20, 100 wide and 16 high becomes {20, 10, 36, 110}.
  Rect bounds{static_cast<short>(r.y), static_cast<short>(r.x), static_cast<short>(r.y + r.height),
              static_cast<short>(r.x + r.width)};
  return make_slider(&bounds, to_fixed(min), to_fixed(max), &value, dialog_.get(),
                     CDialogSliderChangeCallBack, label, format, to_fixed(step));
}

void CDialogHandler::FrameTitledBox(short item, bool titled, cairo_t* cr) {
  auto frame = window_object_hooks().frame_titled_box;
  if (dialog_ && cr && frame) frame(*dialog_, cr, dialog_->itemRect(item), item, titled);
}

void CDialogHandler::StdRefCon() {
  // Does nothing while the pop-up value is already in place, so a repeated call is harmless.
  if (dialog_ && dialog_->refCon() == this) dialog_->setRefCon(saved_ref_con_);
}

void CDialogHandler::CustRefCon() {
  // Returning early when the handler is already in place keeps it from being saved as its own
  // pop-up value. Otherwise the current value is saved anew, since pop-up work may have changed it
  // since StdRefCon.
  if (!dialog_ || dialog_->refCon() == this) return;
  saved_ref_con_ = dialog_->refCon();
  has_saved_ref_con_ = true;
  dialog_->setRefCon(this);
}

// True only when OnOk accepts; false for a cancel, a quit or a missing dialog. The dialog is shown
// here but not hidden again on return.
bool CDialogHandler::DoModal(bool keep_menus) {
  if (!dialog_) return false;
  platform::Dialog& dialog = *dialog_;
  platform::DialogHost& host = dialog.host();
  platform::Backend& backend = host.backend();
  const WindowObjectHooks& hooks = window_object_hooks();
  set_arrow();
  dialog.show();
  if (!keep_menus) menus_modal(true);
  // Every return from the loop passes through here, so that OnCancel runs for each false result
  // and the menu state set above is undone.
  auto finish = [&](bool ok) {
    if (!ok) OnCancel();
    if (!keep_menus) menus_modal(false);
    return ok;
  };

  short result = 0;
  for (;;) {
    platform::Event event;
    if (hooks.get_modal_event) {
      hooks.get_modal_event(platform::kEveryEvent, &event, kSleepTicks);
    } else {
      // Without the shell's wait: the backend's, pointer moves taken as null events as it takes them.
      event = backend.waitNextEvent(platform::kEveryEvent, kSleepTicks);
      if (event.type == EventType::MouseMoved) {
        const platform::Point where = event.where;
        // Only the position survives from the move; everything else goes back to the event's
        // defaults.
        event = platform::Event{};
        event.where = where;
      }
    }
    // Without live input a loop would wait for ever: the host's scripted answers stand in for
    // the user, and without them the dialog cannot go on.
    int answered = 0;
    // Scripted answers are used only when the round brought a null event, nothing is queued and no
    // live input can come; queued events are therefore handled first.
    if (event.type == EventType::Null && !backend.events().peek(platform::kEveryEvent) &&
        !backend.deliversLiveInput()) {
      if (!host.answersAutomatically())
        throw std::runtime_error("dialog " + std::to_string(dialog_id_) +
                                 " waits for input that cannot come");
      answered = dialog.modal();
    }
    if (event.type == EventType::Quit) {
      // The dialog ends as cancelled; the request stays queued for the program's quit check.
      backend.events().post(event);
      return finish(false);
    }

    const bool pointer = event.type == EventType::Null || event.type == EventType::MouseDown ||
                         event.type == EventType::MouseUp;
    // Pointer events, null ones included, belong to the dialog only while its window is under the
    // pointer. Other events pass on to dialog_claims, and a scripted answer counts wherever the
    // pointer is.
    bool for_dialog = answered != 0 || !pointer ||
                      platform::findWindow(backend.screen(), event.where).window == &dialog.window();
    if (event.type == EventType::Null) OnNullEvent(event);
    if (event.type == EventType::Update) {
      // An update of the edit window goes to OnDeactivate below, though OnUpdateEvent still runs
      // for it as for every update.
      if (edit_window_ && event.window == edit_window_->id()) for_dialog = false;
      OnUpdateEvent();
    }

    if (for_dialog && !is_system_event(event) && (answered || dialog_claims(dialog, event))) {
      if (is_key(event)) {
        const int ch = key_char(event);
        // The handler sees the key before the standard meanings apply; true ends the round, even
        // for Return or Escape.
        if (OnKey(ch, event)) continue;
        if (ch == platform::kKeyReturn || ch == 3) result = kOk;
        else if (ch == platform::kKeyEscape) return finish(false);
        else if (ch == platform::kKeyDelete) continue;
      }
      if (event.type == EventType::Null) set_arrow();
      // A result already set by Return or Enter skips the dialog's own handling of that key.
      if (result != kOk && result != kCancel) {
        int hit = answered;
        if (!hit && event.type != EventType::Null) dialog.handleEvent(event, hit);
        if (hit) {
          result = static_cast<short>(hit);
          // OK and Cancel hits are results in themselves. For another item OnEvent decides: if
          // item 5 is hit and it returns 1, the dialog goes on to OnOk as if OK had been pressed.
          if (hit != kOk && hit != kCancel) result = OnEvent(static_cast<short>(hit), event);
        }
      }
    } else {
      const bool over_edit = edit_window_ && pointer && [&] {
        const platform::WindowHit under = platform::findWindow(backend.screen(), event.where);
        return under.window == edit_window_ && under.part == platform::WindowPart::Content;
      }();
      // From global to the edit window's content: with the content at (200, 100), a point at (230,
      // 140) becomes (30, 40).
      const platform::Point local =
          edit_window_ ? platform::Point{event.where.x - platform::contentRect(*edit_window_).x,
                                         event.where.y - platform::contentRect(*edit_window_).y}
                       : event.where;
      if (event.type == EventType::Null) {
        if (over_edit) NullEventEditWindow(event, local);
        else set_arrow();
        continue;
      }
      if (event.type == EventType::MouseDown && over_edit) {
        OnEventEditWindow(event, local);
        continue;
      }
      // What neither the dialog nor the edit window took ends here, and a return of 1 or 2 closes
      // the dialog just as an item would.
      result = OnDeactivate(event);
    }

    if (result == kOk) {
      if (OnOk()) return finish(true);
      // OnOk refused, so the dialog stays open. The result must be cleared, or the next round
      // would skip the item handling and ask OnOk again.
      result = 0;
    } else if (result == kCancel) {
      return finish(false);
    }
  }
}

Popup::Popup(platform::Dialog* dialog, short item, short title_item, short menu_id, platform::Menu* menu,
             short* value, PopupDraw draw, bool check_now) {
  Install(dialog, item, title_item, menu_id, menu, value, std::move(draw), check_now);
}

void Popup::Install(platform::Dialog* dialog, short item, short title_item, short menu_id,
                    platform::Menu* menu, short* value, PopupDraw draw, bool check_now) {
  // Stays 0 unless the install hook gives this record a menu to count.
  count_ = 0;
  CDialogHandler* handler = dialog ? CDialogHandler::From(*dialog) : nullptr;
  const WindowObjectHooks& h = window_object_hooks();
  // A pop-up drawn by the program finds its record in the list that the reference value heads:
  // the list is put there for the drawing and the handler back after it.
  if (!draw && handler && h.popup_draw && dialog->itemType(item) != platform::DialogItemType::PopupButton) {
    draw = [handler](platform::Dialog& d, int i, cairo_t* cr) {
      handler->StdRefCon();
      if (auto f = window_object_hooks().popup_draw) f(d, i, cr);
      handler->CustRefCon();
    };
  }
  // popup_install has to find the pop-up value, not the handler; CustRefCon afterwards saves
  // whatever the install left there and puts the handler back.
  if (handler) handler->StdRefCon();
  if (h.popup_install)
    h.popup_install(this, dialog, item, title_item, menu_id, menu, value, std::move(draw), check_now);
  if (handler) handler->CustRefCon();
  if (this->menu) count_ = this->menu->itemCount();
}

void Popup::Empty() {
  if (menu)
    for (short i = menu->itemCount(); i >= 1; --i) menu->removeItem(i);
  count_ = 0;
}

void Popup::Append(const unsigned char* text) {
  // Counted even without a menu, so the count can run ahead of what a menu holds.
  ++count_;
  if (!menu) return;
  const short index = menu->appendItem(" ");
  // The text starts with its length byte: 3, 'a', 'b', 'c' gives "abc". Null gives an empty item.
  menu->setItemText(index,
                    text ? std::string(reinterpret_cast<const char*>(text + 1), text[0]) : std::string());
}

}  // namespace palettes
