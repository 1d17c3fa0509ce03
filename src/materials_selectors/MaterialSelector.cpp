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

namespace {

// Reads the icon `id` of `file` again, as long as it is still the one named `name`: a library
// changed since gives no icon rather than another item's.
CDropDownListControl::CellInfo::IconReader ReadIconLater(std::int16_t file, platform::ResType type,
                                                         const platform::ResourceHandle& icon) {
  return [file, type, id = icon->id(), name = icon->name()]() -> std::vector<std::uint8_t> {
    platform::CurrentResourceFileScope use(file);
    if (!use.ok()) return {};
    platform::ResourceStore& store = platform::ResourceStore::Instance();
    platform::ResourceHandle again = store.GetOne(type, id);
    if (!again || again->name() != name) return {};
    std::vector<std::uint8_t> bytes = again->data;
    store.Release(again);
    return bytes;
  };
}

}  // namespace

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
    // A list holds every icon of its library and few are ever drawn: each is read from the file
    // when first drawn.
    m_cells.push_back(
        std::make_unique<Cell>(icon->name(), std::move(shown), ReadIconLater(file, iconType, icon)));
    store.Release(icon);
  }
  if (m_cells.empty()) return false;
  if (m_selected < 0 || m_selected >= GetCellCount()) m_selected = 0;
  return true;
}
