/*
 * Connects commands to the effect functions; each handler ignores its parameters and passes false
 * as the first argument.
 */
#include "app/effects/MaskEffectCommands.h"

#include "effects/masks/AutoSelect.h"
#include "effects/focus/DiscFilterCommands.h"
#include "effects/masks/MaskCommands.h"
#include "effects/focus/SuperSoften.h"

void CMDMotionBlur(const CMDParams&) { do_motion_blur(false); }
void CMDSuperSoften(const CMDParams&) { soften_selection(false); }
// Uses the same function as CMDFeatherMask; only the second argument, true here, tells them apart.
void CMDFeatherSelect(const CMDParams&) { feather_mask(false, true); }
void CMDAutoSelect(const CMDParams&) { do_generate_selection(false); }
void CMDAutoMask(const CMDParams&) { do_generate_mask(false); }
void CMDInvertMask(const CMDParams&) { invert_the_mask(false); }
void CMDFeatherMask(const CMDParams&) { feather_mask(false, false); }
void CMDClearMask(const CMDParams&) { clear_the_mask(false); }
