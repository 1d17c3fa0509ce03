// Everything the raster engine and the picture compositors call in the Lumivane
// rendering layer: colour-mix tables, depth laying and combining, and impasto
// shading through an environment map.
#pragma once

#include "outside/lumivane/ColourMixTables.h"
#include "outside/lumivane/Depth.h"
#include "outside/lumivane/Emap.h"
#include "outside/lumivane/Shading.h"
