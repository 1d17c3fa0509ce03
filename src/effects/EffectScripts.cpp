/*
 * Gathers the script handlers of the effects, each defined with its own effect, into one table
 * that a caller can walk. A new effect command becomes reachable through this table once its
 * handler is listed here.
 */
#include "effects/EffectScripts.h"

#include "effects/AdjustColors.h"
#include "effects/AutoSelect.h"
#include "effects/BrightnessContrast.h"
#include "effects/CanvasSize.h"
#include "effects/ColorSetEffects.h"
#include "effects/DiscFilterCommands.h"
#include "effects/Equalize.h"
#include "effects/Fade.h"
#include "effects/Fill.h"
#include "effects/Flips.h"
#include "effects/MaskCommands.h"
#include "effects/Negative.h"
#include "effects/ResizeImage.h"
#include "effects/RotateCanvas.h"
#include "effects/SuperSoften.h"

std::span<const script_handler> effect_script_handlers() {
  // Static storage keeps the table alive after the return, since the span only points at it and
  // holds no copy.
  static constexpr script_handler kHandlers[] = {
      proc_fill,
      proc_tessary3_fill,
      proc_p3_fill_with_opacity,
      proc_flip_horizontal,
      proc_flip_vertical,
      proc_flip_canvas_horizontal,
      proc_flip_canvas_vertical,
      proc_soften,
      proc_highpass,
      proc_sharpen,
      proc_motion_blur,
      proc_super_soften,
      proc_invert_mask,
      proc_clear_mask,
      proc_feather_mask,
      proc_generate_mask,
      proc_posterize_using_color_set,
      proc_canvas_size,
      proc_crop,
      proc_negative,
      proc_correction,
      proc_equalize,
      proc_fade,
      proc_adjust_color,
      proc_canvas_rotate,
      proc_resize_image,
  };
  return kHandlers;
}
