// Every operation the effects table (Effects.def) names: the rows' commands and script handlers
// are made where this is included.
#pragma once

#include "docwindow/grids/GridPaper.h"
#include "effects/canvas/CanvasSize.h"
#include "effects/canvas/PatternShift.h"
#include "effects/canvas/ResizeImage.h"
#include "effects/canvas/RotateCanvas.h"
#include "effects/fill/Fill.h"
#include "effects/focus/DiscFilterCommands.h"
#include "effects/focus/SuperSoften.h"
#include "effects/masks/AutoSelect.h"
#include "effects/masks/MaskCommands.h"
#include "effects/orientation/Flips.h"
#include "effects/orientation/RotateLayers.h"
#include "effects/orientation/ScaleLayers.h"
#include "effects/tonal/AdjustColors.h"
#include "effects/tonal/BrightnessContrast.h"
#include "effects/tonal/ColorSetEffects.h"
#include "effects/tonal/EnforcePrintables.h"
#include "effects/tonal/Equalize.h"
#include "effects/tonal/Fade.h"
#include "effects/tonal/Negative.h"
