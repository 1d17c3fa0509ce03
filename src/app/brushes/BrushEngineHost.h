// The application's side of the brush engine's host interface: the records of pointers to the
// application's shared variables and of its procedures that the engine works through.
#pragma once

#include "brushengine/core/HostRecords.h"

// Both records as the application fills them: every variable's address, in the record of the
// subsystem that owns it (BrushEngineState, ColourState, ...), and every procedure that exists
// (the others stay null until the service that provides them is built).
TessaryGlobalContext brush_engine_host_context();
TessaryGlobalFunctions brush_engine_host_functions();

// Fills both records and hands them to the engine (BEInit). Once at start-up, before the brush
// system starts.
void InitBrushEngine();
