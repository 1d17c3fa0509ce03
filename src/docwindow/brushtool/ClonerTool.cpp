#include <cstring>

#include "brushlibrary/files/BrushLibraryDisk.h"
#include "brushlibrary/variants/VariantSwitch.h"
#include "docwindow/brushtool/SubstitutedBrushTools.h"
#include "docwindow/tools/ToolSelector.h"
#include "framework/IndexString.h"

namespace {

constexpr short kClonerCategoryList = 1004, kClonerCategoryEntry = 3;
constexpr short kClonerToolId = 24;
constexpr std::size_t kMaxSavedCategory = 63;

std::string CurrentCategoryKey() {
  unsigned char const* key = CurrentBrushSelection::getCategoryKey();
  return std::string(reinterpret_cast<char const*>(key + 1), key[0]);
}

// Shows `key` in the brush selector and installs it, without the install moving to the brush tool.
void SelectCategory(std::string const& key, bool& allowChange) {
  allowChange = false;
  goto_brush_by_key(key);
  allowChange = true;
}

}  // namespace

bool CClonerTool::sClonerSelected = false;
bool CClonerTool::sAllowChangeTool = true;
std::string CClonerTool::sSavedClonerBrushStyleName;

std::string CClonerTool::ClonerCategoryKey() {
  unsigned char text[256] = {};
  GetIndexString(text, kClonerCategoryList, kClonerCategoryEntry);
  return std::string(reinterpret_cast<char const*>(text + 1), text[0]);
}

bool CClonerTool::IsClonerCategory(std::string const& key) {
  std::string const cloners = ClonerCategoryKey();
  return !cloners.empty() && key == cloners;
}

void CClonerTool::BeginTool(short) {
  // Picked again while it is current (or straight after): the category saved first stays saved.
  if (sClonerSelected) return;
  sSavedClonerBrushStyleName = CurrentCategoryKey().substr(0, kMaxSavedCategory);
  SelectCategory(ClonerCategoryKey(), sAllowChangeTool);
  sClonerSelected = true;
}

void CClonerTool::SwitchOut() {
  if (!sClonerSelected) return;
  sClonerSelected = false;
  // A category the user picked while the cloner was current stays.
  if (!IsClonerCategory(CurrentCategoryKey())) return;
  SelectCategory(sSavedClonerBrushStyleName, sAllowChangeTool);
}

bool CClonerTool::AllowToolChange() {
  if (!sAllowChangeTool) return false;
  return !(CToolSelector::CurrentTool() == kClonerToolId && IsClonerCategory(CurrentCategoryKey()));
}

void CClonerTool::ResetStatics() {
  sClonerSelected = false;
  sAllowChangeTool = true;
  sSavedClonerBrushStyleName.clear();
}
