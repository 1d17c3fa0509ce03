#include "materials_selectors/MaterialSelector.h"

#include "base/ResourceStore.h"
#include "materials/MaterialHooks.h"
#include "workspace/WorkspaceManager.h"

CMaterialSelector::CMaterialSelector(const MaterialSelectorRow& row) : m_row(row) {
  m_settingsID = row.settingsId;
  m_kind = row.kind;
  SetViewMenu(row.viewMenu);
}

void CMaterialSelector::FilterCells(Cells& cells) {
  CWorkspaceManager::GetInstance().ApplyWorkspaceSettings(cells, GetWorkspaceClassName(),
                                                          GetWorkspaceItemKey());
}

bool CMaterialSelector::FillFromIcons(std::int16_t file) {
  ClearCells();
  platform::CurrentResourceFileScope use(file);
  if (!use.ok()) return false;
  platform::ResourceStore& store = platform::ResourceStore::Instance();
  const auto iconType = platform::ResType(m_row.iconType);
  const int count = store.CountOne(iconType);
  for (int i = 1; i <= count; ++i) {
    platform::ResourceHandle icon = store.GetOneIndexed(iconType, i);
    if (!icon) continue;
    // An item kept under a localized key shows its text; a plain name shows as it is.
    std::string shown = material_display_name(icon->name());
    if (shown == icon->name()) shown.clear();
    m_cells.push_back(std::make_unique<Cell>(icon->name(), std::move(shown), icon->data));
    store.Release(icon);
  }
  if (m_cells.empty()) return false;
  if (m_selected < 0 || m_selected >= GetCellCount()) m_selected = 0;
  return true;
}
