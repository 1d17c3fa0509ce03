// The vector methods on watercolour and digital-watercolour planes. The watercolour members paint
// a watercolour layer's dye plane (three 10-bit dyes a word) and add water to its float plane; the
// digital-watercolour members paint a picture's wet plane (or, for the markers, its fifth plane),
// whose words carry colour and a coverage byte with the wet bit. Each reads the low 4 bits of the
// message's flags as the mask mode; any mode but 1, 2 or 3 leaves the run untouched, as does a
// pixel whose coverage is 0.
#pragma once

#include <cstdint>

#include "brushengine/core/PenProcedures.h"

// Watercolour: dyes toward (grain_wet_subtractive) or added with (wet_subtractive) the current
// colour's absorptions, both adding water; wet_remove_density thins the dyes of both dye planes.
void grain_wet_subtractive(VectorBrushMessage* m, BrushStateRec* s);
void wet_subtractive(VectorBrushMessage* m, BrushStateRec* s);
void wet_remove_density(VectorBrushMessage* m, BrushStateRec* s);

// Digital watercolour.
void grain_digital_wet_subtractive(VectorBrushMessage* m, BrushStateRec* s);
void digital_wet_remove_density(VectorBrushMessage* m, BrushStateRec* s);
void digital_wet_diffuse_subtractive(VectorBrushMessage* m, BrushStateRec* s);
void grain_marker_opacity(VectorBrushMessage* m, BrushStateRec* s);

// The coverage byte a digital-wet member leaves over an existing coverage t for a dab coverage p
// (before the wet bit is applied): odd coverages win over even ones, among odd ones the smaller,
// among even ones the larger. An empty destination takes p.
uint32_t digital_wet_coverage(uint32_t t, uint32_t p, bool empty);

// The three scaled components of digital_wet_remove_density from a 0x..RRGGBB word.
void dwrd_mix(uint32_t& red, uint32_t& green, uint32_t& blue, uint32_t colour, const uint32_t* unused,
              uint32_t k16, const short* A, const unsigned char* D);

// The wet bit of a digital-wet word's coverage byte.
constexpr uint32_t kWetBit = 0x02000000u;
