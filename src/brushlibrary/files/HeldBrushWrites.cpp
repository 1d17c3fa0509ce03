/*
 * Keeps two queues in one static state, file writes and leftover removals, each with its own
 * deferral. Holding work queues it and passes the deferral a plain function that later empties the
 * whole queue; without a deferral the work is done at once. Code about to use a file calls
 * write_held_brush_files_before, which empties the write queue if that file is in it.
 */
#include "brushlibrary/files/HeldBrushWrites.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "brushlibrary/files/BrushLibraryDisk.h"

namespace {

struct HeldWrite {
  std::vector<std::string> paths;
  std::function<void()> write;
};

struct HeldWrites {
  HeldBrushWriteDeferral defer = nullptr;
  std::vector<HeldWrite> waiting;
  HeldBrushWriteDeferral defer_removals = nullptr;
  std::vector<std::string> leftovers_in;  // the libraries whose leftovers wait to be removed
};

HeldWrites& held() {
  static HeldWrites state;
  return state;
}

void WriteAllHeld() { write_held_brush_files(); }
void RemoveAllHeld() { remove_held_leftovers(); }

}  // namespace

void hold_brush_writes(HeldBrushWriteDeferral defer) { held().defer = defer; }

bool brush_writes_held() { return held().defer != nullptr; }

void hold_brush_write(std::vector<std::string> paths, std::function<void()> write) {
  HeldWrites& state = held();
  if (!state.defer) {
    // Writes queued under an earlier deferral may still wait; done after this one, they would put
    // older bytes over the newer.
    for (std::string const& path : paths) write_held_brush_files_before(path);
    write();
    return;
  }
  // The lists must match in order too: {a, b} and {b, a} are two entries.
  auto same = std::find_if(state.waiting.begin(), state.waiting.end(),
                           [&](HeldWrite const& w) { return w.paths == paths; });
  if (same != state.waiting.end()) same->write = std::move(write);
  else state.waiting.push_back({std::move(paths), std::move(write)});
  // The task is handed over at every call, even for a replaced write; a task that finds the queue
  // empty does nothing.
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
  // The closing slash keeps folder "lib/a" from matching a file in "lib/ab".
  std::string const prefix = path.ends_with('/') ? path : path + '/';
  const bool used = std::any_of(waiting.begin(), waiting.end(), [&](HeldWrite const& w) {
    return std::any_of(w.paths.begin(), w.paths.end(),
                       [&](std::string const& p) { return folder ? p.starts_with(prefix) : p == path; });
  });
  // All waiting writes go, not just the matching one, which keeps their order.
  if (used) write_held_brush_files();
}

void hold_leftover_removals(HeldBrushWriteDeferral defer) { held().defer_removals = defer; }

void remove_leftovers_in(std::string const& libraryPath, std::vector<LibraryEntry> const& entries) {
  HeldWrites& state = held();
  if (!state.defer_removals) {
    remove_library_leftovers(libraryPath, entries);
    return;
  }
  if (std::find(state.leftovers_in.begin(), state.leftovers_in.end(), libraryPath) ==
      state.leftovers_in.end())
    state.leftovers_in.push_back(libraryPath);
  state.defer_removals("brush library leftovers", RemoveAllHeld);
}

// The listing given when the removal was queued was not kept, because the folder may have changed
// since; each library is listed afresh here.
void remove_held_leftovers() {
  for (std::string const& path : std::exchange(held().leftovers_in, {}))
    remove_library_leftovers(path, list_library_folder(path));
}
