#pragma once
// What the program sees of the machine: one screen of windows, an event queue
// and the wait for the next event. Backends differ in where the screen shows
// and where events come from.

#include "base/CursorData.h"
#include "base/Event.h"
#include "base/EventQueue.h"
#include "platform/backends/PendingAreas.h"
#include "platform/windows/Screen.h"
#include "platform/events/Timers.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace platform {

class Backend {
 public:
  Backend(int screenWidth, int screenHeight);
  virtual ~Backend() = default;
  Backend(const Backend&) = delete;
  Backend& operator=(const Backend&) = delete;

  virtual const char* name() const = 0;
  // Whether showScreen and its kin look at the composed pixels. A backend that shows nothing
  // leaves the composing to whoever reads the screen (Screen::surface composes it then), and a
  // window's pixels need not be drawn before someone reads them.
  virtual bool showsPixels() const { return true; }
  // False when no user sits at the backend (headless): input comes only from
  // what was queued, so modal loops must not wait for more.
  virtual bool deliversLiveInput() const { return true; }

  Screen& screen() { return screen_; }
  EventQueue& events() { return events_; }
  // One-shot timers; the event wait fires them when due and never sleeps past the next.
  TimerList& timers() { return timers_; }

  // Returns the oldest queued event matching `mask`, then an update event for
  // a window that asks for one (if the mask takes updates; timers that are due
  // fire before it, and an event they queue comes first); otherwise waits up
  // to `sleepTicks` for one to come and returns a null event when the time
  // runs out. Events not matching the mask stay queued in order.
  Event waitNextEvent(EventMask mask, std::uint64_t sleepTicks);

  // Moves whatever input the system has ready into the queue, without waiting.
  // Parts of the screen whose frame has come show first.
  void pumpInput();
  // For such loops when nothing new came: waits up to `ms` for input (less when a part of the
  // screen is to show sooner), then takes it as pumpInput does. Polling without a pause would
  // keep a processor busy for the whole of a stroke.
  void waitForInput(std::uint64_t ms);
  // For loops that follow the pointer themselves, taking input with pumpInput rather than the
  // event wait (a brush stroke): fires the due timers marked to run meanwhile (TimerList), so that
  // the palettes' fades and pointer tracking go on; the others wait for the event wait.
  void fireTrackingTimers();
  // Where the pointer was at the last pointer event the program took from the queue (before any,
  // where the last one queued put it).
  Point pointerNow() const { return pointerTaken_ ? pointerSeen_ : events_.lastPointer(); }
  // For loops that take pointer events from the queue themselves.
  void notePointerTaken(Point where) {
    pointerSeen_ = where;
    pointerTaken_ = true;
  }
  // The pointer buttons held now (PointerButton bits).
  virtual std::uint16_t buttonState() const { return events_.lastButtons(); }
  // The screen's resolution in pixels per inch, as the system knows it; false when it does not.
  virtual bool queryDPI(float* x, float* y) const {
    (void)x, (void)y;
    return false;
  }
  // The modifier keys held now (Modifier bits): as the last event queued left them, unless the
  // system can be asked.
  virtual std::uint16_t modifierState() const { return events_.lastModifiers(); }
  // Whether a key (a Key or a character key's code) is held now.
  virtual bool isKeyDown(std::uint32_t keyCode) const { return events_.keyHeld(keyCode); }

  // Shows a cursor: the system's own where one fits the picture's id
  // (SystemCursorFor), else the picture.
  void setCursor(const CursorPicture& picture) {
    shownCursor_ = picture.id;
    showCursor(picture);
  }
  // The id of the cursor shown last (-1, the arrow, at first).
  int shownCursor() const { return shownCursor_; }

  // Makes the screen anew at this size and queues a ScreenChanged event; false (nothing done)
  // when it has that size already.
  bool resizeScreen(int width, int height);

  // Composes the screen and shows it; while presents are held, once at the last release.
  void present();
  // Many windows changed one after another (the palettes of a layout shown one by one): each
  // whole-screen present they ask for would compose the whole screen again.
  void holdPresents() { ++presentsHeld_; }
  void releasePresents();
  // Composes and shows only what lies within `area` (screen pixels): after drawing into a part of
  // one window, the rest of the screen is as the last present left it. Within a frame of the last
  // one shown, the area waits for the next frame and shows with the others asked for meanwhile.
  void present(const Rect& area);
  // A frame every `ms` at most for the presents of a part of the screen: a stroke asks for one
  // after every pen sample, more often than a display shows, and each costs a whole transfer
  // to the display. 0 (the default) shows each at once.
  void setFrameInterval(std::uint64_t ms) { frameMs_ = ms; }
  // Composes the screen and writes it as PNG.
  bool saveScreen(const std::string& path, std::string& error);

  // The presents so far: of the whole screen, those asked for while held (a hold shows once, at
  // its release, counted with the whole), and frames of parts of the screen.
  struct PresentCounts {
    int whole = 0;
    int held = 0;
    int frames = 0;
  };
  const PresentCounts& presentCounts() const { return counts_; }

 protected:
  // Moves whatever input the system has ready into the queue.
  virtual void pumpNativeEvents() = 0;
  // Blocks for up to `ms` or until input may be ready.
  virtual void idle(std::uint64_t ms) = 0;
  // The same for a loop that follows the pointer (waitForInput).
  virtual void waitInput(std::uint64_t ms) { idle(ms); }
  virtual void showScreen(const Surface& composed) = 0;
  // Shows the composed screen where only `area` changed; the whole of it unless a backend can do
  // less.
  virtual void showScreenArea(const Surface& composed, const Rect& area) {
    (void)area;
    showScreen(composed);
  }
  // One frame: the composed screen where only `areas` changed (each within the screen, none
  // empty); each area in turn unless a backend can show them together.
  virtual void showScreenAreas(const Surface& composed, const std::vector<Rect>& areas) {
    for (const Rect& area : areas) showScreenArea(composed, area);
  }
  virtual void showCursor(const CursorPicture&) {}

 private:
  // The oldest queued event matching `mask`, its pointer noted.
  std::optional<Event> takeQueued(EventMask mask);
  // When the parts waiting may show, in clock milliseconds.
  std::uint64_t frameDueMs() const { return lastFrameMs_ + frameMs_; }
  void showPendingIfDue();
  // Composes and shows the parts waiting for their frame, as one frame.
  void showPending();

  Screen screen_;
  EventQueue events_;
  TimerList timers_;
  int shownCursor_ = -1;
  Point pointerSeen_;
  bool pointerTaken_ = false;
  PendingAreas pending_;
  std::uint64_t frameMs_ = 0;
  std::uint64_t lastFrameMs_ = 0;
  int presentsHeld_ = 0;
  bool presentWaits_ = false;
  PresentCounts counts_;
};

// Holds a backend's whole-screen presents for a scope; none when there is no backend.
class HeldPresents {
 public:
  explicit HeldPresents(Backend* backend) : backend_(backend) {
    if (backend_) backend_->holdPresents();
  }
  ~HeldPresents() {
    if (backend_) backend_->releasePresents();
  }
  HeldPresents(const HeldPresents&) = delete;
  HeldPresents& operator=(const HeldPresents&) = delete;

 private:
  Backend* backend_;
};

}  // namespace platform
