// The shared filter that modal dialogs and tracking loops hand the events
// that are not their own to: clicks elsewhere beep, except on window objects
// that may be used behind the dialog; other windows are drawn and their
// cursors kept; the program's activation is followed, the document window
// staying inactive behind the dialog.
#pragma once

#include <functional>

#include "app/base/AppContext.h"
#include "base/Event.h"

namespace platform {
class Dialog;
class Window;
}  // namespace platform
struct window_obj;

// The cursor shown over document windows while a dialog is up.
constexpr short kCursorBehindDialog = 154;

// Called during an update of the current document window, with its object.
using ModalUpdateCallback = void (*)(window_obj& document);

// The event with its point in the window's content coordinates.
platform::Event event_in_content(const platform::Window& window, const platform::Event& event);
// Runs `call` with in_moveable_modal set, as a window object's method called from inside a modal
// dialog runs.
void run_in_moveable_modal(const std::function<void()>& call);

// Always true: the event has been dealt with. `flag` does not change the handling.
bool process_modal_event(app::AppContext& context, platform::Event& event, platform::Dialog* dialog,
                         bool flag, ModalUpdateCallback update_callback = nullptr);
