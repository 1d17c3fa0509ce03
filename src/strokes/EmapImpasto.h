// A document's impasto lighting: the environment map of the relief with the settings the impasto
// dialog edits.
#pragma once

#include <cstdint>

#include "outside/lumivane/Emap.h"

// The amount, depth factor and light components the dialog edits are the map's own (CEmap), so that
// every shading of the relief reads the same settings.
class emap_impasto : public CEmap {};

// Gives the picture its depth plane (flat, 32768 everywhere) unless it has one; true when it has
// one afterwards.
class picture;
bool create_impasto_db(picture* p);
