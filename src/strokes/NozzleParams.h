// The engine's view of the current nozzle, rebuilt for every point of a stroke.
#pragma once

#include "brushengine/clone/StructuredCloneParams.h"
#include "materials/patterns/NozzleState.h"

// The nozzle's layout and pointers to the state's buffers and counters, so that what the engine
// grows or steps stays with the state.
StructuredCloneParams structured_clone_params(NozzleState& state);
