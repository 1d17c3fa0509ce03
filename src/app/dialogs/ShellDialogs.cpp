/*
 * Wraps platform calls for loading a dialog, querying an item, waiting for an event and removing a
 * resource, and keeps no state.
 */
#include "app/dialogs/ShellDialogs.h"

#include <string>

std::unique_ptr<platform::Dialog> GetCarbonDialog(platform::DialogHost& host, short id) {
  std::string error;
  std::unique_ptr<platform::Dialog> dialog = platform::Dialog::load(host, id, error);
  // The load's error text is dropped; callers learn of a failure only from the null pointer.
  if (dialog) dialog->setDefaultItem(1);
  return dialog;
}

void EmbeddedGetDialogItem(const platform::Dialog& dialog, int item, platform::DialogItemType* type,
                           platform::Rect* rect) {
  // Either output may be null when the caller does not want it.
  if (type) *type = dialog.itemType(item);
  if (rect) *rect = dialog.itemRect(item);
}

bool GetModalEvent(platform::Backend& backend, platform::EventMask mask, platform::Event* event,
                   std::uint64_t sleepTicks) {
  *event = backend.waitNextEvent(mask, sleepTicks);
  if (event->type == platform::EventType::MouseMoved) {
    // Saved first because the reset below wipes the whole event; the pointer position is all that
    // survives a move.
    const platform::Point where = event->where;
    *event = platform::Event{};
    event->where = where;
  }
  return event->type != platform::EventType::Null;
}

short DestroyResourceAndHandle(platform::ResourceStore& store, const platform::ResourceHandle& resource) {
  return store.Remove(resource);
}
