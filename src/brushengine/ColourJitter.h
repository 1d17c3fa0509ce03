// The procedures that may change a dab before it is laid: the location-modify procedure moves it
// (jitter), the colour-modify procedure changes its colour (HSV or RGB variability, a random
// colour of the gradient or of the colour set, or a gradation between the two current colours).
#pragma once

#include <cstdint>

#include "brushengine/core/BrushTracking.h"
#include "brushengine/core/HostRecords.h"
#include "raster/Pixel.h"

enum BrushCMPMessage : int {
  kCMPWantsHSV = 1,  // does the procedure work on the HSV form of the colour?
  kCMPIsActive = 2,  // would it change a colour?
  kCMPModify = 3,    // change the colour in place; true when it did
};

// A colour is 0x00RRGGBB, or for a procedure that wants HSV: hue in bits 24-31, saturation in
// 16-23, value in 8-15.
using ColorModifyProc = bool (*)(BrushCMPMessage message, BrushTrackingState* bts, uint32_t* colour);
// Moves the 16.16 position (x, y) in place.
using LocModifyProc = void (*)(long* position, BrushTrackingState* bts);
// Redraws a rectangle of the document.
using PictureUpdateProc = void (*)(canvas* c, Rect* r, void* region);

extern LocModifyProc locmodifyproc;  // none when dabs stay where they are
extern PictureUpdateProc updateproc;

// The host's slots hold procedures untyped.
inline BrushProc as_brush_proc(ColorModifyProc p) { return reinterpret_cast<BrushProc>(p); }
inline ColorModifyProc as_color_modify_proc(BrushProc p) { return reinterpret_cast<ColorModifyProc>(p); }

// A colour set entry as the engine reads it, without the colour library: its size and where its
// colour (0x00RRGGBB) lies. The host checks them against its own record.
constexpr int kColorSetEntryBytes = 28;
constexpr int kColorSetEntryRGB = 4;

// The colour of the current gradient at t (16.16, 0 to 1.0); none until the brush objects, which
// own the gradient, install it. Without it the gradient procedure leaves colours alone.
extern uint32_t (*gradient_lookup_hook)(int32_t t);

bool jitter_hsvcolor(BrushCMPMessage message, BrushTrackingState* bts, uint32_t* colour);
bool jitter_rgbcolor(BrushCMPMessage message, BrushTrackingState* bts, uint32_t* colour);
bool jitter_gradient(BrushCMPMessage message, BrushTrackingState* bts, uint32_t* colour);
bool jitter_color_set(BrushCMPMessage message, BrushTrackingState* bts, uint32_t* colour);
bool gradation_color(BrushCMPMessage message, BrushTrackingState* bts, uint32_t* colour);
void jitter_location(long* position, BrushTrackingState* bts);

// c varied by the active colour-modify procedure; c itself when there is none.
CPixel GetRandomColor(CPixel c);

// Installs the location- and colour-modify procedures of the current variant; called whenever
// its jitter, colour variability or gradation changes and when the brush globals are refreshed.
void set_standard_store_level_procs();
