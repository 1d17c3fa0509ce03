// The dispatcher every event of the main loop goes through: mouse-downs by
// window part to the window object under the pointer, mouse-ups to the object
// that took the mouse-down, keys to the selector window or the document's key
// path, updates and activations to window objects, the program's own
// activation to the palettes and document windows, quit and open requests to
// the shell. Null events carry the idle work (IdleWork.h); the dispatcher
// also tells the main loop how long to sleep before the next wait.
#pragma once

#include <cstdint>

#include "app/AppState.h"
#include "app/base/AppContext.h"
#include "app/base/ShellGlobals.h"
#include "base/Event.h"
#include "docwindow/input/KeyEvent.h"

struct TKVTabletEventData;

class Dispatcher {
 public:
  virtual ~Dispatcher() = default;
  // 0 when the event is done; 1 when a null event came before the sleep asked
  // for had run out: the loop waits again for `idle->sleep_ticks`, the rest.
  virtual int Dispatch(app::AppContext& context, platform::Event event, IdleStateParams* idle, bool flag) = 0;
};

class MainDispatcher final : public Dispatcher {
 public:
  static constexpr std::uint32_t kIdleSleepTicks = 30;
  static constexpr std::uint32_t kBackgroundAfterTicks = 150;

  static MainDispatcher& instance();

  // `idle` may be null: the idle timing is then left alone and mouse moves run
  // the idle work at once. `flag` is not consulted.
  int Dispatch(app::AppContext& context, platform::Event event, IdleStateParams* idle, bool flag) override;

  // Draws every window that asks for it now, each once, outside the loop
  // (while a control tracks the mouse).
  static void HandleOldUpdateEvents(app::AppContext& context);

 private:
  MainDispatcher() = default;
  static MainDispatcher* sInstance;
};

// The program is in front (set on resume, cleared on suspend).
inline bool& active_layer = app_state().active_layer;
// The selection marquee has been drawn once since the last user event.
inline bool& marquee_animate = app_state().marquee_animate;
// The last global pointer position the cursor was set for.
inline platform::Point& cursor_point = app_state().cursor_point;
// Set while a window object's method runs from inside a modal dialog.
inline bool& in_moveable_modal = app_state().in_moveable_modal;

// Routes one mouse-down by the window part under it; the point of a content
// click is made local to the window's content in place.
void do_mouse_down(app::AppContext& context, platform::Event& event);
// While a script plays: a press in the content of a window that has an object goes to that
// object alone (its point made local), which then takes the mouse-up; false for anything else.
bool session_mouse_event(app::AppContext& context, platform::Event& event);
// A key typed over a document: what the document takes first (docwindow's edit_key), then the
// command its shortcut is bound to in the current key table when the command table says it is
// enabled, then Enter and Return to the current tool and layer. A held key repeating runs no
// command but the arrow keys' moves. True when something took the key.
bool document_key(const KeyEvent& key);
// Sets the cursor for the pointer's place; the most ticks the next sleep may last.
short track_cursor(app::AppContext& context, const platform::Event& event);
// Refreshes layer and mask thumbnails after document changes.
void update_thumbnails();
// The screen took a new size: the monitor list and the drag limits follow it, and the
// document windows that cover the screen cover it again at the zoom they show.
void screen_changed(app::AppContext& context);
// Hands every proximity change of the tablet, in order, to the document window.
void run_tablet_proximity(const platform::Event& event);

// Where proximity changes go (the document window unless a test installs its own).
using ProximityHandler = void (*)(const TKVTabletEventData& data);
void set_proximity_handler(ProximityHandler handler);

// Resume (true) or suspend (false) of the whole program; inside a dialog
// (`modal`) the document window stays inactive behind it.
void resume_or_suspend(bool resume, bool modal);
