#pragma once
// The measures of the interface theme, as one table: what controls are drawn and sized from.

#include <cstdint>

namespace platform {

enum class ThemeMetric : int {
  PushButtonHeight,
  PushButtonCornerRadius,
  BevelButtonBorder,
  SystemFontSize,  // captions of buttons and the text the controls measure themselves by
  LabelFontSize,   // captions drawn over pictures
  GroupBoxCornerRadius,
  GroupBoxTitleFontSize,
  GroupBoxTitleInset,  // from the box's left edge to its title
  CheckBoxWidth,       // a check box's or radio button's mark with the gap before its caption
  CheckBoxHeight,
};

struct ThemeMetricRow {
  ThemeMetric metric;
  int value;  // pixels
};

inline constexpr ThemeMetricRow kThemeMetrics[] = {
    {ThemeMetric::PushButtonHeight, 20},      {ThemeMetric::PushButtonCornerRadius, 4},
    {ThemeMetric::BevelButtonBorder, 1},      {ThemeMetric::SystemFontSize, 13},
    {ThemeMetric::LabelFontSize, 10},         {ThemeMetric::GroupBoxCornerRadius, 5},
    {ThemeMetric::GroupBoxTitleFontSize, 11}, {ThemeMetric::GroupBoxTitleInset, 10},
    {ThemeMetric::CheckBoxWidth, 18},         {ThemeMetric::CheckBoxHeight, 16},
};

constexpr int themeMetric(ThemeMetric metric) {
  for (const ThemeMetricRow& row : kThemeMetrics)
    if (row.metric == metric) return row.value;
  return 0;
}

// The colours of the drawn controls, straight 0xAARRGGBB.
namespace ThemeColour {
constexpr std::uint32_t kFace = 0xFFF2F2F2;
constexpr std::uint32_t kFacePressed = 0xFFB9CDE5;
constexpr std::uint32_t kFaceOn = 0xFFCFCFCF;
constexpr std::uint32_t kEdge = 0xFF8C8C8C;
constexpr std::uint32_t kText = 0xFF1A1A1A;
constexpr std::uint32_t kTextDisabled = 0xFF9A9A9A;
constexpr std::uint32_t kGroupFill = 0x14000000;  // a primary group box's inside
constexpr std::uint32_t kGroupFillSecondary = 0x0A000000;
constexpr std::uint32_t kGroupEdge = 0xFFB4B4B4;
}  // namespace ThemeColour

}  // namespace platform
