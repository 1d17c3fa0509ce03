/*
 * Defines, through the registry's macro, the record that band_imaging_hooks() hands out.
 */
#include "picture/hooks/BandImagingHooks.h"

#include "base/hooks/HooksRegistry.h"

JOT_HOOKS_RECORD(BandImagingHooks, band_imaging_hooks)
