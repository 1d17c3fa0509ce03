// The drop-down selectors of the materials, as the materials reach them: the selectors are built
// above this library and install the record. Until they do, choosing an item applies it directly.
#pragma once

#include <string>

enum class MaterialKind { Paper, Gradient, Weave };

struct MaterialSelectorHooks {
  // Selects the cell of `key`; false when there is none.
  bool (*select_by_key)(MaterialKind kind, const std::string& key) = nullptr;
  // The key of cell `index`; false when there is no such cell.
  bool (*cell_key)(MaterialKind kind, int index, std::string& key) = nullptr;
  // The selected cell's key, empty when none is selected.
  std::string (*selected_key)(MaterialKind kind) = nullptr;
  // Applies the selected cell (its selector's OnSelectionChanged).
  void (*on_selection_changed)(MaterialKind kind) = nullptr;
  // Reads the library again (ResetData, then the workspace's filter).
  void (*reload)(MaterialKind kind) = nullptr;
};

MaterialSelectorHooks& material_selector_hooks();
