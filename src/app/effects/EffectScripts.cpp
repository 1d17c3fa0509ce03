#include "app/effects/EffectScripts.h"

#include <algorithm>
#include <vector>

#include "app/effects/EffectOperations.h"

std::span<const script_handler> effect_script_handlers() {
  // Several commands share a token (the rotations, Auto Select and Auto Mask): it registers once.
  static const std::vector<script_handler> kHandlers = [] {
    const script_handler rows[] = {
#define EFFECT(family, key, handler, operation, dialog, undo, token, proc, last) proc,
#define EFFECT_SCRIPT(proc) proc,
#include "app/effects/Effects.def"
    };
    std::vector<script_handler> once;
    for (script_handler h : rows)
      if (std::find(once.begin(), once.end(), h) == once.end()) once.push_back(h);
    return once;
  }();
  return kHandlers;
}
