#include "materials_selectors/LibraryButtons.h"

#include <filesystem>
#include <system_error>

#include "base/ResourceStore.h"
#include "materials/gradients/GradientLibrary.h"
#include "materials/LibraryBrowser.h"
#include "materials/MaterialHooks.h"
#include "materials/papers/PaperGrain.h"
#include "materials/papers/PaperLibrary.h"
#include "materials_selectors/MaterialSelectors.h"
#include "workspace/ContentTypes.h"
#include "workspace/ContentsManager.h"

namespace fs = std::filesystem;

namespace {

constexpr short kMoverAnswer = 3;
constexpr short kCancelAnswer = 2;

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
  if (gradient_library.file != -1) {
    platform::ResourceStore::Instance().CloseFile(gradient_library.file);
    gradient_library = {};
  }
  std::error_code ec;
  fs::remove(fs::path(contents.GetUserContentsFolder()) / name, ec);
  if (ec) return false;
  if (gradients.Open(name, 3, kGradientFileType, false) != 0) return false;
  const bool opened = open_ramp_file(gradients.GetPath());
  update_grad_selector();
  reload_selector<CGradSelector>(true);
  return opened;
}
