#pragma once
// Alerts: a template ('ALRT') shown as a stop, note or caution alert, run
// until an item is hit, then closed.

#include "platform/dialogs/Dialog.h"

#include <functional>
#include <optional>
#include <string>

namespace platform {

struct AlertOptions {
  // The icon drawn; the template's own kind when empty.
  std::optional<DialogKind> kind;
  // Sees events first, as in Dialog::modal.
  ModalFilter filter;
  // Places the alert before it shows; centred on the screen when empty
  // (left = (screen width - window width) / 2, top likewise).
  std::function<void(Dialog&)> place;
};

// Returns the item that closed the alert, or empty when template `id` cannot be
// loaded (`error`, when given, says why). Shows the alert, which the host's
// recorder records like any dialog.
std::optional<int> runAlert(DialogHost& host, std::int16_t id, const AlertOptions& options = {},
                            std::string* error = nullptr);

}  // namespace platform
