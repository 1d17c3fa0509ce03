#pragma once
// SIGINT and SIGTERM become a quit request that the event wait turns into a
// Quit event. The handler sets a flag and writes a byte to a pipe, so a
// sleeping wait wakes at once.

#include <string>

#include "base/EventQueue.h"

namespace platform {

class QuitSignal {
 public:
  // Installs the handlers (once per process). Returns false with `error` on failure.
  static bool install(std::string& error);
  // Puts back the handlers that install() replaced and closes the pipe, so that the
  // process is as before and a later install() starts afresh (for tests).
  static void uninstall();
  // How long a quit request during start-up may wait, while no step ends, for an event loop to
  // take it.
  static constexpr unsigned kStartUpAnswerSeconds = 10;
  // While set (start-up: nothing is open yet that quitting would save), a signal is still a
  // request that the next event wait takes (an alert that stops start-up answers it as a cancel),
  // but one that no wait takes within `answerSeconds` of the last progress() ends the process as
  // it would without a handler, and so does a second signal while the first waits: a step stuck
  // on the system cannot keep the program running. Clearing it, or uninstall(), leaves a waiting
  // request to the event loop. Uses SIGALRM.
  static void setEndsProcess(bool ends, unsigned answerSeconds = kStartUpAnswerSeconds);
  // A start-up step has ended: a request that waits gets its whole answer time again.
  static void progress();
  // True once for each burst of signals since the last call.
  static bool takePending();
  // Whether a request waits to be taken, leaving it waiting (for long work that a signal ends).
  static bool pending();
  // Turns a pending signal into a Quit event at the end of `queue`, marked unattended: nobody
  // is there to answer a question. True when one was queued.
  static bool postPending(EventQueue& queue);
  // A descriptor that becomes readable when a signal arrives; -1 before install().
  static int wakeFd();
};

}  // namespace platform
