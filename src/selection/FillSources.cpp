/*
 * Provides the shared FillSources record that is reached through fill_sources().
 */
#include "selection/FillSources.h"

#include "base/hooks/HooksRegistry.h"

JOT_HOOKS_RECORD(FillSources, fill_sources)
