// What the band imaging needs of the subsystems above the picture model: the mask code's answers
// about shown masks, the shape code's screen renderer and the frame stack of an animation. Each
// subsystem installs its part at start-up (tests install their own with ScopedHook); until then
// no mask is shown, shapes are not drawn on screen and no onion skin is traced.
#pragma once

#include <cstdint>

#include "raster/RasterTypes.h"

class canvas;
class COffsetAffine2D;
class picture;
class shape;
struct user_mask;

// The most earlier frames an onion skin traces.
constexpr int kMaxTracedFrames = 4;

struct BandImagingHooks {
  // The mask shown for a picture: its own layer mask when visible, else (for the document) the
  // current layer's when visible, else the first visible mask channel; none when none is shown.
  user_mask* (*get_visible_user_mask)(picture* p) = nullptr;
  // Its layer mask, or for the document the current layer's, is shown.
  bool (*is_layer_mask_visible)(picture* p) = nullptr;
  // Whether a mask channel of the document shows as an overlay, and in which colour and opacity
  // (0x8000 one half).
  bool (*mask_overlay)(user_mask* m, uint32_t* colour, uint16_t* opacity) = nullptr;
  // Draws a shape's fill, or its stroke, into a buffer of rows x columns through the
  // picture-to-buffer transform `xf`, clipped to `clip`; `depth` draws into a depth band.
  void (*screen_render_shape)(shape* s, COffsetAffine2D const& xf, uint32_t* buffer, short rows,
                              short columns, Rect const& clip, bool stroke, bool depth) = nullptr;
  // For a document that is a frame of a frame stack: the onion skin's depth n (2 to 5) and the
  // n − 1 earlier frames in order into `frames`; 0 when the document is no such frame.
  short (*tracing_frames)(canvas* doc, picture* frames[kMaxTracedFrames]) = nullptr;
};

// The one record of the process.
BandImagingHooks& band_imaging_hooks();
