#pragma once
// SIGINT and SIGTERM become a quit request that the event wait turns into a
// Quit event. The handler only sets a flag and writes a byte to a pipe, so a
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
  // True once for each burst of signals since the last call.
  static bool takePending();
  // Turns a pending signal into a Quit event at the end of `queue`, marked unattended: nobody
  // is there to answer a question. True when one was queued.
  static bool postPending(EventQueue& queue);
  // A descriptor that becomes readable when a signal arrives; -1 before install().
  static int wakeFd();
};

}  // namespace platform
