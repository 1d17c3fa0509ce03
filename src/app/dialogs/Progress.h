// Progress of long operations: wk_start when one begins, wk_fraction as it
// advances (which also says whether the user asked to stop), wk_done when it
// ends. The window appears only for operations that last: 90 ticks (1.5 s)
// after the start, and never once three quarters are done. Sessions nest up to
// 15 deep; an inner session's end brings the outer one back.
#pragma once

#include <cstdint>
#include <string>

#include "app/dialogs/DialogsState.h"

// The progress window as this code drives it.
class ProgressWindow {
 public:
  virtual ~ProgressWindow() = default;
  // Left edge of the bar (window coordinates); the marker runs over 201 pixels from left + 5.
  virtual int barLeft() const = 0;
  // Moves the marker from `fromX` to `toX` for `fraction` (0 .. 65535). With
  // `eraseUncovered` only the part of the old marker the new one does not
  // cover is erased.
  virtual void moveMarker(int fromX, int toX, std::uint16_t fraction, bool eraseUncovered) = 0;
  // Draws again whatever needs it (the window may have been covered).
  virtual void refresh() = 0;
};

// What the progress code needs of the interface.
class ProgressUi {
 public:
  virtual ~ProgressUi() = default;
  // Opens a progress window titled `title`; null when it cannot be made (the
  // session then runs without one).
  virtual ProgressWindow* open(const std::string& title) = 0;
  virtual void close(ProgressWindow* window) = 0;
  // Shows busy cursor frame 0 .. 7 (cursors 300 .. 307).
  virtual void showBusyCursor(int frame) = 0;
  // The last session has ended: the busy cursor goes.
  virtual void endBusyCursor() {}
  // Whether the user's cancel keys (Escape, or '.' with the logo key) wait in the event queue.
  virtual bool cancelPending() = 0;
};
void SetProgressUi(ProgressUi* ui);

// The progress flags, bound to the dialogs' record (DialogsState.h).
inline bool& wk_suppress_progress = dialogs_state().progress.suppressed;
inline bool& g_abortOperationIsAllowed = dialogs_state().progress.abort_allowed;
inline bool& g_lastOperationWasAborted = dialogs_state().progress.last_aborted;

// Whether the user asked to stop; once seen, remembered until the next start.
bool test_abort();

// `title` is UTF-8, or length-prefixed in the system encoding.
void wk_start(const std::string& title);
void wk_start(unsigned char const* title);
void wk_start_heap(const std::string& title, bool deferred);
// True when the operation is to stop.
bool wk_fraction(std::uint16_t fraction, bool allowAbort);
// 0.0 .. 1.0 (outside values are clamped), rounded to 0 .. 65535.
bool wk_fraction(float fraction, bool allowAbort);
void wk_done();

void PushProgress();
void PopProgress();

// For the interface and tests: the open sessions, and whether a window shows.
int ProgressDepth();
bool ProgressWindowShown();
