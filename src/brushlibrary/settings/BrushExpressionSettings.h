// The expression pop-ups: which input of the pen or the stroke drives each of fifteen properties
// of a dab. A pop-up shows item kind − 1 of its menu; choosing Angle (kind 3) makes the property's
// direction slider usable. Their invert boxes are check-box members (BrushCheckMembers.def).
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "brushlibrary/BrushDefinition.h"
#include "scripting/tokens/ScriptHandler.h"

// What a pop-up does besides storing its kind; a rank or the volume also lists its own kinds.
enum class ExpressionExtra : std::uint8_t { kNone, kJitter, kColour, kRank, kVolume };

// The menus of the pop-ups: item n shows kind n (item = kind − 1 counted from 0).
constexpr short kExpressionMenu = 100, kRankExpressionMenu = 102, kVolumeExpressionMenu = 533;

struct BrushExpressionPopup {
  const char* property;
  std::int8_t BrushDefinition::*field;
  const char* keyword;
  short parameter;
  short popup_category;
  short direction_category;
  short menu;
  ExpressionExtra extra;
  const char* change_name;  // as the palettes' pop-ups and the command dispatcher name it
};

std::span<const BrushExpressionPopup> brush_expression_popups();
const BrushExpressionPopup* brush_expression_popup(short parameter);

// The user picks item `item` (0-based) of a pop-up.
void expression_popup_change(const BrushExpressionPopup& p, short item);
// The item a pop-up shows.
short expression_popup_value(const BrushExpressionPopup& p);
// The shared rank direction slider: usable for an image hose with a rank driven by Angle.
void enable_disable_rank_direction_slider(bool redraw);

struct BrushExpressionProcedures {
  void (*change)(short item);
  short (*value)();
  script_handler handler;
};
BrushExpressionProcedures brush_expression_procedures(std::size_t index);
std::span<const script_handler> brush_expression_script_handlers();
