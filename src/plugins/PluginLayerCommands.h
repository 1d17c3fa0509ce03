// The plug-in layer commands of the layer controls: ordering, opacity and composite method of the
// current layer, and a brush variant's saved data for a plug-in layer kind.
#pragma once

#include <cstdint>

struct BrushDefinition;

// The current layer one step back or forward, to the back or the front (as the general buttons).
void pf_backwards_btn_proc();
void pf_forwards_btn_proc();
void pf_back_btn_proc();
void pf_front_btn_proc();
// The current layer's opacity (16.16, shown in the opacity control), with an undo frame.
void pf_set_opacity(long opacity);
// The composite method, shown in the composite menu and given to the current layer.
void pf_set_composite_method(short method);

// A variant that keeps plug-in layer data hands its saved string to the layer kind it names
// ("Plugin Floater Unpack"). 0 when there is nothing to hand over or no kind of that identifier;
// 'PARM' for a saved string longer than its field holds; else the plug-in's result.
int32_t pf_variant_load(const BrushDefinition* definition);
