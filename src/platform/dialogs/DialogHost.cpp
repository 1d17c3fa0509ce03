/*
 * Routes events that a running dialog does not take itself and finds the dialog behind a window
 * id. A foreign-event handler, once set, replaces the default beep and redraw entirely.
 */
#include "platform/dialogs/DialogHost.h"

namespace platform {
namespace {

DialogHost*& currentHost() {
  static DialogHost* host = nullptr;
  return host;
}

}  // namespace

DialogHost::DialogHost(Backend& backend, ResourceStore& resources)
    : backend_(backend), resources_(resources), automatic_(!backend.deliversLiveInput()) {}

void DialogHost::handleForeignUpdate(WindowId id) {
  if (updateHandler_) updateHandler_(id);
}

void DialogHost::handleForeignEvent(Dialog& dialog, Event& event) {
  if (foreignHandler_) return foreignHandler_(dialog, event);
  if (event.type == EventType::MouseDown) beep();  // a modal dialog lets nothing else be clicked
  else if (event.type == EventType::Update) handleForeignUpdate(event.window);
}

Dialog* DialogHost::dialogFor(WindowId id) const {
  // Looking up with find leaves the map unchanged for an unknown window, where indexing would add
  // a null entry.
  auto it = dialogs_.find(id);
  return it == dialogs_.end() ? nullptr : it->second;
}

DialogHost* DialogHost::current() { return currentHost(); }
void DialogHost::setCurrent(DialogHost* host) { currentHost() = host; }

}  // namespace platform
