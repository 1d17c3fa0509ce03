// Fills the shared trigonometry and weights tables once, as the brush objects' start-up does.
#pragma once

#include "brushes/physics/FastTrig.h"
#include "brushes/physics/WeightsGrid.h"

inline void FillPhysicsTables() {
  if (!glbFastTrig.IsFilled()) glbFastTrig.InitTRIGLUT();
  InitDeformableMediaWeights();
}
