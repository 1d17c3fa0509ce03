// The impasto pop-ups and boxes (what a stroke draws to, how it makes depth, inverted and negative
// depth) and the liquid ink type: each a value of `bdef`, a palette category and a short script
// parameter.
#pragma once

#include <span>

#include "scripting/tokens/ScriptHandler.h"

constexpr short kImpastoDrawToMenu = 172;
// Item n of these menus is depth method n and liquid ink type n.
constexpr short kImpastoDepthMethodMenu = 2160, kLiquidInkTypeMenu = 2161;
constexpr short kImpastoDepthMethodCount = 5, kLiquidInkTypeCount = 9;
constexpr unsigned kDrawColor = 0x1, kDrawDepth = 0x2, kDrawInvert = 0x4, kDrawSubtract = 0x8;

// The draw-to pop-up: item 0 colour, 1 depth, 2 both.
short draw_to_valueproc();
void draw_to_changeproc(short item);
// Offers depth only to brushes that can draw it; otherwise draws to colour.
void impasto_drawto_popup_check();
bool impasto_depth_allowed();
short depth_method_valueproc();
void depth_method_changeproc(short item);
void set_impasto_invert(short on);
void impasto_invert_changeproc(short, bool on);
void set_impasto_negative_depth(short on);
void impasto_negative_depth_changeproc(short, bool on);
short get_liquid_ink_type_value();
void set_liquid_ink_type(short item);

std::span<const script_handler> brush_impasto_script_handlers();
