// A document's impasto lighting: the environment map of the relief with the settings the impasto
// dialog edits.
#pragma once

#include <cstdint>

#include "outside/lumivane/Emap.h"

class emap_impasto : public CEmap {
 public:
  int16_t amount = 100;       // percent of the relief shown
  float depth_factor = 1.0f;  // scale of the stored depth
  // Direction of the light in units of 1/4096, as the dialog edits it.
  int16_t light_components[3] = {0, 0, 0};
};

// Gives the picture its depth plane (flat, 32768 everywhere) unless it has one; true when it has
// one afterwards.
class picture;
bool create_impasto_db(picture* p);
