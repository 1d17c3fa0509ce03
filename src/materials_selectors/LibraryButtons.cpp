/*
 * Switches the open paper, gradient or weave library and brings the matching selector in line with
 * it. The button procedures start the file dialog in the folder of the open library, open the
 * picked file and then refresh. The gradient and weave default procedures also work on disk: they
 * detach and close the library, delete the user's copy and open the contents' file again. They act
 * on shared library state, so the close, delete, open and refresh steps depend on their order.
 */
#include "materials_selectors/LibraryButtons.h"

#include <filesystem>
#include <system_error>

#include "base/ResourceStore.h"
#include "materials/gradients/GradientLibrary.h"
#include "materials/LibraryBrowser.h"
#include "materials/MaterialHooks.h"
#include "materials/papers/PaperGrain.h"
#include "materials/papers/PaperLibrary.h"
#include "materials/weaves/WeaveLibrary.h"
#include "materials_selectors/MaterialSelectors.h"
#include "materials_selectors/WeaveSelector.h"
#include "workspace/ContentTypes.h"
#include "workspace/ContentsManager.h"

namespace fs = std::filesystem;

namespace {

constexpr short kMoverAnswer = 3;
constexpr short kCancelAnswer = 2;
constexpr short kWeaveLibraryKind = 7;

// Keeps a trailing slash so that the dialog receives a folder: "/a/b/x" gives "/a/b/", and an
// empty path stays empty.
std::string folder_of(const std::string& path) {
  return path.empty() ? std::string() : fs::path(path).parent_path().string() + "/";
}

}  // namespace

bool do_paper_library() {
  if (materials_state.grain_modified) {
    const short answer = material_caution_alert(kAlertLibraryChanged, "papers", GetGrainFileName());
    if (answer == kCancelAnswer) return false;
    if (answer == kMoverAnswer) return true;  // the library mover is not offered here
  }
  // Goes in as the folder to start from and comes back as the picked file, which is why the same
  // string is opened below.
  std::string path = folder_of(paper_library.path);
  if (!library_browser(kLibraryKindPapers, path)) return false;
  if (!open_grain_file(path)) return true;
  change_paper_lib();
  reload_selector<CPaperSelector>(true);
  return true;
}

bool paper_library_default_proc() {
  std::string name;
  ContentsManager::GetDefaultFileName(name, kContentPapers);
  const std::string shipped =
      ContentsManager::GetInstance().GetPaperTextures().GetApplicationFolder() + "/" + name;
  const bool opened = open_grain_file(shipped);
  if (opened) change_paper_lib();
  reload_selector<CPaperSelector>(true);
  return opened;
}

bool ramp_library_btn_proc(std::string& chosen) {
  std::string path = folder_of(gradient_library.path);
  // The open is tried only after a pick. The selector is updated even after a cancel or a failed
  // open, but `chosen` is then left as it was.
  const bool picked = library_browser(kLibraryKindGradients, path) && open_ramp_file(path);
  update_grad_selector();
  if (!picked) return false;
  chosen = gradient_library.path;
  reload_selector<CGradSelector>(true);
  return true;
}

bool ramp_library_default_proc() {
  ContentsManager& contents = ContentsManager::GetInstance();
  ResourceFile& gradients = contents.GetTessaryGradients();
  std::string name;
  ContentsManager::GetDefaultFileName(name, kContentGradients);
  // The library may be the very file the contents hold: it goes with them.
  if (gradients.GetFRefNum() != -1 && gradients.GetFRefNum() == gradient_library.file) gradient_library = {};
  gradients.Close();
  // A library that used the contents' file was reset above, so its file is not closed a second
  // time here; this relies on a reset library holding -1.
  if (gradient_library.file != -1) {
    platform::ResourceStore::Instance().CloseFile(gradient_library.file);
    gradient_library = {};
  }
  std::error_code ec;
  // A copy that does not exist sets no error, so a missing file does not stop the reset; only a
  // failed removal ends here.
  fs::remove(fs::path(contents.GetUserContentsFolder()) / name, ec);
  if (ec) return false;
  if (gradients.Open(name, 3, kGradientFileType, false) != 0) return false;
  const bool opened = open_ramp_file(gradients.GetPath());
  update_grad_selector();
  reload_selector<CGradSelector>(true);
  return opened;
}

// Takes over a contents file that is already open without opening it again. It leaves the selector
// alone, so callers refresh it themselves.
bool open_default_weaving_library() {
  ResourceFile& weaves = ContentsManager::GetInstance().GetTessaryWeaves();
  if (weaves.GetFRefNum() == -1) {
    std::string name;
    ContentsManager::GetDefaultFileName(name, kContentWeaves);
    if (weaves.Open(name, 3, kWeaveFileType, false) != 0) return false;
  }
  adopt_weaving_file(weaves.GetFRefNum(), weaves.GetPath());
  return true;
}

bool open_weaving_library_named(const std::string& name) {
  bool opened = false;
  if (name == DefaultWeaveLibraryName()) {
    opened = open_default_weaving_library();
    if (!opened) material_stop_alert(kAlertWeaveLibraryNotOpened, name);
  } else {
    // The name is joined to the folder unchanged below, so a refused one ends before any path is
    // built.
    if (!library_name_is_safe(name)) return false;
    opened = open_weaving_file((fs::path(GetWeavingFolder()) / name).string());
  }
  if (!opened) return false;
  update_weave_selector();
  reload_selector<CWeaveSelector>(true);
  return true;
}

bool weaving_library_btn_proc(std::string& chosen) {
  std::string path = folder_of(weave_library().path);
  const bool picked = library_browser(kWeaveLibraryKind, path) && open_weaving_file(path);
  update_weave_selector();
  if (!picked) return false;
  chosen = weave_library().path;
  reload_selector<CWeaveSelector>(true);
  return true;
}

bool weaving_library_default_proc() {
  ContentsManager& contents = ContentsManager::GetInstance();
  ResourceFile& weaves = contents.GetTessaryWeaves();
  std::string name;
  ContentsManager::GetDefaultFileName(name, kContentWeaves);
  WeaveLibraryState& library = weave_library();
  // The library may be the very file the contents hold: it goes with them.
  if (weaves.GetFRefNum() != -1 && weaves.GetFRefNum() == library.file) library = {};
  weaves.Close();
  if (library.file != -1) {
    // A shared file is left open, as another holder still uses it; the state is reset in both
    // cases.
    if (!library.shared) platform::ResourceStore::Instance().CloseFile(library.file);
    library = {};
  }
  std::error_code ec;
  fs::remove(fs::path(contents.GetUserContentsFolder()) / name, ec);
  if (ec) return false;
  const bool opened = open_default_weaving_library();
  update_weave_selector();
  reload_selector<CWeaveSelector>(true);
  return opened;
}
