#include "brushengine/core/PenProcedures.h"

#include "brushengine/core/HostRecords.h"

TileProc tileproc = nullptr;
VectorProc vectorproc = nullptr;
StoreProc impastostoreproc = nullptr;
TileProc impastotileproc = nullptr;
VectorProc impastovectorproc = nullptr;
VectorProc warpproc = nullptr;

// The host keeps the slot untyped; a function pointer cast back to its own type is exact.
StoreProc active_storeproc() {
  return glbTessary.storeproc ? reinterpret_cast<StoreProc>(*glbTessary.storeproc) : nullptr;
}

void set_storeproc(StoreProc proc) {
  if (glbTessary.storeproc) *glbTessary.storeproc = reinterpret_cast<BrushProc>(proc);
}
