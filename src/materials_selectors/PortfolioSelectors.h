// The pattern and nozzle selectors: their cells are the top-level items of the family's user
// library and then of its application library, each shown by its thumbnail without the outer ring
// (30 x 30 of the 32 x 32), and remember the record and the library they came from. Each class has a
// display instance and a workspace instance, made on first use and gone at quit (finalize).
#pragma once

#include "materials/portfolios/PortfolioFiles.h"
#include "materials_selectors/MaterialSelector.h"

struct PortfolioFamily;

class CPortfolioSelector : public CMaterialSelector {
 public:
  struct PortCell : CMaterialSelector::Cell {
    PortCell(std::string key, std::vector<std::uint8_t> icon, attr_pointer pointer_, portfolio_port* port_)
        : Cell(std::move(key), std::string(), std::move(icon)), pointer(pointer_), port(port_) {}
    std::unique_ptr<CellInfo> clone() const override { return std::make_unique<PortCell>(*this); }
    attr_pointer pointer;
    portfolio_port* port;
  };

  CPortfolioSelector(const MaterialSelectorRow& row, const PortfolioFamily& family)
      : CMaterialSelector(row), m_family(family) {}

  // Adds a cell for every top-level item of `port` that has a thumbnail, up to the header's item
  // count; items whose thumbnail cannot be read are left out.
  void ReloadFromPort(portfolio_port* port);
  // The user library's cells, then the application library's; the selection is kept while it is
  // still in the list, else 0.
  void ResetData() override;
  // The pointer of cell `index`; its library becomes the current one. False outside the cells.
  bool GetAttrPtr(int index, attr_pointer& out);
  bool GetSelectedAttrPtr(attr_pointer& out) { return GetAttrPtr(GetSelectedIndex(), out); }
  // Selects the first cell of that record; false (nothing changed) when none has it.
  bool SelectByAttrPtr(attr_pointer pointer);
  // The cell's library, or null.
  portfolio_port* PortOf(int index) const;
  // The cells read again from the libraries, the chosen item kept where it still is, and the
  // choice told to the family.
  void ReloadKeepingChoice();
  // Chooses the item of that name and tells the family; nothing when no item has it.
  void ChooseByKey(const std::string& name);

  static constexpr short kCellSide = 30;
  // The 30 x 30 pic buffer of a 32 x 32 thumbnail (rows and columns 1 to 30); empty for a
  // thumbnail of another size.
  static std::vector<std::uint8_t> CellPicture(const std::vector<std::uint8_t>& thumbnail);

 protected:
  const PortfolioFamily& m_family;
  bool m_display = false;
};

class CPatternSelector : public CPortfolioSelector {
 public:
  static CPatternSelector& getInstance();
  static CPatternSelector& getWorkspaceInstance();
  static void finalize();
  // The selected pattern is made current (update 144).
  void OnSelectionChanged() override;
  std::unique_ptr<Vonti::Tessary::Commands::CCommand> GetCommand(short index) override;

 private:
  CPatternSelector();
};

class CNozzleSelector : public CPortfolioSelector {
 public:
  static CNozzleSelector& getInstance();
  static CNozzleSelector& getWorkspaceInstance();
  static void finalize();
  // The selected nozzle is made current (update 141).
  void OnSelectionChanged() override;
  std::unique_ptr<Vonti::Tessary::Commands::CCommand> GetCommand(short index) override;

 private:
  CNozzleSelector();
};

// Whether the display instance was made (the selectors are made on first use).
bool pattern_selector_made();
bool nozzle_selector_made();
