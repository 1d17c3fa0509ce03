#include "app/selection/SelectionLibraryCommands.h"

#include <cstring>
#include <string>

#include "app/base/DeferredWork.h"
#include "app/core/Prefs.h"
#include "app/selection/SelectionTearOff.h"
#include "base/ResourceStore.h"
#include "materials/LibraryBrowser.h"
#include "materials/libraries/LibraryMover.h"
#include "materials_selectors/PortfolioLists.h"
#include "materials_selectors/SelectionListHooks.h"
#include "picture/model/Canvas.h"
#include "selection_library/SelectionLibrary.h"
#include "selection_library/SelectionLibraryTokens.h"
#include "selection_library/SelectionPortfolio.h"
#include "workspace/ContentsManager.h"

namespace {

char* selection_slot() { return prefs_libraries.entries[kLibSelection]; }

void keep_selection_path(const std::string& path) {
  char* slot = selection_slot();
  std::memset(slot, 0, kPrefsLibsEntrySize);
  // A path that does not fit is not kept: a cut one would name another file.
  if (path.size() < kPrefsLibsEntrySize) std::memcpy(slot, path.data(), path.size());
}

short shown_mode() {
  CSelectionBuddy* list = selection_buddy_instance();
  return list ? list->GetMode() : 0;
}

// The workspace's own copy of the shipped library (an empty one when none shipped), opened as any
// library is, so that its previews are repaired.
void open_default_selection_library() {
  // It may run at any use: whatever file was current stays so.
  platform::CurrentResourceFileScope keep;
  ContentsManager& contents = ContentsManager::GetInstance();
  std::string name;
  ContentsManager::GetDefaultFileName(name, kContentSelections);
  ResourceFile& selections = contents.GetSelections();
  if (selections.GetFRefNum() != -1 || selections.GetApplicationFolder().empty()) return;
  if (selections.Open(name, 3, kSelectionFileType, false) != kContentNoErr) return;
  const std::string path = selections.GetPath();
  selections.Close();
  if (!path.empty()) open_frisket_file(path);
}

}  // namespace

bool frisket_library_btn_proc() {
  std::string path = GetFrisketFileFolder();
  if (!library_browser(kLibraryKindSelections, path)) return false;
  if (!open_frisket_file(path)) return true;
  keep_selection_path(ContentsManager::GetInstance().GetSelections().GetPath());
  redo_friskets();
  reload_selection_buddy(true);
  rec_frisket_library_change(GetFrisketFileName());
  return true;
}

void CMDOpenSelectionsLib(const CMDParams&) { frisket_library_btn_proc(); }

// The mover starts on the current selection library; a change there reloads the list.
void CMDPathMover(const CMDParams&) {
  const std::int16_t file = GetFrisketRsrcid();
  const std::string path =
      file == -1 ? std::string() : ContentsManager::GetInstance().GetSelections().GetPath();
  if (!mv_dialog(kLibraryKindSelections, {file, path})) return;
  redo_friskets();
  reload_selection_buddy(true);
}
void CMDSelectionListMode(const CMDParams&) { sel_list_mode(0, kSelectionListMode); }
void CMDSelectionThumbMode(const CMDParams&) { sel_list_mode(0, kSelectionThumbnailMode); }
int selection_list_mode_checked() { return shown_mode() == kSelectionListMode ? 1 : 0; }
int selection_thumb_mode_checked() { return shown_mode() == kSelectionThumbnailMode ? 1 : 0; }

void open_start_selection_library() {
  register_selection_portfolio_procedures();
  SelectionListHooks& list = selection_list_hooks();
  list.pick = set_path;
  list.place = [](std::int16_t id) { selection_place_in_view(id); };
  list.tear_off_setup = selection_tear_off_setup;
  list.tear_off = selection_tear_off;
  const char* slot = selection_slot();
  const std::string kept(slot, strnlen(slot, kPrefsLibsEntrySize));
  if (!kept.empty() && open_frisket_file(kept)) return;
  // Its first use or the idle pass opens it: a first start makes the user's copy only then.
  ContentsManager::GetInstance().GetSelections().OpenLater(open_default_selection_library);
  app::deferUntilIdle("user's selection library", make_waiting_selection_library);
}

void make_waiting_selection_library() { ContentsManager::GetInstance().GetSelections(); }
