// What a press or a hover of the brush tool does with each set of modifier keys (Command, Shift,
// Option and Control only): one row per set, the lookup derived from the rows.
#pragma once

#include <cstdint>

#include "docwindow/brushtool/BrushTool.h"
#include "docwindow/input/DocEvent.h"

struct BrushDefinition;

struct BrushModifierRow {
  std::uint32_t modifiers;   // exactly these of Command, Shift, Option and Control
  BrushClickAction action;   // with an ordinary brush
  BrushClickAction cloning;  // with a cloning brush
  bool stampClones;          // the rubber-stamp tool takes the cloning action with any brush
  bool previewPaints;        // the brush creator's preview area paints instead
};

inline constexpr std::uint32_t kBrushModifierMask =
    kDocCommandKey | kDocShiftKey | kDocOptionKey | kDocControlKey;

inline constexpr BrushModifierRow kBrushModifierRows[] = {
    {kDocCommandKey | kDocOptionKey, BrushClickAction::kResize, BrushClickAction::kResize, false, false},
    {kDocCommandKey, BrushClickAction::kLayerAdjust, BrushClickAction::kLayerAdjust, false, true},
    {kDocCommandKey | kDocShiftKey, BrushClickAction::kLayerAdjust, BrushClickAction::kLayerAdjust, false,
     true},
    {kDocCommandKey | kDocShiftKey | kDocOptionKey, BrushClickAction::kLayerAdjust,
     BrushClickAction::kLayerAdjust, false, true},
    {kDocOptionKey, BrushClickAction::kDropper, BrushClickAction::kCloneSource, true, false},
    {kDocOptionKey | kDocShiftKey, BrushClickAction::kPaint, BrushClickAction::kCloneDest, false, false},
};

inline constexpr short kRubberStampToolId = 25;

// The action of a press: any set without a row paints.
constexpr BrushClickAction classify_brush_click(std::uint32_t modifiers, bool cloningBrush, short toolId,
                                                bool inPreviewArea) {
  const std::uint32_t m = modifiers & kBrushModifierMask;
  for (BrushModifierRow const& row : kBrushModifierRows) {
    if (row.modifiers != m) continue;
    if (inPreviewArea && row.previewPaints) return BrushClickAction::kPaint;
    return cloningBrush || (row.stampClones && toolId == kRubberStampToolId) ? row.cloning : row.action;
  }
  return BrushClickAction::kPaint;
}

// Whether Option and Shift, pressed with `brush`, align the stroke to the nearest shape's path.
// A cloning brush takes them for its destination, and a spray for the mirror of its lean (the
// stroke engine reads the Option key the stroke starts with), so neither aligns.
bool option_shift_aligns(std::uint32_t modifiers, BrushDefinition const& brush);
