/*
 * Runs the shared effect dialog; meanwhile a point picked in the document becomes the blur centre,
 * stored as 16.16 fixed point (10 becomes 655360), and the preview is invalidated.
 */
#include "app/effects/EffectCommandDialog.h"
#include "app/effects/EffectDialogs.h"
#include "app/effects/EffectDialogKit.h"
#include "effects/focus/ZoomBlur.h"

namespace effects {

bool zoom_blur_dialog(const EffectCommand& effect, picture* target, const Rect& rect) {
  DocumentPicking picking([](Point at) {
    ZoomSettings& s = zoom_settings();
    s.cen_x = int32_t(long(at.h) << 16);
    s.cen_y = int32_t(long(at.v) << 16);
    if (effect_dialog_kit().preview_inval) effect_dialog_kit().preview_inval();
  });
  return effect_dialog(effect, target, rect);
}

}  // namespace effects
