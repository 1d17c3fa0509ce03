// The paper and gradient selectors. Each class has two instances, made on first use: the display
// instance that the palettes show, and the workspace instance through which the workspace lists
// every item of the library. Both go at quit (finalize).
#pragma once

#include "materials_selectors/MaterialSelector.h"

class CPaperSelector : public CMaterialSelector {
 public:
  static CPaperSelector& getInstance();
  static CPaperSelector& getWorkspaceInstance();
  static void finalize();

  // The cells of the paper library's icons; the selected paper is applied.
  void ResetData() override;
  // Makes the selected paper current (the display instance only).
  void OnSelectionChanged() override;
  // A picture of the cell's paper at the given size; the current paper stays.
  void CreatePreviewIcon(CellInfo& cell, short height, short width) override;
  std::unique_ptr<Vonti::Tessary::Commands::CCommand> GetCommand(short index) override;

 private:
  CPaperSelector() : CMaterialSelector(kPaperSelectorRow) {}
  bool display_ = false;
};

class CGradSelector : public CMaterialSelector {
 public:
  static constexpr short kPreviewSide = 64;

  static CGradSelector& getInstance();
  static CGradSelector& getWorkspaceInstance();
  static void finalize();

  void ResetData() override;
  void OnSelectionChanged() override;
  // A 64 x 64 square of the cell's gradient (the size asked for is not used); the current
  // gradient stays.
  void CreatePreviewIcon(CellInfo& cell, short height, short width) override;
  std::unique_ptr<Vonti::Tessary::Commands::CCommand> GetCommand(short index) override;

 private:
  CGradSelector() : CMaterialSelector(kGradSelectorRow) {}
  bool display_ = false;
};

// Reads a selector's library again: the workspace instance, with `reloadWorkspace` the workspace
// element of its class, then the display instance with the workspace's filter.
template <class Selector>
void reload_selector(bool reloadWorkspace);

// Makes the selectors (the workspace's interface step): the workspace instances and the
// gradient's display instance, which applies its selected gradient. The paper's display instance
// is made on first use, so that painting starts on the flat paper.
void InitSelectors();
// Reads the library of every display instance made so far again under the workspace's filter;
// with `alsoWorkspaceLists` the open grid closes first and the workspace instances read theirs
// too (a switch of workspace).
void ResetSelectors(bool alsoWorkspaceLists);

// Installs the selectors into the materials' hooks and their procedures into the palettes'.
void install_material_selectors();
// Both instances of every selector go (at quit).
void finalize_material_selectors();
