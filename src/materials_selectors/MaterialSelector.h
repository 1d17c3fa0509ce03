// What the selectors of the materials kept in resource-file libraries share: cells made from the
// library's icon resources, named by their item, and the workspace's filter of the list.
#pragma once

#include <cstdint>
#include <string>

#include "base/ResourceMap.h"
#include "materials_selectors/MaterialSelectorTable.h"
#include "palettes/controls/DropDownListControl.h"

class CMaterialSelector : public CDropDownListControl {
 public:
  // A cell that keeps the name the workspace gives it.
  struct Cell : CellInfo {
    using CellInfo::CellInfo;
    std::unique_ptr<CellInfo> clone() const override { return std::make_unique<Cell>(*this); }
    void SetDisplayName(const std::string& name) override { displayName = name; }
  };

  explicit CMaterialSelector(const MaterialSelectorRow& row);
  std::string GetWorkspaceClassName() const override { return std::string(m_row.workspaceClass); }
  const MaterialSelectorRow& Row() const { return m_row; }

 protected:
  void FilterCells(Cells& cells) override;
  // Empties the cells and makes one per icon resource of the library file `file`, keyed by the
  // icon's name; a selection past the new list becomes 0. False when the list is empty.
  bool FillFromIcons(std::int16_t file);

 private:
  const MaterialSelectorRow& m_row;
};
