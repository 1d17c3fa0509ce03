#include "effects/EffectScripts.h"

#include "effects/Fill.h"
#include "effects/Flips.h"

std::span<const script_handler> effect_script_handlers() {
  static constexpr script_handler kHandlers[] = {
      proc_fill,          proc_tessary3_fill,          proc_p3_fill_with_opacity, proc_flip_horizontal,
      proc_flip_vertical, proc_flip_canvas_horizontal, proc_flip_canvas_vertical,
  };
  return kHandlers;
}
