/*
 * Follows logind's sleep signal over the system bus and holds a descriptor that delays sleep while
 * the program saves. Connecting opens the bus, subscribes to the signal and takes the descriptor;
 * if one step fails, all are undone. After that, pump must be called regularly, since the signal
 * handler runs only inside it and posts the event to the queue given at connect. That queue must
 * outlive the connection. Calling allowSleep lets the machine sleep, and the wake signal takes a
 * new descriptor.
 */
#include "platform/backends/PowerNotices.h"

#include <systemd/sd-bus.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstring>

#include "base/EventQueue.h"

namespace platform {

namespace {

constexpr const char* kLogind = "org.freedesktop.login1";
constexpr const char* kLogindPath = "/org/freedesktop/login1";
constexpr const char* kManager = "org.freedesktop.login1.Manager";
constexpr const char* kSystemdFile = "libsystemd.so.0";

// libsystemd is loaded when the notices connect, not at program start: it and the compression and
// crypto libraries it needs cost every start-up their loading.
#define JOT_BUS_FUNCTIONS(F)  \
  F(sd_bus_call_method)       \
  F(sd_bus_error_free)        \
  F(sd_bus_flush_close_unref) \
  F(sd_bus_match_signal)      \
  F(sd_bus_message_read)      \
  F(sd_bus_message_unref) F(sd_bus_open_system) F(sd_bus_process) F(sd_bus_slot_unref)

struct Bus {
// The :: reaches the header's function, whose type the pointer takes, rather than the member of
// the same name.
#define JOT_BUS_POINTER(name) decltype(&::name) name = nullptr;
  JOT_BUS_FUNCTIONS(JOT_BUS_POINTER)
#undef JOT_BUS_POINTER
  std::string error;  // empty when every function was found
};

const Bus& BusLibrary() {
  // Runs once, at the first call; a failed load is kept too, so later connects report the same
  // error without trying again.
  static const Bus bus = [] {
    Bus loaded;
    // The handle is never closed, because the pointers found through it are used until the program
    // ends.
    void* handle = dlopen(kSystemdFile, RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
      const char* why = dlerror();
      loaded.error = std::string("cannot load ") + kSystemdFile + ": " + (why ? why : "not found");
      return loaded;
    }
#define JOT_BUS_RESOLVE(name)                                                  \
  loaded.name = reinterpret_cast<decltype(loaded.name)>(dlsym(handle, #name)); \
  if (!loaded.name && loaded.error.empty()) loaded.error = std::string(kSystemdFile) + " has no " #name;
    JOT_BUS_FUNCTIONS(JOT_BUS_RESOLVE)
#undef JOT_BUS_RESOLVE
    return loaded;
  }();
  return bus;
}

int OnPrepareForSleep(sd_bus_message* message, void* self, sd_bus_error*) {
  // sd-bus writes a "b" value as an int, so a bool here would be overrun.
  int sleeping = 0;
  if (BusLibrary().sd_bus_message_read(message, "b", &sleeping) >= 0)
    static_cast<PowerNotices*>(self)->prepareForSleep(sleeping);
  return 0;
}

}  // namespace

PowerNotices::~PowerNotices() { disconnect(); }

bool PowerNotices::connect(EventQueue& queue, std::string& reason) {
  disconnect();
  const Bus& library = BusLibrary();
  if (!library.error.empty()) {
    reason = library.error;
    return false;
  }
  sd_bus* bus = nullptr;
  if (const int r = library.sd_bus_open_system(&bus); r < 0) {
    reason = std::string("no system bus: ") + std::strerror(-r);
    return false;
  }
  // Stored before the next steps so that disconnect can release the bus if they fail.
  bus_ = bus;
  queue_ = &queue;
  const int r = library.sd_bus_match_signal(bus_, &slot_, kLogind, kLogindPath, kManager, "PrepareForSleep",
                                            OnPrepareForSleep, this);
  if (r < 0 || !takeInhibitor()) {
    reason = r < 0 ? std::string("cannot listen to logind: ") + std::strerror(-r) : "logind is not there";
    disconnect();
    return false;
  }
  return true;
}

bool PowerNotices::takeInhibitor() {
  // Already held: a second one would overwrite the first descriptor and leave it open, still
  // delaying sleep.
  if (inhibitor_ >= 0) return true;
  const Bus& library = BusLibrary();
  sd_bus_error error = SD_BUS_ERROR_NULL;
  sd_bus_message* reply = nullptr;
  const int r =
      library.sd_bus_call_method(bus_, kLogind, kLogindPath, kManager, "Inhibit", &error, &reply, "ssss",
                                 "sleep", "Jotterine", "Saving the open sketchbook", "delay");
  bool taken = false;
  if (r >= 0) {
    int fd = -1;
    if (library.sd_bus_message_read(reply, "h", &fd) >= 0 && fd >= 0) {
      // Duplicated because releasing the reply below closes its own descriptor. The copy is
      // numbered 3 or higher, clear of the standard streams, and is not inherited across exec.
      inhibitor_ = fcntl(fd, F_DUPFD_CLOEXEC, 3);  // the reply owns the one it holds
      taken = inhibitor_ >= 0;
    }
  }
  library.sd_bus_error_free(&error);
  library.sd_bus_message_unref(reply);
  return taken;
}

void PowerNotices::prepareForSleep(bool sleeping) {
  if (!sleeping) {
    takeInhibitor();  // awake again: hold the next sleep back until the book is saved
    return;
  }
  Event notice;
  notice.type = EventType::PowerNotice;
  notice.powerMessage = kPowerWillSleep;
  if (queue_) queue_->post(notice);
}

void PowerNotices::pump() {
  if (!bus_) return;
  // A positive result means something was processed and more may wait; 0 (nothing left) or a
  // negative error ends the loop.
  while (BusLibrary().sd_bus_process(bus_, nullptr) > 0) {
  }
}

void PowerNotices::allowSleep() {
  if (inhibitor_ >= 0) close(inhibitor_);
  // Back to -1 so that a repeated call does not close a number since reused by another file.
  inhibitor_ = -1;
}

void PowerNotices::disconnect() {
  allowSleep();
  // Never connected: the library may not even be loaded.
  if (slot_) slot_ = BusLibrary().sd_bus_slot_unref(slot_);
  if (bus_) bus_ = BusLibrary().sd_bus_flush_close_unref(bus_);
  queue_ = nullptr;
}

}  // namespace platform
