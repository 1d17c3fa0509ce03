/*
 * Builds the cubic tables for start-up, writing the error text only on failure.
 */
#include "app/edit/TransformHooks.h"

#include "transform/CubicTables.h"

namespace app {

bool initCubicTables(AppContext&, std::string& error) {
  if (init_cubic_tables()) return true;
  error = "the cubic interpolation tables could not be built";
  return false;
}

}  // namespace app
