// The weave selector: the drop-down list of the Weaves card, one cell per icon of the weave
// library. Two instances, as every material selector has: the display one the card shows and the
// workspace one through which the workspace lists the library.
#pragma once

#include "materials_selectors/MaterialSelector.h"

inline constexpr const MaterialSelectorRow& kWeaveSelectorRow = kMaterialSelectorRows[2];

class CWeaveSelector : public CMaterialSelector {
 public:
  static constexpr short kPreviewSide = 64;

  static CWeaveSelector& getInstance();
  static CWeaveSelector& getWorkspaceInstance();
  static void finalize();
  // Whether the display instance has been made.
  static bool made();

  // The cells of the library's weave icons; the selected weave is applied.
  void ResetData() override;
  // Makes the selected weave current (the display instance only), tells the card and, when fills
  // take the weave, the fill selector.
  void OnSelectionChanged() override;
  // A 64 x 64 picture of the cell's weave (the size asked for is not used), drawn from a copy of
  // the stored weave: the current weave and its unsaved changes stay.
  void CreatePreviewIcon(CellInfo& cell, short height, short width) override;
  std::unique_ptr<Vonti::Tessary::Commands::CCommand> GetCommand(short index) override;

 private:
  CWeaveSelector() : CMaterialSelector(kWeaveSelectorRow) {}
  bool display_ = false;
};

// The weave card's procedures: the selector's drawing and clicks, the preview, the sliders.
void install_weave_palette_procedures();
