/*
 * Carries out the palette commands that choose a paper, gradient, weave, pattern or nozzle. Each
 * Execute compares the command's library with the open one, opens the other file and refreshes the
 * selector when they differ, and then goes to the item by name. A library that cannot be found or
 * opened ends the command before that last step, so the name is not looked up in the wrong
 * library. Papers, gradients and named weave files are located by find_command_library, patterns
 * and nozzles by open_user_library.
 */
#include "materials_selectors/LibraryCommands.h"

#include <filesystem>
#include <system_error>

#include "materials/gradients/Gradient.h"
#include "materials/gradients/GradientLibrary.h"
#include "materials/papers/PaperChoice.h"
#include "materials/papers/PaperGrain.h"
#include "materials/papers/PaperLibrary.h"
#include "materials_selectors/MaterialSelectorTable.h"
#include "materials_selectors/MaterialSelectors.h"
#include "materials/weaves/WeaveLibrary.h"
#include "materials_selectors/LibraryButtons.h"
#include "materials_selectors/NozzleLibrary.h"
#include "materials_selectors/PatternLibrary.h"
#include "materials_selectors/PortfolioLibraries.h"
#include "materials_selectors/PortfolioSelectors.h"
#include "materials_selectors/WeaveSelector.h"
#include "workspace/ContentFiles.h"
#include "palettes/custom/CommandMgr.h"
#include "palettes/custom/LibraryFinder.h"

namespace Vonti::Tessary::Commands {

namespace {

namespace fs = std::filesystem;

// The error code overload keeps a bad path from throwing; directories and empty paths count as no
// file.
bool is_file(const std::string& path) {
  std::error_code ec;
  return !path.empty() && fs::is_regular_file(path, ec);
}

// The name comes from the selector table's row for the material; a material without a row gives an
// empty name.
std::string command_of(std::string_view material) {
  const MaterialSelectorRow* row = find_material_selector_row(material);
  return row ? std::string(row->command) : std::string();
}

// Nothing below refers to these objects: they exist for what their constructors do at program
// start.
const CCommandRegistrar<CCmdSetPaper> cmdRegCCmdSetPaper;
const CCommandRegistrar<CCmdSetGrad> cmdRegCCmdSetGrad;
const CCommandRegistrar<CCmdSetWeave> cmdRegCCmdSetWeave;
const CCommandRegistrar<CCmdSetPattern> cmdRegCCmdSetPattern;
const CCommandRegistrar<CCmdSetNozzle> cmdRegCCmdSetNozzle;

// Opens the family's library `library` from the user's folder as its user library; false when the
// name could lead elsewhere or the file cannot be opened.
bool open_user_library(const PortfolioFamily& family, const std::string& library) {
  if (!family_library_name_is_safe(library) || family.userFolder->empty()) return false;
  portfolio_folder* folder = open_family_library(family, {}, *family.userFolder, {}, library);
  if (!folder) return false;
  *family.fileName = folder->GetLibraryName();
  // The file name and the user folder are set here only after the open succeeded, and the name is
  // the one the folder reports, not the one passed in.
  family.folders()->SetUserPortfolioFolder(folder);
  return true;
}

}  // namespace

std::string find_command_library(const std::string& openPath, std::uint32_t type, const std::string& name) {
  if (!library_name_is_safe(name)) return {};
  // A sibling of the open library wins over the search: with "/libs/a" open, the name "b" is tried
  // as "/libs/b" first.
  if (!openPath.empty()) {
    const std::string beside = (fs::path(openPath).parent_path() / name).string();
    if (is_file(beside)) return beside;
  }
  // The search only yields a place, so the file is checked there before its path is returned.
  const std::string found = get_library_vrefnum(type, name).path(name);
  return is_file(found) ? found : std::string();
}

std::string CCmdSetPaper::GetCommandName() const { return command_of("paper"); }

CDropDownListControl* CCmdSetPaper::getSelector() const { return &CPaperSelector::getInstance(); }

// When the library already matches, no file is touched, and when the grain matches too, the
// command does nothing at all.
void CCmdSetPaper::Execute() {
  if (m_library != GetGrainFileName()) {
    const std::string path = find_command_library(paper_library.path, kPaperFileType, m_library);
    if (path.empty() || !open_grain_file(path)) return;
    // As the library button opens one: its icons, then the selector's cells.
    change_paper_lib();
    reload_selector<CPaperSelector>(true);
  }
  if (GetCurrentGrainName() != m_name) goto_texture_by_key(m_name);
}

std::string CCmdSetGrad::GetCommandName() const { return command_of("gradient"); }

CDropDownListControl* CCmdSetGrad::getSelector() const { return &CGradSelector::getInstance(); }

void CCmdSetGrad::Execute() {
  if (m_library != GetRampFileName()) {
    const std::string path = find_command_library(gradient_library.path, kGradientFileType, m_library);
    if (path.empty() || !open_ramp_file(path)) return;
    update_grad_selector();
    reload_selector<CGradSelector>(true);
  }
  if (gradient_state.global_ramp_name != m_name) goto_ramp_by_name(m_name);
}

std::string CCmdSetWeave::GetCommandName() const { return command_of("weave"); }

CDropDownListControl* CCmdSetWeave::getSelector() const { return &CWeaveSelector::getInstance(); }

// The default name goes to the contents' weave file instead of the file search. Unlike the other
// commands, the last step runs even when the weave is already current.
void CCmdSetWeave::Execute() {
  if (m_library != GetWeavingFileName()) {
    if (m_library == DefaultWeaveLibraryName()) {
      if (!open_default_weaving_library()) return;
    } else {
      const std::string path = find_command_library(weave_library().path, kWeaveFileType, m_library);
      if (path.empty() || !open_weaving_file(path)) return;
    }
    update_weave_selector();
    reload_selector<CWeaveSelector>(true);
  }
  // Choosing the weave records the change.
  goto_weaving_by_key(m_name);
}

std::string CCmdSetPattern::GetCommandName() const { return command_of("pattern"); }

CDropDownListControl* CCmdSetPattern::getSelector() const { return &CPatternSelector::getInstance(); }

void CCmdSetPattern::Execute() {
  // The conversion works on a copy, so m_library keeps its stored form. It has to come before the
  // comparison, because the open library's name is compared in the converted form.
  std::string library = m_library;
  Mac2Common_pattern_library(library);
  if (library != GetPatternLibraryFileName()) {
    if (!open_user_library(pattern_family(), library)) return;
    change_pattern_lib();
  }
  if (GetCurrentPatternName() != m_name) goto_pattern_by_key(m_name);
}

std::string CCmdSetNozzle::GetCommandName() const { return command_of("nozzle"); }

CDropDownListControl* CCmdSetNozzle::getSelector() const { return &CNozzleSelector::getInstance(); }

void CCmdSetNozzle::Execute() {
  std::string library = m_library;
  Mac2Common_nozzle_library(library);
  if (library != GetNozzleLibraryFileName()) {
    // Returning here skips both the refresh and the choice, so the nozzle is not sought in the
    // library that stayed open.
    if (!open_user_library(nozzle_family(), library)) return;
    change_nozzle_lib();
  }
  if (GetCurrentNozzleName() != m_name) goto_nozzle_by_key(m_name);
}

}  // namespace Vonti::Tessary::Commands
