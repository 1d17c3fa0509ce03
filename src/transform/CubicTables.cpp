#include "transform/CubicTables.h"

#include "picture/SamplingBicubic.h"

bool init_cubic_tables() {
  build_cubic_weights();
  return true;
}
