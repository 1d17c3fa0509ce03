// The pen-type choice as data: for painting colour (by pen type), for painting into a selected
// mask (by pen type), for the depth plane (by z-drawing-type), and the warp of the transformed
// cloners (by clone type). set_pen_type reads them; nothing else decides.
#pragma once

#include <cstdint>

#include "brushengine/core/PenProcedures.h"

struct PenProcs {
  StoreProc store;
  TileProc tile;
  VectorProc vector;
};

// When a row's second set of procedures replaces its first.
enum class PenAlternative : uint8_t {
  none,
  pixel_well,        // use_pixel_well()
  pixel_well_depth,  // use_pixel_well_depth()
  into_layer,        // the eraser paints into a layer and may change its transparency
};

// What a row does beside filling the slots.
enum PenChoiceAlso : uint8_t {
  kAlsoNothing = 0,
  kGrainStore = 1,  // the first set's store is dirgrain_store while the grain is directional
  kKeepTile = 2,    // the tile slot keeps what it held
  kKeepVector = 4,  // the vector slot keeps what it held
  kWarpChoice = 8,  // warpproc follows the clone type
  kMaskTable = 16,  // the mask table is rebuilt afterwards
  kDropDepth = 32,  // the depth store becomes drop_depth_store
};

struct PenChoice {
  PenProcs first;
  PenProcs second;
  PenAlternative when;
  uint8_t also;  // PenChoiceAlso bits
};

// The rows; none for a value the table does not hold (which leaves the slots as they were).
const PenChoice* colour_pen_choice(int pen_type);
const PenChoice* mask_pen_choice(int pen_type);
const PenChoice* depth_pen_choice(int z_drawing_type);
// The warp procedure of a transformed cloner's clone type; none for the others.
VectorProc warp_for_clone_type(int clone_type);

// The procedures the rules beside the tables install.
struct PenSpecials {
  PenProcs eraser;              // an eraser dab type, whatever the pen type chose
  StoreProc directional_grain;  // replaces the store of a kGrainStore row
  StoreProc drop_depth;         // the depth store of a kDropDepth row
};
const PenSpecials& pen_specials();
