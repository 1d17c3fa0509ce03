#include "platform/dialogs/Alert.h"

#include <algorithm>

#include "platform/windows/DialogPlacement.h"

namespace platform {

std::optional<int> runAlert(DialogHost& host, std::int16_t id, const AlertOptions& options,
                            std::string* error) {
  std::string why;
  std::unique_ptr<Dialog> alert = Dialog::load(host, id, why, Dialog::Showing::Hidden);
  if (!alert) {
    if (error) *error = why;
    return std::nullopt;
  }
  if (options.kind) alert->setKind(*options.kind);
  if (options.place) {
    options.place(*alert);
  } else {
    alert->moveTo(centredOverDocument(host.backend().screen(), alert->windowBounds()));
  }
  alert->show();
  // Any item an alert reports closes it: its buttons are its only enabled items.
  return alert->modal(options.filter);
}

}  // namespace platform
