// The system's power notices: logind tells, over the system bus, that the machine is about to
// sleep ("PrepareForSleep"); the program holds a delay inhibitor so that it can save first, and
// releases it once it has. Each notice becomes a PowerNotice event on the program's queue. Without
// a system bus or without logind there are no notices and nothing else changes.
#pragma once

#include <cstdint>
#include <string>

struct sd_bus;
struct sd_bus_slot;

namespace platform {

class EventQueue;

class PowerNotices {
 public:
  PowerNotices() = default;
  ~PowerNotices();
  PowerNotices(const PowerNotices&) = delete;
  PowerNotices& operator=(const PowerNotices&) = delete;

  // Connects to logind and takes the delay inhibitor; false (with the reason) when there is no
  // system bus or no logind: the program then simply gets no notices.
  bool connect(EventQueue& queue, std::string& reason);
  bool connected() const { return bus_ != nullptr; }
  // Queues the notices that arrived, without waiting.
  void pump();
  // Lets the system sleep: gives the inhibitor up (it is taken again when the system wakes).
  void allowSleep();
  bool holdsInhibitor() const { return inhibitor_ >= 0; }
  // Holds this descriptor as the inhibitor (one logind handed over elsewhere); closed on release.
  void holdInhibitor(int fd) {
    allowSleep();
    inhibitor_ = fd;
  }
  void disconnect();
  // logind said the machine is about to sleep (true) or has woken (false).
  void prepareForSleep(bool sleeping);

 private:
  bool takeInhibitor();

  sd_bus* bus_ = nullptr;
  sd_bus_slot* slot_ = nullptr;
  EventQueue* queue_ = nullptr;
  int inhibitor_ = -1;  // the inhibitor's file descriptor; closing it releases it
};

}  // namespace platform
