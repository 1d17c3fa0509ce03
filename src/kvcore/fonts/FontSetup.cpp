/*
 * Puts off loading fontconfig until it is needed and keeps track of the program's own font folders
 * meanwhile. One process-wide state holds them in two lists: own remembers every folder, waiting
 * only those still to be added. The state has no lock, so calls must not overlap between threads.
 */
#include "kvcore/fonts/FontSetup.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>

namespace kvcore {

namespace {

struct SetupState {
  bool started = false;
  bool read = false;
  std::vector<std::string> own;      // every folder handed over
  std::vector<std::string> waiting;  // those not yet in the configuration
  unsigned forgotten = 0;            // times the own folders were dropped
};

SetupState& State() {
  static SetupState state;
  return state;
}

void AddOnce(std::vector<std::string>& folders, const std::string& folder) {
  if (std::find(folders.begin(), folders.end(), folder) == folders.end()) folders.push_back(folder);
}

}  // namespace

void StartFontSetup(const std::string& ownFonts) {
  SetupState& state = State();
  state.started = true;
  if (!ownFonts.empty()) {
    AddOnce(state.own, ownFonts);
    AddOnce(state.waiting, ownFonts);
  }
  // Once the configuration is read nothing else would trigger the addition, so the new folder is
  // added now.
  if (state.read) WaitForFontSetup();
}

void WaitForFontSetup() {
  SetupState& state = State();
  // After ReleaseFontSetup this returns at once until StartFontSetup is called again.
  if (!state.started || (state.read && state.waiting.empty())) return;
  if (!state.read) FcInit();
  state.read = true;
  // The null configuration means fontconfig's current one, which FcInit has set up by now.
  for (const std::string& folder : state.waiting)
    FcConfigAppFontAddDir(nullptr, reinterpret_cast<const FcChar8*>(folder.c_str()));
  state.waiting.clear();
}

bool FontSetupWaiting() {
  const SetupState& state = State();
  return state.started && !state.read;
}

std::vector<std::string> OwnFontFolders() { return State().own; }

unsigned OwnFontsForgotten() { return State().forgotten; }

void ForgetOwnFonts() {
  SetupState& state = State();
  ++state.forgotten;
  if (state.read) FcConfigAppFontClear(nullptr);
  state.own.clear();
  state.waiting.clear();
}

void ReleaseFontSetup() {
  FcConfigSetCurrent(nullptr);
  SetupState& state = State();
  state.started = false;
  state.read = false;
  // The additions went with the old configuration, so every own folder waits again for the next
  // read.
  state.waiting = state.own;
}

}  // namespace kvcore
