/*
 * Defines the single brush state record and the pointer to it.
 */
#include "raster/BrushState.h"

BrushStateRec BSR;
BrushStateRec* pBSR = &BSR;
