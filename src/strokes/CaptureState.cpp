#include "strokes/CaptureState.h"

#include "brushlibrary/BrushVariables.h"
#include "raster/MemoryHelpers.h"

void zap_penpic() {
  if (penpic_body) FullDisposeHandle(penpic_body);
  penpic_body = nullptr;
  penpic_nrows = 0;
  penpic_ncols = 0;
}
