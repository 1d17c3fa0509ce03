// Every procedure the pen-type choice names, under its own name. A procedure not built yet stands
// here as a null pointer of its slot's type, so a slot chosen for it lays nothing; when one is
// built, its line here gives way to the header that declares it (the name then means the
// procedure itself, and the choice tables pick it up unchanged).
#pragma once

#include "brushengine/ColourVectorMethods.h"
#include "brushengine/PenProcedures.h"
#include "brushengine/RegularTile.h"
#include "brushengine/Stores.h"

// Store procedures.
constexpr StoreProc dirgrain_store = nullptr;
constexpr StoreProc clone_store = nullptr;
constexpr StoreProc drop_store = nullptr;
constexpr StoreProc drop_depth_store = nullptr;
constexpr StoreProc clone_depth_store = nullptr;

// Tile procedures.
constexpr TileProc regular_clone_tile = nullptr;
constexpr TileProc grain_tile = nullptr;
constexpr TileProc grain_clone_tile = nullptr;
constexpr TileProc drop_clone_tile = nullptr;
constexpr TileProc grain_wet_tile = nullptr;
constexpr TileProc grain_digital_wet_tile = nullptr;
constexpr TileProc regular_mask_tile = nullptr;
constexpr TileProc grain_mask_tile = nullptr;
constexpr TileProc eraser_tile = nullptr;
constexpr TileProc regular_clone_depth_tile = nullptr;

// Vector methods on mask planes.
constexpr VectorProc pen_mask = nullptr;
constexpr VectorProc flat_mask_overwrite = nullptr;
constexpr VectorProc pen_subtractive_mask = nullptr;
constexpr VectorProc grain_pen_opacity_mask = nullptr;
constexpr VectorProc grain_pen_subtractive_mask = nullptr;
constexpr VectorProc grain_threshold_overwrite_mask = nullptr;
constexpr VectorProc grain_threshold_subtractive_mask = nullptr;
constexpr VectorProc grain_bandpass_opacity_mask = nullptr;
constexpr VectorProc grain_bandpass_subtractive_mask = nullptr;
constexpr VectorProc bandpass_subtractive_mask = nullptr;
constexpr VectorProc pen_zbuf_mask = nullptr;
constexpr VectorProc mask_eraser = nullptr;

// Vector methods on watercolour and digital-watercolour planes.
constexpr VectorProc grain_wet_subtractive = nullptr;
constexpr VectorProc wet_remove_density = nullptr;
constexpr VectorProc wet_subtractive = nullptr;
constexpr VectorProc grain_digital_wet_subtractive = nullptr;
constexpr VectorProc digital_wet_remove_density = nullptr;
constexpr VectorProc digital_wet_diffuse_subtractive = nullptr;
constexpr VectorProc grain_marker_opacity = nullptr;

// Vector methods on the depth plane.
constexpr VectorProc vp_pen = nullptr;
constexpr VectorProc vp_pen_limit = nullptr;
constexpr VectorProc vp_pen_grain = nullptr;
constexpr VectorProc vp_vector = nullptr;
constexpr VectorProc vp_clone = nullptr;
constexpr VectorProc vp_weaving = nullptr;

// Source mapping of the transformed cloners.
constexpr VectorProc affine_warpproc = nullptr;
constexpr VectorProc bilinear_warpproc = nullptr;
constexpr VectorProc perspective_warpproc = nullptr;
