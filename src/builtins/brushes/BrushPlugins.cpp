#include "builtins/brushes/BrushPlugins.h"

#include "builtins/brushes/HueBrush.h"
#include "builtins/brushes/LiquidBrush.h"
#include "builtins/brushes/ReliefBrush.h"
#include "plugins/PluginCalls.h"

void register_brush_plugins() {
  // Made once and kept for the program's life, in this order: the pop-up lists them so.
  static AI_Integrated_Plugin const hue{HueBrush::Entry};
  static AI_Integrated_Plugin const liquid{LiquidBrush::Entry};
  static AI_Integrated_Plugin const relief{ReliefBrush::Entry};
}
