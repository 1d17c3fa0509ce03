// The toolkit's drop-down list, least form: rows of key and display name and the selected row.
// Nothing is drawn yet; subclasses fill the rows (ResetData) and act on a pick (OnSelectionChanged).
#pragma once

#include <string>
#include <vector>

class CDropDownListControl {
 public:
  struct CellInfo {
    std::string key;
    std::string displayName;
  };

  virtual ~CDropDownListControl() = default;

  bool SelectByKey(std::string const& key);
  void SelectByIndex(int index);  // outside the rows: nothing selected
  std::string GetKey(int index) const;
  std::string GetDisplayName(int index) const;
  std::string GetSelectedKey() const { return GetKey(m_selected); }
  std::string GetSelectedDisplayName() const { return GetDisplayName(m_selected); }
  int GetSelectedIndex() const { return m_selected; }  // 0-based; -1 for none
  int GetCellCount() const { return static_cast<int>(m_cells.size()); }
  int GetIndexByName(std::string const& displayName) const;  // -1 when absent

  virtual void OnSelectionChanged() {}
  virtual void ResetData() {}

 protected:
  std::vector<CellInfo> m_cells;
  int m_selected = -1;
};

// The brush selector (categories) and the variant selector (variants of the current category):
// views of the brush library's lists, whose picks switch the current variant.
class CBrushSelector : public CDropDownListControl {
 public:
  void OnSelectionChanged() override;
  void ResetData() override;
};

class CVariantSelector : public CDropDownListControl {
 public:
  void OnSelectionChanged() override;
  void ResetData() override;
};
