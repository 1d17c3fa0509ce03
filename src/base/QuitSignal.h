#pragma once
// SIGINT and SIGTERM become a quit request that the event wait turns into a
// Quit event. The handler only sets a flag and writes a byte to a pipe, so a
// sleeping wait wakes at once.

#include <string>

namespace platform {

class QuitSignal {
 public:
  // Installs the handlers (once per process). Returns false with `error` on failure.
  static bool install(std::string& error);
  // Puts back the handlers that install() replaced and closes the pipe, so that the
  // process is as before and a later install() starts afresh (for tests).
  static void uninstall();
  // While set, a signal ends the process at once, as it would without a handler: for start-up,
  // when nothing is open that quitting would save and a step may be stuck waiting on the system,
  // with no event loop yet to take the request. uninstall() clears it.
  static void setEndsProcess(bool ends);
  // True once for each burst of signals since the last call.
  static bool takePending();
  // A descriptor that becomes readable when a signal arrives; -1 before install().
  static int wakeFd();
};

}  // namespace platform
