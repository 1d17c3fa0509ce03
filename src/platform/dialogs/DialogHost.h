#pragma once
// What dialogs need of the program: the backend they show on and take events
// from, the resource chain their templates come from, the recorder and the
// script of answers, and a way to redraw other windows behind them.

#include "platform/backends/Backend.h"
#include "platform/dialogs/DialogRecorder.h"
#include "base/ResourceStore.h"

#include <functional>
#include <map>

namespace platform {

class Dialog;

class DialogHost {
 public:
  // Dialogs answer automatically (from the script, else their default item)
  // when the backend delivers no live input.
  explicit DialogHost(Backend& backend, ResourceStore& resources = ResourceStore::Instance());

  Backend& backend() { return backend_; }
  ResourceStore& resources() { return resources_; }
  DialogRecorder& recorder() { return recorder_; }
  DialogScript& script() { return script_; }

  // True: when no queued event is left, a modal loop takes the next scripted
  // answer or its default item instead of waiting.
  bool answersAutomatically() const { return automatic_; }
  void setAnswersAutomatically(bool automatic) { automatic_ = automatic; }

  // Called with update events for windows that are not dialogs, so that the
  // program redraws them while a dialog runs; when unset they are left as they are.
  void setUpdateHandler(std::function<void(WindowId)> handler) { updateHandler_ = std::move(handler); }
  void handleForeignUpdate(WindowId id);

  // Called by a modal dialog with every event that is not its own: clicks in
  // other windows, their updates, null events, pointer moves and activations.
  // Without a handler a click elsewhere beeps and an update goes to the
  // update handler. The handler may change the event (a point made local).
  using ForeignEventHandler = std::function<void(Dialog& dialog, Event& event)>;
  void setForeignEventHandler(ForeignEventHandler handler) { foreignHandler_ = std::move(handler); }
  void handleForeignEvent(Dialog& dialog, Event& event);

  // The dialog that owns a window, or null: the program's event loop uses it
  // to pass a dialog's update events to the dialog (dialog->draw()).
  Dialog* dialogFor(WindowId id) const;
  // Called by dialogs as they are built and closed.
  void registerDialog(WindowId id, Dialog* dialog) { dialogs_[id] = dialog; }
  void unregisterDialog(WindowId id) { dialogs_.erase(id); }

  // The system beep: a short sound where there is one; counted always.
  void beep() { ++beeps_; }
  int beepCount() const { return beeps_; }

  // The host of the running program (null until it sets one).
  static DialogHost* current();
  static void setCurrent(DialogHost* host);

 private:
  Backend& backend_;
  ResourceStore& resources_;
  DialogRecorder recorder_;
  DialogScript script_;
  bool automatic_;
  std::function<void(WindowId)> updateHandler_;
  ForeignEventHandler foreignHandler_;
  int beeps_ = 0;
  std::map<WindowId, Dialog*> dialogs_;
};

}  // namespace platform
