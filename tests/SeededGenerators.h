// Every generator a stroke draws its randomness from, the brush objects' own included, started
// from one seed: a program test's strokes then come out the same however far earlier tests in the
// process ran them.
#pragma once

#include <cstdint>

#include "brushes/Brush.h"
#include "kvcore/KVRandom.h"
#include "raster/RandomStreams.h"

inline void SeedEveryGenerator(std::int32_t seed) {
  rnd_seed() = seed;
  eng_rnd_seed() = seed;
  for (IRandomInitializer* g : RandomResetController::instance()->Initializers()) g->Reset(seed);
  if (CBrushGlobals* g = brush_globals(); g && g->random) g->random->SetSeed(seed);
}
