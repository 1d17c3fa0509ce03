/*
 * Opens, replaces and restores the application library of the pattern and nozzle families through
 * one set of helpers. A constant row describes each family, and the public procedures just pick a
 * row. A change opens the library first, then updates the path slot in the preferences, then
 * reloads the selector, so a failed open leaves the slot as it was. At start-up the family's usual
 * libraries are opened first, and a kept file may then take the application library's place.
 */
#include "app/brushes/PortfolioLibraryCommands.h"

#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

#include "app/core/Prefs.h"
#include "materials/LibraryBrowser.h"
#include "materials/libraries/LibraryMover.h"
#include "materials_selectors/MaterialSelectors.h"
#include "materials_selectors/NozzleLibrary.h"
#include "materials_selectors/PatternLibrary.h"
#include "materials_selectors/PortfolioLibraries.h"
#include "materials_selectors/PortfolioSelectors.h"
#include "workspace/ContentFiles.h"

namespace fs = std::filesystem;

namespace {

// Holds the family as a function, not a reference, so that the constant rows below do not call it
// during static initialisation; it is called when a command runs.
struct FamilyCommands {
  const PortfolioFamily& (*family)();
  std::size_t slot;  // of the preferences' library paths
  short browserKind;
  void (*reload)(bool reloadWorkspace);
};

const FamilyCommands kPatterns{pattern_family, kLibPatterns, kLibraryKindPatterns,
                               reload_selector<CPatternSelector>};
const FamilyCommands kNozzles{nozzle_family, kLibNozzles, kLibraryKindNozzles,
                              reload_selector<CNozzleSelector>};

std::string kept_path(const FamilyCommands& c) {
  // The length search is bounded by the slot's size, so a slot without a terminating zero is not
  // read past its end.
  const char* slot = prefs_libraries.entries[c.slot];
  return std::string(slot, strnlen(slot, kPrefsLibsEntrySize));
}

// The whole slot is cleared first, so a shorter path keeps no tail of a longer one and an empty
// path simply erases it. A path that is too long also leaves the slot empty, and the next start
// then uses the default library.
void keep_path(const FamilyCommands& c, const std::string& path) {
  char* slot = prefs_libraries.entries[c.slot];
  std::memset(slot, 0, kPrefsLibsEntrySize);
  // A path that does not fit is not kept: a cut one would name another file.
  if (path.size() < kPrefsLibsEntrySize) std::memcpy(slot, path.data(), path.size());
}

// The file at `path` becomes the family's application library.
bool open_as_application(const FamilyCommands& c, const std::string& path) {
  // The path is split for the opener: "/a/b/c" becomes folder "/a/b" and file name "c". The
  // family's own name and folder are written only once the library has opened.
  const PortfolioFamily& family = c.family();
  const fs::path file(path);
  portfolio_folder* folder =
      open_family_library(family, {}, file.parent_path().string(), {}, file.filename().string());
  if (!folder) return false;
  *family.fileName = folder->GetLibraryName();
  *family.appFolder = folder->GetLibraryFolder();
  family.folders()->SetApplicationPortfolioFolder(folder);
  return true;
}

bool library_btn(const FamilyCommands& c) {
  const PortfolioFamily& family = c.family();
  std::string path = *family.appFolder;
  // `path` goes in as the folder to start from and is used afterwards as the chosen file. A
  // cancelled browser skips the open; both failures reload with false and keep the stored path.
  if (!library_browser(c.browserKind, path) || !open_as_application(c, path)) {
    c.reload(false);
    return false;
  }
  keep_path(c, path);
  c.reload(true);
  return true;
}

bool library_default(const FamilyCommands& c) {
  const PortfolioFamily& family = c.family();
  if (!open_all_family_libraries(family, family_folder_name(family))) return false;
  // Forgotten only after the default libraries have opened; if they fail, the next start still
  // finds the kept path.
  keep_path(c, {});
  c.reload(true);
  return true;
}

void open_start(const FamilyCommands& c) {
  const PortfolioFamily& family = c.family();
  // Opened before the kept path is looked at, so a missing or unreadable kept library leaves these
  // in use.
  open_family_libraries_user_later(family, family_folder_name(family));
  const std::string path = kept_path(c);
  // With an error_code, is_regular_file reports a path it cannot examine as false instead of
  // throwing during start-up. The slot is not cleared here, so a file that is back by a later
  // start can be opened again.
  std::error_code ec;
  // A library removed since is forgotten without a word; one that is there but damaged says so.
  if (!path.empty() && fs::is_regular_file(path, ec)) open_as_application(c, path);
}

}  // namespace

// Each library is made before its workspace selector is asked for, because that selector reads it.
void make_waiting_user_libraries() {
  make_waiting_user_library(pattern_family());
  CPatternSelector::getWorkspaceInstance();
  make_waiting_user_library(nozzle_family());
  CNozzleSelector::getWorkspaceInstance();
}

void open_start_portfolio_libraries() {
  open_start(kPatterns);
  open_start(kNozzles);
}

bool pattern_library_btn_proc() { return library_btn(kPatterns); }
bool pattern_library_default_proc() { return library_default(kPatterns); }
bool nozzle_library_btn_proc() { return library_btn(kNozzles); }
bool nozzle_library_default_proc() { return library_default(kNozzles); }

void CMDOpenPatternLibrary(const CMDParams&) { pattern_library_btn_proc(); }
void CMDOpenDefaultPatternLibrary(const CMDParams&) { pattern_library_default_proc(); }
void CMDOpenNozzleLibrary(const CMDParams&) { nozzle_library_btn_proc(); }
void CMDOpenDefaultNozzleLibrary(const CMDParams&) { nozzle_library_default_proc(); }

namespace {

// The mover on the user library (left, first) and the application library of a family.
void run_family_mover(const FamilyCommands& c) {
  // A family without folders has nothing to move between, so the command ends quietly. The
  // selector reloads only when the mover returns true.
  PortfolioFolder* folders = c.family().folders();
  if (!folders) return;
  MoverStart start;
  start.portA = folders->GetUserPortfolioPort();
  start.portB = folders->GetApplicationPortfolioPort();
  if (mv_dialog(c.browserKind, start)) c.reload(true);
}

}  // namespace

void CMDPatternMover(const CMDParams&) { run_family_mover(kPatterns); }
void CMDNozzleMover(const CMDParams&) { run_family_mover(kNozzles); }
