/*
 * Turns SIGINT and SIGTERM into a flag and a pipe byte, which the event wait collects through
 * takePending() or postPending(). While the process is set to end on signals, the handler also
 * arms an alarm; progress() restarts it, and if it fires with the request still waiting, the
 * process dies by the original signal. State shared with the handlers is atomic, apart from the
 * pipe descriptors, which are made before the handlers go in.
 */
#include "base/QuitSignal.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <iterator>

namespace platform {
namespace {

std::atomic<bool> gPending{false};
std::atomic<bool> gEndsProcess{false};
std::atomic<unsigned> gAnswerSeconds{QuitSignal::kStartUpAnswerSeconds};
std::atomic<int> gWaitingSignal{0};  // the signal whose request waits to be taken
int gPipe[2] = {-1, -1};
constexpr int kQuitSignals[] = {SIGINT, SIGTERM};
struct sigaction gPrevious[std::size(kQuitSignals)];
struct sigaction gPreviousAlarm;

// Ends the process as `signal` would without a handler.
void endProcessBy(int signal) {
  // A signal is blocked while its own handler runs, so a raise from onQuitSignal takes effect once
  // that returns.
  std::signal(signal, SIG_DFL);
  std::raise(signal);
}

void onQuitSignal(int signal) {
  if (gEndsProcess.load() && gPending.load()) return endProcessBy(signal);  // asked twice
  // The write may change errno under the code that was interrupted.
  const int savedErrno = errno;
  gPending.store(true);
  const char byte = 'q';
  (void)!::write(gPipe[1], &byte, 1);  // a full pipe already wakes the reader
  if (gEndsProcess.load()) {
    gWaitingSignal.store(signal);
    ::alarm(gAnswerSeconds.load());
  }
  errno = savedErrno;
}

// No event wait took the request in time: start-up is stuck.
void onAnswerTimeOut(int) {
  if (gEndsProcess.load() && gPending.load()) endProcessBy(gWaitingSignal.load());
}

}  // namespace

bool QuitSignal::install(std::string& error) {
  if (gPipe[0] >= 0) return true;
  // Non-blocking at both ends: a full pipe cannot stall the handler, and takePending() can read
  // until nothing is left.
  if (::pipe2(gPipe, O_NONBLOCK | O_CLOEXEC) != 0) {
    error = std::string("cannot make the signal pipe: ") + std::strerror(errno);
    return false;
  }
  struct sigaction action {};
  action.sa_handler = onQuitSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  for (std::size_t i = 0; i < std::size(kQuitSignals); ++i) {
    if (::sigaction(kQuitSignals[i], &action, &gPrevious[i]) != 0) {
      error = std::string("cannot install the quit signal handler: ") + std::strerror(errno);
      return false;
    }
  }
  action.sa_handler = onAnswerTimeOut;
  if (::sigaction(SIGALRM, &action, &gPreviousAlarm) != 0) {
    error = std::string("cannot install the quit signal handler: ") + std::strerror(errno);
    return false;
  }
  return true;
}

void QuitSignal::uninstall() {
  if (gPipe[0] < 0) return;
  // Cancels the alarm while the handler for it is still in place; SIGALRM's default action would
  // end the process.
  setEndsProcess(false);
  for (std::size_t i = 0; i < std::size(kQuitSignals); ++i)
    ::sigaction(kQuitSignals[i], &gPrevious[i], nullptr);
  ::sigaction(SIGALRM, &gPreviousAlarm, nullptr);
  ::close(gPipe[0]);
  ::close(gPipe[1]);
  gPipe[0] = gPipe[1] = -1;
  gPending.store(false);
}

void QuitSignal::setEndsProcess(bool ends, unsigned answerSeconds) {
  // alarm(0) would cancel the alarm instead of setting one, so 0 becomes 1.
  gAnswerSeconds.store(answerSeconds > 0 ? answerSeconds : 1);
  gEndsProcess.store(ends);
  if (!ends) ::alarm(0);  // a request still waiting is the event loop's now
}

void QuitSignal::progress() {
  if (gEndsProcess.load() && gPending.load()) ::alarm(gAnswerSeconds.load());
}

bool QuitSignal::pending() { return gPending.load(); }

bool QuitSignal::takePending() {
  if (!gPending.exchange(false)) return false;
  char buffer[64];
  while (::read(gPipe[0], buffer, sizeof buffer) > 0) {
  }
  return true;
}

bool QuitSignal::postPending(EventQueue& queue) {
  if (!takePending()) return false;
  Event quit = queue.nullEvent();
  quit.type = EventType::Quit;
  quit.unattended = true;
  queue.post(quit);
  return true;
}

int QuitSignal::wakeFd() { return gPipe[0]; }

}  // namespace platform
