#include "platform/dialogs/Alert.h"

#include <algorithm>

#include "platform/windows/ScreenMetrics.h"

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
    const Screen& screen = host.backend().screen();
    const Rect w = alert->windowBounds();
    // Centred in the screen below the menu bar.
    const int below = screen.height() - kMenuBarHeight;
    alert->moveTo({(screen.width() - w.width) / 2, kMenuBarHeight + std::max(0, (below - w.height) / 2)});
  }
  alert->show();
  // Any item an alert reports closes it: its buttons are its only enabled items.
  return alert->modal(options.filter);
}

}  // namespace platform
