// The engine's start-up, called once by the brush system's start-up.
#pragma once

class IRIP;

// Keeps the raster engine and writes a minimal variant into the current one; false when a part of
// the engine cannot start (the brush system then fails to start).
bool BrushEngine_brush_init(IRIP& rip);
// The raster engine that BrushEngine_brush_init kept; none before.
IRIP* brush_engine_rip();
