// pen_opacity's run: each pixel moves toward the current colour by the pen weight, rounded by one
// airbrush token per pixel it changes. On transparency-coded pixels (a layer) the run goes eight
// pixels at a time; the pixel-by-pixel form stays as the one every other path shares, and both
// give the same words and draw the same tokens.
#pragma once

#include <cstdint>

#include "brushengine/vectors/ColourVectorFrame.h"
#include "raster/RandomStreams.h"

namespace colour_vector {

// The pen weight, and a dither token in place of the rounding constant: one token per pixel
// changed, shared by its three components, so full opacity still lands exactly on the colour.
struct DitheredPen : BlendKernel<DitheredPen> {
  RunForms f;
  uint32_t colour;
  RIP::AirrandReader* tokens;
  template <int Mode>
  bool weigh(int, uint32_t p, uint32_t sigma, int32_t& w) {
    w = pen_weight<Mode>(p, sigma, f);
    return true;
  }
  uint32_t target(int, uint32_t) const { return colour; }
  int32_t rounding() { return tokens->next(); }
};

// The run on transparency-coded pixels in mask mode 1, 2 or 3 (sel as RunFrame gives it), pixel
// by pixel and eight at a time.
void pen_opacity_layer_pixels(VectorBrushMessage* m, int mode, const uint32_t* sel, DitheredPen& k);
void pen_opacity_layer_lanes(VectorBrushMessage* m, int mode, const uint32_t* sel, DitheredPen& k);
// The same in the portable form, which processors without AVX2 take.
void pen_opacity_layer_lanes_portable(VectorBrushMessage* m, int mode, const uint32_t* sel, DitheredPen& k);
// A dab's runs in turn, each through its own frame as pen_opacity would take it: the layer's runs
// eight pixels at a time, in one call for all the rows.
void pen_opacity_dab_runs(VectorBrushMessage* runs, int n, const BrushStateRec& s, DitheredPen& k);

}  // namespace colour_vector
