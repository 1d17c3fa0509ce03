// What each material's selector is: one row per material, the one table the selectors, their
// workspace classes and their script tokens are read from.
#pragma once

#include <cstdint>
#include <string_view>

struct MaterialSelectorRow {
  std::string_view material;
  std::string_view selectorClass;
  std::string_view workspaceClass;  // the class name of the workspace's element
  short settingsId;                 // the stored view state of the list; -1: none
  short mode;                       // handed to the list; 0: the list's own
  std::uint8_t kind;                // handed to the list
  short libraryKind;                // what the library file dialog offers
  short defaultContent;             // the contents manager's type of the default library; -1: none
  std::string_view changeToken;
  short changeTokenNumber;
  std::string_view bodyToken;
  short bodyTokenNumber;
  std::uint32_t iconType;  // the icon resources' type; 0: the icons of a portfolio file
  std::string_view command;
  short viewMenu = 0;  // the menu of the open list's button: item m shows view m; 0: none
};

inline constexpr MaterialSelectorRow kMaterialSelectorRows[] = {
    {"paper", "CPaperSelector", "papers", 4, 2, 3, 1, 7, "texture", 8, "paper_body", 165, 0x515A5049,
     "Vonti::Tessary::Commands::CCmdSetPaper", 2175},
    {"gradient", "CGradSelector", "gradients", 7, 2, 6, 6, 4, "gradation", 107, "gradation_body", 166,
     0x515A5249, "Vonti::Tessary::Commands::CCmdSetGrad", 2176},
    {"weave", "CWeaveSelector", "weaves", 8, 2, 5, 7, 13, "weaving", 108, "weave_body", 168, 0x515A5749,
     "Vonti::Tessary::Commands::CCmdSetWeave", 2177},
    {"pattern", "CPatternSelector", "patterns", 5, 2, 4, 9, 12, "pattern_change", 163, "pattern_body", 167, 0,
     "Vonti::Tessary::Commands::CCmdSetPattern"},
    {"nozzle", "CNozzleSelector", "nozzles", 9, 0, 8, 10, 8, "nozzle_change", 162, "nozzle_body", 169, 0,
     "Vonti::Tessary::Commands::CCmdSetNozzle"},
    {"image portfolio", "CImageListBuddy", "imageportfolio", -1, -1, 0, 5, -1, "portfolio_change", 102,
     "floater_body", 170, 0, ""},
};

constexpr const MaterialSelectorRow* find_material_selector_row(std::string_view material) {
  for (const MaterialSelectorRow& row : kMaterialSelectorRows)
    if (row.material == material) return &row;
  return nullptr;
}

inline constexpr const MaterialSelectorRow& kPaperSelectorRow = kMaterialSelectorRows[0];
inline constexpr const MaterialSelectorRow& kGradSelectorRow = kMaterialSelectorRows[1];
