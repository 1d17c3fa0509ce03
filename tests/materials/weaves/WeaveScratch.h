// A scratch folder of its own for a case that works on weave library files, removed with
// everything in it when the case ends; the resource flippers installed meanwhile.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <string>

#include "ScopedFlippers.h"
#include "ScratchRoot.h"

class WeaveScratch {
 public:
  WeaveScratch() {
    static int made = 0;
    folder_ = ScratchRoot() / ("jot-weaves-" + std::to_string(::getpid()) + "-" + std::to_string(++made));
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
  }
  ~WeaveScratch() {
    std::error_code ec;
    std::filesystem::remove_all(folder_, ec);
  }
  WeaveScratch(const WeaveScratch&) = delete;
  WeaveScratch& operator=(const WeaveScratch&) = delete;

  std::string path(const std::string& name) const { return (folder_ / name).string(); }

 private:
  ScopedFlippers flippers_;
  std::filesystem::path folder_;
};
