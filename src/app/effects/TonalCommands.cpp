/*
 * Adapts the menu's command signature to the tonal effects: each handler ignores its parameters
 * and makes one call into an effect, keeping no state of its own.
 */
#include "app/effects/TonalCommands.h"

#include "effects/tonal/AdjustColors.h"
#include "effects/tonal/BrightnessContrast.h"
#include "effects/tonal/Equalize.h"
#include "effects/tonal/Fade.h"
#include "effects/tonal/Negative.h"

void CMDNegative(const CMDParams&) { do_negative(false); }
void CMDBrightnessContrast(const CMDParams&) { bc_selection(false); }
void CMDEqualize(const CMDParams&) { eq_selection(); }
void CMDFade(const CMDParams&) { do_fade(); }
void CMDHueShift(const CMDParams&) { do_hue_shift(0, true, true); }
