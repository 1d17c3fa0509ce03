// Tool tips of palette objects: after the pointer rests 11 ticks within 4 pixels over a palette
// object, a borderless window next to the pointer shows the object's tip, one line per carriage
// return. One tip shows at a time; an update, a change of window, a click or a move removes it.
#pragma once

#include <cstdint>
#include <string>

#include "base/Event.h"
#include "palettes/PaletteRecords.h"
#include "raster/RasterTypes.h"

struct window_obj;

namespace palettes {

class palette_obj;

constexpr std::uint64_t kToolTipRestTicks = 11;
constexpr short kToolTipReach = 4;
constexpr short kToolTipLineHeight = 13;
// The text of an object that wants no tip.
inline constexpr char kNoToolTip[] = "(none)";

struct ToolTipState {
  platform::Window* global_tool_tip = nullptr;
  bool started_count = false;
  std::uint64_t start_time = 0;
  Point last_pos{};
};
extern ToolTipState tool_tip_state;

bool get_tool_tips_on();
void dispose_global_tool_tip();
// Remembers `window` unless a tip is remembered already; answers the remembered one.
platform::Window* set_global_tool_tip(platform::Window* window);
platform::Window* get_global_tool_tip();
// A borderless window at `rect` (global) in front of every palette, shown; null for an empty rect.
platform::Window* create_popup_window(const Rect& rect);

short CountLines(const std::string& text);
// Line `n` (from 1) without its carriage returns; empty when there is none.
std::string MultiLineString(const std::string& text, short n);
short MultiLineStringWidth(const std::string& text, short lines);

// The tip window for `text` below and right of `point` (local to `window`), fitted onto the screen.
platform::Window* create_tool_tip(const std::string& text, Point point, platform::Window* window);
// The tip of the object under `point` (local), shown; null when none.
platform::Window* show_tool_tip(palette* p, Point point);
bool object_tool_tip(palette_obj* object, std::string& tip, Point point);
bool get_object_tool_tip(palette_obj* object, std::string& tip, Point point);
// A non-empty text becomes the tip; "(none)" empties it; both answer true. Empty: false, tip kept.
bool is_valid_tool_tip(std::string& tip, const std::string& text);
bool mouse_position_is_close(Point a, Point b);
// The palette's tip timer, from its cursor tracking and mouse-downs (`event.where` local).
void CPI_update_tooltip(palette* p, const platform::Event& event);
// The idle check: the tip goes once the pointer has left the window it was over, and its rest
// timer starts again. True while a tip shows.
bool track_tool_tip(bool window_changed);

}  // namespace palettes
