#include "brushlibrary/BrushVariables.h"

BrushLibraryState brush_library_state;

bool pdef_modified() { return bdef != built_bdef; }
