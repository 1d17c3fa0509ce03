#include "kvcore/fonts/FontSetup.h"

#include <fontconfig/fontconfig.h>

#include <atomic>
#include <mutex>
#include <system_error>
#include <thread>

namespace kvcore {

namespace {

struct Setup {
  std::mutex mutex;
  std::thread thread;
  std::atomic<bool> running{false};
  // A program that ends before anyone waited still lets the thread finish first.
  ~Setup() {
    if (thread.joinable()) thread.join();
  }
};

Setup& TheSetup() {
  static Setup setup;
  return setup;
}

}  // namespace

void StartFontSetup(const std::string& ownFonts) {
  Setup& setup = TheSetup();
  const std::lock_guard lock(setup.mutex);
  if (setup.thread.joinable()) return;
  const auto read = [ownFonts] {
    FcInit();
    if (!ownFonts.empty()) FcConfigAppFontAddDir(nullptr, reinterpret_cast<const FcChar8*>(ownFonts.c_str()));
  };
  try {
    setup.thread = std::thread(read);
    setup.running = true;
  } catch (const std::system_error&) {
    read();  // no thread to be had
  }
}

void WaitForFontSetup() {
  Setup& setup = TheSetup();
  if (!setup.running.load(std::memory_order_acquire)) return;
  const std::lock_guard lock(setup.mutex);
  if (setup.thread.joinable()) setup.thread.join();
  setup.running = false;
}

}  // namespace kvcore
