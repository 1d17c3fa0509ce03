/*
 * Holds the engine's copies of the host's records, filled by BEInit.
 */
#include "brushengine/core/HostRecords.h"

TessaryGlobalContext glbTessary{};
TessaryGlobalFunctions glbFunc{};

void BEInit(const TessaryGlobalContext& context, const TessaryGlobalFunctions& functions) {
  glbTessary = context;
  glbFunc = functions;
  // A null BSR leaves pBSR unchanged.
  if (glbTessary.BSR) pBSR = glbTessary.BSR;
}
