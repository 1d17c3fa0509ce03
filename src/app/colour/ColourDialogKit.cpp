/*
 * Turns key events into the item numbers of a dialog's buttons and hands out menus that the caller
 * owns. The filter only wraps the key rule.
 */
#include "app/colour/ColourDialogKit.h"

#include "base/Event.h"

bool ImplicitKeyboardEvent(platform::Event const& event, int& item) {
  // Repeats of a held key count as presses.
  if (event.type != platform::EventType::KeyDown && event.type != platform::EventType::AutoKey) return false;
  if (event.keyCode == platform::kKeyReturn || event.keyCode == platform::kKeyEnter) {
    item = 1;
    return true;
  }
  if (platform::isCancelKey(event)) {
    item = 2;
    return true;
  }
  return false;
}

platform::ModalFilter ImplicitKeyboardFilter() {
  // Nothing is captured, so the filter can be copied into another one and outlive this call.
  return
      [](platform::Dialog&, platform::Event& event, int& item) { return ImplicitKeyboardEvent(event, item); };
}

std::unique_ptr<platform::Menu> MenuResourceCopy(short id) {
  // The list keeps the stored menu; the caller's copy is appended to and emptied freely.
  platform::Menu const* stored = platform::MenuList::instance().load(id, platform::MenuList::Placement::Off);
  return stored ? std::make_unique<platform::Menu>(*stored) : nullptr;
}
