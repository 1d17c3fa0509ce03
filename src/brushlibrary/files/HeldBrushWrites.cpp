#include "brushlibrary/files/HeldBrushWrites.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace {

struct HeldWrite {
  std::vector<std::string> paths;
  std::function<void()> write;
};

struct HeldWrites {
  HeldBrushWriteDeferral defer = nullptr;
  std::vector<HeldWrite> waiting;
};

HeldWrites& held() {
  static HeldWrites state;
  return state;
}

void WriteAllHeld() { write_held_brush_files(); }

}  // namespace

void hold_brush_writes(HeldBrushWriteDeferral defer) { held().defer = defer; }

bool brush_writes_held() { return held().defer != nullptr; }

void hold_brush_write(std::vector<std::string> paths, std::function<void()> write) {
  HeldWrites& state = held();
  if (!state.defer) {
    for (std::string const& path : paths) write_held_brush_files_before(path);
    write();
    return;
  }
  auto same = std::find_if(state.waiting.begin(), state.waiting.end(),
                           [&](HeldWrite const& w) { return w.paths == paths; });
  if (same != state.waiting.end()) same->write = std::move(write);
  else state.waiting.push_back({std::move(paths), std::move(write)});
  state.defer("brush cache", WriteAllHeld);
}

void write_held_brush_files() {
  // Taken out first: a write that computes its own paths finds nothing waiting.
  std::vector<HeldWrite> waiting = std::exchange(held().waiting, {});
  for (HeldWrite& w : waiting) w.write();
}

void write_held_brush_files_before(std::string const& path, bool folder) {
  std::vector<HeldWrite> const& waiting = held().waiting;
  if (waiting.empty()) return;
  std::string const prefix = path.ends_with('/') ? path : path + '/';
  const bool used = std::any_of(waiting.begin(), waiting.end(), [&](HeldWrite const& w) {
    return std::any_of(w.paths.begin(), w.paths.end(),
                       [&](std::string const& p) { return folder ? p.starts_with(prefix) : p == path; });
  });
  if (used) write_held_brush_files();
}
