/*
 * Passes tonal and colour commands straight to the effects code; the command parameters are
 * ignored and the arguments given here are fixed.
 */
#include "app/TonalCommands.h"

#include "effects/AdjustColors.h"
#include "effects/BrightnessContrast.h"
#include "effects/Equalize.h"
#include "effects/Fade.h"
#include "effects/Negative.h"

void CMDNegative(const CMDParams&) { do_negative(false); }
void CMDBrightnessContrast(const CMDParams&) { bc_selection(false); }
void CMDEqualize(const CMDParams&) { eq_selection(); }
void CMDFade(const CMDParams&) { do_fade(); }
void CMDHueShift(const CMDParams&) { do_hue_shift(0, true, true); }
