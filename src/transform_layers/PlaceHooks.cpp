/*
 * Builds the record that place_hooks() hands to the code reading placed files.
 */
#include "transform_layers/PlaceHooks.h"

#include "base/hooks/HooksRegistry.h"

JOT_HOOKS_RECORD(PlaceHooks, place_hooks)
