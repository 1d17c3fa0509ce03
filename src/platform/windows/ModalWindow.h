#pragma once
// A window run modally by the program's own nested loop, as the framework's dialogs run: the
// window's views get its pointer and key events, presses in other windows beep, other windows'
// updates go to the dialog host, Return and Enter send the OK command when the window has a
// default button, Escape and Control-period (or Command-period) the Cancel command when it has
// a cancel button. A quit request sends the Cancel command, else ends the run, and stays queued
// for the program's quit check. The run ends when `finished` says so after an event.
//
// Without live input and with no queued event left, the run takes the host's next scripted
// answer: its hits (1 the OK command, 2 the Cancel command), then its presses (a button by its
// caption); without one it sends the OK command when there is a default button, else the Cancel
// command when there is a cancel button, else it ends. Every run is recorded by the host's
// recorder: the window's title and the last item hit (1 OK, 2 Cancel, 3 a button pressed by
// caption, 0 none).

#include <cstdint>
#include <functional>
#include <string>

#include "platform/events/EventTargets.h"

namespace platform {

class DialogHost;
class Backend;
class Window;

constexpr std::uint32_t kCommandOK = fourCC("ok  ");
constexpr std::uint32_t kCommandCancel = fourCC("not!");

struct ModalWindowRun {
  bool hasDefaultButton = false;
  bool hasCancelButton = false;
  // Sends a command to the window; true when it was taken.
  std::function<bool(std::uint32_t command)> command;
  // Presses the button with this caption; false when there is none.
  std::function<bool(const std::string& caption)> pressNamed;
  // Asked after every event and answer.
  std::function<bool()> finished;
  // Draws the window's content (the views are drawn after it).
  std::function<void(Window& window)> drawContent;
};

// Draws the frame, the content and the views of a modal window, and shows the screen.
void drawModalWindow(Backend& backend, Window& window, const ModalWindowRun& run);

// Runs until `run.finished()` is true. `host` may be null: then nothing is recorded and, without
// live input, the run ends when no event is left.
void runModalWindow(Backend& backend, DialogHost* host, Window& window, const ModalWindowRun& run);

}  // namespace platform
