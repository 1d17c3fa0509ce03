/*
 * Backs a combo box with a pop-up button. Selections are indexes from 0 with -1 for none, while
 * the button's value starts at 1, so setSelectedItem and getSelectedItem shift by one. A user's
 * choice comes in as a command event and goes out through notifySelectionChanged.
 */
#include "framework/mac/MacComboBox.h"

#include "framework/controls/Label.h"
#include "kvcore/strings/KVString.h"
#include "platform/events/ViewDispatch.h"

namespace Vonti::Tessary::Framework::Mac {
namespace {

const EventTypeList kComboEvents = {{platform::kClassCommand, platform::kCommandProcess}};

}  // namespace

Rect ComboBox::getDefaultComboRect() const {
  const Point at = getLocationRelativeToObject(getParentPtr());
  Rect r(at, Size(width, height));
  // With a caption, an object at (10, 20) sized 150 by 35 puts the button at (10, 34) with height
  // 21.
  if (!caption.empty()) {
    r.y += kCaptionHeight;
    r.height -= kCaptionHeight;
  }
  return r;
}

Rect ComboBox::getDefaultChildLabelRect() const {
  return Rect(getLocationRelativeToObject(getParentPtr()), Size(width, kCaptionHeight));
}

void ComboBox::create() {
  auto made = std::make_unique<platform::PopupButton>(toPlatformRect(getDefaultComboRect()));
  made->setSize(controlSizeOf(controlSize));
  made->setBackend(currentBackend());
  if (platform::PopupButton* button = popup.make(getWindowRef(), std::move(made))) {
    installControlEventHandler(kComboEvents);
    button->setRefCon(this);
  }
  // The base create runs after the button is made, since fillCombo and setSelectedItem do nothing
  // without one.
  Framework::ComboBox::create();
}

void ComboBox::fillCombo() {
  if (!popup) return;
  auto menu = std::make_unique<platform::Menu>(-1, std::string());
  for (const std::wstring& entry : entries) menu->appendItem(w_to_utf8(entry));
  popup->setMenu(std::move(menu));
  popup->setMaximum(int(entries.size()));
  platform::invalidateControl(*popup.get());
}

void ComboBox::setSelectedItem(short index) {
  if (!popup) return;
  // Index -1 becomes value 0, which getSelectedItem turns back into -1.
  popup->setValue(index + 1);
  platform::invalidateControl(*popup.get());
}

short ComboBox::getSelectedItem() { return popup ? short(popup->value() - 1) : short(-1); }

int ComboBox::controlEventHandler(platform::UiEvent& event) {
  // The command id is the entry's index from 0, so unlike the button's value it is passed on
  // without subtracting 1.
  if (event.type.eventClass == platform::kClassCommand && event.type.kind == platform::kCommandProcess)
    notifySelectionChanged(short(event.commandId));
  return platform::kEventNotHandled;
}

void ComboBox::moveAndSize(long newX, long newY, long newWidth, long newHeight) {
  Object::moveAndSize(newX, newY, newWidth, newHeight);
  if (popup) {
    const Rect r = getDefaultComboRect();
    platform::Rect b = popup->bounds();
    b.x = int(r.x);
    b.y = int(r.y);
    if (newWidth != kNotSet && newHeight != kNotSet) {
      b.width = int(r.width);
      b.height = int(r.height);
    }
    popup->setBounds(b);
    platform::invalidateControl(*popup.get());
  }
  if (childLabel) childLabel->moveAndSize(getDefaultChildLabelRect());
}

bool ComboBox::validateRect(Rect& rect) {
  const bool valid = Object::validateRect(rect);
  if (popup) {
    // Given y 40 and height 35, a best height of 21 yields y 47. If the best height is larger than
    // the space, the button reaches out evenly above and below.
    const long best = popup->bestHeight();
    rect.y += (rect.height - best) / 2;
    rect.height = best;
  }
  return valid;
}

void ComboBox::enable() {
  Object::enable();
  if (popup) popup->setEnabled(true);
}

void ComboBox::disable() {
  Object::disable();
  if (popup) popup->setEnabled(false);
}

}  // namespace Vonti::Tessary::Framework::Mac
