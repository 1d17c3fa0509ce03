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
  // True once for each burst of signals since the last call.
  static bool takePending();
  // A descriptor that becomes readable when a signal arrives; -1 before install().
  static int wakeFd();
};

}  // namespace platform
