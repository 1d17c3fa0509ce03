// Every procedure the pen-type choice names, under its own name. A procedure not built yet stands
// here as a null pointer of its slot's type, so a slot chosen for it lays nothing; when one is
// built, its line here gives way to the header that declares it (the name then means the
// procedure itself, and the choice tables pick it up unchanged).
#pragma once

#include "brushengine/CloneWarp.h"
#include "brushengine/ColourVectorMethods.h"
#include "brushengine/DepthVectorMethods.h"
#include "brushengine/MaskVectorMethods.h"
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

// Vector methods on watercolour and digital-watercolour planes.
constexpr VectorProc grain_wet_subtractive = nullptr;
constexpr VectorProc wet_remove_density = nullptr;
constexpr VectorProc wet_subtractive = nullptr;
constexpr VectorProc grain_digital_wet_subtractive = nullptr;
constexpr VectorProc digital_wet_remove_density = nullptr;
constexpr VectorProc digital_wet_diffuse_subtractive = nullptr;
constexpr VectorProc grain_marker_opacity = nullptr;

