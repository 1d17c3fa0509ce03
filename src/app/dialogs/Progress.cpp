/*
 * Keeps a stack of progress sessions and moves the current one's marker, showing a window only
 * when the work turns out to be slow. wk_start saves the outer session and begins a new one,
 * wk_fraction checks for a stop, turns the cursor, opens the window when due and advances the bar,
 * and wk_done closes the window and restores the outer session. All state lives in the dialogs'
 * record, and the names below are references into it. The suppress flag must keep one value from a
 * start to its done, or the stack loses its balance.
 */
#include "app/dialogs/Progress.h"

#include "app/dialogs/Alerts.h"
#include "app/dialogs/DialogsState.h"
#include "kvcore/strings/KVStringUTF8.h"
#include "base/Clock.h"

namespace {

constexpr int kMaxSaved = DialogsState::kMaxSavedProgress;
constexpr int kTrackPixels = 201;
constexpr int kTrackInset = 5;
constexpr std::uint64_t kCursorStepTicks = 6;
constexpr std::uint64_t kWindowDelayTicks = 90;
constexpr std::uint16_t kLastFractionForWindow = 0xBFFF;  // three quarters
constexpr int kBusyFrames = 8;

using ProgressState = DialogsState::ProgressSession;

ProgressUi*& g_ui = dialogs_state().progress.ui;
ProgressState& g_state = dialogs_state().progress.session;
ProgressState (&g_saved)[kMaxSaved + 1] = dialogs_state().progress.saved;
int& g_depth = dialogs_state().progress.depth;
bool& g_aborted = dialogs_state().progress.aborted;

std::uint64_t Now() { return platform::clock().ticks(); }

// Maps 0 .. 65535 to pixels 0 .. 200 past the inset: 32768 * 201 / 65536 gives 100.
int MarkerX(std::uint16_t frac) {
  const int left = g_state.window ? g_state.window->barLeft() : 0;
  return left + kTrackInset + static_cast<int>(static_cast<std::uint32_t>(frac) * kTrackPixels / 65536);
}

void ShowBusyCursor(int frame) {
  if (g_ui) g_ui->showBusyCursor(frame);
}

void real_wk_start() {
  // Cleared before the open, so a window that cannot be made is not tried again on every later
  // call.
  g_state.pending = false;
  g_state.window = g_ui ? g_ui->open(g_state.title) : nullptr;
  if (g_state.window) g_state.x = MarkerX(g_state.frac);
}

void wk_draw() {
  if (!g_state.window) return;
  const int newX = MarkerX(g_state.frac);
  g_state.window->moveMarker(g_state.x, newX, g_state.frac, g_state.modifyHeap);
  g_state.x = newX;
}

}  // namespace

void SetProgressUi(ProgressUi* ui) { g_ui = ui; }

bool test_abort() {
  if (!g_aborted && g_ui && g_ui->cancelPending()) g_aborted = true;
  return g_aborted;
}

void PushProgress() {
  if (g_depth >= kMaxSaved) return;
  // The depth rises first, so slots 1 .. kMaxSaved are used and slot 0 stays free, hence the extra
  // element.
  ++g_depth;
  g_saved[g_depth] = g_state;
}

void PopProgress() {
  if (g_depth <= 0) return;
  g_state = g_saved[g_depth];
  --g_depth;
  ParamText(nullptr, nullptr, nullptr, g_state.title.c_str());
}

void wk_start(const std::string& title) {
  g_lastOperationWasAborted = false;
  wk_start_heap(title, true);
}

void wk_start(unsigned char const* title) { wk_start(title ? TKVStringUTF8(title).ToUTF8() : std::string()); }

void wk_start_heap(const std::string& title, bool deferred) {
  if (wk_suppress_progress) return;
  PushProgress();
  g_aborted = false;
  g_state = ProgressState();
  g_state.title = title;
  ParamText(nullptr, nullptr, nullptr, title.c_str());
  g_state.modifyHeap = deferred;
  g_state.dialogTimestamp = g_state.clockTime = Now();
  ShowBusyCursor(0);
  if (deferred) g_state.pending = true;
  else real_wk_start();
}

bool wk_fraction(std::uint16_t f, bool allowAbort) {
  if (wk_suppress_progress) return false;
  // Tested before the session check, so a stop is reported even when no window is shown or
  // pending.
  if (allowAbort && g_abortOperationIsAllowed && test_abort()) {
    g_lastOperationWasAborted = true;
    return true;
  }
  if (g_depth == 0 || (!g_state.window && !g_state.pending)) return false;

  const std::uint64_t now = Now();
  if (now - g_state.clockTime > kCursorStepTicks) {
    g_state.clockTime = now;
    g_state.cursor = (g_state.cursor + 1) % kBusyFrames;
    ShowBusyCursor(g_state.cursor);
  }
  if (g_state.pending) {
    // Both tests hold the window back: a fraction above 49151, or 90 ticks or fewer since the
    // start.
    if (f > kLastFractionForWindow || now - g_state.dialogTimestamp <= kWindowDelayTicks) return false;
    real_wk_start();
    if (!g_state.window) return false;
  }
  g_state.window->refresh();
  if (f <= g_state.frac) return false;  // the bar never moves back
  g_state.frac = f;
  // The fraction is kept but nothing is drawn until the marker reaches another pixel; from 0, that
  // first happens at 327.
  if (MarkerX(f) == g_state.x) return false;
  wk_draw();
  return false;
}

bool wk_fraction(float fraction, bool allowAbort) {
  if (!(fraction > 0.0f)) fraction = 0.0f;  // negatives and NaN
  if (fraction > 1.0f) fraction = 1.0f;
  // Adding a half rounds to nearest: 0.5 becomes 32768, and 1.0 gives 65535.5, cut to 65535.
  const auto scaled = static_cast<std::uint16_t>(fraction * 65535.0f + 0.5f);
  return wk_fraction(scaled, allowAbort);
}

void wk_done() {
  if (wk_suppress_progress || g_depth == 0) return;
  if (g_state.window) {
    // Runs the bar to its end and looks for a stop one last time. The cast picks the 16-bit
    // overload; a plain int would be ambiguous with the float one.
    wk_fraction(static_cast<std::uint16_t>(65535), true);
    if (g_ui) g_ui->close(g_state.window);
    g_state.window = nullptr;
  }
  g_state.pending = false;
  PopProgress();
  if (g_depth == 0 && g_ui) g_ui->endBusyCursor();
}

int ProgressDepth() { return g_depth; }
bool ProgressWindowShown() { return g_state.window != nullptr; }
