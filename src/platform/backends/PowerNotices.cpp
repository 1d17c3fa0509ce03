#include "platform/backends/PowerNotices.h"

#include <systemd/sd-bus.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstring>

#include "base/EventQueue.h"

namespace platform {

namespace {

constexpr const char* kLogind = "org.freedesktop.login1";
constexpr const char* kLogindPath = "/org/freedesktop/login1";
constexpr const char* kManager = "org.freedesktop.login1.Manager";

int OnPrepareForSleep(sd_bus_message* message, void* self, sd_bus_error*) {
  int sleeping = 0;
  if (sd_bus_message_read(message, "b", &sleeping) >= 0)
    static_cast<PowerNotices*>(self)->prepareForSleep(sleeping);
  return 0;
}

}  // namespace

PowerNotices::~PowerNotices() { disconnect(); }

bool PowerNotices::connect(EventQueue& queue, std::string& reason) {
  disconnect();
  sd_bus* bus = nullptr;
  if (const int r = sd_bus_open_system(&bus); r < 0) {
    reason = std::string("no system bus: ") + std::strerror(-r);
    return false;
  }
  bus_ = bus;
  queue_ = &queue;
  const int r = sd_bus_match_signal(bus_, &slot_, kLogind, kLogindPath, kManager, "PrepareForSleep",
                                    OnPrepareForSleep, this);
  if (r < 0 || !takeInhibitor()) {
    reason = r < 0 ? std::string("cannot listen to logind: ") + std::strerror(-r) : "logind is not there";
    disconnect();
    return false;
  }
  return true;
}

bool PowerNotices::takeInhibitor() {
  if (inhibitor_ >= 0) return true;
  sd_bus_error error = SD_BUS_ERROR_NULL;
  sd_bus_message* reply = nullptr;
  const int r = sd_bus_call_method(bus_, kLogind, kLogindPath, kManager, "Inhibit", &error, &reply, "ssss",
                                   "sleep", "Jotterine", "Saving the open sketchbook", "delay");
  bool taken = false;
  if (r >= 0) {
    int fd = -1;
    if (sd_bus_message_read(reply, "h", &fd) >= 0 && fd >= 0) {
      inhibitor_ = fcntl(fd, F_DUPFD_CLOEXEC, 3);  // the reply owns the one it holds
      taken = inhibitor_ >= 0;
    }
  }
  sd_bus_error_free(&error);
  sd_bus_message_unref(reply);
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
  while (sd_bus_process(bus_, nullptr) > 0) {
  }
}

void PowerNotices::allowSleep() {
  if (inhibitor_ >= 0) close(inhibitor_);
  inhibitor_ = -1;
}

void PowerNotices::disconnect() {
  allowSleep();
  slot_ = sd_bus_slot_unref(slot_);
  bus_ = sd_bus_flush_close_unref(bus_);
  queue_ = nullptr;
}

}  // namespace platform
