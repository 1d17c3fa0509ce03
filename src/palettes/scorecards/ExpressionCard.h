// The Expression card: for each property of a dab that an input of the pen or of the stroke can
// drive, a row with the property's name, the pop-up of what drives it and its Invert box; below
// them one Direction slider that sets the direction of every property at once. The rows are one
// table, from which the card's labels, pop-ups and check boxes are made.
#pragma once

#include <array>
#include <cstddef>

#include "brushlibrary/settings/BrushExpressionSettings.h"
#include "palettes/scorecards/BrushPanelCards.h"
#include "palettes/scorecards/StandardCardParts.h"

namespace palettes {

inline constexpr short kExpressionCard = 11;

struct ExpressionCardRow {
  short parameter;  // the pop-up's script parameter, which names the property in the brush library
  const char* label;
  const char* popup_category;
  const char* popup_procedure;
  short menu;
  const char* invert_category;
  const char* invert_procedure;
  const char* tool_tip;
};

inline constexpr ExpressionCardRow kExpressionCardRows[] = {
    {19, "Size", "Expression Size", "Set Expression Size", kExpressionMenu, "Expression Size Invert",
     "Toggle Expression Size Invert", "What drives the dab's size"},
    {24, "Angle", "Expression Angle", "Set Expression Angle", kExpressionMenu, "Expression Angle Invert",
     "Toggle Expression Angle Invert", "What turns the dab"},
    {82, "Feature Size", "Expression Feature Size", "Set Expression Feature Size", kExpressionMenu,
     "Expression Feature Size Invert", "Toggle Expression Feature Size Invert",
     "What drives the bristles' feature size"},
    {83, "Flow", "Expression Flow", "Set Expression Flow", kExpressionMenu, "Expression Flow Invert",
     "Toggle Expression Flow Invert", "What drives the airbrush's flow"},
    {20, "Jitter", "Expression Jitter", "Set Expression Jitter", kExpressionMenu, "Expression Jitter Invert",
     "Toggle Expression Jitter Invert", "What drives how far the dabs stray"},
    {22, "Opacity", "Expression Opacity", "Set Expression Opacity", kExpressionMenu,
     "Expression Opacity Invert", "Toggle Expression Opacity Invert", "What drives the opacity"},
    {21, "Grain", "Expression Grain", "Set Expression Grain", kExpressionMenu, "Expression Grain Invert",
     "Toggle Expression Grain Invert", "What drives how far the paint enters the grain"},
    {23, "Color", "Expression Color", "Set Expression Color", kExpressionMenu, "Expression Color Invert",
     "Toggle Expression Color Invert", "What blends the main colour with the background colour"},
    {48, "Bleed", "Expression Bleed", "Set Expression Bleed", kExpressionMenu, "Expression Bleed Invert",
     "Toggle Expression Bleed Invert", "What drives how much the colour below mixes in"},
    {47, "Resaturation", "Expression Resaturation", "Set Expression Resaturation", kExpressionMenu,
     "Expression Resaturation Invert", "Toggle Expression Resaturation Invert",
     "What drives how much colour the brush takes up again"},
    {114, "Depth", "Expression Depth", "Set Expression Depth", kExpressionMenu, "Expression Depth Invert",
     "Toggle Expression Depth Invert", "What drives the paint's depth"},
    {135, "Volume", "Expression Volume", "Set Expression Volume", kVolumeExpressionMenu,
     "Expression Volume Invert", "Toggle Expression Volume Invert", "What drives the ink's volume"},
    {52, "Rank 1", "Nozzle Rank 1", "Set Nozzle Rank 1", kRankExpressionMenu, "Nozzle Rank 1 Invert",
     "Toggle Nozzle Rank 1 Invert", "What picks the nozzle's image along its first rank"},
    {53, "Rank 2", "Nozzle Rank 2", "Set Nozzle Rank 2", kRankExpressionMenu, "Nozzle Rank 2 Invert",
     "Toggle Nozzle Rank 2 Invert", "What picks the nozzle's image along its second rank"},
    {54, "Rank 3", "Nozzle Rank 3", "Set Nozzle Rank 3", kRankExpressionMenu, "Nozzle Rank 3 Invert",
     "Toggle Nozzle Rank 3 Invert", "What picks the nozzle's image along its third rank"},
};
inline constexpr std::size_t kExpressionCardRowCount = std::size(kExpressionCardRows);

// Row n: the name at the left, the pop-up in the middle, the Invert box at the right under the
// column's heading.
inline constexpr short kExpressionRowTop = 22, kExpressionRowHeight = 22;
constexpr short expression_row_top(std::size_t n) {
  return short(kExpressionRowTop + kExpressionRowHeight * n);
}
constexpr Rect expression_label_rect(std::size_t n) {
  return Rect{short(expression_row_top(n) + 3), 6, short(expression_row_top(n) + 17), 76};
}
constexpr Rect expression_popup_rect(std::size_t n) {
  return Rect{expression_row_top(n), 78, short(expression_row_top(n) + 20), 170};
}
constexpr Rect expression_invert_rect(std::size_t n) {
  return Rect{short(expression_row_top(n) + 1), 176, short(expression_row_top(n) + 19), 194};
}
inline constexpr StandardLabel kInvertHeading{"Invert", nullptr, {4, 164, 18, 200}};

// The rows' names, then the heading of the Invert boxes.
inline constexpr auto kExpressionCardLabels = [] {
  std::array<StandardLabel, kExpressionCardRowCount + 1> out{};
  for (std::size_t n = 0; n < kExpressionCardRowCount; ++n) {
    const ExpressionCardRow& r = kExpressionCardRows[n];
    out[n] = {r.label, r.popup_category, expression_label_rect(n)};
  }
  out[kExpressionCardRowCount] = kInvertHeading;
  return out;
}();
inline constexpr auto kExpressionCardPopups = [] {
  std::array<StandardPopup, kExpressionCardRowCount> out{};
  for (std::size_t n = 0; n < out.size(); ++n) {
    const ExpressionCardRow& r = kExpressionCardRows[n];
    out[n] = {r.popup_category, r.popup_procedure, r.menu, expression_popup_rect(n), r.tool_tip};
  }
  return out;
}();
inline constexpr auto kExpressionCardChecks = [] {
  std::array<StandardCheck, kExpressionCardRowCount> out{};
  for (std::size_t n = 0; n < out.size(); ++n) {
    const ExpressionCardRow& r = kExpressionCardRows[n];
    out[n] = {"", r.invert_category, r.invert_procedure, expression_invert_rect(n),
              "Invert: drive the property the other way round"};
  }
  return out;
}();

// Below the rows: the direction that every property driven by the stroke's direction (Angle)
// follows, as a share of a turn.
inline constexpr short kExpressionDirectionTop = short(expression_row_top(kExpressionCardRowCount) + 6);
inline constexpr const char* kAllDirectionsProcedure = "Set All Directions";
inline constexpr StandardSlider kExpressionCardSliders[] = {
    {"Direction", brush_slider_rect(0, kExpressionDirectionTop), 0, kOne, kHundredth, kAllDirectionsProcedure,
     kPercentReport, "The direction every property driven by the stroke's angle follows", nullptr,
     brush_readout_rect(0, kExpressionDirectionTop)},
};
inline constexpr short kExpressionCardBody = brush_card_body(1, kExpressionDirectionTop);

}  // namespace palettes
