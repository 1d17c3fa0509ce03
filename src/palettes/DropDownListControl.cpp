/*
 * Keeps list rows and a selected index, and ties two such lists to the brush library's shared
 * selector lists. ResetData copies rows and selection in; OnSelectionChanged writes a pick back
 * and switches the brush or variant. The select methods don't call OnSelectionChanged themselves,
 * so whoever makes a pick has to.
 */
#include "palettes/DropDownListControl.h"

#include "brushlibrary/VariantSwitch.h"

// The first row with the key wins; when none matches, the old selection stays.
bool CDropDownListControl::SelectByKey(std::string const& key) {
  for (int i = 0; i < GetCellCount(); ++i)
    if (m_cells[static_cast<size_t>(i)].key == key) {
      m_selected = i;
      return true;
    }
  return false;
}

void CDropDownListControl::SelectByIndex(int index) {
  m_selected = index >= 0 && index < GetCellCount() ? index : -1;
}

std::string CDropDownListControl::GetKey(int index) const {
  return index >= 0 && index < GetCellCount() ? m_cells[static_cast<size_t>(index)].key : std::string();
}

std::string CDropDownListControl::GetDisplayName(int index) const {
  return index >= 0 && index < GetCellCount() ? m_cells[static_cast<size_t>(index)].displayName
                                              : std::string();
}

int CDropDownListControl::GetIndexByName(std::string const& displayName) const {
  for (int i = 0; i < GetCellCount(); ++i)
    if (m_cells[static_cast<size_t>(i)].displayName == displayName) return i;
  return -1;
}

namespace {

void copy_rows(BrushSelectorList const& list, std::vector<CDropDownListControl::CellInfo>& cells) {
  cells.clear();
  for (SelectorCell const& cell : list.cells) cells.push_back({cell.key, cell.name});
}

}  // namespace

void CBrushSelector::ResetData() {
  copy_rows(brush_selector, m_cells);
  // Must follow the copy, because the index is checked against the new row count.
  SelectByIndex(brush_selector.selected);
}

void CBrushSelector::OnSelectionChanged() {
  if (m_selected < 0) return;
  // The library's index is updated before the switch, so the two agree while it runs.
  brush_selector.selected = m_selected;
  goto_brush_by_key(GetSelectedKey());
}

void CVariantSelector::ResetData() {
  copy_rows(variant_selector, m_cells);
  SelectByIndex(variant_selector.selected);
}

void CVariantSelector::OnSelectionChanged() {
  if (m_selected >= 0) set_brush_variant(m_selected);
}
