/*
 * Shows the weave library's icons as cells and makes the chosen weave the current one. ResetData
 * fills the cells and, if that succeeds, goes straight on to OnSelectionChanged, which acts only
 * for the display instance with something selected. The workspace instance takes the same path but
 * stops at that test, so it leaves the current weave alone.
 */
#include "materials_selectors/WeaveSelector.h"

#include <memory>

#include "effects/fill/Fill.h"
#include "materials/weaves/WeaveChoice.h"
#include "materials/weaves/WeaveLibrary.h"
#include "materials_selectors/LibraryCommands.h"
#include "picture/hooks/PaletteHooks.h"

namespace {

constexpr short kUpdateFillSelector = 375;
constexpr short kFillWithWeave = 3;

std::unique_ptr<CWeaveSelector>& Display() {
  static std::unique_ptr<CWeaveSelector> made;
  return made;
}
std::unique_ptr<CWeaveSelector>& Workspace() {
  static std::unique_ptr<CWeaveSelector> made;
  return made;
}

}  // namespace

CWeaveSelector& CWeaveSelector::getInstance() {
  std::unique_ptr<CWeaveSelector>& made = Display();
  if (!made) {
    made.reset(new CWeaveSelector);
    // Must come before ResetData: its call to OnSelectionChanged would otherwise return at once
    // and the first weave would not be applied.
    made->display_ = true;
    made->ResetData();
    // ResetData has already applied this key. ApplyFilter may move the selection, and only then is
    // the weave applied a second time.
    const std::string applied = made->GetSelectedKey();
    made->ApplyFilter();
    if (made->GetSelectedKey() != applied) made->OnSelectionChanged();
  }
  return *made;
}

CWeaveSelector& CWeaveSelector::getWorkspaceInstance() {
  std::unique_ptr<CWeaveSelector>& made = Workspace();
  if (!made) {
    made.reset(new CWeaveSelector);
    made->ResetData();
  }
  return *made;
}

void CWeaveSelector::finalize() {
  Display().reset();
  Workspace().reset();
}

bool CWeaveSelector::made() { return Display() != nullptr; }

void CWeaveSelector::ResetData() {
  if (FillFromIcons(weave_library().file)) OnSelectionChanged();
}

void CWeaveSelector::OnSelectionChanged() {
  if (!display_ || GetSelectedIndex() < 0) return;
  set_weaving(GetSelectedKey());
  palette_update_void(kUpdateCurrentWeave, false);
  if (fill_with == kFillWithWeave) palette_update_void(kUpdateFillSelector, false);
}

void CWeaveSelector::CreatePreviewIcon(CellInfo& cell, short, short) {
  std::vector<std::uint8_t> picture = weaving_preview_picture(read_weaving_record(cell.key), kPreviewSide);
  // When no picture could be made, the cell keeps the icon it had.
  if (!picture.empty()) cell.previewIcon = std::move(picture);
}

std::unique_ptr<Vonti::Tessary::Commands::CCommand> CWeaveSelector::GetCommand(short index) {
  if (index < 0 || index >= GetCellCount()) return nullptr;
  const std::string key = GetKey(index);
  return std::make_unique<Vonti::Tessary::Commands::CCmdSetWeave>(GetWeavingFileName(), key, key);
}
