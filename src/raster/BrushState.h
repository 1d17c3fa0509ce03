// The brush engine's state record as the raster engine's colour routines and the picture's
// brush-time readers see it: the two colour-mix tables of the rendering framework and the flags
// that say how a brush reads the colour under it; then the state that every store, tile and
// vector procedure of the brush engine reads: the colours, the opacity and grain in the scaled
// forms the pixel loops use, depth, the selection mode and the per-stroke switches.
#pragma once

#include <cstdint>

struct BrushStateRec {
  short* absorption_table = nullptr;       // 256 absorptions, one per channel value
  unsigned char* density_table = nullptr;  // channel values, by summed absorption
  // Painting on a layer picks up what lies below the layer where the layer is not opaque.
  unsigned char pick_up_underlying = 0;
  // The target layer's pixels carry the transparency coding; readers decode them to plain colour.
  unsigned char layer_alpha_write = 0;

  uint32_t cur_color = 0;             // 0x00RRGGBB; mask procedures read its low byte
  uint32_t bkg_color = 0x00FFFFFF;    // the secondary colour
  uint32_t paper_color = 0x00FFFFFF;  // the drawing document's paper; erasers paint towards it
  // Grain, 16.16, after mapping into the variant's range, and its scaled forms: each
  // round(grain x factor), at most 65535; grain_clamped is the 16.16 value itself, at most 65535.
  int32_t grain = 0x10000;
  uint16_t grain_x16447 = 16447;
  uint16_t grain_x516 = 516;
  uint16_t grain_x258 = 258;
  uint16_t grain_clamped = 65535;
  uint16_t grain_x257 = 257;
  // The same forms of the opacity.
  uint16_t opacity_x16447 = 16447;
  uint16_t opacity_x516 = 516;
  uint16_t opacity_x258 = 258;
  uint16_t opacity_clamped = 65535;
  uint16_t opacity_x257 = 257;
  int32_t opacity = 0x10000;
  int32_t depth = 0x10000;      // impasto depth of the dab, 16.16
  int32_t smoothing = 0x10000;  // impasto smoothing, 16.16
  uint16_t depth8 = 256;        // depth >> 8
  uint16_t smoothing8 = 256;    // smoothing >> 8
  uint8_t z_drawing_type = 1;
  uint8_t z_drawing_mask = 1;  // 1 colour, 2 depth, 4 invert, 8 subtract
  void* mask_table = nullptr;  // the mask-colourising procedures' table
  uint8_t selection_mode = 1;  // 1 unlimited, 2 scaled by the selection, 3 by its inverse
  uint8_t wet_mode = 2;
  uint8_t clone_sample = 0;
  uint8_t random_clone_lookup = 0;
  uint8_t separate_source = 0;  // the dirgrain store needs the second clone buffer
  int32_t dab_x = 0;            // the dab being stored, 16.16
  int32_t dab_y = 0;
  uint16_t mask_step = 4;     // bytes from one mask value to the next
  uint16_t mask_channel = 0;  // the byte of a 4-byte pixel that mask procedures address
  // How brush objects mix paint into a pixel: by mix mode 1 (plain), 2 (weighted by the target's
  // top byte) or 3 (by its inverse), set per stroke; while a depth line is drawn the pixels are
  // 16-bit depths, mixed toward the source by the depth-mix weight and factor.
  uint8_t mix_mode = 1;
  uint8_t depth_drawing = 0;
  int32_t depth_mix_weight = 0;
  uint16_t depth_mix_factor = 0;
};

// The brush engine's current state, and the pointer through which the colour
// routines reach it (it points at BSR from program start).
extern BrushStateRec BSR;
extern BrushStateRec* pBSR;
