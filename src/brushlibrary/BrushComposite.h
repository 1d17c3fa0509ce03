// How the current brush mixes with what it paints over, for the layer composite warnings: does it
// darken like subtractive paint, and which composite method its layer should have.
#pragma once

#include <cstdint>

struct BrushDefinition;

// The current brush wants a layer of composite method gel (1), or of the default method (0); set
// by setup_brush_buildup_cover_flags.
extern uint8_t layer_needs_gel;
extern uint8_t layer_needs_lerp;

bool brush_is_subtractive(const BrushDefinition& d);
void setup_brush_buildup_cover_flags(const BrushDefinition& d);

// The same of the current variant.
bool brush_is_subtractive();
void setup_brush_buildup_cover_flags();
