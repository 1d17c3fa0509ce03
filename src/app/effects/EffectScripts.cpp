#include "app/effects/EffectScripts.h"

#include "effects/tonal/AdjustColors.h"
#include "effects/masks/AutoSelect.h"
#include "effects/tonal/BrightnessContrast.h"
#include "effects/canvas/CanvasSize.h"
#include "effects/tonal/ColorSetEffects.h"
#include "effects/focus/DiscFilterCommands.h"
#include "effects/tonal/Equalize.h"
#include "effects/tonal/Fade.h"
#include "effects/fill/Fill.h"
#include "effects/orientation/Flips.h"
#include "effects/masks/MaskCommands.h"
#include "effects/tonal/Negative.h"
#include "effects/canvas/ResizeImage.h"
#include "effects/canvas/RotateCanvas.h"
#include "effects/focus/SuperSoften.h"

std::span<const script_handler> effect_script_handlers() {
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
