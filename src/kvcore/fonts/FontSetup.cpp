#include "kvcore/fonts/FontSetup.h"

#include <fontconfig/fontconfig.h>

#include <atomic>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace kvcore {

namespace {

struct Setup {
  std::mutex mutex;
  std::thread thread;
  bool working = false;              // the thread has not taken its last folder yet (under `mutex`)
  std::vector<std::string> folders;  // handed over, not added yet (under `mutex`)
  std::atomic<bool> started{false};  // a thread was started and nobody waited for it since
  // A program that ends before anyone waited still lets the thread finish first.
  ~Setup() {
    if (thread.joinable()) thread.join();
  }
};

Setup& TheSetup() {
  static Setup setup;
  return setup;
}

void AddFolder(const std::string& folder) {
  FcConfigAppFontAddDir(nullptr, reinterpret_cast<const FcChar8*>(folder.c_str()));
}

void Work() {
  FcInit();
  Setup& setup = TheSetup();
  for (;;) {
    std::string folder;
    {
      const std::lock_guard lock(setup.mutex);
      if (setup.folders.empty()) {
        setup.working = false;
        return;
      }
      folder = std::move(setup.folders.front());
      setup.folders.erase(setup.folders.begin());
    }
    AddFolder(folder);
  }
}

}  // namespace

void StartFontSetup(const std::string& ownFonts) {
  Setup& setup = TheSetup();
  std::unique_lock lock(setup.mutex);
  if (!ownFonts.empty()) setup.folders.push_back(ownFonts);
  if (setup.working) return;  // the thread takes the folder when it is done with the configuration
  if (setup.thread.joinable()) setup.thread.join();  // finished: it wants no lock any more
  setup.working = true;
  try {
    setup.thread = std::thread(Work);
    setup.started = true;
  } catch (const std::system_error&) {
    // No thread to be had: read here.
    lock.unlock();
    Work();
  }
}

void WaitForFontSetup() {
  Setup& setup = TheSetup();
  if (!setup.started.load(std::memory_order_acquire)) return;
  std::thread finishing;
  {
    const std::lock_guard lock(setup.mutex);
    finishing = std::move(setup.thread);
    setup.started = false;
  }
  if (finishing.joinable()) finishing.join();
}

}  // namespace kvcore
