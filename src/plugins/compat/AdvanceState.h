// The advance-state procedures: each turns the rectangle and planes a module asks for into a
// strip transfer (ImageStrips.h), and the filter's writes back the output it handed out before.
#pragma once

#include "plugins/compat/ImageInfo.h"
#include "plugins/compat/sdk/PIGeneral.h"

psapi::OSErr my_Acquire_AdvanceState();
psapi::OSErr my_Export_AdvanceState();
psapi::OSErr my_Filter_AdvanceState();

// The filter's layer fields (planes, filterRect, floatCoord and the layer-plane counts) for the
// first filter case from its own that `handling` supports.
void set_layer_info(sImageInfo* image, const uint8_t* handling);

bool EmptyRect_piPB(const psapi::Rect* r);
