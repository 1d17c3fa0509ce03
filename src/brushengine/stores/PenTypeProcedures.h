// Every procedure the pen-type choice names, under its own name. A procedure the engine lacks stands
// here as a null pointer of its slot's type, so a slot chosen for it lays nothing; when one is
// built, its line here gives way to the header that declares it (the name then means the
// procedure itself, and the choice tables pick it up unchanged).
#pragma once

#include "brushengine/stores/CloneStores.h"
#include "brushengine/stores/DirectionalGrain.h"
#include "brushengine/stores/DropStores.h"
#include "brushengine/clone/CloneWarp.h"
#include "brushengine/vectors/ColourVectorMethods.h"
#include "brushengine/vectors/DepthVectorMethods.h"
#include "brushengine/vectors/MaskVectorMethods.h"
#include "brushengine/vectors/WetVectorMethods.h"
#include "brushengine/core/PenProcedures.h"
#include "brushengine/stores/RegularTile.h"
#include "brushengine/stores/Stores.h"
#include "brushengine/stores/TileProcedures.h"
