#include "transform/CubicTables.h"

#include "picture/pixels/SamplingBicubic.h"

bool init_cubic_tables() {
  build_cubic_weights();
  return true;
}
