/*
 * Defines the one shared record, which starts from its in-class defaults.
 */
#include "brushengine/core/BrushEngineState.h"

BrushEngineState brush_engine_state;
